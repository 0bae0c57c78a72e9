// The render device's life over the recording driver: creation, the frame,
// blend kinds, render targets, the extended screen and mode changes.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Graphic/QelDeviceResource.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "QelTestSupport.h"
#include "RecordingVideoCardDriver.h"

using namespace QelSDK;

namespace {

// Follows a render device from creation through frames and mode changes to destruction by
// comparing the calls its driver receives. These state calls are expected after each successful
// reset, so creation and mode change share the list. Tests usually create the device, clear the
// log and then run one operation; failures are provoked by setting the fake driver's result
// fields. Creation also publishes a current driver and an image file factory globally, which the
// fixture withdraws after each test. Resources hear of a lost or reset device through a broadcast,
// recorded in the same log as the driver calls so their relative order can be checked.
const std::vector<std::string> kDefaultStates = {
    "SetAlphaBlendEnable(true)", "SetLightingEnable(false)", "SetSrcBlend(4)",
    "SetDestBlend(5)",           "SetCullMode(0)",           "SetZFunc(2)",
    "SetZWriteEnable(false)",    "SetColorOp(0,3)",          "SetColorArg1(0,2)",
    "SetColorArg2(0,1)",         "SetAlphaOp(0,3)",          "SetAlphaArg1(0,2)",
    "SetAlphaArg2(0,1)",         "SetMinFilter(0,1)",        "SetMagFilter(0,1)",
    "SetAddressU(0,2)",          "SetAddressV(0,2)",         "SetMinFilter(1,1)",
    "SetMagFilter(1,1)",         "SetAddressU(1,2)",         "SetAddressV(1,2)",
    "SetMinFilter(2,1)",         "SetMagFilter(2,1)",        "SetAddressU(2,2)",
    "SetAddressV(2,2)",          "SetMinFilter(3,1)",        "SetMagFilter(3,1)",
    "SetAddressU(3,2)",          "SetAddressV(3,2)",
};

RENDERDEVICEPARAM WindowParam() {
    // Fields not set here keep their defaults; the reset call expected below shows them as a 640 x
    // 480 area.
    RENDERDEVICEPARAM p;
    p.screenMode = 2;
    return p;
}

class RenderDeviceTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Runs while the fixture's members still exist, so the global pointer does not outlive the
        // driver. Tests that create nothing can clear it too.
        SetVideoCardDriver(nullptr);
        SetImageFileFactory(nullptr);
    }
    int Create(RENDERDEVICEPARAM p = WindowParam()) { return device.Create(driver, &p); }
    // The calls from `first` on.
    std::vector<std::string> CallsFrom(std::size_t first) const {
        // Copies the calls, so later ones do not change the result. first must be no larger than
        // the log's size when this is called.
        return {driver->Calls().begin() + static_cast<std::ptrdiff_t>(first),
                driver->Calls().end()};
    }

    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
    CRenderDevice device;
};

TEST_F(RenderDeviceTest, CreateResetsTheDevicePublishesAndSetsTheDefaults) {
    ASSERT_EQ(Create(), 0);
    std::vector<std::string> expected = {"Initialize()", "Finalize()",
                                         "ResetDevice(640,480,2,60,2,true,false)"};
    // The states have to follow the reset, because a Direct3D reset puts render states back to the
    // API's own defaults.
    expected.insert(expected.end(), kDefaultStates.begin(), kDefaultStates.end());
    expected.push_back("ClearTarget(0,0)");
    expected.push_back("SetViewport(0,0,640,480,0,1)");
    EXPECT_EQ(driver->Calls(), expected);
    EXPECT_EQ(GetVideoCardDriver(), driver.get());
    EXPECT_TRUE(GetImageFileFactory());
    EXPECT_EQ(device.GetBlendMode(), 0);
    const D3DXMATRIX& d = device.GetDrawMatrix();
    // Draws use this matrix from the start, so a new device must hold an identity.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(d(r, c), r == c ? 1.0f : 0.0f);
}

