// Tagged data files from arbitrary bytes, in the text and the compressed
// form. Whatever parses must write back to a text that parses to the same
// tags: saving twice gives the same bytes, plain or compressed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzQuiet.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (QuietDiagnostics(), true);
    (void)quiet;
    std::vector<std::uint8_t> bytes(data, data + size);
    QelSDK::CDataFileParser parser;
    if (parser.LoadFromMemory(bytes) != 0) return 0;
    while (auto tag = parser.GetNextTag()) {
        for (unsigned i = 0; i < tag->GetValueCount(); ++i) tag->GetInt(i, 0);
    }

    std::vector<std::uint8_t> first;
    parser.Serialize(first, false);
    if (first.empty()) return 0;
    QelSDK::CDataFileParser again;
    if (again.Parse(first) != 0) __builtin_trap();
    std::vector<std::uint8_t> second;
    again.Serialize(second, false);
    if (second != first) __builtin_trap();

    std::vector<std::uint8_t> packed;
    parser.Serialize(packed, true);
    // Text that does not compress is saved plain; reading that back is the
    // case above (a plain text is only ever parsed by Parse here, since one
    // whose bytes 4-7 happen to read "ile" and a zero would be taken for
    // the compressed form).
    if (packed == first) return 0;
    QelSDK::CDataFileParser unpacked;
    if (unpacked.LoadFromMemory(packed) != 0) __builtin_trap();
    std::vector<std::uint8_t> third;
    unpacked.Serialize(third, false);
    if (third != first) __builtin_trap();
    return 0;
}
