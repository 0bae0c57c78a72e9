// Stand descriptions and the offset list come from the game data: any
// bytes, split at their first NUL into a description and an offset list,
// must parse and mesh over a fixed texture size, and blink and lip-sync
// steps must stay inside their step lists, without a crash, an overrun, a
// hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzQuiet.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "scene/adv/CStandPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (QuietDiagnostics(), true);
    (void)quiet;
    const std::uint8_t* end = data + size;
    const std::uint8_t* nul = data;
    while (nul != end && *nul != 0) ++nul;
    const std::vector<std::uint8_t> description(data, nul);
    const std::vector<std::uint8_t> offsets(nul == end ? end : nul + 1, end);

    QelSDK::CDataFileParser descriptionParser, offsetParser;
    descriptionParser.Parse(description);
    offsetParser.Parse(offsets);
    STANDDESCRIPTION d;
    ParseStandDescription(descriptionParser, d);
    CStandOffsetList list;
    list.Read(offsetParser);
    float x = d.offsetX, y = d.offsetY;
    list.Find(CStandOffsetList::KeyOf(std::string(description.begin(), description.end())), x, y);

    CStandPicture picture;
    picture.Build(d, 512.0f, 512.0f, x, y);
    float level = 0;
    picture.SetVoiceLevel([&level] { return level; });
    for (int i = 0; i < 200; ++i) {
        level = (i / 20) % 2 ? 90.0f : 0.0f;
        picture.BlinkStep();
        picture.MouthStep();
        if (i == 50) picture.EyeBlink();
        if (i == 120) picture.SetEyeAnim(false);
        (void)picture.EyePattern();
        (void)picture.MouthPattern();
    }
    for (std::uint16_t index : picture.MeshIndices())
        if (index >= CStandPicture::kVertexCount) __builtin_trap();
    return 0;
}
