/*
 * Stores indices in a byte vector whose emptiness means "not created", the state that the
 * accessors check and report.
 */
#include "QelSDK/Graphic/DazeZivozad/QelIndexBufferFS.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

namespace {
constexpr std::int64_t kMaxBytes = std::int64_t{1} << 28;
}  // namespace

bool CIndexBufferFS::CheckCreated() const {
    const bool created = !data_.empty();
    AssertReport(QEL_HERE, !created, SJIS("まだ作成されていません"));
    return created;
}

int CIndexBufferFS::GetIndexSize() {
    CheckCreated();
    return indexSize_;
}

int CIndexBufferFS::GetCount() {
    CheckCreated();
    return count_;
}

int CIndexBufferFS::Create(int indexSize, int count) {
    // The old array goes even when the new arguments are refused below.
    Release();
    // Multiplied in 64 bits, because 4 x 2^30 would overflow an int before the limit could be
    // tested.
    const std::int64_t bytes = std::int64_t{indexSize} * count;
    if ((indexSize != 2 && indexSize != 4) || count < 1 || bytes > kMaxBytes) return 1;
    data_.assign(static_cast<std::size_t>(bytes), 0);
    indexSize_ = indexSize;
    count_ = count;
    return 0;
}

int CIndexBufferFS::Release() {
    data_.clear();
    // clear alone keeps the capacity; this asks for the memory back.
    data_.shrink_to_fit();
    return 0;
}

int CIndexBufferFS::Lock(void** data) {
    const bool created = CheckCreated();
    // A null `data` is allowed and only skips the hand-out.
    if (data != nullptr) *data = created ? data_.data() : nullptr;
    return created ? 0 : 1;
}

int CIndexBufferFS::Unlock() {
    CheckCreated();
    return 0;
}

}  // namespace QelSDK
