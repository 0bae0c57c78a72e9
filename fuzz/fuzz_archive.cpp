// Pack archives from arbitrary bytes: open the archive, then look up and
// read the entries the seed archives hold, with and without the digest
// check. Nothing may crash, overrun, hang or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "FuzzQuiet.h"
#include "QelSDK/Auxiliary/FileIO/QelPackFile2.h"

namespace {

// The names the seed archives hold (made with qafpack from a folder of
// these files).
const char* const kNames[] = {"a.txt", "sub\\b.bin", "sub\\c.txt", "d.txt", "empty"};

void ReadAll(QelSDK::IFileRead& reader) {
    std::vector<std::uint8_t> buffer(4096);
    int size = reader.GetSize();
    while (reader.Read(buffer.data(), static_cast<int>(buffer.size())) > 0) {
    }
    reader.Seek(-size / 2, QelSDK::kSeekEnd);
    reader.Read(buffer.data(), 16);
    reader.Seek(7, QelSDK::kSeekCurrent);
    reader.Read(buffer.data(), static_cast<int>(buffer.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (QuietDiagnostics(), true);
    (void)quiet;
    {
        std::ofstream out("fuzz.dat", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    QelSDK::CPackFile2 archive;
    if (archive.Open("fuzz.dat") != 0) return 0;
    int round = 0;
    for (const char* name : kNames) {
        archive.Exists(name);
        std::shared_ptr<QelSDK::IFileRead> reader;
        int result = archive.OpenEntry(name, reader, (round++ & 1) != 0);
        if (result == 0 && !reader) __builtin_trap();  // success always gives a reader
        if (reader) ReadAll(*reader);
    }
    return 0;
}
