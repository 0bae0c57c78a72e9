// The windows end to end on the Direct3D 9 driver (GL-backed, llvmpipe,
// SDL offscreen): a script page run by the script runner into the real
// message window, typed frame by frame and read back from the back buffer;
// the choice window clicked and the backlog scrolled through SDL mouse
// events in the window's own message pump.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../input/WindowFixture.h"
#include "CSystemData.h"
#include "ImageFixtures.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "QelSDK/Input/QelInputDriverWindowsMSG.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelMouse.h"
#include "QelTestSupport.h"
#include "platform/system/Module.h"
#include "platform/window/MessageBox.h"
#include "scene/adv/CBackLogWindow.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CTextWindow.h"

using namespace QelSDK;

namespace {

// The frame picture's colour, as 0x00RRGGBB.
constexpr std::uint32_t kFrameColor = 0xC08040;

class WindowsEndToEnd : public qeltest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The framework made the executable's folder current: the game
        // folder is entered after it.
        dir = std::make_unique<qeltest::ScratchDir>();
        // Every window picture is one colour; pictures are known by their bytes.
        WritePicture("system/adv/parts01.png", 512, 512);
        WritePicture("system/adv/parts02.png", 512, 96);
        WritePicture("system/menuwin001.png", 200, 40);
        SetImageFileFactory(std::make_shared<CImageFileFactory>());
        platform::RegisterDirect3D9Module();
        platform::RegisterBuiltinModule(
            "D3D9.dll", {{"Direct3DCreate9", reinterpret_cast<void*>(&platform::Direct3DCreate9)}});
        driver = std::make_shared<CVideoCardDriverD3D9>(Hwnd());
        device = std::make_unique<CRenderDevice>();
        RENDERDEVICEPARAM param;
        param.screenMode = 2;
        ASSERT_EQ(device->Create(driver, &param), 0);

        input = std::make_shared<CInputDriverWindowsMSG>(Hwnd());
        ASSERT_EQ(mouse.Initialize(input), 0);
        ASSERT_EQ(keybord.Initialize(input), 0);
    }
    void WritePicture(const std::string& path, int width, int height) {
        qeltest::image::BmpRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        const int pitch = (width * 3 + 3) / 4 * 4;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                recipe.pixels.push_back(0x40);  // B, G, R
                recipe.pixels.push_back(0x80);
                recipe.pixels.push_back(0xC0);
            }
            for (int pad = width * 3; pad < pitch; ++pad) recipe.pixels.push_back(0);
        }
        const qeltest::image::Bytes bmp = qeltest::image::MakeBmp(recipe);
        dir->WriteFile(path, std::string(bmp.begin(), bmp.end()));
    }
    void TearDown() override {
        menu.reset();
        backlog.reset();
        window.reset();
        device.reset();
        driver.reset();
        SetImageFileFactory(nullptr);
        dir.reset();
        WindowTest::TearDown();
    }

    // One frame of the scene: input, the window's update and its draw over
    // a black screen.
    template <class Update, class Draw>
    void Frame(Update update, Draw draw) {
        Pump();
        mouse.Update();
        keybord.Update();
        update();
        device->RenderBegin();
        const COLOR32 black(0, 0, 0, 255);
        driver->ClearTarget(&black, nullptr, 0);
        draw();
        device->RenderEnd();
    }
    void TextFrame() {
        Frame([&] { window->Update(); }, [&] { window->Draw(device.get()); });
    }
    // The back buffer as 0x00RRGGBB, rows top-down.
    std::vector<std::uint32_t> Screen(int& width) {
        std::vector<std::uint32_t> out;
        const std::shared_ptr<ISurfaceBuffer> target = driver->GetBackBuffer()->GetSurface(0);
        std::shared_ptr<ISurfaceBufferInfo> info;
        CSurfaceBufferLock lock(target.get(), info);
        if (!info) return out;
        width = info->GetWidth();
        for (int y = 0; y < info->GetHeight(); ++y) {
            const std::uint8_t* row = info->GetLine(static_cast<std::uint32_t>(y));
            for (int x = 0; x < width; ++x)
                out.push_back(static_cast<std::uint32_t>(row[4 * x] | row[4 * x + 1] << 8 |
                                                         row[4 * x + 2] << 16));
        }
        return out;
    }
    // Characters the page shows now.
    int Shown() const {
        int shown = 0;
        const auto& segments = window->GetSegments();
        for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
            if (i < window->GetSegmentIndex()) shown += GetCharCount(segments[i].text);
            if (i == window->GetSegmentIndex()) shown += window->GetCharsShown();
        }
        return shown;
    }
    void Click(int x, int y) {
        Push(Motion(x, y));
        Frame([&] { menu->Update(); }, [] {});
        Push(Button(true, SDL_BUTTON_LEFT, x, y));
        Frame([&] { menu->Update(); }, [] {});
        Push(Button(false, SDL_BUTTON_LEFT, x, y));
        Frame([&] { menu->Update(); }, [] {});
    }

    std::unique_ptr<qeltest::ScratchDir> dir;
    qeltest::MessageBoxAnswer boxes{platform::IDNO};
    std::shared_ptr<CVideoCardDriverD3D9> driver;
    std::unique_ptr<CRenderDevice> device;
    std::shared_ptr<CInputDriverWindowsMSG> input;
    CMouse mouse;
    CKeybord keybord;
    std::unique_ptr<CTextWindow> window = std::make_unique<CTextWindow>();
    std::unique_ptr<CMenuWindow> menu = std::make_unique<CMenuWindow>();
    std::unique_ptr<CBackLogWindow> backlog = std::make_unique<CBackLogWindow>();
};

