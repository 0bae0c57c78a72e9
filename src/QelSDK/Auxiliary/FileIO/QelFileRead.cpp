/*
 * Chooses, when a path is opened, between a disk file and the pack archives, then forwards each
 * call to the reader chosen. `reader_` holds that choice until Close or the next Open.
 * ReadWholeFile shows the full sequence: open, ask the size, read, close.
 */
#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"

#include "QelSDK/Auxiliary/FileIO/QelFileReadNormal.h"
#include "QelSDK/Auxiliary/FileIO/QelPackFileManager2.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "platform/system/FileSystem.h"

namespace QelSDK {

int CFileRead::Open(const std::string& path) {
    int result;
    if (platform::FileExists(path)) {
        auto normal = std::make_shared<CFileReadNormal>();
        // Stored before the open is tried, so after a failure `reader_` is not null and calls
        // still reach the normal reader, whose own check answers 0.
        reader_ = normal;
        result = normal->Open(path);
    } else {
        result = GetPackFileManager().Open(ToBackslashes(path), reader_);
    }
    if (result != 0) LogMessage(QEL_HERE, 0, SJIS("ファイルのオープンに失敗 %s"), path.c_str());
    return result;
}

bool CFileRead::Exists(const std::string& path) {
    return platform::FileExists(path) || GetPackFileManager().Exists(path);
}

bool CFileRead::CheckOpen() {
    AssertReport(QEL_HERE, !reader_, SJIS("ファイルが開かれていません"));
    return reader_ != nullptr;
}

// A closed file answers 0, which a caller cannot tell from the end of the data.
int CFileRead::Read(void* buffer, int count) {
    return CheckOpen() ? reader_->Read(buffer, count) : 0;
}

int CFileRead::GetSize() { return CheckOpen() ? reader_->GetSize() : 0; }

int CFileRead::GetPosition() { return CheckOpen() ? reader_->GetPosition() : 0; }

int CFileRead::Seek(int offset, int origin) {
    return CheckOpen() ? reader_->Seek(offset, origin) : 0;
}

void CFileRead::Close() { reader_.reset(); }

int ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
    CFileRead file;
    if (file.Open(path) != 0) return 1;
    int size = file.GetSize();
    out.assign(static_cast<size_t>(size > 0 ? size : 0), 0);
    // An empty file skips the read: `got` and `size` are both 0, so the result is 0 and `out` is
    // empty.
    int got = size > 0 ? file.Read(out.data(), size) : 0;
    file.Close();
    return got < size ? 2 : 0;
}

}  // namespace QelSDK
