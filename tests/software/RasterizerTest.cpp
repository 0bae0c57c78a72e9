// The software pipeline: coverage, spans, clipping, rejection and the
// draws' checks, through the driver's own operations.
#include <gtest/gtest.h>

#include <cmath>

#include "DriverFixtures.h"
#include "PixelFixtures.h"
#include "QelSDK/Graphic/DazeZivozad/QelIndexBufferFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelTextuerBufferFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelVertexBufferFS.h"

using namespace QelSDK;
using softtest::SoftwareDriverTest;

namespace {

using Rasterizer = SoftwareDriverTest;

// The vertices lie on whole coordinates. Left and top edges are included, right and bottom ones
// are not: row 0 covers columns 0 to 9, row 9 only column 0 and row 10 none, together 10 + 9 + ...
// + 1 = 55 pixels.
TEST_F(Rasterizer, SpansOfTheCornerTriangle) {
    CountCoverage();
    DrawList({V(0, 0), V(10, 0), V(0, 10)});
    for (int row = 0; row <= 10; ++row) {
        for (int x = 0; x < 12; ++x) {
            const int expected = x <= 9 - row ? 1 : 0;
            EXPECT_EQ(CoverageAt(x, row), expected) << "row " << row << " column " << x;
        }
    }
    EXPECT_EQ(CoveredCount(), 55);
    EXPECT_EQ(Reports(), 0);
}

// Corners half a pixel before a column make the coverage exact: 9.5 to 41.5 takes columns 10 to 41
// and 19.5 to 35.5 takes rows 20 to 35. A count of 2 along the diagonal would mean both triangles
// drew their shared edge, a 0 that neither did.
TEST_F(Rasterizer, QuadCornersCoverEachPixelOnce) {
    CountCoverage();
    DrawList({V(9.5f, 19.5f), V(41.5f, 19.5f), V(9.5f, 35.5f), V(41.5f, 19.5f), V(41.5f, 35.5f),
              V(9.5f, 35.5f)});
    for (int y = 15; y < 40; ++y) {
        for (int x = 5; x < 46; ++x) {
            const bool inside = x >= 10 && x <= 41 && y >= 20 && y <= 35;
            EXPECT_EQ(CoverageAt(x, y), inside ? 1 : 0) << x << ", " << y;
        }
    }
}

TEST_F(Rasterizer, DrawTextuer2DPlacesTexelsOnPixels) {
    // 64 x 64 texture whose blue byte is the column and green the row.
    CTextuerBufferFS texture;
    ASSERT_EQ(texture.Create(64, 64, PF_A8R8G8B8, false, 1), 0);
    {
        std::shared_ptr<ISurfaceBufferInfo> info;
        // The lock fills info and is held until the end of this block, so the surface is free
        // again before the draw reads it.
        CSurfaceBufferLock lock(texture.GetSurface(0).get(), info);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const std::uint32_t word = static_cast<std::uint32_t>(x | y << 8 | 0xFF000000u);
                std::memcpy(info->GetLine(static_cast<std::uint32_t>(y)) + 4 * x, &word, 4);
            }
    }
    Clear();
    const COLOR32 white(255, 255, 255, 255);
    // The 32 x 16 rectangle from the texture's corner lands on columns 10 to 41 and rows 20 to 35
    // without scaling, and white corners leave the texels unchanged. Pixel (10 + n, 20 + m) must
    // therefore show texel (n, m).
    driver_->DrawTextuer2D({10, 20}, &texture, RECT{0, 0, 32, 16}, {0, 0}, &white, &white, &white,
                           &white);
    EXPECT_EQ(Reports(), 0);
    for (int y = 18; y < 38; ++y) {
        for (int x = 8; x < 44; ++x) {
            const std::uint32_t pixel = PixelAt(x, y);
            if (x >= 10 && x <= 41 && y >= 20 && y <= 35) {
                EXPECT_EQ(pixel & 0xFF, static_cast<std::uint32_t>(x - 10)) << x << ", " << y;
                EXPECT_EQ((pixel >> 8) & 0xFF, static_cast<std::uint32_t>(y - 20))
                    << x << ", " << y;
            } else {
                EXPECT_EQ(pixel, 0xFF000000u) << x << ", " << y;
            }
        }
    }
}

