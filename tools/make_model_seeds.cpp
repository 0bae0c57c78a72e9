// Writes the seed files of the model readers' fuzz targets:
//   make_model_seeds DIR
// makes files in DIR/lwo, DIR/mqo and DIR/lws (the folders must exist; DIR is
// relative to the current folder), built by the same builders the tests
// use.
#include <cstdio>
#include <string>

#include "../tests/common/ModelFixtures.h"
#include "../tests/common/SceneFixtures.h"
#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"

using namespace qeltest::model;

namespace {

bool Put(const std::string& path, const Bytes& bytes) {
    return QelSDK::CFileWrite::WriteFile(path, bytes.data(), static_cast<int>(bytes.size())) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_model_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    ok &= Put(dir + "/lwo/small.lwo", SmallLwo());
    ok &= Put(dir + "/lwo/skinned.lwo", SkinnedLwo(0.2f, 0.6f, true));
    // Chunk order matters: a VMAD refers to the latest POLS before it, so its polygon index counts
    // in the first list, not in the closing one. Point 0 has UV (0, 0) from the VMAP, and the VMAD
    // sets (0.5, 0.5) at one polygon corner only.
    ok &= Put(dir + "/lwo/polygon_uv.lwo",
              LwoForm({Layr(0), Pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
                       VmapUv("uv", {{0, 0, 0}}), Pols({{0, 1, 2}, {0, 2, 3}}),
                       VmadUv("uv", {{0, 1, 0.5f, 0.5f}}), Pols({{0, 1, 3}})}));
    ok &= Put(dir + "/mqo/small.mqo", ToBytes(SmallMqo()));
    // Both faces of "o" use the same three vertices, but with materials 0 and 1 and opposite
    // winding. Vertex 0 has UV (0, 0) in the first and (0.5, 0.5) in the second, so one shared
    // vertex cannot serve both. "plain" names no material or UVs.
    ok &= Put(dir + "/mqo/split.mqo",
              ToBytes(MqoText(
                  {"\"a\" dif(1)", "\"b\" dif(0.5) tex(\"b.bmp\")"},
                  {{"o",
                    {{1, 2, 3}, {4, 2, 3}, {1, 5, 3}},
                    {{{0, 1, 2}, 0, {0, 0, 1, 0, 0, 1}}, {{0, 2, 1}, 1, {0.5f, 0.5f, 0, 1, 1, 0}}}},
                   {"plain", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}}}})));
    using namespace qeltest::scene;
    const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    ok &= Put(dir + "/lws/small.lws", text(SmallScene("obj\\a.lwo")));
    // Shape 5 takes tangents as offsets from their own key: 0.3, 0.5 leaves the first and -0.3,
    // -0.5 enters the second, giving inner control points at times 0.3 and 0.7, both with value
    // 0.5.
    Key bezierIn{0, 0, 5, {0, 0, 0.3f, 0.5f, 0, 0}};
    Key bezierOut{1, 1, 5, {-0.3f, -0.5f, 0, 0, 0, 0}};
    // Only channels 0, 3, 4 and 6 of the nine get an envelope. Their keys use shapes 0, 1, 2, 4
    // and 5, and the last two arguments together cover 0 to 5.
    ok &=
        Put(dir + "/lws/envelopes.lws", text(Header() + "AddCamera\r\nNumChannels 9\r\n" +
                                             Envelope(0, {{0, 0, 0}, {1, 1, 0}, {5, 3, 0}}, 3, 4) +
                                             Envelope(3, {{0, 0, 1}, {1, 1, 2}}, 2, 5) +
                                             Envelope(4, {bezierIn, bezierOut}, 5, 3) +
                                             Envelope(6, {{1, 0, 4}, {2, 1, 4}}, 0, 1)));
    if (!ok) std::fprintf(stderr, "make_model_seeds: could not write below %s\n", dir.c_str());
    return ok ? 0 : 1;
}
