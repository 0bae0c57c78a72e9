/*
 * Wraps one platform writer and turns its outcomes into logged messages and the integer answers
 * callers test. Open keeps the path only after it succeeds, because Close needs it later to name
 * the file in its message.
 */
#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

CFileWrite::~CFileWrite() { Close(); }

int CFileWrite::Open(const std::string& path, int mode) {
    Close();
    bool opened = false;
    if (mode == 0) {
        opened = file_.Open(path, platform::FileWriter::Mode::Replace);
    } else if (mode == 1) {
        opened = file_.Open(path, platform::FileWriter::Mode::AppendText);
    }
    if (!opened) {
        LogMessage(QEL_HERE, 0, SJIS("ファイルのオープンに失敗 %s"), path.c_str());
        return 1;
    }
    path_ = path;
    return 0;
}

int CFileWrite::Write(const void* data, int size) {
    if (size == 0) return 0;
    bool open = file_.IsOpen();
    AssertReport(QEL_HERE, !open, SJIS("ファイルが開かれていません"));
    if (!open || size < 0 || !data) return 0;
    if (!file_.Write(data, static_cast<std::size_t>(size))) {
        LogMessage(QEL_HERE, 0, SJIS("書き込んだ項目数が違います 戻り値 %d "), 0);
        return 0;
    }
    return size;
}

int CFileWrite::Close() {
    if (!file_.IsOpen()) return 0;
    if (file_.Close()) return 0;
    LogMessage(QEL_HERE, 0, SJIS("ファイルの書き込みに失敗 %s"), path_.c_str());
    return 1;
}

int CFileWrite::WriteFile(const std::string& path, const void* data, int size) {
    CFileWrite file;
    if (file.Open(path, 0) != 0) return 1;
    if (file.Write(data, size) != size) {
        // A negative size or null data makes Write answer 0 without any platform write failing.
        // Without Abandon the destructor's Close would then put an empty file over the old one.
        file.file_.Abandon();
        return 1;
    }
    return file.Close();
}

}  // namespace QelSDK