TEST_F(Rasterizer, AMiddleVertexOnARowGivesOneSpan) {
    CountCoverage();
    // The middle vertex lies exactly on row 5, where the upper and the lower part of the triangle
    // meet. If both parts drew that row, its pixels would count 2.
    DrawList({V(20, 0.5f), V(5, 5), V(30, 9.5f)});
    for (int x = 0; x < 40; ++x) EXPECT_LE(CoverageAt(x, 5), 1) << x;
    int row5 = 0;
    for (int x = 0; x < 40; ++x) row5 += CoverageAt(x, 5);
    // Without this check a row that both parts skipped would pass as well.
    EXPECT_GT(row5, 0);
    EXPECT_EQ(Reports(), 0);
}

TEST_F(Rasterizer, TrianglesOutsideTheViewportDrawNothingAndReportNothing) {
    CountCoverage();
    // The three triangles lie below, to the right and to the left of the 640 x 480 target. Being
    // outside is an ordinary case for a caller, so it must not raise a report.
    DrawList({V(10, 500), V(50, 500), V(10, 560)});
    DrawList({V(700, 10), V(750, 10), V(700, 50)});
    DrawList({V(-50, 10), V(-10, 10), V(-50, 50)});
    EXPECT_EQ(CoveredCount(), 0);
    EXPECT_EQ(Reports(), 0);
}

// Only the first vertex varies, so one bad vertex must be enough to drop the whole triangle. A
// finite x of -1e9 is dropped too, whereas the 1e6 of the next test is still clipped and drawn.
TEST_F(Rasterizer, RejectionTable) {
    struct Row {
        const char* what;
        float w0;  // rhw of the first vertex
        float x0;
        int cull;
        bool drawn;
    };
    const Row rows[] = {
        {"rhw 1", 1.0f, 0.0f, 0, true},
        {"rhw 0", 0.0f, 0.0f, 0, false},
        {"negative rhw", -1.0f, 0.0f, 0, false},
        {"rhw not a number", NAN, 0.0f, 0, false},
        {"x not a number", 1.0f, NAN, 0, false},
        {"x infinite", 1.0f, INFINITY, 0, false},
        {"x huge", 1.0f, 1e30f, 0, false},
        {"x far but finite", 1.0f, -1e9f, 0, false},
        {"cull mode 1 draws", 1.0f, 0.0f, 1, true},
        {"cull mode 2 draws nothing", 1.0f, 0.0f, 2, false},
    };
    for (const Row& row : rows) {
        // The count starts again for each row; otherwise the pixels of the first drawn case would
        // make the later ones look drawn.
        CountCoverage();
        driver_->SetCullMode(static_cast<CULLMODE>(row.cull));
        DrawList({V(row.x0, 0, 0xFF010101u, 0.0f, row.w0), V(40, 0), V(0, 40)});
        EXPECT_EQ(CoveredCount() > 0, row.drawn) << row.what;
        // The mode is state of the driver and would stay for later draws.
        driver_->SetCullMode(CULLMODE_NONE);
    }
    EXPECT_EQ(Reports(), 0);
}

TEST_F(Rasterizer, HugeCoordinatesClipWithoutOverflow) {
    CountCoverage();
    // The triangle contains the whole screen, so clipping must leave exactly its 640 x 480 =
    // 307200 pixels, including the last one in the corner.
    DrawList({V(-1e6f, -1e6f), V(1e6f, -1e6f), V(0, 1e6f)});
    EXPECT_EQ(CoveredCount(), 640 * 480);
    EXPECT_EQ(CoverageAt(639, 479), 1);
}

// From 256 to 512 neighbouring floats are 2^-15 apart, so a very small amount taken off an edge at
// 400 rounds away. Column 400 must stay uncovered all the same, with 399 the last one drawn.
TEST_F(Rasterizer, RightEdgeStaysExclusiveAboveTwoHundredFiftySix) {
    CountCoverage();
    DrawList({V(300, 10), V(400, 10), V(300, 20), V(400, 10), V(400, 20), V(300, 20)});
    EXPECT_EQ(CoverageAt(300, 15), 1);
    EXPECT_EQ(CoverageAt(399, 15), 1);
    EXPECT_EQ(CoverageAt(400, 15), 0);
    EXPECT_EQ(CoverageAt(299, 15), 0);
}

