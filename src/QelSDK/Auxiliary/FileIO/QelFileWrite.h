#pragma once
// The engine's file writer: every persistent file, saved image and data file
// is written through it. Mode 0 writes a new file that replaces the old one
// only when it is complete (a temporary file beside it, renamed over it on a
// successful Close), so a failure part-way loses nothing. Mode 1 appends in
// text mode (a line feed is stored as CR LF).

#include <string>

#include "platform/system/FileSystem.h"

namespace QelSDK {

class CFileWrite {
public:
    CFileWrite() = default;
    ~CFileWrite();  // closes the file
    CFileWrite(const CFileWrite&) = delete;
    CFileWrite& operator=(const CFileWrite&) = delete;

    // Closes any open file first. Mode 0 replaces, mode 1 appends, any
    // other mode fails. 0 on success, 1 on failure (logged).
    int Open(const std::string& path, int mode);
    // Answers size when the block was written, else 0 (logged). A size of 0
    // answers 0 at once and needs no open file. After a failed write the
    // replacement is abandoned at Close.
    int Write(const void* data, int size);
    // Finishes the file. 0 when it is complete on disk (for mode 0: has
    // replaced the old file), 1 when that failed (logged; the old file is
    // as it was). 0 when nothing was open.
    int Close();

    // Writes a whole new file in place of the old one. 0 written; 1 failed
    // (logged), the old file untouched. A size of 0 leaves an empty file.
    static int WriteFile(const std::string& path, const void* data, int size);

private:
    platform::FileWriter file_;
    std::string path_;
};

}  // namespace QelSDK
