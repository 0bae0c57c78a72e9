/*
 * Keeps vertices as raw bytes; an empty array is what counts as not created. Lock hands out the
 * array itself, so Unlock has nothing to copy back.
 */
#include "QelSDK/Graphic/DazeZivozad/QelVertexBufferFS.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

namespace {
// The largest array a buffer makes: far above any model or draw.
constexpr std::int64_t kMaxBytes = std::int64_t{1} << 28;
}  // namespace

bool CVertexBufferFS::CheckCreated() const {
    const bool created = !data_.empty();
    AssertReport(QEL_HERE, !created, SJIS("まだ作成されていません"));
    return created;
}

int CVertexBufferFS::GetStride() {
    CheckCreated();
    return stride_;
}

int CVertexBufferFS::GetCount() {
    CheckCreated();
    return count_;
}

FVF CVertexBufferFS::GetFormat() {
    CheckCreated();
    return format_;
}

int CVertexBufferFS::Create(int stride, int count, FVF format) {
    // The old array goes before the checks, so a refused Create leaves the buffer empty.
    Release();
    // Multiplied in 64 bits: 65536 x 65536 is 2^32, which an int could not hold for the limit
    // check.
    const std::int64_t bytes = std::int64_t{stride} * count;
    if (stride < 1 || count < 1 || bytes > kMaxBytes) return 1;
    data_.assign(static_cast<std::size_t>(bytes), 0);
    stride_ = stride;
    count_ = count;
    format_ = format;
    return 0;
}

int CVertexBufferFS::Release() {
    // clear alone keeps the capacity; the second call asks for the memory back.
    data_.clear();
    data_.shrink_to_fit();
    return 0;
}

int CVertexBufferFS::Lock(void** data) {
    const bool created = CheckCreated();
    if (data != nullptr) *data = created ? data_.data() : nullptr;
    return created ? 0 : 1;
}

int CVertexBufferFS::Unlock() { return 0; }

}  // namespace QelSDK