TEST_F(WindowsEndToEnd, AScriptPageTypesIntoTheWindowAndShowsOnScreen) {
    window->Init(device.get());
    window->SetCenter(320, 430);
    window->SetFont(SJIS("ＭＳ ゴシック"), 12, 24);
    window->SetSpeed(2);
    window->SetAlpha(255);
    window->SetStyle(1);  // the frame without the style bar
    CSystemData system;
    CSceneAdvImpl adv;
    adv.SetSystemData(&system);
    adv.SetTextWindow(window.get());
    adv.GetReader().LoadFromMemory(QelSDK::ToSjis("{かんじ 漢字}です\\nはい<Name ハル><PW>"),
                                   "script/script016.txt");
    adv.RunScript();

    // 漢字です, a break, はい; the name ハル is 4 bytes; line 0 has ruby.
    EXPECT_EQ(window->GetOriginX(), 320 - (8 + 4) * 12 / 2);
    EXPECT_EQ(window->GetOriginY(), 430 - (48 + 10) / 2);

    // A character every 2 frames from the 3rd; done once the last is shown.
    std::vector<int> appeared;
    int done = -1;
    for (int frame = 1; frame <= 40 && done < 0; ++frame) {
        const int before = Shown();
        TextFrame();
        if (Shown() > before) appeared.push_back(frame);
        if (window->IsPageDone()) done = frame;
    }
    EXPECT_EQ(appeared, (std::vector<int>{3, 5, 7, 9, 11, 13}));
    EXPECT_EQ(done, 16);
    EXPECT_EQ(window->GetSaveComment(), SJIS("ハル漢字ですはい"));

    int width = 0;
    const std::vector<std::uint32_t> screen = Screen(width);
    ASSERT_EQ(width, 640);
    auto at = [&](int x, int y) { return screen[static_cast<std::size_t>(y) * width + x]; };
    // The frame cell 311 x 44 at scale 2 around (320, 430): x 9 to 631, y 386 to 474.
    EXPECT_EQ(at(12, 390), kFrameColor);
    EXPECT_EQ(at(628, 470), kFrameColor);
    EXPECT_EQ(at(320, 380), 0u);
    EXPECT_EQ(at(5, 430), 0u);
    // White text over the frame inside the name's first cell (x 248 to 272,
    // y 411 to 435), and none left of the page.
    auto whiteIn = [&](int left, int top, int right, int bottom) {
        int white = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) white += at(x, y) == 0xFFFFFFu;
        return white;
    };
    EXPECT_GT(whiteIn(248, 411, 272, 435), 5);
    EXPECT_EQ(whiteIn(200, 411, 246, 435), 0);
    EXPECT_EQ(boxes.Count(), 0) << boxes.LastText();
}

TEST_F(WindowsEndToEnd, AChoiceIsClickedThroughTheWindowsMouse) {
    menu->Init(&keybord, &mouse, device->GetFont(0, 12, 24), nullptr);
    menu->AddItem(1, SJIS("丘へ行く"));
    menu->AddItem(150, SJIS("家に帰る"));
    menu->Show();
    for (int f = 0; f < CMenuWindow::kInputDelay; ++f) Frame([&] { menu->Update(); }, [] {});
    // Rows at 210 and 270; the picture is 200 x 40.
    Click(320 + 99, 270 + 19);
    EXPECT_EQ(menu->GetSelected(), 150);
    EXPECT_EQ(boxes.Count(), 0) << boxes.LastText();
}

TEST_F(WindowsEndToEnd, TheBacklogListsPagesNewestFirstAndScrollsWithTheWheel) {
    window->Init(device.get());
    window->SetFont(SJIS("ＭＳ ゴシック"), 12, 24);
    backlog->Init(&keybord, &mouse, device->GetFont(0, 12, 24), nullptr);
    for (const char* page : {"one", "two", "three"}) {
        window->LayoutPage(page, "");
        window->AddText(page);
        window->FinishPage();
        backlog->AddEntry(window->GetPageNames(), window->GetPageTexts(), {});
        window->ClearPage();
    }
    backlog->Open();
    EXPECT_EQ(backlog->GetRowEntry(0), 2);
    EXPECT_EQ(backlog->GetRowEntry(1), -1);
    Push(Wheel(1));
    Frame([&] { backlog->Update(); }, [&] { backlog->Draw(device.get()); });
    EXPECT_EQ(backlog->GetRowEntry(0), 1);
    EXPECT_EQ(backlog->GetRowEntry(1), 2);
    EXPECT_EQ(backlog->GetEntries()[0].texts, std::vector<std::string>{"one"});
    Push(Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE));
    Frame([&] { backlog->Update(); }, [] {});
    EXPECT_TRUE(backlog->IsClosed());
    EXPECT_EQ(boxes.Count(), 0) << boxes.LastText();
}

}  // namespace