TEST_F(Rasterizer, StripAndFanOrder) {
    // A strip (0,1,2), (1,2,3) and a fan (0,1,2), (0,2,3) each tile their
    // square once (corners on pixel edges, as the 2-D quads place them).
    CountCoverage();
    DrawList({V(-0.5f, -0.5f), V(19.5f, -0.5f), V(-0.5f, 19.5f), V(19.5f, 19.5f)},
             PRIMITIVETYPE_TRIANGLESTRIP, 2);
    DrawList({V(99.5f, -0.5f), V(119.5f, -0.5f), V(119.5f, 19.5f), V(99.5f, 19.5f)},
             PRIMITIVETYPE_TRIANGLEFAN, 2);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(CoverageAt(x, y), 1) << "strip " << x << ", " << y;
            EXPECT_EQ(CoverageAt(100 + x, y), 1) << "fan " << x << ", " << y;
        }
    }
    // Two squares of 20 x 20 pixels make 800, so nothing was drawn outside them either.
    EXPECT_EQ(CoveredCount(), 800);
}

TEST_F(Rasterizer, PointsAndLinesDrawNothing) {
    CountCoverage();
    const std::vector<VERTEX_XYZRHW_DIFFUSE> v = {V(0, 0), V(30, 0), V(0, 30), V(30, 30)};
    for (PRIMITIVETYPE type :
         {PRIMITIVETYPE_POINTLIST, PRIMITIVETYPE_LINELIST, PRIMITIVETYPE_LINESTRIP}) {
        driver_->SetFVF(FVF_XYZRHW_DIFFUSE);
        // These types are accepted and return 0 without drawing. The stride of 20 bytes is four
        // floats and the colour, and the four vertices are enough for two primitives of each type.
        EXPECT_EQ(driver_->DrawPrimitiveUP(v.data(), type, 2, 20), 0);
    }
    EXPECT_EQ(CoveredCount(), 0);
    EXPECT_EQ(Reports(), 0);
}

TEST_F(Rasterizer, AFormatTheTransformCannotTakeIsReported) {
    CountCoverage();
    driver_->SetFVF(FVF_XYZRHW_DIFFUSE_TEX2);
    // Each vertex has nine values, or 36 bytes: position with w, colour and two coordinate pairs.
    // The positions would form a visible triangle, so the zero coverage comes from the refused
    // format.
    const float v[3 * 9] = {0, 0, 0, 1, 0, 0,  0, 0, 0, 30, 0, 0, 1, 0,
                            0, 0, 0, 0, 0, 30, 0, 1, 0, 0,  0, 0, 0};
    // The return value is 0 even though the draw is refused; the failure shows only in the report.
    EXPECT_EQ(driver_->DrawPrimitiveUP(v, PRIMITIVETYPE_TRIANGLELIST, 1, 36), 0);
    EXPECT_TRUE(LastReportHas(SJIS("この頂点フォーマットは座標変換できません 2")));
    EXPECT_EQ(CoveredCount(), 0);
}

TEST_F(Rasterizer, AVertexCountBeyondTheLimitIsRefusedBeforeAnyAllocation) {
    const std::vector<VERTEX_XYZRHW_DIFFUSE> v = {V(0, 0), V(30, 0), V(0, 30)};
    const std::uint16_t idx[3] = {0, 1, 2};
    driver_->SetFVF(FVF_XYZRHW_DIFFUSE);
    CountCoverage();
    // At 20 bytes each, 1 << 30 vertices would need 20 GiB, more than a 32-bit size can hold, and
    // the array has only three. The count must be refused before any vertex is read.
    driver_->DrawIndexedPrimitiveUP(PRIMITIVETYPE_TRIANGLELIST, 0, 1 << 30, v.data(), 20, 1, idx,
                                    2);
    EXPECT_TRUE(LastReportHas(SJIS("頂点数が多すぎます")));
    EXPECT_EQ(CoveredCount(), 0);
}

