/*
 * Reads a disk file through the platform's stream while keeping its own 64-bit size and position.
 * Read limits itself by these two, and Seek takes the position back from the stream. The int
 * getters of the interface give clipped values; GetSize64 gives the full size.
 */
#include "QelSDK/Auxiliary/FileIO/QelFileReadNormal.h"

#include <algorithm>
#include <climits>

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {
namespace {

// A 3 GiB file, 3221225472 bytes, is reported as INT_MAX, 2147483647.
int ClipToInt(std::int64_t n) { return static_cast<int>(std::clamp<std::int64_t>(n, 0, INT_MAX)); }

}  // namespace

int CFileReadNormal::Open(const std::string& path) {
    Close();
    if (!file_.Open(path)) return 1;
    // Taken once here: Read stops at this size even if the file grows while open.
    size_ = file_.Size();
    position_ = 0;
    return 0;
}

bool CFileReadNormal::CheckOpen() {
    AssertReport(QEL_HERE, !file_.IsOpen(), SJIS("ファイルが開かれていません"));
    return file_.IsOpen();
}

int CFileReadNormal::Read(void* buffer, int count) {
    if (!CheckOpen()) return 0;
    // Worked out in 64 bits, so a large remainder is not cut before `count` limits it. A position
    // at or past the end gives 0 or less, and nothing is read.
    std::int64_t want = std::min<std::int64_t>(count, size_ - position_);
    if (want <= 0) return 0;
    // A short read is reported as it is.
    std::size_t got = file_.Read(buffer, static_cast<std::size_t>(want));
    position_ += static_cast<std::int64_t>(got);
    return static_cast<int>(got);
}

int CFileReadNormal::GetSize() { return CheckOpen() ? ClipToInt(size_) : 0; }

std::int64_t CFileReadNormal::GetSize64() { return CheckOpen() ? size_ : 0; }

int CFileReadNormal::GetPosition() { return CheckOpen() ? ClipToInt(position_) : 0; }

int CFileReadNormal::Seek(int offset, int origin) {
    if (!CheckOpen()) return 0;
    platform::SeekFrom from;
    switch (origin) {
        case kSeekBegin:
            from = platform::SeekFrom::Begin;
            break;
        case kSeekEnd:
            from = platform::SeekFrom::End;
            break;
        case kSeekCurrent:
            from = platform::SeekFrom::Current;
            break;
        default:
            return 0;  // no caller passes another origin: stay put
    }
    // A seek before the start is refused by the stream; the position stays.
    file_.Seek(offset, from);
    // Asked of the stream whether or not the seek worked, so `position_` stays in step with where
    // the next read will start.
    position_ = file_.Tell();
    return 0;
}

void CFileReadNormal::Close() {
    file_.Close();
    size_ = 0;
    position_ = 0;
}

}  // namespace QelSDK
