/*
 * Holds a buffer locked for the lifetime of a scope object. LockBuffer's result becomes buffer_,
 * which is null unless the lock held, so the destructor's UnlockBuffer acts only on a buffer that
 * was locked. The shared pointer also keeps the buffer alive until then.
 */
#include "QelSDK/Graphic/QelVertexBufferLock.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"

namespace QelSDK {

namespace {

// Locks `buffer`; the guard keeps it only when the lock held.
template <class Buffer>
std::shared_ptr<Buffer> LockBuffer(const std::shared_ptr<Buffer>& buffer, void** out) {
    *out = nullptr;
    AssertReport(QEL_HERE, !buffer, SJIS("作成されていないサーフェスをロックしようとしています"));
    if (!buffer) return nullptr;
    // A local receives the address, so the caller's pointer stays null even if a failing Lock
    // wrote something.
    void* bytes = nullptr;
    const bool failed = buffer->Lock(&bytes) != 0;
    AssertReport(QEL_HERE, failed, SJIS("ロックに失敗しました"));
    if (failed) return nullptr;
    *out = bytes;
    return buffer;
}

template <class Buffer>
void UnlockBuffer(std::shared_ptr<Buffer>& buffer) {
    if (!buffer) return;
    AssertReport(QEL_HERE, buffer->Unlock() != 0, SJIS("アンロックに失敗しました"));
    buffer.reset();
}

}  // namespace

CVertexBufferLock::CVertexBufferLock(const std::shared_ptr<IVertexBuffer>& buffer, void** out)
    : buffer_(LockBuffer(buffer, out)) {}

CVertexBufferLock::~CVertexBufferLock() { UnlockBuffer(buffer_); }

CIndexBufferLock::CIndexBufferLock(const std::shared_ptr<IIndexBuffer>& buffer, void** out)
    : buffer_(LockBuffer(buffer, out)) {}

CIndexBufferLock::~CIndexBufferLock() { UnlockBuffer(buffer_); }

}  // namespace QelSDK
