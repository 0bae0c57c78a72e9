// The Metasequoia reader: probing, keywords, the z flip, UV splits,
// material runs and hostile text.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParserMetasequoia.h"

using namespace QelSDK;
using namespace qeltest::model;
using namespace std::string_literals;

namespace {

// A new fixture, and so an empty parser, is made for each test. Within a test the parser may load
// several texts, and the counts then hold for the latest one.
class Metasequoia : public ::testing::Test {
protected:
    Built Build(const std::string& text, int object = 0) {
        return LoadAndBuild(parser, ToBytes(text), object);
    }
    qeltest::MessageBoxAnswer no{7};
    CModelFileParserMetasequoia parser;
};

// A right triangle with legs of 3 in the plane z = 3, plus a fourth point. Unused points are kept,
// so an unsplit build has 4 vertices, not 3.
const std::vector<std::array<float, 3>> kTriangle = {{1, 2, 3}, {4, 2, 3}, {1, 5, 3}, {9, 9, 9}};

TEST_F(Metasequoia, ProbeTable) {
    struct Case {
        std::string bytes;
        int result;
    } cases[] = {
        {"Metasequoia Docume", 1},       {"Metasequoi", 1},
        {"Metasequoia Document", 0},     {SmallMqo(), 0},
        {"metasequoia document\r\n", 2}, {"FORM\x01\x01\x01\x04LWO2xxxxxxxxxxxx", 2},
    };
    // A text that ends while it still matches the header gives 1, a full header 0 and a mismatch
    // 2. Case matters here, unlike in the block keywords further down.
    for (const Case& c : cases) EXPECT_EQ(parser.Probe(ToBytes(c.bytes)), c.result) << c.bytes;
}

TEST_F(Metasequoia, SmallDocument) {
    const Built b = Build(SmallMqo());
    ASSERT_EQ(b.result, 0);
    ASSERT_EQ(parser.GetLayerCount(), 1);
    EXPECT_EQ(parser.Objects()[0].name, "body");
    EXPECT_EQ(b.Format(), 11);
    // Vertex 2 has (1, 1) in both faces; vertex 0 (0, 0) in both: no split.
    EXPECT_EQ(b.Count(), 4);
    EXPECT_EQ(b.Materials(), (std::vector<int>{0}));
    EXPECT_EQ(b.Indices(0), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
    const MODELMATERIAL m = parser.GetMaterial(0);
    EXPECT_EQ(m.textureName, "skin.bmp");
    // dif colours all four components; col is not used.
    EXPECT_EQ(m.material->diffuse, (FLOATCOLOR{0.8f, 0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(m.material->ambient, (FLOATCOLOR{0.6f, 0.6f, 0.6f, 0.6f}));
    EXPECT_EQ(m.material->power, 5.0f);
}

TEST_F(Metasequoia, PositionsFlipZAndNormalsAverage) {
    // With A = (1, 2, 3), B = (4, 2, 3) and C = (1, 5, 3), C - A is (0, 3, 0) and B - A is (3, 0,
    // 0). Their cross product is (0, 0, -9), which normalises to (0, 0, -1).
    const Built b = Build(MqoText({}, {{"o", kTriangle, {{{0, 1, 2}}}}}));
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.Format(), 10);
    EXPECT_EQ(b.Position(0), (std::array<float, 3>{1, 2, -3}));
    // (C - A) x (B - A) from the file's positions, not negated.
    EXPECT_EQ(b.Normal(0), (std::array<float, 3>{0, 0, -1}));
    // A vertex no face uses keeps a zero normal.
    EXPECT_EQ(b.Normal(3), (std::array<float, 3>{0, 0, 0}));
}

TEST_F(Metasequoia, MaterialRunsAndFormat) {
    const std::vector<std::string> mats = {"\"a\" dif(1)", "\"b\" dif(0.5)"};
    Built b = Build(MqoText(
        mats,
        {{"o", kTriangle, {{{0, 1, 2}, 0}, {{0, 1, 2}, 0}, {{0, 1, 2}, 1}, {{0, 1, 2}, 0}}}}));
    // Faces are grouped by runs in file order, not sorted by material: 0, 0, 1, 0 gives three
    // lists, and the last face opens a second list for material 0.
    EXPECT_EQ(b.Materials(), (std::vector<int>{0, 1, 0}));
    // The first face has a material but no UVs, so the material alone is enough for format 11.
    EXPECT_EQ(b.Format(), 11);
    // A first face without M: format 10 though later faces have M and UV.
    b = Build(
        MqoText(mats, {{"o", kTriangle, {{{0, 1, 2}}, {{0, 1, 2}, 1, {0.5f, 0.5f, 0, 0, 1, 1}}}}}));
    EXPECT_EQ(b.Format(), 10);
    EXPECT_EQ(b.Materials(), (std::vector<int>{-1, 1}));
    // A material number outside the materials reads as none.
    b = Build(MqoText(mats, {{"o", kTriangle, {{{0, 1, 2}, 7}}}}));
    // Only materials 0 and 1 exist, so a face with 7 is treated like one without M, for the format
    // as well as for the list.
    EXPECT_EQ(b.Format(), 10);
    EXPECT_EQ(b.Materials(), (std::vector<int>{-1}));
}

TEST_F(Metasequoia, UvSplitAddsOneVertex) {
    const std::vector<std::string> mats = {"\"a\""};
    const Built b = Build(MqoText(
        mats, {{"o",
                kTriangle,
                {{{0, 1, 2}, 0, {0, 0, 1, 0, 0, 1}}, {{0, 2, 1}, 0, {0.5f, 0.5f, 0, 1, 1, 0}}}}}));
    ASSERT_EQ(b.result, 0);
    // The first face fixes UVs (0, 0), (1, 0) and (0, 1) for vertices 0, 1 and 2. The second
    // agrees on 2 and 1 but wants (0.5, 0.5) at 0, so vertex 0 is copied to the end of the four
    // points, as index 4.
    EXPECT_EQ(b.Count(), 5);
    EXPECT_EQ(b.Indices(0), (std::vector<std::uint16_t>{0, 1, 2, 4, 2, 1}));
    EXPECT_EQ(b.Uv(4), (std::array<float, 2>{0.5f, 0.5f}));
    EXPECT_EQ(b.Position(4), b.Position(0));
}

TEST_F(Metasequoia, KeywordsInAnyCaseAndEof) {
    std::string text = SmallMqo();
    for (const char* from : {"Material", "Object", "vertex", "face"}) {
        const std::size_t at = text.find(from);
        for (std::size_t i = 0; from[i]; ++i)
            text[at + i] = static_cast<char>(std::toupper(from[i]));
    }
    // The object after EOF is well formed, so a layer count of 1 shows that reading stopped at the
    // end mark.
    text.replace(text.find("Eof"), 3, "EOF\r\nObject \"late\" {\r\n}\r\n");
    parser.Load(ToBytes(text));
    EXPECT_EQ(parser.GetLayerCount(), 1);
    EXPECT_EQ(parser.GetMaterialCount(), 1);
    ASSERT_EQ(parser.Objects().size(), 1u);
    EXPECT_EQ(parser.Objects()[0].vertices.size(), 4u);
    EXPECT_EQ(parser.Objects()[0].faces.size(), 2u);
    // A second load without materials must bring the count back to 0, not keep the earlier one.
    parser.Load(ToBytes(MqoText({}, {{"o", kTriangle, {{{0, 1, 2}}}}})));
    EXPECT_EQ(parser.GetMaterialCount(), 0);
}

TEST_F(Metasequoia, NumbersAreCLocaleDecimals) {
    struct Case {
        const char* text;
        float value;
    } cases[] = {{"0.5", 0.5f},
                 {"-2", -2.0f},
                 {"1e2", 100.0f},
                 {"0x10", 0.0f},
                 {"inf", 0.0f},
                 {"nan", 0.0f},
                 {"1,5", 1.0f},
                 {"1e999", 3.40282347e38f},
                 {"-1e999", -3.40282347e38f},
                 {"1e-999", 0.0f},
                 {".25", 0.25f},
                 {"", 0.0f}};
    // Each text becomes the x of a single vertex. Reading stops at the first character that cannot
    // continue a decimal number: "0x10" gives the 0 before the x, "1,5" the 1 before the comma.
    // Overflow is held at the largest finite float with its sign, and underflow becomes 0.
    for (const Case& c : cases) {
        const std::string text =
            std::string("Metasequoia Document\r\nObject \"o\" {\r\n\tvertex 1 {\r\n\t\t") + c.text +
            " 0 0\r\n\t}\r\n}\r\nEof\r\n";
        parser.Load(ToBytes(text));
        ASSERT_EQ(parser.Objects().size(), 1u) << c.text;
        ASSERT_EQ(parser.Objects()[0].vertices.size(), 1u) << c.text;
        EXPECT_EQ(parser.Objects()[0].vertices[0][0], c.value) << c.text;
    }
    // Integers saturate.
    parser.Load(
        ToBytes("Metasequoia Document\r\nObject \"o\" {\r\n\tface 1 {\r\n\t\t3 V(99999999999 "
                "-99999999999 2) "
                "M(1)\r\n\t}\r\n}\r\n"));
    // Load keeps point numbers without comparing them with the vertices; this object has none at
    // all, yet its face is stored.
    ASSERT_EQ(parser.Objects()[0].faces.size(), 1u);
    EXPECT_EQ(parser.Objects()[0].faces[0].points, (std::vector<int>{INT32_MAX, INT32_MIN, 2}));
}

TEST_F(Metasequoia, NonTrianglesAreSkippedAfterTheReport) {
    const Built b = Build(MqoText({}, {{"o", kTriangle, {{{0, 1, 2, 3}}, {{0, 1, 2}}, {{0, 1}}}}}));
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.Materials(), (std::vector<int>{-1}));
    EXPECT_EQ(b.Indices(0), (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(no.Count(), 4);  // two checks for each of the two faces
}

TEST_F(Metasequoia, BuildRefusals) {
    parser.Load(ToBytes(MqoText({}, {{"empty", kTriangle, {}}, {"o", kTriangle, {{{0, 1, 2}}}}})));
    MODELDATA data;
    EXPECT_EQ(parser.Build(0, data), 1);  // no faces
    EXPECT_EQ(parser.Build(-1, data), 1);
    EXPECT_EQ(parser.Build(2, data), 1);
    EXPECT_EQ(parser.Build(1, data), 0);
    EXPECT_EQ(parser.GetMaterial(0).textureName, "");  // no materials: reported, empty
}

TEST_F(Metasequoia, TooManyVerticesAfterSplits) {
    // 3 vertices used by 32768 faces, each with its own UVs: every face
    // after the first adds three copies.
    MqoObject o{"o", kTriangle, {}};
    // The UVs differ from face to face, so nothing is shared: 3 original vertices plus 3 copies
    // for each of the 21845 later faces make 65538, more than a 16-bit index can reach.
    for (int i = 0; i < 21846; ++i)
        o.faces.push_back({{0, 1, 2}, 0, {float(i), 0, float(i), 0, float(i), 0}});
    const Built b = Build(MqoText({"\"a\""}, {o}));
    EXPECT_EQ(b.result, 1);
}

TEST_F(Metasequoia, HostileText) {
    // The texts have large declared counts with few lines behind them, blocks and quotes left
    // open, negative or out-of-range points and lone carriage returns. The s suffix keeps the \0
    // inside its string; a plain literal would end there.
    const std::string cases[] = {
        "Metasequoia Document\r\nMaterial 2000000000 {\r\n\"a\" dif(1\r\n",
        "Metasequoia Document\r\nObject \"o\" {\r\n\tvertex 2000000000 {\r\n\t\t1 2\r\n",
        "Metasequoia Document\r\nObject \"o\" {\r\n\tvertex 1 {\r\n\t\t1 2 3\r\n\t}\r\n\tface 5 "
        "{\r\n\t\t3 V(0 0 9) M(-5)\r\n"
        "\t\t3 V(0 -1 0)\r\n\t\t2000000000 V(0 0 0)\r\n\t\t-3 V(\r\n\t\t3 UV(1 2 3\r\n",
        "Metasequoia Document\r\nObject \"\r\nObject \"o\" {\r\n\tface 1 {\r\n\t\t3 V(0 0 0) M( "
        "UV(",
        "Metasequoia Document\r\nScene {\r\n{ { {\r\n",
        "Metasequoia Document\r\nObject \"o\" {\r\n\tvertexattr {\r\n\t\tface 1 {\r\n\t\t\t3 V(0 1 "
        "2)\r\n\t\t}\r\n\t}\r\n}\r\n",
        "Metasequoia Document\r\nObject \"o\" {\r\n\tvertex 1 {\r\n\t\t1\0 2 3\r\n"s,
        "Metasequoia Document\rObject \"o\" {\rvertex 1 {\r 1 2 3\r}\rface 1 {\r 3 V(0 0 0)\r}\r}",
        "Metasequoia Document\nMaterial 1 {\n\"\x82\xa0\" tex(\"\x82\") col(1)\n}\nObject \"\x82",
        "Metasequoia Document\r\nMaterial 1 {\r\n\"x\" tex(\")\r\n}\r\nMaterial 0 {\r\n}\r\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // A new parser for each text, so nothing left from one can hide a failure in the next. No
        // result is expected; BuildEverything checks whatever a build accepts.
        CModelFileParserMetasequoia p;
        BuildEverything(p, ToBytes(text));
    }
}

TEST_F(Metasequoia, NestedBlocksAreSkippedByDepth) {
    // The brace that closes uid must not be taken for the end of vertexattr, or the vertex block
    // would be met at the wrong depth.
    parser.Load(
        ToBytes("Metasequoia Document\r\nObject \"o\" {\r\n\tvertexattr {\r\n\t\tuid "
                "{\r\n\t\t\t1\r\n\t\t}\r\n"
                "\t}\r\n\tvertex 1 {\r\n\t\t1 2 3\r\n\t}\r\n}\r\nEof\r\n"));
    ASSERT_EQ(parser.Objects().size(), 1u);
    EXPECT_EQ(parser.Objects()[0].vertices.size(), 1u);
}

TEST_F(Metasequoia, TruncationSweep) {
    const std::string whole = SmallMqo();
    // n runs from 0 to the full size, so the empty text and the complete one are both covered.
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        CModelFileParserMetasequoia p;
        BuildEverything(p, ToBytes(whole.substr(0, n)));
    }
}

}  // namespace