TEST_F(Rasterizer, RhwTwoHalvesThePosition) {
    CountCoverage();
    DrawList({V(0, 0, 0xFF010101u, 0, 2.0f), V(40, 0, 0xFF010101u, 0, 2.0f),
              V(0, 40, 0xFF010101u, 0, 2.0f)});
    // Dividing by 2 turns the legs of 40 into 20, and the rows of 20, 19, ... 1 pixels add up to
    // 210.
    EXPECT_EQ(CoveredCount(), 210);  // the (0,0) (20,0) (0,20) triangle
    EXPECT_EQ(CoverageAt(19, 0), 1);
    EXPECT_EQ(CoverageAt(20, 0), 0);
}

TEST_F(Rasterizer, IndexedDrawsReadTheirIndexSize) {
    const std::vector<VERTEX_XYZRHW_DIFFUSE> v = {V(0, 0), V(30, 0), V(0, 30), V(100, 100)};
    driver_->SetFVF(FVF_XYZRHW_DIFFUSE);
    CountCoverage();
    const std::uint16_t small[3] = {0, 1, 2};
    driver_->DrawIndexedPrimitiveUP(PRIMITIVETYPE_TRIANGLELIST, 0, 4, v.data(), 20, 1, small, 2);
    // Legs of 30 cover 30 x 31 / 2 = 465 pixels. The fourth vertex is counted but not referenced
    // by an index.
    EXPECT_EQ(CoveredCount(), 465);
    CountCoverage();
    const std::uint32_t wide[3] = {0, 1, 2};
    driver_->DrawIndexedPrimitiveUP(PRIMITIVETYPE_TRIANGLELIST, 0, 4, v.data(), 20, 1, wide, 3);
    EXPECT_TRUE(LastReportHas(SJIS("IndexSize は2か4のみです")));
    // Size 3 is reported, yet the draw goes on and takes the indices as 32-bit values. Read as
    // 16-bit ones they would begin 0, 0, 1, a triangle without area.
    EXPECT_EQ(CoveredCount(), 465);
    // An index past the vertex count skips only its triangle.
    CountCoverage();
    // With a vertex count of 4 the valid indices are 0 to 3, so the 4 drops the first triangle
    // while the second still covers its 465 pixels.
    const std::uint16_t past[6] = {0, 1, 4, 0, 1, 2};
    driver_->DrawIndexedPrimitiveUP(PRIMITIVETYPE_TRIANGLELIST, 0, 4, v.data(), 20, 2, past, 2);
    EXPECT_EQ(CoveredCount(), 465);
}

// Each call breaks one condition and must draw nothing, and a correct call then covers 465 pixels.
// That last draw shows that a refused one leaves the driver usable.
TEST_F(Rasterizer, DrawsFromBuffersCheckWhatTheyRead) {
    CVertexBufferFS vb;
    ASSERT_EQ(vb.Create(20, 3, FVF_XYZRHW_DIFFUSE), 0);
    void* data = nullptr;
    // The pointer is valid only between Lock() and Unlock(), so the data is copied in within that
    // pair; the same variable later serves the index buffer.
    vb.Lock(&data);
    const VERTEX_XYZRHW_DIFFUSE tri[3] = {V(0, 0), V(30, 0), V(0, 30)};
    std::memcpy(data, tri, sizeof(tri));
    vb.Unlock();
    CIndexBufferFS ib;
    ASSERT_EQ(ib.Create(2, 3), 0);
    ib.Lock(&data);
    const std::uint16_t idx[3] = {0, 1, 2};
    std::memcpy(data, idx, sizeof(idx));
    ib.Unlock();

    CountCoverage();
    driver_->SetFVF(FVF_XYZRHW_DIFFUSE);
    driver_->DrawPrimitive(PRIMITIVETYPE_TRIANGLELIST, 0, 1);  // no stream yet
    EXPECT_TRUE(LastReportHas("pVertexData==NULL"));
    driver_->SetStreamSource(0, &vb);
    // A triangle starting at vertex 1 needs vertices 1 to 3, but the buffer ends at 2.
    driver_->DrawPrimitive(PRIMITIVETYPE_TRIANGLELIST, 1, 1);  // past the buffer
    EXPECT_EQ(CoveredCount(), 0);
    // The format no longer matches the one the buffer was created with. Its 28-byte vertices would
    // run past a buffer laid out in steps of 20.
    driver_->SetFVF(FVF_XYZRHW_DIFFUSE_TEX1);
    driver_->DrawPrimitive(PRIMITIVETYPE_TRIANGLELIST, 0, 1);
    EXPECT_TRUE(LastReportHas(SJIS("頂点フォーマットが合いません")));
    driver_->SetFVF(FVF_XYZRHW_DIFFUSE);
    driver_->DrawPrimitive(PRIMITIVETYPE_TRIANGLELIST, 0, 0);
    EXPECT_TRUE(LastReportHas("PrimitiveCount==0"));
    EXPECT_EQ(CoveredCount(), 0);
    driver_->DrawPrimitive(PRIMITIVETYPE_TRIANGLELIST, 0, 1);
    EXPECT_EQ(CoveredCount(), 465);

    CountCoverage();
    driver_->DrawIndexedPrimitive(PRIMITIVETYPE_TRIANGLELIST, 0, 3, 0, 1);  // no index buffer
    EXPECT_TRUE(LastReportHas("pIndex==NULL"));
    driver_->SetIndices(&ib, 0);
    // Starting at index 1 the triangle needs indices 1 to 3 of a buffer that holds 0 to 2. The
    // next call has valid indices but claims four vertices where there are three.
    driver_->DrawIndexedPrimitive(PRIMITIVETYPE_TRIANGLELIST, 0, 3, 1, 1);  // past the indices
    driver_->DrawIndexedPrimitive(PRIMITIVETYPE_TRIANGLELIST, 0, 4, 0, 1);  // past the vertices
    EXPECT_EQ(CoveredCount(), 0);
    driver_->DrawIndexedPrimitive(PRIMITIVETYPE_TRIANGLELIST, 0, 3, 0, 1);
    EXPECT_EQ(CoveredCount(), 465);
}

