#pragma once
// An index buffer of the video device, made by the current driver.

namespace QelSDK {

class IIndexBuffer {
public:
    virtual ~IIndexBuffer() = default;
    // 2 or 4 bytes.
    virtual int GetIndexSize() = 0;
    virtual int GetCount() = 0;
    // 0 created, else a failure code.
    virtual int Create(int indexSize, int count) = 0;
    virtual int Release() = 0;
    virtual int Lock(void** data) = 0;
    virtual int Unlock() = 0;
};

}  // namespace QelSDK