TEST_F(RenderDeviceTest, FailedCreationIsLoggedAndPublishesNothing) {
    qeltest::LogCapture log;
    // The driver's own code 3 appears in the log text, while the caller gets just 1.
    driver->initializeResult = 3;
    EXPECT_EQ(Create(), 1);
    EXPECT_EQ(log.Count(ToSjis("ビデオドライバの作成に失敗 3")), 1);
    driver->initializeResult = 0;
    // Initialising now works and the reset fails, so the second stage of creation is covered with
    // the same device object.
    driver->resetResult = 1;
    EXPECT_EQ(Create(), 1);
    EXPECT_EQ(log.Count(ToSjis("スクリーンモードの変更に失敗 640 480")), 1);
    EXPECT_EQ(GetVideoCardDriver(), nullptr);
    EXPECT_FALSE(GetImageFileFactory());
    // Frames without a device log and touch nothing.
    driver->ClearCalls();
    // The device object still exists after the failed creation, so a game loop that carries on may
    // call these.
    device.RenderBegin();
    device.Flip();
    EXPECT_EQ(driver->Count("BeginScene"), 0);
    EXPECT_EQ(driver->Count("Flip"), 0);
    EXPECT_EQ(log.Count(ToSjis("CRenderDevice::Flip()に失敗")), 1);
}

TEST_F(RenderDeviceTest, DestructionFinalisesAndClearsTheCurrentDriver) {
    {
        CRenderDevice local;
        RENDERDEVICEPARAM p = WindowParam();
        ASSERT_EQ(local.Create(driver, &p), 0);
        // Cleared inside the block, so what remains in the log afterwards comes from the
        // destructor. The fixture shares ownership of the driver, which keeps the log readable.
        driver->ClearCalls();
    }
    EXPECT_EQ(driver->Calls(), std::vector<std::string>{"Finalize()"});
    EXPECT_EQ(GetVideoCardDriver(), nullptr);
}

TEST_F(RenderDeviceTest, FlipEndsAnOpenSceneOnly) {
    ASSERT_EQ(Create(), 0);
    driver->ClearCalls();
    device.RenderBegin();
    EXPECT_TRUE(device.IsInScene());
    device.Flip();
    EXPECT_FALSE(device.IsInScene());
    EXPECT_EQ(driver->Calls(), (std::vector<std::string>{"BeginScene()", "EndScene()", "Flip()"}));

    qeltest::LogCapture log;
    driver->ClearCalls();
    // A scene that failed to begin is not open, so Flip must present without calling EndScene.
    driver->beginSceneResult = 1;
    device.RenderBegin();
    EXPECT_FALSE(device.IsInScene());
    device.Flip();
    EXPECT_EQ(driver->Calls(), (std::vector<std::string>{"BeginScene()", "Flip()"}));
    EXPECT_EQ(log.Count(ToSjis("CRenderDevice::RenderBegin()に失敗")), 1);

    driver->beginSceneResult = 0;
    driver->endSceneResult = 1;
    driver->flipResult = 1;
    device.RenderBegin();
    // A failed end does not stop the present: Flip goes on to the driver, and both failures are
    // logged.
    device.Flip();
    EXPECT_TRUE(device.IsInScene());  // the failed end leaves the scene open
    EXPECT_EQ(log.Count(ToSjis("CRenderDevice::RenderEnd()に失敗")), 1);
    EXPECT_EQ(log.Count(ToSjis("CRenderDevice::Flip()に失敗")), 1);
}

