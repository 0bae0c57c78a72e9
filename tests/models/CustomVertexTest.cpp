// Strides and layouts of the model vertex formats.
#include <gtest/gtest.h>

#include "QelSDK/Graphic/QelCustomVertexTemplate.h"
#include "QelTestSupport.h"

using namespace QelSDK;

namespace {

struct SizeCase {
    int fvf;
    unsigned stride;
};

// Looks up one format number per case. A stride of 0 stands for a number without a format.
class CustomVertexSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CustomVertexSize, StrideOrReport) {
    // Answers the message boxes with 7, the No button, and counts them, so a report neither blocks
    // the run nor passes unseen.
    qeltest::MessageBoxAnswer no(7);
    EXPECT_EQ(GetCustomVertexSize(GetParam().fvf), GetParam().stride);
    // A known format must stay silent, and an unknown one reports exactly once.
    EXPECT_EQ(no.Count(), GetParam().stride == 0 ? 1 : 0);
}

// Format 10 takes 12 bytes of position, 12 of normal and 4 of diffuse, 28 in all. Format 11 adds 8
// for the texture coordinates. The gaps and both ends of the numbering give 0.
INSTANTIATE_TEST_SUITE_P(Table, CustomVertexSize,
                         ::testing::Values(SizeCase{0, 20}, SizeCase{1, 28}, SizeCase{2, 36},
                                           SizeCase{3, 0}, SizeCase{4, 0}, SizeCase{5, 16},
                                           SizeCase{6, 24}, SizeCase{7, 0}, SizeCase{9, 0},
                                           SizeCase{10, 28}, SizeCase{11, 36}, SizeCase{12, 44},
                                           SizeCase{13, 32}, SizeCase{16, 44}, SizeCase{20, 52},
                                           SizeCase{21, 0}, SizeCase{-1, 0}));

// Offsets are in bytes from the start of the vertex, and -1 marks an attribute the format lacks.
struct DescCase {
    int fvf, stride, position, diffuse, weights, indices, normal, texture, blend;
};

class CustomVertexDesc : public ::testing::TestWithParam<DescCase> {};

TEST_P(CustomVertexDesc, Layout) {
    const DescCase& c = GetParam();
    qeltest::MessageBoxAnswer no(7);
    const CUSTOMVERTEXDESC d = GetCustomVertexDesc(c.fvf);
    EXPECT_EQ(d.fvf, c.fvf);
    EXPECT_EQ(d.stride, c.stride);
    EXPECT_EQ(d.position, c.position);
    EXPECT_EQ(d.diffuse, c.diffuse);
    EXPECT_EQ(d.weights, c.weights);
    EXPECT_EQ(d.indices, c.indices);
    EXPECT_EQ(d.normal, c.normal);
    EXPECT_EQ(d.texture, c.texture);
    EXPECT_EQ(d.blendCount, c.blend);
    // Every attribute fits inside the stride.
    if (c.position >= 0) {
        // Diffuse takes 4 bytes, the normal three floats and the texture coordinates two. In
        // format 20 the last start at 44 and end at 52, exactly the stride.
        EXPECT_LE(d.diffuse + 4, d.stride);
        EXPECT_LE(d.normal + 12, d.stride);
        if (d.texture >= 0) {
            EXPECT_LE(d.texture + 8, d.stride);
        }
    }
}

// A format blending n bones stores n - 1 weights. Format 16 has three from 12 to 24, then four
// index bytes, the normal at 28 and diffuse at 40; format 13 stores none.
INSTANTIATE_TEST_SUITE_P(
    Table, CustomVertexDesc,
    ::testing::Values(
        DescCase{10, 28, 0, 24, -1, -1, 12, -1, -1}, DescCase{11, 36, 0, 24, -1, -1, 12, 28, -1},
        DescCase{13, 32, 0, 28, -1, 12, 16, -1, 1}, DescCase{14, 36, 0, 32, 12, 16, 20, -1, 2},
        DescCase{15, 40, 0, 36, 12, 20, 24, -1, 3}, DescCase{16, 44, 0, 40, 12, 24, 28, -1, 4},
        DescCase{17, 40, 0, 28, -1, 12, 16, 32, 1}, DescCase{18, 44, 0, 32, 12, 16, 20, 36, 2},
        DescCase{19, 48, 0, 36, 12, 20, 24, 40, 3}, DescCase{20, 52, 0, 40, 12, 24, 28, 44, 4},
        // A stride but no layout.
        DescCase{12, 44, -1, -1, -1, -1, -1, -1, -1}, DescCase{-1, 0, -1, -1, -1, -1, -1, -1, -1}));

TEST(CustomVertexDesc, ReportsCounted) {
    qeltest::MessageBoxAnswer no(7);
    GetCustomVertexDesc(12);  // has a stride, no layout
    EXPECT_EQ(no.Count(), 1);
    GetCustomVertexDesc(3);  // neither
    // The count runs on from the call above, so format 3 adds two reports by itself.
    EXPECT_EQ(no.Count(), 3);
}

}  // namespace
