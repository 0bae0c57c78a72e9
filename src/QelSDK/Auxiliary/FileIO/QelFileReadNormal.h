#pragma once
// A whole disk file. Sizes and positions are 64-bit inside; the reader
// interface sees them clipped to its 32-bit int.

#include <cstdint>
#include <string>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "platform/system/FileSystem.h"

namespace QelSDK {

class CFileReadNormal : public IFileRead {
public:
    CFileReadNormal() = default;
    ~CFileReadNormal() override = default;

    // Closes first; 0 on success, 1 when the file cannot be opened.
    int Open(const std::string& path);

    int Read(void* buffer, int count) override;
    int GetSize() override;
    int GetPosition() override;
    int Seek(int offset, int origin) override;
    void Close() override;

    // The file's size in full, for callers that lay out ranges past 2 GiB.
    std::int64_t GetSize64();

private:
    bool CheckOpen();
    platform::FileReader file_;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

}  // namespace QelSDK