TEST_F(RenderDeviceTest, BlendKindsSetTheirFactors) {
    ASSERT_EQ(Create(), 0);
    struct Row {
        int kind;
        std::vector<std::string> calls;
        int reports;
    };
    // The destination factor is set before the source. Kinds 2, 5 and -1 set nothing, and of these
    // only 2 is reported.
    const Row rows[] = {
        {0, {"SetDestBlend(5)", "SetSrcBlend(4)"}, 0},
        {1, {"SetDestBlend(9)", "SetSrcBlend(4)"}, 0},
        {2, {}, 1},
        {3, {"SetDestBlend(0)", "SetSrcBlend(8)"}, 0},
        {4, {"SetDestBlend(5)", "SetSrcBlend(1)"}, 0},
        {5, {}, 0},
        {-1, {}, 0},
    };
    for (const Row& row : rows) {
        // A new counter for each row keeps one kind's report out of the next row's count.
        qeltest::MessageBoxAnswer no(7);
        driver->ClearCalls();
        device.SetBlendMode(row.kind);
        EXPECT_EQ(driver->Calls(), row.calls) << row.kind;
        // The number is stored even when no factors were set, so GetBlendMode does not prove that
        // the driver's factors match it.
        EXPECT_EQ(device.GetBlendMode(), row.kind);
        EXPECT_EQ(no.Count(), row.reports) << row.kind;
    }
}

TEST_F(RenderDeviceTest, CameraSetsViewThenProjection) {
    ASSERT_EQ(Create(), 0);
    CCamera camera;
    camera.Set2D(640, 480, 1, 1000);
    driver->ClearCalls();
    device.SetCamera(camera);
    EXPECT_EQ(driver->Calls(),
              (std::vector<std::string>{"SetViewMatrix()", "SetProjectionMatrix()"}));
    // In Direct3D's row-vector layout a 1 here copies view depth into w, so even the 2D camera
    // uses a perspective projection.
    EXPECT_FLOAT_EQ(driver->GetProjectionMatrix()(2, 3), 1.0f);
}

TEST_F(RenderDeviceTest, RenderTargetKeepsTheViewportUnlessAskedAndRestoreReturns) {
    ASSERT_EQ(Create(), 0);
    auto target = driver->CreateSurface();
    target->Create(128, 128, PF_A8R8G8B8);
    auto depth = driver->CreateSurface();
    depth->Create(128, 128, PF_D16);
    VIEWPORT small(10, 10, 50, 50);
    // Direct3D resets the viewport when the render target changes. A viewport smaller than the
    // target shows that the device puts the old one back itself.
    driver->SetViewport(&small);
    driver->ClearCalls();
    device.SetRenderTarget(target, depth);
    EXPECT_EQ(driver->renderTarget, target.get());
    EXPECT_EQ(driver->depthSurface, depth.get());
    EXPECT_EQ(driver->Count("SetViewport(10,10,50,50"), 1);
    driver->ClearCalls();
    // With the third argument true the device leaves the viewport to the driver and makes no call
    // for it.
    device.SetRenderTarget(target, depth, true);
    EXPECT_EQ(driver->Count("SetViewport"), 0);
    // Restoring returns to the back buffer and the default depth surface, and also widens the
    // viewport to the whole area instead of bringing back the small one.
    device.RestoreRenderTarget();
    EXPECT_EQ(driver->renderTarget, driver->GetBackBuffer()->GetSurface(0).get());
    EXPECT_EQ(driver->depthSurface, driver->GetDefaultDepthSurface());
    EXPECT_EQ(*driver->GetViewport(), VIEWPORT(0, 0, 640, 480));
}

// Display modes of the extended-screen case.
class ExtendScreenTest : public RenderDeviceTest {
protected:
    RENDERDEVICEPARAM Param(int mode) {
        RENDERDEVICEPARAM p;
        p.screenMode = mode;
        p.extendScreen = true;
        // The reference size sets the aspect looked for: 1280 / 1024 = 1.25.
        p.screenWidth = 1280;
        p.screenHeight = 1024;
        return p;
    }
};