TEST_F(Rasterizer, ClippingTakesTheSmallestOfViewportTargetAndDepth) {
    // A viewport larger than a small render target is clipped to the target.
    CSurfaceFS small;
    ASSERT_EQ(small.Create(16, 8, PF_X8R8G8B8), 0);
    driver_->SetRenderTarget(&small);
    const VIEWPORT big(0, 0, 640, 480);
    driver_->SetViewport(&big);
    const COLOR32 black(0, 0, 0, 0);
    driver_->ClearTarget(&black, nullptr, 0);
    DrawList({V(-5, -5), V(100, -5), V(-5, 100)});
    std::shared_ptr<ISurfaceBufferInfo> info;
    {
        CSurfaceBufferLock lock(&small, info);
        // Pixel (15, 7) is the last one of the 16 x 8 target. The target was cleared to black, so
        // the 1 in its blue byte comes from the triangle.
        EXPECT_EQ(info->GetLine(7)[4 * 15], 0x01);
    }
    // With depth, a smaller depth surface clips too.
    driver_->SetRenderTarget(Target());
    CSurfaceFS depth;
    ASSERT_EQ(depth.Create(10, 10, PF_D32), 0);
    driver_->SetDepthSurface(&depth);
    driver_->SetZWriteEnable(true);
    driver_->ClearDepth(1.0f, nullptr, 0);
    CountCoverage();
    DrawList(
        {V(0, 0, 0xFF010101u, 0.5f), V(60, 0, 0xFF010101u, 0.5f), V(0, 60, 0xFF010101u, 0.5f)});
    // The triangle with legs of 60 contains the whole 10 x 10 depth surface, and 0.5 passes
    // against the cleared 1.0, so exactly 100 pixels remain.
    EXPECT_EQ(CoveredCount(), 100);
    // A depth surface that is not 32-bit draws nothing.
    CSurfaceFS narrow;
    ASSERT_EQ(narrow.Create(640, 480, PF_D16), 0);
    driver_->SetDepthSurface(&narrow);
    CountCoverage();
    DrawList({V(0, 0), V(60, 0), V(0, 60)});
    EXPECT_EQ(CoveredCount(), 0);
    // Without the depth flag the depth surface is not looked at.
    driver_->SetZWriteEnable(false);
    DrawList({V(0, 0), V(60, 0), V(0, 60)});
    EXPECT_GT(CoveredCount(), 0);
}

