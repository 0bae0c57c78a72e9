// Sprite files, their shared cache, the animation player and the sprite
// draws; sprite files are outside input, so hostile ones are here too.
#include <gtest/gtest.h>

#include "DemoData.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSprite.h"
#include "QelSDK/Graphic/QelSpriteFile.h"
#include "RenderFixture.h"

using namespace QelSDK;

namespace {

// Each test writes its sprite file with WriteSprite, loads it, and drives it through Run or
// CurrentNumber, which turn the player's state into plain sprite numbers that can be compared.
class SpriteTest : public qeltest::RenderFixture {
protected:
    void SetUp() override {
        // The base part comes first: it publishes the driver and the image factory that loading a
        // sprite sheet depends on.
        RenderFixture::SetUp();
        WriteBmp("pics/sheet.bmp", 64, 32);
    }
    // A sprite file below pics/ over sheet.bmp with three rectangles.
    void WriteSprite(const std::string& name, const std::string& tags) {
        // Sprites 0, 1 and 2 each show the rectangle of the same number, so a sprite number also
        // tells which rectangle is on show. The tags come last because they may refer to these
        // rectangles and sprites. The image name has no folder: it is found beside the sprite
        // file.
        dir.WriteFile("pics/" + name,
                      "#filename \"sheet.bmp\"\n#rect 0, 0, 0, 16, 16\n#rect 1, 16, 0, 48, 8\n"
                      "#rect 2, 0, 16, 8, 32\n#sprite 0, 0, 0, 0, 0, 0\n#sprite 1, 0, 0, 0, 0, 1\n"
                      "#sprite 2, 0, 0, 0, 0, 2\n" +
                          tags);
    }
    // The sprite numbers current after each of n NextFrame calls.
    static std::vector<int> Run(CSprite& sprite, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            // The step comes before the reading, so element 0 is the sprite after the first
            // NextFrame, not the one SetAnimation left.
            sprite.NextFrame();
            out.push_back(CurrentNumber(sprite));
        }
        return out;
    }
    // The frame carries no number, so the sprite is found by comparing the address of its vertex
    // list with the entries of the file's list. Sprites with equal vertices stay distinct that
    // way. The file pointer is read at once, so the sprite needs a loaded file; -1 means that the
    // frame points at no entry.
    static int CurrentNumber(const CSprite& sprite) {
        const SPRITEFRAME frame = sprite.GetCurrentSprite();
        const auto& sprites = frame.file->sprites;
        for (std::size_t i = 0; i < sprites.size(); ++i)
            if (&sprites[i] == frame.vertices) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(SpriteTest, TwoSpritesShareOneFileAndOneTexture) {
    ASSERT_TRUE(qeltest::WriteDemoCursor(dir));
    // The cache is shared by the whole process, so counts are compared with this starting value
    // instead of zero.
    std::size_t before = GetSpriteCacheCount();
    CSprite a, b;
    ASSERT_EQ(a.Load("system\\mouse.txt"), 0);
    // Another letter case has to reach the same cache entry, or the sheet would be decoded and
    // uploaded twice.
    ASSERT_EQ(b.Load("SYSTEM\\Mouse.txt"), 0);
    EXPECT_EQ(a.GetFile().GetData(), b.GetFile().GetData());
    EXPECT_EQ(driver->Count("CreateTextuerBuffer()"), 1);
    // With one holder gone the entry and its image must still serve b; only the last Release drops
    // it.
    a.Release();
    EXPECT_EQ(GetSpriteCacheCount(), before + 1);
    EXPECT_TRUE(b.GetFile().GetData()->image.IsLoaded());
    b.Release();
    EXPECT_EQ(GetSpriteCacheCount(), before);
}

TEST_F(SpriteTest, DemoCursorHasItsThreeLooks) {
    ASSERT_TRUE(qeltest::WriteDemoCursor(dir));
    CSprite cursor;
    ASSERT_EQ(cursor.Load("system\\mouse.txt"), 0);
    const SPRITEFILE& file = *cursor.GetFile().GetData();
    EXPECT_EQ(file.animations.size(), 3u);
    EXPECT_EQ(file.image.GetWidth(), 128);
    // The arrow's origin is its tip: the cell's top-left corner is one
    // pixel left of and above the hot spot.
    EXPECT_FLOAT_EQ(file.sprites[0][0].x, -1.0f);
    EXPECT_FLOAT_EQ(file.sprites[0][0].y, 1.0f);
    cursor.SetAnimation(2);
    // Four steps of 8 frames, plus 8 more to see the loop: elements 0 to 7 are the first step, 8
    // is the first frame of the second, 31 is the last of the fourth, and 32 is back at the start.
    std::vector<int> seen = Run(cursor, 8 * 4 + 8);
    EXPECT_EQ(seen[7], 2);
    EXPECT_EQ(seen[8], 3);
    EXPECT_EQ(seen[31], 5);
    EXPECT_EQ(seen[32], 2);  // the wait cursor loops by its jump
    EXPECT_FALSE(cursor.IsEnd());
}

TEST_F(SpriteTest, LoopingAnimationShowsEachStepForItsFrames) {
    // After the animation number come pairs of sprite and frame count. A quoted word in the
    // sprite's place makes the pair a jump, and its number is the step to go to, here step 0.
    WriteSprite("loop.txt", "#animation 0, 0, 10, 1, 10, \"loop\", 0\n");
    CSprite s;
    ASSERT_EQ(s.Load("pics\\loop.txt"), 0);
    s.SetAnimation(0);
    // A step of 10 frames is current after exactly 10 calls and the 11th moves on. The jump takes
    // no frame of its own, so element 20 already shows sprite 0 again.
    std::vector<int> seen = Run(s, 30);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(seen[i], 0) << i;
    for (int i = 10; i < 20; ++i) EXPECT_EQ(seen[i], 1) << i;
    for (int i = 20; i < 30; ++i) EXPECT_EQ(seen[i], 0) << i;
    EXPECT_FALSE(s.IsEnd());
}

TEST_F(SpriteTest, AnimationRunsOutOnItsLastSpriteAndStepsBack) {
    WriteSprite("once.txt", "#animation 0, 0, 2, 3, 0, 1, 3\n");  // (3, 0) adds no step
    CSprite s;
    ASSERT_EQ(s.Load("pics\\once.txt"), 0);
    EXPECT_TRUE(s.IsEnd());  // nothing runs before SetAnimation
    s.SetAnimation(0);
    EXPECT_EQ(s.GetFile().GetAnimation(0).size(), 2u);
    std::vector<int> seen = Run(s, 6);
    // Two calls on sprite 0, three on sprite 1; the sixth finds no step left, sets the end and
    // keeps the last sprite on show.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 1, 1}));
    EXPECT_TRUE(s.IsEnd());
    // One step back clears the end but stays on sprite 1, at the point where its frames are used
    // up.
    s.PrevFrame();
    EXPECT_FALSE(s.IsEnd());
    EXPECT_EQ(CurrentNumber(s), 1);
    s.NextFrame();  // 0 frames left: runs out again
    EXPECT_TRUE(s.IsEnd());
}

TEST_F(SpriteTest, StepFrameIsThatManyFramesEitherWay) {
    WriteSprite("step.txt", "#animation 0, 0, 2, 1, 2, 2, 2\n");
    CSprite a, b;
    ASSERT_EQ(a.Load("pics\\step.txt"), 0);
    ASSERT_EQ(b.Load("pics\\step.txt"), 0);
    a.SetAnimation(0);
    b.SetAnimation(0);
    // Both go 5 frames into the 6 that the animation has, then 3 back, one in a single call and
    // the other frame by frame. Comparing the two players ties StepFrame to NextFrame and
    // PrevFrame without fixing a sprite number.
    a.StepFrame(5);
    b.StepFrame(5);
    a.StepFrame(-3);
    for (int i = 0; i < 3; ++i) b.PrevFrame();
    EXPECT_EQ(CurrentNumber(a), CurrentNumber(b));
    EXPECT_EQ(a.IsEnd(), b.IsEnd());
    int before = CurrentNumber(a);
    a.StepFrame(0);
    EXPECT_EQ(CurrentNumber(a), before);
    // Back to the start and no further.
    a.StepFrame(-100);
    EXPECT_EQ(CurrentNumber(a), 0);
}

TEST_F(SpriteTest, PartsBecomeTrianglesAroundTheOrigin) {
    // After the sprite number come the origin (8, 4) and then triples of x, y and rectangle
    // number: rectangle 0 at (0, 0) and rectangle 1 at (16, 10).
    WriteSprite("two.txt", "#sprite 3, 8, 4, 0, 0, 0, 16, 10, 1\n");
    CSpriteFile f;
    ASSERT_EQ(f.Load("pics\\two.txt"), 0);
    const SPRITEVERTEXLIST& v = f.GetSprite(3);
    // Each part is two triangles of three vertices, so two parts give 12. Within the six of a
    // part, the first is the top-left corner and the last the bottom-right.
    ASSERT_EQ(v.size(), 12u);
    // Part 0: rect 16 x 16 at (0, 0), origin (8, 4): x -8..8, y 4..-12.
    EXPECT_FLOAT_EQ(v[0].x, -8.0f);
    EXPECT_FLOAT_EQ(v[0].y, 4.0f);
    EXPECT_FLOAT_EQ(v[5].x, 8.0f);
    EXPECT_FLOAT_EQ(v[5].y, -12.0f);
    // Part 1: rect 1 (16, 0)-(48, 8) at (16, 10): below the origin, negative y.
    EXPECT_FLOAT_EQ(v[6].x, 8.0f);
    EXPECT_FLOAT_EQ(v[6].y, -6.0f);
    EXPECT_FLOAT_EQ(v[11].y, -14.0f);
    // Texture coordinates are the rectangle's edges divided by the 64 x 32 sheet: 16 / 64 = 0.25
    // and 48 / 64 = 0.75 across, 8 / 32 = 0.25 down.
    EXPECT_FLOAT_EQ(v[6].u, 16.0f / 64);
    EXPECT_FLOAT_EQ(v[11].u, 48.0f / 64);
    EXPECT_FLOAT_EQ(v[11].v, 8.0f / 32);
    EXPECT_EQ(v[0].color, 0xFFFFFFFFu);
}

TEST_F(SpriteTest, LoadFailuresNameTheirStep) {
    dir.WriteFile("pics/empty.txt", "#filename \"\"\n");
    dir.WriteFile("pics/noimage.txt", "#filename \"absent.bmp\"\n");
    CSpriteFile f;
    EXPECT_EQ(f.Load("pics\\missing.txt"), 1);
    EXPECT_EQ(f.Load("pics\\empty.txt"), 2);
    EXPECT_EQ(f.Load("pics\\noimage.txt"), 3);
    EXPECT_FALSE(f.IsLoaded());
    CSprite s;
    // CSprite has its own code for a file that fails to load: the 3 of CSpriteFile arrives here as
    // 1.
    EXPECT_EQ(s.Load("pics\\noimage.txt"), 1);
}

TEST_F(SpriteTest, HostileTagsAreReportedAndSkipped) {
    dir.WriteFile("pics/hostile.txt",
                  "#rect 0, 0, 0, 4, 4\n"
                  "#sprite 0, 0, 0, 0, 0, 0\n"  // before the image
                  "#filename \"sheet.bmp\"\n"
                  "#rect 70000, 0, 0, 4, 4\n"
                  "#rect -1, 0, 0, 4, 4\n"
                  "#sprite 99999999, 0, 0, 0, 0, 0\n"
                  "#sprite 1, 0, 0, 0, 0, 7, 4, 4, 0, 0, 0, -3\n"
                  "#animation 65536, 0, 1\n"
                  "#animation 0\n"
                  "#animation 1, 1, 5, \"out\", 40\n"
                  "#animation 2, 1, 5, \"a\", 2, \"b\", 1\n"
                  "#animation 3, 1, 2, 0, -4\n");
    // Answers the message boxes and counts them, so it has to exist before Load raises the first
    // one.
    qeltest::MessageBoxAnswer no(7);
    CSpriteFile f;
    ASSERT_EQ(f.Load("pics\\hostile.txt"), 0);
    const SPRITEFILE& d = *f.GetData();
    EXPECT_EQ(d.rects.size(), 1u);
    // The list reaches up to the highest accepted number, 1, so it has two entries.
    EXPECT_EQ(d.sprites.size(), 2u);
    // Animations with no steps or with bad jumps are kept and raise no report at load; the player
    // deals with them when they run.
    EXPECT_EQ(d.animations.size(), 4u);
    EXPECT_EQ(f.GetSprite(1).size(), 6u);   // only the part of a known rectangle
    EXPECT_EQ(d.animations[3].size(), 1u);  // a negative frame count adds no step
    // sprite before image, 70000, -1, 99999999, rects 7 and -3, 65536
    EXPECT_EQ(no.Count(), 7);
    // An unknown number gives an empty list and one report for each of these two calls, which
    // takes the count from 7 to 9.
    EXPECT_TRUE(f.GetSprite(5).empty());  // after its range report
    EXPECT_TRUE(f.GetAnimation(9).empty());
    EXPECT_EQ(no.Count(), 9);
}

TEST_F(SpriteTest, BrokenAnimationsEndInsteadOfRunningWild) {
    WriteSprite("broken.txt",
                "#animation 0\n"
                "#animation 1, 1, 2, \"out\", 40\n"
                "#animation 2, 1, 2, \"a\", 2, \"b\", 1\n"
                "#animation 3, 1, 2, \"a\", 0, 2, 1\n");
    CSprite s;
    ASSERT_EQ(s.Load("pics\\broken.txt"), 0);
    // An animation without steps is at its end at once, and stepping either way must leave it
    // there.
    s.SetAnimation(0);  // no steps
    EXPECT_TRUE(s.IsEnd());
    s.NextFrame();
    s.PrevFrame();
    EXPECT_TRUE(s.IsEnd());
    // Both show sprite 1 for 2 frames, so the third call meets the bad jump. It has to end the
    // animation there with sprite 1 still on show, because following jumps from 2 to 1 and back
    // would never stop.
    for (int n : {1, 2}) {  // a jump outside the list, a jump onto a jump
        s.SetAnimation(n);
        Run(s, 3);
        EXPECT_TRUE(s.IsEnd()) << n;
        EXPECT_EQ(CurrentNumber(s), 1) << n;
        s.PrevFrame();  // back over the jump onto the last shown step
        EXPECT_EQ(CurrentNumber(s), 1) << n;
        EXPECT_FALSE(s.IsEnd()) << n;
    }
    // Step 1 jumps to step 0 before step 2 can be reached, so sprite 2 never appears: after 7
    // calls sprite 1 is still current.
    s.SetAnimation(3);  // step 0, the jump back to it, and a step nobody reaches
    Run(s, 7);
    EXPECT_FALSE(s.IsEnd());
    EXPECT_EQ(CurrentNumber(s), 1);
}

TEST_F(SpriteTest, UseBeforeLoadingIsReported) {
    qeltest::MessageBoxAnswer no(7);
    CSprite s;
    s.SetAnimation(0);
    s.NextFrame();
    EXPECT_TRUE(s.GetCurrentSprite().IsEmpty());
    // SetAnimation, NextFrame and GetCurrentSprite are each used without a file, and none of them
    // may crash.
    EXPECT_EQ(no.Count(), 3);  // "ファイルが読み込まれていません"
    CSpriteFile f;
    EXPECT_TRUE(f.GetAnimation(0).empty());
}

class SpriteDrawTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        RENDERDEVICEPARAM p;
        p.screenMode = 2;
        ASSERT_EQ(device.Create(driver, &p), 0);
        WriteSprite("two.txt", "#sprite 3, 8, 4, 0, 0, 0, 16, 10, 1\n");
        ASSERT_EQ(file.Load("pics\\two.txt"), 0);
        // Clears whatever the setup has drawn, so that the tests count their own draws only.
        driver->draws.clear();
    }
    CRenderDevice device;
    CSpriteFile file;
};