TEST_F(ExtendScreenTest, SmallestModeOfTheReferenceAspectWins) {
    // 1600 x 1280, 1280 x 1024 and 640 x 512 all have the aspect 1.25, while 800 x 600 is 1.33 and
    // drops out. The 24-bit entry must not count as 32-bit, or 640 x 512 would win there as well.
    driver->displayModes = {{1600, 1280, PF_X8R8G8B8, 60},
                            {1280, 1024, PF_X8R8G8B8, 60},
                            {640, 512, PF_R5G6B5, 60},
                            {800, 600, PF_R5G6B5, 60},
                            {640, 512, PF_R8G8B8, 60}};
    ASSERT_EQ(Create(Param(0)), 0);
    EXPECT_EQ(device.GetBest32BitSize().width, 1280);
    EXPECT_EQ(device.GetBest32BitSize().height, 1024);
    EXPECT_EQ(device.GetBest16BitSize().width, 640);
    EXPECT_EQ(device.GetBest16BitSize().height, 512);
    EXPECT_EQ(driver->Count("ResetDevice(640,512,0,"), 1);
    // The 640 x 480 area is centred in the chosen mode: (512 - 480) / 2 = 16 above and below, and
    // nothing at the sides.
    EXPECT_EQ(device.GetViewport(), VIEWPORT(0, 16, 640, 496));
    driver->ClearCalls();
    ASSERT_EQ(device.ChangeScreenMode(1), 0);
    EXPECT_EQ(driver->Count("ResetDevice(1280,1024,1,"), 1);
    // Mode 1 takes the 32-bit size: (1280 - 640) / 2 = 320 and (1024 - 480) / 2 = 272.
    EXPECT_EQ(device.GetViewport(), VIEWPORT(320, 272, 960, 752));
}

TEST_F(ExtendScreenTest, TiesKeepTheFirstAndOtherDepthsAreIgnored) {
    driver->displayModes = {{1280, 1024, PF_R8G8B8, 60},
                            {640, 512, PF_X8R8G8B8, 75},
                            {640, 512, PF_A8R8G8B8, 60},
                            {1280, 1024, PF_X8R8G8B8, 60}};
    // Creation succeeds although no 16-bit mode was found, because mode 1 uses the 32-bit size.
    // The unused size keeps its large starting value, so code reading it has to allow for that.
    ASSERT_EQ(Create(Param(1)), 0);
    EXPECT_EQ(device.GetBest32BitSize().width, 640);
    EXPECT_EQ(device.GetBest16BitSize().width, 32000);  // no 16-bit mode qualified
    EXPECT_EQ(device.GetBest16BitSize().height, 24000);
}

TEST_F(ExtendScreenTest, WindowModeUsesTheAreaSize) {
    // This mode has the right aspect, yet in a window it must neither change the size nor shift
    // the viewport.
    driver->displayModes = {{1280, 1024, PF_X8R8G8B8, 60}};
    ASSERT_EQ(Create(Param(2)), 0);
    EXPECT_EQ(driver->Count("ResetDevice(640,480,2,"), 1);
    EXPECT_EQ(device.GetViewport(), VIEWPORT(0, 0, 640, 480));
}

// Logs the broadcasts it hears into the driver's log.
class LoggingResource : public IDeviceResource {
public:
    explicit LoggingResource(qeltest::RecordingDriver& driver) : driver_(driver) {
        // Joins the broadcast list on construction and leaves it on destruction. The driver is
        // held by reference, so it must outlive this object.
        EnterDeviceResource();
    }
    ~LoggingResource() override { LeaveDeviceResource(); }
    void OnLostDevice() override { driver_.Log().Add("<lost>"); }
    int OnResetDevice() override {
        driver_.Log().Add("<reset>");
        return 0;
    }
    void Release() override {}

private:
    qeltest::RecordingDriver& driver_;
};

TEST_F(RenderDeviceTest, ModeChangeRunsItsStepsInOrder) {
    ASSERT_EQ(Create(), 0);
    // Made after creation, so the first reset's broadcasts are not in question. As a local it is
    // gone before the fixture's driver.
    LoggingResource resource(*driver);
    const std::size_t first = driver->Calls().size();
    ASSERT_EQ(device.ChangeScreenMode(2), 0);  // the mode in use: the whole sequence still
    std::vector<std::string> calls = CallsFrom(first);
    // The device's own surfaces are bound first, so no resource is still the target when it is
    // told to let go. Direct3D refuses a reset while default-pool resources remain, so the lost
    // broadcast comes before it and the reset broadcast after it.
    std::vector<std::string> expected = {"GetBackBuffer()",
                                         "SetRenderTarget(ptr)",
                                         "GetDefaultDepthSurface()",
                                         "SetDepthSurface(ptr)",
                                         "SetViewport(0,0,640,480,0,1)",
                                         "<lost>",
                                         "ResetDevice(640,480,2,60,2,true,false)",
                                         "<reset>"};
    expected.insert(expected.end(), kDefaultStates.begin(), kDefaultStates.end());
    expected.push_back("ClearTarget(0,0)");
    expected.push_back("SetViewport(0,0,640,480,0,1)");
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(device.GetParam().screenMode, 2);
}

