/*
 * Presents a window of a larger file as a file of its own, with positions counted from the
 * window's start. The path form of Open opens the file and hands it to the shared form, which sets
 * the window. Read turns a position into a file offset by adding `start_`.
 */
#include "QelSDK/Auxiliary/FileIO/QelFileReadFileRange.h"

#include <algorithm>

#include "QelSDK/Auxiliary/FileIO/QelSeekWithinBlock.h"
#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

int CFileReadFileRange::Open(const std::string& path, std::int64_t start, int size) {
    Close();
    return Open(platform::FileAt::Open(path), start, size);
}

int CFileReadFileRange::Open(std::shared_ptr<platform::FileAt> file, std::int64_t start, int size) {
    // `file` is this call's own reference, so dropping `file_` here cannot release it. A null file
    // leaves the reader closed.
    Close();
    if (!file) return 1;
    if (start < 0) start = 0;
    if (size < 0) size = 0;
    // The sum is made in 64 bits. Start 100 and size 50 over a 120-byte file are logged, and reads
    // then give 20 bytes in all.
    if (file->Size() < start + size) {
        LogMessage(QEL_HERE, 0, SJIS("指定されたファイルサイズが不正です %lld-%lld"),
                   static_cast<long long>(start), static_cast<long long>(start + size));
    }
    file_ = std::move(file);
    start_ = start;
    size_ = size;
    position_ = 0;
    return 0;
}

bool CFileReadFileRange::CheckOpen() {
    AssertReport(QEL_HERE, !file_, SJIS("ファイルが開かれていません"));
    return file_ != nullptr;
}

int CFileReadFileRange::Read(void* buffer, int count) {
    if (!CheckOpen()) return 0;
    int want = std::min(count, size_ - position_);
    if (want <= 0) return 0;
    // A short read (the file ends inside the range) is reported as it is.
    int got =
        static_cast<int>(file_->ReadAt(start_ + position_, buffer, static_cast<std::size_t>(want)));
    // Moves by what came, not by what was asked, so the next read goes on right after the last
    // byte delivered.
    position_ += got;
    return got;
}

int CFileReadFileRange::GetSize() { return CheckOpen() ? size_ : 0; }

int CFileReadFileRange::GetPosition() { return CheckOpen() ? position_ : 0; }

int CFileReadFileRange::Seek(int offset, int origin) {
    if (!CheckOpen()) return 0;
    position_ = SeekWithinBlock(position_, size_, offset, origin);
    return 0;
}

void CFileReadFileRange::Close() {
    file_.reset();
    start_ = 0;
    size_ = 0;
    position_ = 0;
}

}  // namespace QelSDK
