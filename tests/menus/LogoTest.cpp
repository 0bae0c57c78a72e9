// The logo scene under the real scene manager: the swell by clicks, the
// burst and its shards, the maker's logo, the end by itself or by Esc, and
// the shards cut exactly to the logo.
#include <cmath>

#include "MenuFixture.h"
#include "scene/Logo/CSceneLogo.h"
#include "scene/Logo/CSceneLogoImpl.h"

using menutest::MenuApp;

namespace {

// Runs the real logo inside the fixture's game, one update per Frame, so the tests can name exact
// frames. Open comes first: without a logo scene Logo() is null and RunTo returns at once.
class SceneLogo : public MenuApp {
protected:
    void WriteFiles() override {
        MenuApp::WriteFiles();
        for (const char* s :
             {"se1121401", "se1120702", "se1121000", "se0704700", "se1109300", "se1110100"})
            menutest::WriteSound(dir.Path() / "se/system/logo" / (std::string(s) + ".wav"));
        menutest::WritePicture("system/logo/parts01.png", 512, 512);
        menutest::WritePicture("system/logo/parts02.png", 512, 512);
        // The width of 32, unlike the sheets' 512, is what lets the fade test recognise the mask
        // by its texture.
        menutest::WritePicture("system/logo/mask.png", 32, 32);
        menutest::WritePicture("system/logo/Brelvin.bmp", 640, 480);
    }
    // The real logo in place of the fixture's stand-in; its first update
    // (frame 0) is the caller's next Frame.
    void Open() {
        Start();
        Admin().SetMaker(SceneNo::Logo, [] { return std::make_shared<CSceneLogo>(); });
        Admin().ChangeScene(SceneNo::Logo, nullptr, 0);
        // The change is made at once, without a Frame. A failed ASSERT leaves only this function,
        // so the calling test would go on with a null Logo().
        ASSERT_NE(Logo(), nullptr);
    }
    // Null once another scene has taken over. The pointer is borrowed from the scene the manager
    // holds, so fetch it again rather than keep it across a scene change.
    CSceneLogoImpl* Logo() {
        auto scene = std::dynamic_pointer_cast<CSceneLogo>(Admin().GetMainScene());
        return scene ? scene->GetImpl() : nullptr;
    }
    // Frames until the logo's update of `frame` has run.
    void RunTo(int frame) {
        // Stops early if the logo finishes or is replaced, which keeps an unreachable frame from
        // looping forever; a frame already passed runs nothing. Tests check GetFrame themselves
        // where the exact frame matters.
        while (Logo() && Logo()->GetFrame() < frame && !Admin().GetMainScene()->IsFinished())
            Frame();
    }
    // Holds the left button down for `frames` updates from the next one.
    void Hold(int frames) {
        ASSERT_TRUE(platform::ReplayButton(Hwnd(), 1, true, 300, 300));
        // The whole call costs frames + 1 updates, since the release gets a Frame of its own:
        // Hold(60) moves the count on by 61.
        Frames(frames);
        ASSERT_TRUE(platform::ReplayButton(Hwnd(), 1, false, 300, 300));
        Frame();
    }
    // The shards are told from other draws by their vertex format with two texture coordinate
    // sets. The pointer leads into the recorded list, so it has to be fetched again after
    // ClearDraws.
    const qeltest::RecordedDraw* ShardDraw() const {
        for (const auto& d : driver->draws)
            if (d.kind == "DrawPrimitiveUP" && d.fvf == QelSDK::FVF_XYZ_DIFFUSE_TEX2) return &d;
        return nullptr;
    }
};

TEST_F(SceneLogo, WithoutInputBurstsAt240ShowsTheMakerAt400AndEndsAt730) {
    Open();
    EXPECT_EQ(app->GetMouse().GetCursor(), -1);
    RunTo(239);
    EXPECT_EQ(Logo()->GetState(), CSceneLogoImpl::kWaiting);
    ClearDraws();
    Frame();
    EXPECT_EQ(Logo()->GetFrame(), 240);
    EXPECT_EQ(Logo()->GetState(), CSceneLogoImpl::kShattering);
    EXPECT_TRUE(Playing(11));
    EXPECT_FALSE(Playing(12));
    EXPECT_FALSE(Playing(13));
    // At scale 0.5 the logo is 256 wide and a shard 10, so 25.6 rounds up to 26. That gives 26 *
    // 26 * 6 = 4056 vertices in 1352 triangles; the stride of 32 bytes is a position, a colour and
    // two coordinate pairs.
    EXPECT_EQ(Logo()->GetShards().Columns(), 26);
    EXPECT_EQ(Logo()->GetShards().Rows(), 26);
    const qeltest::RecordedDraw* shards = ShardDraw();
    ASSERT_NE(shards, nullptr);
    EXPECT_EQ(shards->VertexCount(), 4056);
    EXPECT_EQ(shards->primitiveCount, 1352);
    EXPECT_EQ(shards->stride, 32);
    // The logo itself is no longer drawn whole; the burst piece is.
    EXPECT_EQ(driver->Count("DrawTextuer2DScale(470,460"), 0);

    RunTo(399);
    EXPECT_EQ(Logo()->GetState(), CSceneLogoImpl::kShattering);
    EXPECT_FALSE(Playing(15));
    Frame();
    EXPECT_EQ(Logo()->GetState(), CSceneLogoImpl::kMakerLogo);
    EXPECT_TRUE(Playing(15));
    EXPECT_FALSE(Playing(14));

    RunTo(729);
    EXPECT_FALSE(Admin().GetMainScene()->IsFinished());
    Frame();
    EXPECT_EQ(Logo()->GetFrame(), 730);
    // The scene only marks itself finished in frame 730; the manager brings in the title in the
    // next Frame.
    EXPECT_TRUE(Admin().GetMainScene()->IsFinished());
    Frame();
    EXPECT_EQ(Admin().GetCurrent(), SceneNo::Tittle);
}

TEST_F(SceneLogo, WaitingDrawsTheLogoAtHalfSizeTheBirdAndThePrompt) {
    Open();
    Frames(2);
    ClearDraws();
    Frame();
    EXPECT_EQ(driver->Count("DrawTextuer2DScale(470,460,0,0,512,512,0.5,0.5,350,420)"), 1);
    EXPECT_EQ(driver->Count("DrawTextuer2DScale(490,356,192,0,288,64,"), 1);
    EXPECT_EQ(driver->Count("DrawTextuer2D(0,0,0,0,640,480,0,0)"), 1);
    EXPECT_EQ(driver->Count("SetZWriteEnable(true)"), 2);
    // The maker's logo is there from the start, invisible.
    bool makerSeen = false;
    for (const auto& d : driver->draws)
        if (d.kind == "DrawTextuer2D" && d.VertexCount() > 0) {
            // Without this flag the loop would also pass when nothing was drawn at all.
            makerSeen = true;
            EXPECT_EQ(d.Vertex<QelSDK::VERTEX_XYZRHW_DIFFUSE_TEX1>(0).color >> 24, 0u);
        }
    EXPECT_TRUE(makerSeen);
}

TEST_F(SceneLogo, HoldingThirtyFramesSwellsByAbout0127AndHidesThePrompt) {
    Open();
    Frames(5);
    Hold(30);
    EXPECT_TRUE(Playing(10));
    EXPECT_NEAR(Logo()->GetScale(), 0.5f + 0.127f, 0.004f);
    EXPECT_EQ(Logo()->GetState(), CSceneLogoImpl::kWaiting);
    ClearDraws();
    Frame();
    EXPECT_EQ(driver->Count("DrawTextuer2DScale(490,356,"), 0);
}

TEST_F(SceneLogo, AClickWhileTheSwellSoundPlaysIsIgnored) {
    Open();
    Frames(5);
    Hold(10);
    ASSERT_TRUE(Playing(10));
    const float after = Logo()->GetScale();
    Hold(10);
    EXPECT_EQ(Logo()->GetScale(), after);
    EXPECT_EQ(Logo()->GetState(), CSceneLogoImpl::kWaiting);
    // Once the sound is over, a click swells again.
    app->GetSEPlayer().Stop(10);
    Hold(10);
    EXPECT_GT(Logo()->GetScale(), after);
}

TEST_F(SceneLogo, ABigLogoShakesTheViewForEightFramesAndBurstsWithSlot12) {
    Open();
    Frames(2);
    for (int i = 0; i < 3; ++i) {
        // A click is ignored while slot 10 sounds, so it is stopped before each hold. The three
        // holds take 3 * 61 updates and end at frame 184, well before the burst at 240.
        app->GetSEPlayer().Stop(10);
        Hold(60);
    }
    ASSERT_GT(Logo()->GetScale(), 0.8f);
    ASSERT_LT(Logo()->GetScale(), 1.3f);
    RunTo(239);
    EXPECT_EQ(Logo()->GetCamera().GetAt().z, 0.0f);
    int shaken = 0;
    for (int f = 240; f <= 247; ++f) {
        Frame();
        ASSERT_EQ(Logo()->GetFrame(), f);
        const float z = Logo()->GetCamera().GetAt().z;
        EXPECT_GE(z, -40.0f);
        EXPECT_LT(z, 40.0f);
        // The eye moves along with the point looked at and stays 240 / tan(30 degrees), about
        // 415.69, from it, so the shake changes neither the direction nor the distance between the
        // two.
        EXPECT_FLOAT_EQ(Logo()->GetCamera().GetEye().z, z - 240.0f / std::tan(0.5235988f));
        if (z != 0.0f) ++shaken;
    }
    // The offset may come out as 0 in a frame, so two of the eight may be still.
    EXPECT_GE(shaken, 6);
    EXPECT_TRUE(Playing(12));
    EXPECT_FALSE(Playing(11));
    Frame();
    EXPECT_EQ(Logo()->GetCamera().GetAt().z, 0.0f);
    RunTo(400);
    EXPECT_TRUE(Playing(14));
}

TEST_F(SceneLogo, ShardsFadeFromFrame321Over60Frames) {
    Open();
    RunTo(320);
    ClearDraws();
    Frame();
    const qeltest::RecordedDraw* d = ShardDraw();
    ASSERT_NE(d, nullptr);
    const std::uint32_t early = d->Vertex<QelSDK::VERTEX_XYZ_DIFFUSE_TEX2>(0).color >> 24;
    // A sixtieth of 255 is 4.25, so the first step leaves the alpha near 250.
    EXPECT_LT(early, 255u);
    EXPECT_GT(early, 245u);
    // Stage 0 holds the mask, stage 1 the logo.
    ASSERT_NE(d->texture, nullptr);
    EXPECT_EQ(d->texture->GetWidth(), 32u);
    EXPECT_EQ(d->colorOp, QelSDK::TEXTUREOP_SELECTARG2);
    RunTo(380);
    ClearDraws();
    Frame();
    d = ShardDraw();
    ASSERT_NE(d, nullptr);
    // By frame 381 the alpha is 0 while the colour stays white, and the shards are still drawn.
    EXPECT_EQ(d->Vertex<QelSDK::VERTEX_XYZ_DIFFUSE_TEX2>(5).color, 0x00FFFFFFu);
    // The second stage is left off after the shards.
    EXPECT_EQ(driver->colorOp[1], QelSDK::TEXTUREOP_DISABLE);
    EXPECT_EQ(driver->StageTexture(1), nullptr);
}

struct BackCase {
    const char* name;
    bool escape;
};
class LogoBack : public SceneLogo, public ::testing::WithParamInterface<BackCase> {};

TEST_P(LogoBack, InFrame10EndsTheSceneAndItsEndStopsTheLogoSounds) {
    Open();
    Frames(2);
    Hold(3);
    // Without a sound running here, the silence checked at the end would prove nothing.
    ASSERT_TRUE(Playing(10));
    RunTo(9);
    if (GetParam().escape)
        Key(27);
    else
        RightClick(20, 20);
    // The count stays at 9 because the input ends the scene before frame 10 is counted.
    EXPECT_EQ(Logo()->GetFrame(), 9);
    EXPECT_TRUE(Admin().GetMainScene()->IsFinished());
    Frame();
    EXPECT_EQ(Admin().GetCurrent(), SceneNo::Tittle);
    for (unsigned slot = 10; slot <= 15; ++slot) EXPECT_FALSE(Playing(slot)) << slot;
}

INSTANTIATE_TEST_SUITE_P(SceneLogo, LogoBack,
                         ::testing::Values(BackCase{"Escape", true},
                                           BackCase{"RightButton", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shards of a logo at a scale: exactly columns x rows, each row
// starting at the logo's left edge.
struct ShardCase {
    float scale;
    int perSide;
};
class LogoShardsCut : public ::testing::TestWithParam<ShardCase> {};

TEST_P(LogoShardsCut, ExactlyColumnsByRowsEachRowFromTheLeftEdge) {
    const float s = GetParam().scale;
    LogoShards shards;
    shards.Build(s);
    const int n = GetParam().perSide;
    ASSERT_EQ(shards.Columns(), n);
    ASSERT_EQ(shards.Rows(), n);
    ASSERT_EQ(shards.Vertices().size(), static_cast<std::size_t>(n) * n * 6);
    ASSERT_EQ(shards.Velocities().size(), static_cast<std::size_t>(n) * n);
    // The logo's point (350, 420) lies at screen (470, 460); with y counted upwards that is 480 -
    // 460 = 20. At scale 0.5 this gives left 295 and top 230.
    const float left = 470 - 350 * s, top = 20 + 420 * s;
    for (int row = 0; row < n; ++row) {
        const auto& first = shards.Vertices()[static_cast<std::size_t>(row) * n * 6];
        EXPECT_FLOAT_EQ(first.x, left) << "row " << row;
        EXPECT_FLOAT_EQ(first.y, top - 10.0f * row) << "row " << row;
        // The texture is divided by the number of shards, not by their size: at 0.5 the 26 shards
        // cover 260 units and the picture is spread over them, although the logo is 256 wide.
        EXPECT_FLOAT_EQ(first.v1, static_cast<float>(row) / n);
    }
    // The last shard ends at the logo's bottom right corner of the texture.
    const auto& last = shards.Vertices().back();
    EXPECT_FLOAT_EQ(last.x, left + 10.0f * n);
    EXPECT_FLOAT_EQ(last.u1, 1.0f);
    EXPECT_FLOAT_EQ(last.v1, 1.0f);
    EXPECT_FLOAT_EQ(last.u0, 1.0f);
    EXPECT_FLOAT_EQ(last.v0, 1.0f);
    for (const auto& v : shards.Velocities()) {
        const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // The middle shard of a logo a multiple of 20 wide may draw no depth.
        if (speed == 0.0f) continue;
        EXPECT_GE(speed, 10.999f);
        EXPECT_LT(speed, 13.001f);
    }
}

// 260 / 512 makes the logo 260 wide, a whole number of shards, where a rounding slip would give
// 27.
INSTANTIATE_TEST_SUITE_P(SceneLogo, LogoShardsCut,
                         ::testing::Values(ShardCase{0.5f, 26}, ShardCase{260.0f / 512.0f, 26},
                                           ShardCase{1.0f, 52}, ShardCase{0.25f, 13}));

TEST(SceneLogoShards, MoveCarriesEveryVertexOfAShardAndSetsItsAlpha) {
    LogoShards shards;
    shards.Build(0.5f);
    const auto before = shards.Vertices();
    shards.Move(100);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Six vertices in a row belong to one shard, so vertices 6 to 11 share velocity 1. One
        // Move adds the velocity once, and its argument becomes the alpha, 100 being 0x64.
        const auto& v = shards.Velocities()[i / 6];
        EXPECT_FLOAT_EQ(shards.Vertices()[i].x, before[i].x + v.x);
        EXPECT_FLOAT_EQ(shards.Vertices()[i].y, before[i].y + v.y);
        EXPECT_FLOAT_EQ(shards.Vertices()[i].z, before[i].z + v.z);
        ASSERT_EQ(shards.Vertices()[i].color, 0x64FFFFFFu);
    }
}

}  // namespace
