// The movie scene under the real scene manager: the frame fitted to the
// screen, the movie's volume, the keys that skip it, a movie that cannot
// be opened, and one that has nothing to draw.
#include <chrono>
#include <thread>

#include "CSystemData.h"
#include "MenuFixture.h"
#include "MovieFixtures.h"
#include "platform/movie/MovieFaults.h"
#include "platform/window/MessageBox.h"
#include "scene/Movie/CSceneMovie.h"
#include "scene/Movie/CSceneMovieImpl.h"
#include "scene/Movie/CSceneMovieInput.h"

using menutest::MenuApp;

namespace {

// Builds small movie files in the scratch folder, makes the movie scene the main scene and watches
// its texture, its draw calls and how it ends. A test calls Start first, since the application,
// the recording driver and the current directory come from there, then writes its file, then calls
// Play. The scene opens its movie inside Play, so a fault hook, a message box answer or a driver
// limit has to be set before that call. Skip keys go in as window events and are seen by the frame
// that Key or RightClick runs.
class SceneMovie : public MenuApp {
protected:
    // The hook is set through a free function and not held by the fixture, so it is cleared here,
    // where a test that stopped at a failed assertion passes too.
    void TearDown() override {
        platform::SetMovieFaultHook({});
        MenuApp::TearDown();
    }
    // Returns nothing because ASSERT macros need a void function; such a failure leaves this
    // helper, not the test that called it.
    void WriteMovie(const std::string& name, int width, int height, int frames = 20) {
        qeltest::MovieRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.frames = frames;
        const std::string bytes = qeltest::MakeMovie(recipe);
        ASSERT_FALSE(bytes.empty());
        dir.WriteFile(name, bytes);
    }
    // The movie scene as the main scene; its first update is the next Frame.
    void Play(const std::string& file) {
        // The scene exists as soon as ChangeScene returns, which is why the tests can look at
        // HasTexture or IsFailed without running a frame.
        Admin().ChangeScene(SceneNo::Movie, std::make_shared<CSceneMovieInput>(file), 0);
        ASSERT_NE(Movie(), nullptr);
    }
    // Null when there is no main scene or it is of another kind. The pointer is not owning, so
    // fetch it afresh after frames that may change the scene.
    CSceneMovieImpl* Movie() {
        auto scene = std::dynamic_pointer_cast<CSceneMovie>(Admin().GetMainScene());
        return scene ? scene->GetImpl() : nullptr;
    }
    // A scene that has already been replaced counts as finished; testing that first also keeps
    // IsFinished from being called on a missing main scene.
    bool Finished() { return !Movie() || Admin().GetMainScene()->IsFinished(); }
    // Frames with a little real time between them, until the scene is done.
    bool FinishesWithin(int frames) {
        for (int i = 0; i < frames && !Finished(); ++i) {
            Frame();
            // The fixture's own clock moves only when the application sleeps, while the movie
            // needs real time to play. 400 frames therefore allow at least two seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, so that an end reached in the last allowed frame still counts.
        return Finished();
    }
};

struct FitCase {
    const char* name;
    int width, height;
    const char* draw;  // the call's start: position, source, scale, origin
};
class MovieFits : public SceneMovie, public ::testing::WithParamInterface<FitCase> {};

// The scale is the smaller of 640/width and 480/height, used for both directions. Position is the
// screen's middle and origin the picture's middle, which centres it whatever its size.
TEST_P(MovieFits, TheFrameIsScaledToFitAndCentred) {
    const FitCase& c = GetParam();
    Start();
    WriteMovie("fit.mpg", c.width, c.height, 5);
    Play("fit.mpg");
    ASSERT_TRUE(Movie()->HasTexture());
    ClearDraws();
    // One frame after clearing the record, so the count below is for a single frame.
    Frame();
    EXPECT_EQ(driver->Count(c.draw), 1) << testing::PrintToString(driver->Filter({"DrawTex"}));
}

// Wide: 640/720 = 0.888889 is less than 480/480 = 1, so the width decides and the picture is about
// 427 high. Squarish: 480/500 = 0.96 is less than 640/600, so it is 576 wide. Half shows that
// small pictures are enlarged, here by 2.
INSTANTIATE_TEST_SUITE_P(
    SceneMovie, MovieFits,
    ::testing::Values(
        FitCase{"Full", 640, 480, "DrawTextuer2DScale(320,240,0,0,640,480,1,1,320,240)"},
        FitCase{"Half", 320, 240, "DrawTextuer2DScale(320,240,0,0,320,240,2,2,160,120)"},
        FitCase{"Wide", 720, 480,
                "DrawTextuer2DScale(320,240,0,0,720,480,0.888889,0.888889,360,240)"},
        // Between square and 4:3 the height decides.
        FitCase{"Squarish", 600, 500, "DrawTextuer2DScale(320,240,0,0,600,500,0.96,0.96,300,250)"},
        FitCase{"Tall", 240, 480, "DrawTextuer2DScale(320,240,0,0,240,480,1,1,120,240)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct VolumeCase {
    const char* name;
    int bgm;
    bool bgmOn, allOn;
    int movie;
};
// Volume is computed from the system data alone, so no application is started.
class MovieVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MovieVolume, ThreeQuartersOfTheMusicUnlessSwitchedOff) {
    const VolumeCase& c = GetParam();
    CSystemData data;
    data.SetDefault();
    data.SetVolume(1, c.bgm);
    // Index 1 is the music's switch and index 0 the one for all sound; either one being off must
    // silence the movie.
    data.SetSoundOn(1, c.bgmOn);
    data.SetSoundOn(0, c.allOn);
    EXPECT_EQ(CSceneMovieImpl::Volume(data), c.movie);
}

// 8000 * 3 / 4 = 6000; 9999 * 3 / 4 = 7499.25, which is cut to 7499.
INSTANTIATE_TEST_SUITE_P(SceneMovie, MovieVolume,
                         ::testing::Values(VolumeCase{"On", 8000, true, true, 6000},
                                           VolumeCase{"Rounded", 9999, true, true, 7499},
                                           VolumeCase{"MusicOff", 8000, false, true, 0},
                                           VolumeCase{"AllSoundOff", 8000, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneMovie, EnterInTheFirstFrameEndsItStopsTheMovieAndScriptSlot0) {
    Start();
    WriteMovie("long.mpg", 161, 120, 200);
    menutest::WriteSound(dir.Path() / "se/long.wav");
    // Slot 10 is the one the test's name calls script slot 0. It is playing before the movie
    // starts, so its silence at the end is the scene's doing.
    ASSERT_EQ(app->GetSEPlayer().Load(10, "se\\long.wav", false), 0);
    app->GetSEPlayer().Play(10, 1);
    Play("long.mpg");
    EXPECT_FALSE(Movie()->IsFailed());
    // The cursor is hidden and the music fades out.
    EXPECT_EQ(app->GetMouse().GetCursor(), -1);
    EXPECT_LT(app->GetBGMPlayer().GetTrack(), 0);
    // Key runs the frame that sees the press, and that is the scene's first update.
    Key(13);
    EXPECT_TRUE(Finished());
    EXPECT_FALSE(Playing(10));
    // Playback had not reached its end, so it was the key that finished the scene.
    EXPECT_FALSE(Movie()->GetPlayer().IsEnd());
}

// Waits for a decoded picture and then samples three of its quarters. The halves lie near x 80 and
// y 60, so the points used are well inside them.
TEST_F(SceneMovie, TheMoviesFramesReachItsTextureTheRightWayUp) {
    Start();
    WriteMovie("frames.mpg", 161, 120, 200);
    Play("frames.mpg");
    ASSERT_TRUE(Movie()->HasTexture());
    std::shared_ptr<QelSDK::ISurfaceBuffer> surface =
        Movie()->GetTexture().GetTextuerBuffer()->GetSurface(0);
    ASSERT_NE(surface, nullptr);
    // The top-left quarter is red, the bottom-right white.
    auto pixel = [&](int x, int y) {
        std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
        // Each call takes its own lock, so none is held while a frame runs and the scene fills the
        // texture.
        QelSDK::CSurfaceBufferLock lock(surface.get(), info);
        const int bytes = info->GetFormat() == QelSDK::PF_R8G8B8 ? 3 : 4;
        const std::uint8_t* p = info->GetLine(static_cast<std::uint32_t>(y)) + x * bytes;
        return QelSDK::COLOR32(p[0], p[1], p[2], 255);
    };
    bool arrived = false;
    // Decoding takes real time and the texture has no movie picture at first, hence up to 200
    // tries of at least 5 ms each.
    for (int i = 0; i < 200 && !arrived; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The limit on green tells red from white, which has a high red value as well.
        arrived = pixel(20, 20).r > 200 && pixel(20, 20).g < 60;
    }
    ASSERT_TRUE(arrived);
    EXPECT_GT(pixel(140, 100).g, 200);
    EXPECT_GT(pixel(140, 100).b, 200);
    // Bottom left must be blue; in an upside-down picture the red quarter would be here.
    EXPECT_LT(pixel(20, 100).r, 60);
    EXPECT_GT(pixel(20, 100).b, 200);
}

TEST_F(SceneMovie, AShortMovieEndsByItself) {
    Start();
    WriteMovie("short.mpg", 161, 120, 5);
    Play("short.mpg");
    EXPECT_TRUE(FinishesWithin(400));
}

// A missing file is not the failed state: no message is kept on the screen, and the scene ends
// with no key pressed.
TEST_F(SceneMovie, AFileThatCannotBeRenderedDrawsNothingAndEndsAtOnce) {
    Start();
    Play("missing.mpg");
    EXPECT_FALSE(Movie()->IsFailed());
    EXPECT_FALSE(Movie()->HasTexture());
    ClearDraws();
    Frame();
    EXPECT_EQ(driver->Count("DrawTextuer2DScale("), 0);
    EXPECT_TRUE(FinishesWithin(100));
}

TEST_F(SceneMovie, NoTextureForItsFramesDrawsNothingAndStillEnds) {
    Start();
    // The driver exists only after Start, and the limit has to be in place before Play makes the
    // texture.
    driver->Log().maxTextureSide = 0;
    WriteMovie("big.mpg", 161, 120, 200);
    Play("big.mpg");
    EXPECT_FALSE(Movie()->HasTexture());
    for (int i = 0; i < 5; ++i) {
        ClearDraws();
        Frame();
        EXPECT_EQ(driver->Count("DrawTextuer2DScale("), 0);
    }
    // The movie is far from over after five quick frames, so the skip button is tried on a scene
    // without a picture.
    RightClick(20, 20);
    EXPECT_TRUE(Finished());
}

TEST_F(SceneMovie, AFailedOpenShowsTheStepAndTheMessageUntilAKey) {
    Start();
    WriteMovie("any.mpg", 161, 120);
    // Set up before Play, because the box comes up while the scene is being opened and must be
    // answered there.
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    // Makes just the filter graph step fail and lets the other steps through.
    platform::SetMovieFaultHook(
        [](platform::MovieAllocation s) { return s == platform::MovieAllocation::FilterGraph; });
    Play("any.mpg");
    EXPECT_TRUE(Movie()->IsFailed());
    EXPECT_EQ(answer.Count(), 1);
    // The step's number is followed by the line break, so 1 cannot be matched by the start of a
    // longer number such as 12.
    EXPECT_NE(answer.LastText().find(SJIS("内容：1\n")), std::string::npos);
    EXPECT_EQ(app->GetMouse().GetCursor(), -1);
    ClearDraws();
    Frames(30);
    // Unlike a missing file, a failed open stays for as long as no key comes.
    EXPECT_FALSE(Finished());
    EXPECT_GT(driver->draws.size(), 10u);  // the message's glyphs
    EXPECT_EQ(driver->Count("DrawTextuer2DScale("), 0);
    Key(27);
    EXPECT_TRUE(Finished());
}

}  // namespace
