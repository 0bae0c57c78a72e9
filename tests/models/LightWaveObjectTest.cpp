// The LightWave object reader: probing, the vertex format chosen from
// weights and UV maps, surfaces, materials, and hostile files.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParserLightWaveObject.h"

using namespace QelSDK;
using namespace qeltest::model;

namespace {

// Build loads the bytes into the shared parser and builds one layer. The parser keeps what it
// loaded, so a test can look at its layers, clips and materials afterwards, and the message box
// count runs over the whole test.
class LightWaveObject : public ::testing::Test {
protected:
    Built Build(const Bytes& bytes, int layer = 0) { return LoadAndBuild(parser, bytes, layer); }
    qeltest::MessageBoxAnswer no{7};
    CModelFileParserLightWaveObject parser;
};

struct ProbeCase {
    const char* name;
    Bytes bytes;
    int result;
};

TEST_F(LightWaveObject, ProbeTable) {
    const Bytes lwo = LwoForm({});
    Bytes other = lwo;
    // Bytes 0 to 3 hold FORM, 4 to 7 the size and 8 to 11 the form type, so this changes the type
    // alone.
    std::memcpy(other.data() + 8, "LWOB", 4);
    Bytes notForm = lwo;
    notForm[0] = 'X';
    // Eleven bytes are one short of the form header and give 2, a wrong first word 3, a wrong type
    // 4. A form without chunks is still recognised.
    const ProbeCase cases[] = {
        {"empty", {}, 2},           {"11 bytes", Bytes(lwo.begin(), lwo.begin() + 11), 2},
        {"lwo2", lwo, 0},           {"another form type", other, 4},
        {"not a form", notForm, 3}, {"a Metasequoia text", ToBytes(SmallMqo()), 3},
    };
    for (const ProbeCase& c : cases) EXPECT_EQ(parser.Probe(c.bytes), c.result) << c.name;
}

TEST_F(LightWaveObject, SmallObjectBuildsTwoPartsWithUvs) {
    const Built b = Build(SmallLwo());
    ASSERT_EQ(b.result, 0);
    // Format 11 is the one without bones but with texture coordinates.
    EXPECT_EQ(b.Format(), 11);
    EXPECT_EQ(b.Count(), 4);
    EXPECT_EQ(b.Materials(), (std::vector<int>{0, 1}));
    // The quad's two triangles share vertices 0 and 2, so four vertices serve both parts although
    // their surfaces differ.
    EXPECT_EQ(b.Indices(0), (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(b.Indices(1), (std::vector<std::uint16_t>{0, 2, 3}));
    // v is flipped: (1, 1) in the file is (1, 0).
    EXPECT_EQ(b.Uv(2), (std::array<float, 2>{1.0f, 0.0f}));
    EXPECT_EQ(b.Position(2), (std::array<float, 3>{1, 1, 0}));
    EXPECT_EQ(std::memcmp(b.At(0, b.desc.diffuse), "\xFF\xFF\xFF\xFF", 4), 0);
    // (C - A) x (B - A) of a counter-clockwise quad in z = 0 points to -z.
    EXPECT_EQ(b.Normal(0), (std::array<float, 3>{0, 0, -1}));
    EXPECT_EQ(b.data.bones, nullptr);
}

TEST_F(LightWaveObject, MaterialsFromSurfaces) {
    // Materials can be read after Load alone, without building a layer.
    parser.Load(SmallLwo());
    ASSERT_EQ(parser.GetMaterialCount(), 2);
    const MODELMATERIAL a = parser.GetMaterial(0);
    EXPECT_EQ(a.textureName, "skin.bmp");
    EXPECT_EQ(a.material->diffuse, (FLOATCOLOR{1, 0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(a.material->ambient, (FLOATCOLOR{1, 1, 1, 1}));
    EXPECT_EQ(a.material->power, 10.0f);
    // COLR does not colour the material; the default diffuse is 1.
    const MODELMATERIAL b = parser.GetMaterial(1);
    EXPECT_EQ(b.textureName, "");
    EXPECT_EQ(b.material->diffuse, (FLOATCOLOR{1, 1, 1, 1}));
    EXPECT_EQ(no.Count(), 0);
    // One past the last material. It is reported once, but the result still has a material object,
    // so a caller can read through the pointer.
    const MODELMATERIAL outside = parser.GetMaterial(2);
    EXPECT_EQ(no.Count(), 1);
    ASSERT_TRUE(outside.material);
    EXPECT_EQ(outside.textureName, "");
}

TEST_F(LightWaveObject, ClipWithoutStillGivesNoTexture) {
    parser.Load(LwoForm({Clip(3, ""), Surf("A", {SurfBlock("COLR", 3)})}));
    // A clip without a file name is kept in the list with an empty name.
    ASSERT_EQ(parser.Clips().size(), 1u);
    EXPECT_EQ(parser.Clips()[0].fileName, "");
    EXPECT_EQ(parser.GetMaterial(0).textureName, "");
    // A block on another channel, or a clip of another index, names none.
    parser.Load(LwoForm(
        {Clip(3, "a.bmp"), Surf("A", {SurfBlock("BUMP", 3)}), Surf("B", {SurfBlock("COLR", 4)})}));
    EXPECT_EQ(parser.GetMaterial(0).textureName, "");
    EXPECT_EQ(parser.GetMaterial(1).textureName, "");
}

// Lists follow the polygons in file order, and a change of surface starts a new one. Surface A
// therefore appears twice and is not merged into a single list.
TEST_F(LightWaveObject, SurfacesAbaGiveThreeLists) {
    const Built b =
        Build(LwoForm({Tags({"A", "B"}), Layr(0), Pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                       Pols({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}),
                       Ptag("SURF", {{0, 0}, {1, 1}, {2, 0}}), Surf("A", {}), Surf("B", {})}));
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.Materials(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(b.Format(), 10);
}

// Polygon 0 has no tag, and polygon 1 names Z, for which there is no surface. Both get 65535 and
// so share one list.
TEST_F(LightWaveObject, UntaggedAndUnknownSurfacesAreNone) {
    const Built b =
        Build(LwoForm({Tags({"A", "Z"}), Layr(0), Pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                       Pols({{0, 1, 2}, {0, 1, 2}}), Ptag("SURF", {{1, 1}}), Surf("A", {})}));
    EXPECT_EQ(b.Materials(), (std::vector<int>{65535}));
}

TEST_F(LightWaveObject, LayerWithoutPolygonsHasPointsOnly) {
    const Built b = Build(LwoForm({Layr(0), Pnts({{1, 2, 3}, {4, 5, 6}})}));
    // A layer of points alone is no failure: the vertices are built and the index lists stay
    // empty.
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_TRUE(b.data.indices.empty());
    EXPECT_EQ(b.Position(1), (std::array<float, 3>{4, 5, 6}));
}

// A negative format means that the build must fail.
struct InfluenceCase {
    int influences;
    bool uv;
    int format;
};

class LightWaveInfluences : public LightWaveObject,
                            public ::testing::WithParamInterface<InfluenceCase> {};

// A point weighted by n bones, with and without a UV map.
Bytes InfluencedLwo(int n, bool uv) {
    // Names go in pairs, so bone i is tag 2i and its weight map tag 2i + 1: bone0, w0, bone1, w1.
    std::vector<std::string> tags;
    std::vector<std::pair<std::uint32_t, unsigned>> boneTags, weightTags;
    std::vector<Bytes> maps;
    for (int i = 0; i < n; ++i) {
        // The size is taken before the name is added, so it is the number that name will get.
        // Adding the name first would shift every tag by one.
        boneTags.push_back({static_cast<std::uint32_t>(i), static_cast<unsigned>(tags.size())});
        const std::string number = std::to_string(i);
        tags.push_back(std::string("bone").append(number));
        weightTags.push_back({static_cast<std::uint32_t>(i), static_cast<unsigned>(tags.size())});
        const std::string weightMap = std::string("w").append(number);
        tags.push_back(weightMap);
        // Every map weighs point 0 alone, so that single vertex collects n influences and decides
        // the format for the layer.
        maps.push_back(VmapWeight(weightMap, {{0, 0.5f}}));
    }
    std::vector<std::vector<std::uint32_t>> bonePolys(static_cast<std::size_t>(n), {0, 1});
    std::vector<Bytes> chunks = {Tags(tags), Layr(0), Pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                 Pols({{0, 1, 2}})};
    // The tags refer to the polygon chunk before them, so the bone list is followed at once by its
    // two tag chunks. Putting the triangle in between would tag the wrong polygons.
    if (n > 0) {
        chunks.push_back(Pols(bonePolys, "BONE"));
        chunks.push_back(Ptag("BONE", boneTags));
        chunks.push_back(Ptag("BNWT", weightTags));
    }
    chunks.insert(chunks.end(), maps.begin(), maps.end());
    // Texture coordinates for one point are enough to choose a format that has them.
    if (uv) chunks.push_back(VmapUv("uv", {{0, 0, 0}}));
    return LwoForm(chunks);
}

TEST_P(LightWaveInfluences, FormatByInfluences) {
    const InfluenceCase& c = GetParam();
    const Built b = Build(InfluencedLwo(c.influences, c.uv));
    // Five bones do not fit a vertex. The build reports and returns 1, so there is no format or
    // bone table to look at.
    if (c.format < 0) {
        EXPECT_EQ(b.result, 1);
        EXPECT_GE(no.Count(), 1);
        return;
    }
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.Format(), c.format);
    if (c.influences > 0) {
        ASSERT_TRUE(b.data.bones);
        EXPECT_EQ(b.data.bones->GetBoneCount(), c.influences);
        // Bone numbers start at 1, and an unknown name gives -1.
        EXPECT_EQ(b.data.bones->GetBoneIndex("bone0"), 1);
        EXPECT_EQ(b.data.bones->GetBoneIndex("none"), -1);
        // Bone numbers fill the index bytes in ascending order.
        for (int k = 0; k < c.influences; ++k) EXPECT_EQ(b.At(0, b.desc.indices)[k], k + 1);
    }
}

// With n bones the format is 12 + n, or 16 + n with texture coordinates, so two bones give 14 and
// 18. Four is the limit, as the vertex has four index bytes.
INSTANTIATE_TEST_SUITE_P(Table, LightWaveInfluences,
                         ::testing::Values(InfluenceCase{0, false, 10}, InfluenceCase{0, true, 11},
                                           InfluenceCase{1, false, 13}, InfluenceCase{1, true, 17},
                                           InfluenceCase{2, false, 14}, InfluenceCase{2, true, 18},
                                           InfluenceCase{3, false, 15}, InfluenceCase{3, true, 19},
                                           InfluenceCase{4, false, 16}, InfluenceCase{4, true, 20},
                                           InfluenceCase{5, false, -1},
                                           InfluenceCase{5, true, -1}));

TEST_F(LightWaveObject, WeightsAreNormalisedWithAnImplicitLast) {
    const Built b = Build(SkinnedLwo(0.2f, 0.6f, true));
    ASSERT_EQ(b.result, 0);
    ASSERT_EQ(b.Format(), 18);
    // 0.2 / (0.2 + 0.6) is 0.25. The format stores one weight for two bones; the other is what
    // remains up to 1.
    EXPECT_FLOAT_EQ(b.Float(0, b.desc.weights), 0.25f);
    EXPECT_EQ(b.At(0, b.desc.indices)[0], 1);  // root
    EXPECT_EQ(b.At(0, b.desc.indices)[1], 2);  // arm, weight 0.75 implied
    EXPECT_EQ(b.Uv(0), (std::array<float, 2>{0.5f, 0.75f}));
    EXPECT_EQ(b.data.bones->GetBoneIndex("arm"), 2);
}

// The file has bones, but weights of 0 do not count as influences, so the format is the plain one
// without blending.
TEST_F(LightWaveObject, ZeroWeightsContributeNothing) {
    const Built b = Build(SkinnedLwo(0.0f, 0.0f, false));
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.Format(), 10);
}

TEST_F(LightWaveObject, WeightsWithoutBoneListsHaveNoInfluences) {
    const Built b =
        Build(LwoForm({Tags({"w"}), Layr(0), Pnts({{0, 0, 0}}), VmapWeight("w", {{0, 1.0f}})}));
    // The weight map matches no bone. It is reported, but the layer is still built, without bones.
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.Format(), 10);
    EXPECT_EQ(no.Count(), 1);  // "ウェイトマップが不正です"
    EXPECT_EQ(b.data.bones, nullptr);
}

TEST_F(LightWaveObject, PolygonUvSplitsOnlyItsGroupsPolygons) {
    // Point 0 gets its own vertex in polygon 1 of the first group; the
    // second group follows without a VMAD of its own.
    const Built b = Build(LwoForm({Layr(0), Pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
                                   VmapUv("uv", {{0, 0, 0}}), Pols({{0, 1, 2}, {0, 2, 3}}),
                                   VmadUv("uv", {{0, 1, 0.5f, 0.5f}}), Pols({{0, 1, 3}})}));
    ASSERT_EQ(b.result, 0);
    // Four points plus one extra vertex. The extra one is appended as number 4, so the numbers of
    // the points stay as they were.
    EXPECT_EQ(b.Count(), 5);
    // Both groups have no surface, yet each polygon chunk starts its own list.
    ASSERT_EQ(b.data.indices.size(), 2u);
    // The first triangle keeps vertex 0, while the second starts with vertex 4.
    EXPECT_EQ(b.Indices(0), (std::vector<std::uint16_t>{0, 1, 2, 4, 2, 3}));
    EXPECT_EQ(b.Indices(1), (std::vector<std::uint16_t>{0, 1, 3}));
    EXPECT_EQ(b.Uv(4), (std::array<float, 2>{0.5f, 0.5f}));
    // The split changes the texture coordinates, not the place of the point.
    EXPECT_EQ(b.Position(4), b.Position(0));
}

TEST_F(LightWaveObject, ShortPolygonsAreSkippedKeepingNumbers) {
    // Polygon 0 has two points; the SURF tag of polygon 1 still reaches
    // polygon 1.
    const Built b =
        Build(LwoForm({Tags({"A", "B"}), Layr(0), Pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                       Pols({{0, 1}, {0, 1, 2}, {2, 1, 0, 0}}), Ptag("SURF", {{1, 1}, {2, 0}}),
                       Surf("A", {}), Surf("B", {})}));
    ASSERT_EQ(b.result, 0);
    // Polygon 0 adds no list, polygon 1 takes tag 1 (B) and polygon 2 takes tag 0 (A). Numbering
    // just the usable polygons would move both tags on by one.
    EXPECT_EQ(b.Materials(), (std::vector<int>{1, 0}));
    // The four corners 2, 1, 0, 0 would give a second triangle 2, 0, 0 without area, which is left
    // out.
    EXPECT_EQ(b.Indices(1), (std::vector<std::uint16_t>{2, 1, 0}));
    EXPECT_EQ(no.Count(), 2);
}

TEST_F(LightWaveObject, LayersByNumber) {
    // Layer 2 first grows the vector; a later LAYR 0 is stored (0 was
    // made by growing... and is below the count, so not replaced).
    parser.Load(LwoForm(
        {Layr(2, "two"), Pnts({{0, 0, 0}}), Layr(0, "zero"), Pnts({{1, 1, 1}, {2, 2, 2}})}));
    // Layer number 2 makes three layers, 0 to 2, although the file has not described the lower two
    // by then.
    ASSERT_EQ(parser.GetLayerCount(), 3);
    EXPECT_EQ(parser.Layers()[2].name, "two");
    EXPECT_EQ(parser.Layers()[0].name, "");
    // The later layer chunk leaves the name of layer 0 empty, but the points after it still go to
    // layer 0.
    EXPECT_EQ(parser.Layers()[0].points.size(), 2u);
    MODELDATA data;
    // Layer 3 is one past the end and fails, as does -1. Layer 1 was never described, yet it
    // builds as an empty layer.
    EXPECT_EQ(parser.Build(3, data), 1);
    EXPECT_EQ(parser.Build(-1, data), 1);
    EXPECT_EQ(parser.Build(1, data), 0);
}

TEST_F(LightWaveObject, TooManyPointsForSixteenBitIndices) {
    // Indices of 16 bits reach 65535, so 65536 points are the most a layer can have, and this is
    // one more.
    std::vector<std::array<float, 3>> points(65537, {0, 0, 0});
    Built b = Build(LwoForm({Layr(0), Pnts(points)}));
    EXPECT_EQ(b.result, 1);
    points.pop_back();
    // Exactly at the limit; the polygon uses the last point to show that its number survives
    // unchanged.
    b = Build(LwoForm({Layr(0), Pnts(points), Pols({{65535, 0, 1}})}));
    EXPECT_EQ(b.result, 0);
    EXPECT_EQ(b.Indices(0)[0], 65535);
}

struct HostileCase {
    const char* name;
    Bytes bytes;
};

TEST_F(LightWaveObject, HostileFilesBuildSafely) {
    const Bytes layer = Layr(0);
    const Bytes pnts = Pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The form header takes 12 bytes, so the size of the first chunk is in bytes 16 to 19. The
    // value 0xFFFFFFF8 plus the 8 bytes of the chunk header is 2^32, which wraps to 0 in 32 bits.
    Bytes hugeChunk = LwoForm({layer, pnts});
    // A chunk size near 2^32 must not wrap past the end.
    hugeChunk[12 + 4] = 0xFF, hugeChunk[12 + 5] = 0xFF, hugeChunk[12 + 6] = 0xFF,
                   hugeChunk[12 + 7] = 0xF8;
    Bytes hugeForm = LwoForm({layer, pnts, Pols({{0, 1, 2}})});
    // Bytes 4 to 7 are the form's own size, now far larger than the data that follows.
    hugeForm[4] = hugeForm[5] = hugeForm[6] = hugeForm[7] = 0xFF;
    // Each entry breaks one thing: a size, the order of chunks, a point, polygon or tag number, or
    // the end of a string. The weights 0.5 and -0.5 sum to 0, which cannot be divided by when
    // weights are normalised.
    const HostileCase cases[] = {
        {"chunk size near 2^32", hugeChunk},
        {"form size past the end", hugeForm},
        {"geometry before any layer",
         LwoForm({pnts, Pols({{0, 1, 2}}), Ptag("SURF", {{0, 0}}), VmapUv("u", {{0, 1, 1}})})},
        {"tags before any polygons", LwoForm({layer, pnts, Ptag("SURF", {{0, 0}})})},
        {"point numbers outside", LwoForm({layer, pnts, Pols({{0, 1, 70000}, {3, 4, 5}})})},
        {"polygon and tag numbers outside",
         LwoForm({Tags({"A"}), layer, pnts, Pols({{0, 1, 2}}), Ptag("SURF", {{9, 0}, {0, 9}}),
                  Surf("A", {})})},
        {"uv and weight points outside",
         LwoForm({layer, pnts, Pols({{0, 1, 2}}), VmapUv("u", {{99, 0, 0}}),
                  VmadUv("u", {{99, 0, 0, 0}, {0, 99, 0, 0}})})},
        {"bone tags outside",
         LwoForm({Tags({"a"}), layer, pnts, Pols({{0, 1}}, "BONE"), Ptag("BONE", {{0, 7}}),
                  Ptag("BNWT", {{0, 0}}), VmapWeight("a", {{1, 1.0f}})})},
        {"weights cancelling",
         LwoForm({Tags({"b", "w", "c", "v"}), layer, pnts, Pols({{0, 1}, {0, 1}}, "BONE"),
                  Ptag("BONE", {{0, 0}, {1, 2}}), Ptag("BNWT", {{0, 1}, {1, 3}}),
                  VmapWeight("w", {{0, 0.5f}}), VmapWeight("v", {{0, -0.5f}})})},
        {"unknown polygon type",
         LwoForm({layer, pnts, Pols({{0, 1, 2}}, "XXXX"), Ptag("SURF", {{0, 0}})})},
        {"unterminated string", LwoForm({Chunk("TAGS", {'a', 'b', 'c'})})},
        {"sub-chunk size past the surface",
         LwoForm({Chunk("SURF", {'A', 0, 0, 0, 'D', 'I', 'F', 'F', 0xFF, 0xFF})})},
        {"clip cut short", LwoForm({Chunk("CLIP", {0, 0})})},
        {"layer number 65535", LwoForm({Layr(65535), pnts, Pols({{0, 1, 2}})})},
        {"24-bit indices", LwoForm({layer, pnts, Pols({{0xFFFFFF, 1, 2}})})},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new parser for each case, so nothing loaded by one file can hide or cause a failure in
        // the next.
        CModelFileParserLightWaveObject p;
        // The loop compares no result of its own, since a file may be refused or built in part; it
        // has to get through every case.
        BuildEverything(p, c.bytes);
    }
}

TEST_F(LightWaveObject, TruncationSweep) {
    // The first file has bones, weights and texture coordinates, the second surfaces and clips, so
    // the cuts fall into many kinds of chunk.
    const Bytes whole = SkinnedLwo(0.2f, 0.6f, true);
    const Bytes small = SmallLwo();
    for (const Bytes* file : {&whole, &small})
        for (std::size_t n = 0; n <= file->size(); ++n) {
            // Each length from 0 to the whole file is tried with a new parser. The shortened bytes
            // are a vector of their own, so a read past the cut leaves the vector and does not
            // find the rest of the file.
            CModelFileParserLightWaveObject p;
            BuildEverything(p,
                            Bytes(file->begin(), file->begin() + static_cast<std::ptrdiff_t>(n)));
        }
}

}  // namespace