TEST_F(Rasterizer, EmptyOrInvertedViewportsAndOddTargetsDrawNothing) {
    // The four viewports have no width, have their sides swapped, start beyond the right edge, or
    // end above and to the left of the target. Each leaves an empty area after clipping, although
    // the triangle would cover the screen.
    for (const VIEWPORT& vp : {VIEWPORT(10, 10, 10, 50), VIEWPORT(50, 50, 10, 10),
                               VIEWPORT(700, 0, 800, 480), VIEWPORT(-100, -100, -1, -1)}) {
        CountCoverage();
        driver_->SetViewport(&vp);
        DrawList({V(-5, -5), V(900, -5), V(-5, 900)});
        EXPECT_EQ(CoveredCount(), 0) << vp.left << " " << vp.right;
    }
    const VIEWPORT full(0, 0, 640, 480);
    // A full viewport is set again, so that from here on it is the target that prevents the
    // drawing.
    driver_->SetViewport(&full);
    CSurfaceFS sixteen;
    ASSERT_EQ(sixteen.Create(64, 64, PF_R5G6B5), 0);
    driver_->SetRenderTarget(&sixteen);
    DrawList({V(0, 0), V(60, 0), V(0, 60)});  // not 32-bit: nothing, no crash
    driver_->SetRenderTarget(nullptr);
    DrawList({V(0, 0), V(60, 0), V(0, 60)});
    const COLOR32 white(255, 255, 255, 255);
    // Clearing without a target also counts as done and returns 0.
    EXPECT_EQ(driver_->ClearTarget(&white, nullptr, 0), 0);
}

TEST_F(Rasterizer, ClearRectanglesAreClippedAndAlphaIsOpaque) {
    const COLOR32 grey(10, 20, 30, 0);
    // The first rectangle reaches past the top left corner and covers pixels 0 and 1 in each
    // direction, so (2, 2) stays black. The second reaches past the bottom right corner and must
    // stop at (639, 479).
    const D3DRECT rects[2] = {{-10, -10, 2, 2}, {638, 478, 700, 700}};
    Clear();
    driver_->ClearTarget(&grey, rects, 2);
    // The colour was given with alpha 0, but the cleared pixel has 0xFF.
    EXPECT_EQ(PixelAt(0, 0), 0xFF1E140Au);
    EXPECT_EQ(PixelAt(2, 2), 0xFF000000u);
    EXPECT_EQ(PixelAt(639, 479), 0xFF1E140Au);
    const D3DRECT depthRect[1] = {{630, 470, 1000, 1000}};
    // Without rectangles the whole surface is cleared; the second call then changes only the part
    // from (630, 470) on. Row 469 lies just above it and keeps 0.25.
    driver_->ClearDepth(0.25f, nullptr, 0);
    driver_->ClearDepth(0.5f, depthRect, 1);
    std::shared_ptr<ISurfaceBufferInfo> info;
    CSurfaceBufferLock lock(driver_->GetDefaultDepthSurface(), info);
    float z;
    std::memcpy(&z, info->GetLine(479) + 4 * 639, 4);
    EXPECT_EQ(z, 0.5f);
    std::memcpy(&z, info->GetLine(469) + 4 * 639, 4);
    EXPECT_EQ(z, 0.25f);
}

TEST_F(Rasterizer, DepthThroughTheDriver) {
    driver_->SetZWriteEnable(true);
    driver_->ClearDepth(1.0f, nullptr, 0);
    Clear();
    DrawList(
        {V(0, 0, 0xFFFF0000u, 0.5f), V(40, 0, 0xFFFF0000u, 0.5f), V(0, 40, 0xFFFF0000u, 0.5f)});
    // Green at 0.75 is drawn later but lies behind red at 0.5, so red must remain. Without the
    // depth test the later triangle would win.
    DrawList(
        {V(0, 0, 0xFF00FF00u, 0.75f), V(40, 0, 0xFF00FF00u, 0.75f), V(0, 40, 0xFF00FF00u, 0.75f)});
    EXPECT_EQ(PixelAt(5, 5), 0xFFFF0000u);
}

TEST_F(Rasterizer, AStageWithoutATextureReadsWhite) {
    Clear();
    driver_->SetFVF(FVF_XYZRHW_DIFFUSE_TEX1);
    const VERTEX_XYZRHW_DIFFUSE_TEX1 v[3] = {{0, 0, 0, 1, 0xFF804020u, 0, 0},
                                             {40, 0, 0, 1, 0xFF804020u, 1, 0},
                                             {0, 40, 0, 1, 0xFF804020u, 0, 1}};
    driver_->SetTextuer(0, nullptr);
    driver_->DrawPrimitiveUP(v, PRIMITIVETYPE_TRIANGLELIST, 1, 28);
    // White times the vertex colour is the vertex colour; a missing texture read as black would
    // have darkened the pixel.
    EXPECT_EQ(PixelAt(3, 3), 0xFF804020u);
}

