#pragma once
// The engine's one reader interface and its public reader. A caller reads
// through IFileRead whether the bytes come from a loose file, a range of a
// pack archive or a block in memory. CFileRead opens a path relative to the
// game folder: a loose file always wins, else the mounted archives are asked.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QelSDK {

// Seek origins of IFileRead::Seek.
inline constexpr int kSeekBegin = 0;
inline constexpr int kSeekEnd = 1;
inline constexpr int kSeekCurrent = 2;

class IFileRead {
public:
    virtual ~IFileRead() = default;
    // Copies up to `count` bytes from the position and answers how many.
    virtual int Read(void* buffer, int count) = 0;
    virtual int GetSize() = 0;
    virtual int GetPosition() = 0;
    // Origin kSeekBegin, kSeekEnd or kSeekCurrent; the position never goes
    // below 0. Answers 0.
    virtual int Seek(int offset, int origin) = 0;
    virtual void Close() = 0;
};

class CFileRead : public IFileRead {
public:
    CFileRead() = default;
    ~CFileRead() override = default;

    // 0 on success; otherwise the non-zero result of the step that failed,
    // after logging the path.
    int Open(const std::string& path);
    // A loose file at the path, or an archive entry.
    static bool Exists(const std::string& path);

    int Read(void* buffer, int count) override;
    int GetSize() override;
    int GetPosition() override;
    int Seek(int offset, int origin) override;
    void Close() override;

private:
    bool CheckOpen();
    std::shared_ptr<IFileRead> reader_;
};

// Reads a whole file into `out`: 0 read; 1 the file cannot be opened (out
// untouched); 2 fewer bytes came than its size (out keeps the size, the
// missing tail zero).
int ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out);

}  // namespace QelSDK
