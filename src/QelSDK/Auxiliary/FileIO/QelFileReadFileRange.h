#pragma once
// A byte range of a disk file: the entries a pack archive stores as they
// are, read in place. The range may start past 2 GiB. Ranges of one
// archive share its open file, so that opening an entry costs no file open.

#include <cstdint>
#include <memory>
#include <string>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "platform/system/FileSystem.h"

namespace QelSDK {

class CFileReadFileRange : public IFileRead {
public:
    CFileReadFileRange() = default;
    ~CFileReadFileRange() override = default;

    // Closes first. 0 on success; 1 when the file cannot be opened. A file
    // shorter than the range is logged and the range kept: reads then stop
    // where the file does.
    int Open(const std::string& path, std::int64_t start, int size);
    // The same over a file held open already; 1 when it is null.
    int Open(std::shared_ptr<platform::FileAt> file, std::int64_t start, int size);

    int Read(void* buffer, int count) override;
    int GetSize() override;
    int GetPosition() override;
    int Seek(int offset, int origin) override;
    void Close() override;

private:
    bool CheckOpen();
    std::shared_ptr<platform::FileAt> file_;
    std::int64_t start_ = 0;
    int size_ = 0;
    int position_ = 0;
};

}  // namespace QelSDK