TEST_F(Rasterizer, TransformedVerticesGoThroughTheMatrices) {
    // World moves by (0.5, 0); the viewport maps -1..1 onto the pixels, y up.
    CountCoverage();
    const VIEWPORT vp(0, 0, 640, 480);
    driver_->SetViewport(&vp);
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 0.5f, 0.0f, 0.0f);
    driver_->SetWorldMatrix(0, &move);
    driver_->SetFVF(FVF_XYZ_DIFFUSE);
    const VERTEX_XYZ_DIFFUSE v[3] = {{-0.5f, 0.5f, 0, 0xFF010101u},
                                     {0.5f, 0.5f, 0, 0xFF010101u},
                                     {-0.5f, -0.5f, 0, 0xFF010101u}};
    driver_->DrawPrimitiveUP(v, PRIMITIVETYPE_TRIANGLELIST, 1, 16);
    // x from 0 to 1 -> pixels 320 to 640; y 0.5 to -0.5 -> rows 120 to 360.
    EXPECT_EQ(CoverageAt(321, 121), 1);
    EXPECT_EQ(CoverageAt(319, 121), 0);
    EXPECT_EQ(CoverageAt(330, 119), 0);
}

TEST_F(Rasterizer, AttributesArePerspectiveCorrect) {
    // One span from (0, 0) with q 1 to (100, 0) with q 4: at the middle pixel
    // the texel coordinate leans to the right, as q weighs it.
    driver_->SetFVF(FVF_XYZRHW_DIFFUSE_TEX1);
    CTextuerBufferFS texture;
    ASSERT_EQ(texture.Create(256, 1, PF_A8R8G8B8, false, 1), 0);
    {
        std::shared_ptr<ISurfaceBufferInfo> info;
        CSurfaceBufferLock lock(texture.GetSurface(0).get(), info);
        for (int x = 0; x < 256; ++x) {
            // The blue byte holds the column, so the pixel read at the end is directly the index
            // of the sampled texel.
            const std::uint32_t word = 0xFF000000u | static_cast<std::uint32_t>(x);
            std::memcpy(info->GetLine(0) + 4 * x, &word, 4);
        }
    }
    driver_->SetTextuer(0, &texture);
    // The texel must reach the target without being combined with the diffuse colour, or the byte
    // would no longer be the index.
    driver_->SetColorOp(0, TEXTUREOP_SELECTARG1);
    Clear();
    // The fourth value is taken as w and divided by: 0.25 on the right makes
    // q 4 there and multiplies its x by 4.
    const VERTEX_XYZRHW_DIFFUSE_TEX1 v[3] = {{0, 0, 0, 1.0f, 0xFFFFFFFFu, 0, 0},
                                             {25, 0, 0, 0.25f, 0xFFFFFFFFu, 1, 0},
                                             {0, 10, 0, 1.0f, 0xFFFFFFFFu, 0, 0}};
    driver_->DrawPrimitiveUP(v, PRIMITIVETYPE_TRIANGLELIST, 1, 28);
    // Along row 0, at x = 50 (t = 0.5): u = (0.5 x 1 x 4) / (1 + 0.5 x 3) = 0.8,
    // texel 0.8 x 256 - 0.4998 = 204.3; a linear u would give 128.
    EXPECT_EQ(PixelAt(50, 0) & 0xFF, 204u);
}

// --- pixel routines through the driver --------------------------------------