TEST_F(SpriteDrawTest, EverySpriteDrawDrawsTheWholeFrameWithTheAlpha) {
    const SPRITEFRAME frame = file.GetFrame(3);
    ASSERT_EQ(device.DrawSprite({0, 0, 0}, frame, 128), 0);
    ASSERT_EQ(device.DrawSpriteScale({0, 0, 0}, frame, {2, 2}, 128), 0);
    ASSERT_EQ(device.DrawSpriteRotate({0, 0, 0}, frame, {1, 1}, 1.0f, {0, 0, 3}, 128), 0);
    ASSERT_EQ(device.DrawSprite2D({0, 0}, frame, 128), 0);
    ASSERT_EQ(driver->draws.size(), 4u);
    for (const auto& d : driver->draws) {
        EXPECT_EQ(d.type, PRIMITIVETYPE_TRIANGLELIST);
        // The 12 vertices of the two parts make 4 triangles, all in one draw call.
        EXPECT_EQ(d.primitiveCount, 4);
        EXPECT_EQ(d.VertexCount(), 12);
        EXPECT_EQ(d.texture, file.GetData()->image.GetTextuerBuffer().get());
        // The stride tells which vertex type was drawn: position, colour and texture coordinates
        // take 24 bytes, and the screen form adds rhw for 28. Reading the wrong type would take
        // the colour from another field.
        const std::uint32_t color = d.stride == 24 ? d.Vertex<SPRITEVERTEX>(5).color
                                                   : d.Vertex<VERTEX_XYZRHW_DIFFUSE_TEX1>(5).color;
        // Alpha 128 is 0x80 and replaces only the top byte of the white vertex colour.
        EXPECT_EQ(color, 0x80FFFFFFu);
    }
    EXPECT_EQ(driver->draws[3].fvf, FVF_XYZRHW_DIFFUSE_TEX1);
    EXPECT_EQ(driver->draws[3].stride, 28);
    // The frame itself keeps its opaque vertices.
    EXPECT_EQ((*frame.vertices)[5].color, 0xFFFFFFFFu);
}

