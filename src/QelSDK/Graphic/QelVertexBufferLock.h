#pragma once
// Scoped locks of vertex and index buffers: the constructor locks and hands
// out the bytes (null when the buffer is missing or the lock failed, after
// the report), the destructor unlocks what was locked.
//   { CVertexBufferLock lock(buffer, &bytes); if (bytes) memcpy(bytes, ...); }

#include <memory>

#include "QelSDK/Graphic/QelIndexBuffer.h"
#include "QelSDK/Graphic/QelVertexBuffer.h"

namespace QelSDK {

class CVertexBufferLock {
public:
    CVertexBufferLock(const std::shared_ptr<IVertexBuffer>& buffer, void** out);
    ~CVertexBufferLock();
    CVertexBufferLock(const CVertexBufferLock&) = delete;
    CVertexBufferLock& operator=(const CVertexBufferLock&) = delete;

private:
    std::shared_ptr<IVertexBuffer> buffer_;
};

class CIndexBufferLock {
public:
    CIndexBufferLock(const std::shared_ptr<IIndexBuffer>& buffer, void** out);
    ~CIndexBufferLock();
    CIndexBufferLock(const CIndexBufferLock&) = delete;
    CIndexBufferLock& operator=(const CIndexBufferLock&) = delete;

private:
    std::shared_ptr<IIndexBuffer> buffer_;
};

}  // namespace QelSDK
