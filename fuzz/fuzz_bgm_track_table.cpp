// The music track table over arbitrary tagged data: whatever the indexes
// and values, the table stays bounded and every entry is whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzQuiet.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Sound/QelBGMPlayerEx.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QelSDK::CDataFileParser parser;
    parser.LoadFromMemory(std::vector<std::uint8_t>(data, data + size));
    std::vector<QelSDK::BGMTRACK> tracks;
    QelSDK::ReadBGMTrackTable(parser, tracks);
    if (tracks.size() > static_cast<std::size_t>(QelSDK::kMaxBGMTracks)) __builtin_trap();
    return 0;
}