TEST_F(Rasterizer, RoutinesAreSharedAndLimitedToTen) {
    if (!CPixelCodeGeneratorFS::IsAvailable()) GTEST_SKIP() << "no code generator here";
    Clear();
    DrawList({V(0, 0), V(10, 0), V(0, 10)});
    const int first = driver_->GetGeneratedRoutineCount();
    EXPECT_EQ(first, 1);
    // The same state gives the same key, so the second draw takes the stored routine and the count
    // does not rise.
    DrawList({V(0, 0), V(10, 0), V(0, 10)});
    EXPECT_EQ(driver_->GetGeneratedRoutineCount(), 1);
    // Alpha reference, lighting and cull mode do not enter the key.
    driver_->SetAlphaRef(99);
    driver_->SetLightingEnable(true);
    driver_->SetCullMode(CULLMODE_CW);
    DrawList({V(0, 0), V(10, 0), V(0, 10)});
    EXPECT_EQ(driver_->GetGeneratedRoutineCount(), 1);
    // Ten more keys: the first is dropped and made again.
    const std::string firstKey = MakePixelRoutineKey(driver_->GetRenderState());
    for (int i = 0; i < 10; ++i) {
        // The operation runs through 0 to 4 twice, with source factor 0 in the first five passes
        // and 1 in the rest, so the ten keys all differ. Blending is on in each, which sets them
        // apart from the first key as well.
        driver_->SetBlendOp(static_cast<BLENDOP>(i % 5));
        driver_->SetSrcBlend(static_cast<BLENDMODE>(i / 5));
        driver_->SetAlphaBlendEnable(true);
        DrawList({V(0, 0), V(10, 0), V(0, 10)});
    }
    // This is a running total of 1 + 10 and does not fall when a routine is dropped; the memory
    // manager holds only ten of them.
    EXPECT_EQ(driver_->GetGeneratedRoutineCount(), 11);
    EXPECT_EQ(driver_->GetExecuteMemoryManager().GetCount(), 10u);
    EXPECT_FALSE(driver_->GetExecuteMemoryManager().Holds(firstKey));
    driver_->SetAlphaBlendEnable(false);
    driver_->SetBlendOp(BLENDOP_ADD);
    driver_->SetSrcBlend(BLENDMODE_ONE);
    DrawList({V(0, 0), V(10, 0), V(0, 10)});
    // The dropped routine is not found any more, so the draw must generate one again and the total
    // rises to 12.
    EXPECT_EQ(driver_->GetGeneratedRoutineCount(), 12);
}

// Runs through two ways of refusing executable memory. In both the draw must still produce its
// pixels, keep no routine and open no message box.
TEST(SoftwareDriverMemory, RefusedExecutableMemoryDrawsWithThePortableProgram) {
    for (bool refuseMap : {true, false}) {
        softtest::RefusingMemory refuse(refuseMap);
        softtest::FakeDisplay display({});
        qeltest::MessageBoxAnswer answer(platform::IDNO);
        CVideoCardDriverFS driver(1);
        driver.Initialize();
        ASSERT_EQ(driver.ResetDevice(64, 64, 2, 60, 0, false, false), 0);
        driver.SetFVF(FVF_XYZRHW_DIFFUSE);
        const VERTEX_XYZRHW_DIFFUSE v[3] = {
            {0, 0, 0, 1, 0xFF336699u}, {40, 0, 0, 1, 0xFF336699u}, {0, 40, 0, 1, 0xFF336699u}};
        driver.DrawPrimitiveUP(v, PRIMITIVETYPE_TRIANGLELIST, 1, 20);
        // The second draw is there to show that the refusal is remembered: the count of map
        // requests below must still be 1.
        driver.DrawPrimitiveUP(v, PRIMITIVETYPE_TRIANGLELIST, 1, 20);
        if (CPixelCodeGeneratorFS::IsAvailable()) {
            EXPECT_TRUE(driver.IsExecutableMemoryRefused());
            EXPECT_EQ(refuse.maps, 1);  // not asked again
        }
        EXPECT_EQ(driver.GetGeneratedRoutineCount(), 0);
        EXPECT_EQ(driver.GetExecuteMemoryManager().GetCount(), 0u);
        std::shared_ptr<ISurfaceBufferInfo> info;
        CSurfaceBufferLock lock(driver.GetBackBuffer()->GetSurface(0).get(), info);
        std::uint32_t pixel;
        // Row 5 and byte 20, at four bytes a pixel, is pixel (5, 5), well inside the triangle.
        std::memcpy(&pixel, info->GetLine(5) + 20, 4);
        EXPECT_EQ(pixel, 0xFF336699u);
        EXPECT_EQ(answer.Count(), 0);
    }
}

}  // namespace
