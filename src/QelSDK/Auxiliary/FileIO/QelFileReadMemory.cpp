/*
 * Serves reads by copying out of a block in memory. Both forms of Open end in the same `data_`,
 * `size_` and `position_`; `block_` only holds a share of the memory when there is one. `data_`
 * alone tells open from closed.
 */
#include "QelSDK/Auxiliary/FileIO/QelFileReadMemory.h"

#include <algorithm>
#include <cstring>

#include "QelSDK/Auxiliary/FileIO/QelSeekWithinBlock.h"
#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

int CFileReadMemory::Open(const void* data, int size) {
    AssertReport(QEL_HERE, data == nullptr, SJIS("引数の指定が不正です"));
    Close();
    if (!data) return 0;  // stays closed: there is nothing to read over
    data_ = static_cast<const std::uint8_t*>(data);
    // A negative size becomes 0: the reader is open but empty.
    size_ = std::max(size, 0);
    position_ = 0;
    return 0;
}

int CFileReadMemory::Open(std::shared_ptr<std::uint8_t[]> block, int size) {
    AssertReport(QEL_HERE, block == nullptr, SJIS("引数の指定が不正です"));
    Close();
    if (!block) return 0;
    block_ = std::move(block);
    data_ = block_.get();
    size_ = std::max(size, 0);
    position_ = 0;
    return 0;
}

bool CFileReadMemory::CheckOpen() {
    AssertReport(QEL_HERE, data_ == nullptr, SJIS("ファイルが開かれていません"));
    return data_ != nullptr;
}

int CFileReadMemory::Read(void* buffer, int count) {
    if (!CheckOpen()) return 0;
    // With size 10, position 8 and count 4, n is 2; the next call gets n = 0 and answers 0.
    int n = std::min(count, size_ - position_);
    if (n <= 0) return 0;
    std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int CFileReadMemory::GetSize() { return CheckOpen() ? size_ : 0; }

int CFileReadMemory::GetPosition() { return CheckOpen() ? position_ : 0; }

int CFileReadMemory::Seek(int offset, int origin) {
    if (CheckOpen()) position_ = SeekWithinBlock(position_, size_, offset, origin);
    return 0;
}

void CFileReadMemory::Close() {
    block_.reset();
    // Must be cleared along with `block_`, or CheckOpen would pass on a pointer to released
    // memory.
    data_ = nullptr;
    size_ = 0;
    position_ = 0;
}

}  // namespace QelSDK