TEST_F(RenderDeviceTest, FailedModeChangeLeavesResourcesLostAndTheNextRecovers) {
    ASSERT_EQ(Create(), 0);
    CTextuerTemporary target;
    // A render target is lost with the device, unlike a texture the runtime can bring back, so it
    // shows both the loss and the recovery.
    ASSERT_EQ(target.CreateRenderTarget(64, 64, PF_A8R8G8B8), 0);
    LoggingResource resource(*driver);
    qeltest::LogCapture log;
    driver->resetResult = 2;
    EXPECT_EQ(device.ChangeScreenMode(1), 1);
    EXPECT_EQ(log.Count(ToSjis("スクリーンモードの変更に失敗 640 480")), 1);
    EXPECT_EQ(driver->Count("<reset>"), 0);
    EXPECT_TRUE(target.IsLost());
    // The parameters keep the mode last set successfully, not the one that failed.
    EXPECT_EQ(device.GetParam().screenMode, 2);
    EXPECT_FALSE(device.IsDeviceReady());

    // Frames, targets and draws now fail harmlessly, without the driver.
    driver->ClearCalls();
    device.RenderBegin();
    device.RestoreRenderTarget();
    // The answers differ though neither draw reaches the driver: the screen rectangle gives 0, the
    // placed texture 1.
    EXPECT_EQ(device.DrawRect({0, 0}, {4, 4}, COLOR32(), COLOR32(), COLOR32(), COLOR32()), 0);
    EXPECT_EQ(device.DrawTexture3D({0, 0, 0}, target, RECT{0, 0, 4, 4}, {0, 0, 0}, 255), 1);
    device.Flip();
    EXPECT_TRUE(driver->Calls().empty());
    EXPECT_EQ(log.Count(ToSjis("CRenderDevice::Flip()に失敗")), 1);

    driver->resetResult = 0;
    ASSERT_EQ(device.ChangeScreenMode(1), 0);
    // The log was cleared after the failed attempt, so this is a second lost broadcast.
    // OnLostDevice must therefore bear being called twice with no reset between.
    EXPECT_EQ(driver->Count("<lost>"), 1);
    EXPECT_EQ(driver->Count("<reset>"), 1);
    EXPECT_EQ(driver->Count("ResetDevice(640,480,1,"), 1);
    // The same texture object is usable again after the reset, so its owner does not have to
    // create it anew.
    EXPECT_FALSE(target.IsLost());
    EXPECT_TRUE(target.HasTextuerBuffer());
    EXPECT_TRUE(device.IsDeviceReady());
}

TEST_F(RenderDeviceTest, FontsComeFromTheDriversFontSet) {
    ASSERT_EQ(Create(), 0);
    // The arguments after the first are width and height, as the two checks below confirm.
    std::shared_ptr<IFont> font = device.GetFont(0, 12, 24);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetWidth(), 12);
    EXPECT_EQ(font->GetHeight(), 24);
    EXPECT_EQ(device.CreateFont("face", 7, 14)->GetFaceName(), "face");
}

TEST(RenderDeviceNoDriverTest, OperationsWithoutADriverReportAndReturn) {
    CRenderDevice device;
    qeltest::MessageBoxAnswer no(7);
    device.RenderBegin();
    device.Flip();
    EXPECT_EQ(device.ChangeScreenMode(2), 1);
    EXPECT_FALSE(device.GetFont(0, 12, 24));
    // A lower bound: the four calls must make at least four reports between them.
    EXPECT_GE(no.Count(), 4);
}

}  // namespace