TEST_F(SpriteDrawTest, ScreenSpriteTurnsItsYDownAndTakesTheViewportCorner) {
    VIEWPORT v(0, 16, 640, 496);
    driver->SetViewport(&v);
    device.DrawSprite2D({100, 50}, file.GetFrame(3), 255);
    const auto& first = driver->draws.back().Vertex<VERTEX_XYZRHW_DIFFUSE_TEX1>(0);
    // The first vertex is (-8, 4) with y up. On the screen x is -8 + 100 - 0.5 = 91.5 and y is 50
    // - 4 + 16 - 0.5 = 61.5, where 16 is the viewport's top.
    EXPECT_FLOAT_EQ(first.x, -8 + 100 - 0.5f);
    EXPECT_FLOAT_EQ(first.y, 50 - 4 + 16 - 0.5f);
    EXPECT_FLOAT_EQ(first.rhw, 1.0f);
}

TEST_F(SpriteDrawTest, FrameWithoutVerticesDrawsNothing) {
    qeltest::MessageBoxAnswer no(7);
    // A number without a sprite gives a frame with nothing to draw, which counts as success and
    // must not reach the driver.
    EXPECT_EQ(device.DrawSprite2D({0, 0}, file.GetFrame(40), 255), 0);
    EXPECT_EQ(device.DrawSprite({0, 0, 0}, file.GetFrame(40), 255), 0);
    EXPECT_TRUE(driver->draws.empty());
}

TEST_F(SpriteDrawTest, PlacedSpriteUsesTranslationThenTheDrawMatrix) {
    D3DXMATRIX draw;
    D3DXMatrixScaling(&draw, 2, 2, 1);
    device.SetDrawMatrix(draw);
    device.DrawSprite({100, 100, 0}, file.GetFrame(3), 255);
    const auto& d = driver->draws.back();
    const auto& v = d.Vertex<SPRITEVERTEX>(0);  // (-8, 4)
    D3DXVECTOR3 p{v.x, v.y, v.z}, out;
    D3DXVec3TransformCoord(&out, &p, &d.world);
    // The scale doubles the vertex offset (-8, 4) to (-16, 8) but not the position, giving (83.5,
    // 108.5). The half pixel is taken from x and added to y because y runs up here.
    EXPECT_NEAR(out.x, -16 + 99.5f, 1e-4);
    EXPECT_NEAR(out.y, 8 + 100.5f, 1e-4);
}

}  // namespace
