#include "QelSDK/Auxiliary/FileIO/QelFileReadFileRange.h"

#include <algorithm>

#include "QelSDK/Auxiliary/FileIO/QelSeekWithinBlock.h"
#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

int CFileReadFileRange::Open(const std::string& path, std::int64_t start, int size) {
    Close();
    if (!file_.Open(path)) return 1;
    if (start < 0) start = 0;
    if (size < 0) size = 0;
    if (file_.Size() < start + size) {
        LogMessage(QEL_HERE, 0, SJIS("指定されたファイルサイズが不正です %lld-%lld"),
                   static_cast<long long>(start), static_cast<long long>(start + size));
    }
    start_ = start;
    size_ = size;
    position_ = 0;
    file_.Seek(start_, platform::SeekFrom::Begin);
    return 0;
}

bool CFileReadFileRange::CheckOpen() {
    AssertReport(QEL_HERE, !file_.IsOpen(), SJIS("ファイルが開かれていません"));
    return file_.IsOpen();
}

int CFileReadFileRange::Read(void* buffer, int count) {
    if (!CheckOpen()) return 0;
    int want = std::min(count, size_ - position_);
    if (want <= 0) return 0;
    // A short read (the file ends inside the range) is reported as it is.
    int got = static_cast<int>(file_.Read(buffer, static_cast<std::size_t>(want)));
    position_ += got;
    return got;
}

int CFileReadFileRange::GetSize() { return CheckOpen() ? size_ : 0; }

int CFileReadFileRange::GetPosition() { return CheckOpen() ? position_ : 0; }

int CFileReadFileRange::Seek(int offset, int origin) {
    if (!CheckOpen()) return 0;
    position_ = SeekWithinBlock(position_, size_, offset, origin);
    file_.Seek(start_ + position_, platform::SeekFrom::Begin);
    return 0;
}

void CFileReadFileRange::Close() {
    file_.Close();
    start_ = 0;
    size_ = 0;
    position_ = 0;
}

}  // namespace QelSDK
