#include "CApp.h"

#include "QelSDK/Auxiliary/FileIO/QelPackFileManager2.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Input/QelInputDriverWindowsMSG.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace {
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
}  // namespace

CApp::~CApp() {
    cursor_.reset();
    device_.reset();
}

std::shared_ptr<QelSDK::IVideoCardDriver> CApp::CreateVideoCardDriver(platform::WindowHandle) {
    // No video-card driver exists yet.
    return nullptr;
}

QelSDK::RENDERDEVICEPARAM CApp::GetRenderDeviceParam() {
    QelSDK::RENDERDEVICEPARAM param;
    param.screenMode = 2;
    param.tnlCode = 2;
    param.width = kScreenWidth;
    param.height = kScreenHeight;
    param.refreshRate = 60;
    param.verticalSync = true;
    param.multipleBuffering = false;
    param.extendScreen = false;
    return param;
}

void CApp::CreateDevice() {
    std::shared_ptr<QelSDK::IVideoCardDriver> driver = CreateVideoCardDriver(window_.GetHandle());
    if (!driver) {
        QelSDK::LogMessage(QEL_HERE, 0, SJIS("ビデオドライバがありません: 描画しません"));
        return;
    }
    auto device = std::make_unique<QelSDK::CRenderDevice>();
    const QelSDK::RENDERDEVICEPARAM param = GetRenderDeviceParam();
    if (device->Create(driver, &param) != 0) {
        QelSDK::LogMessage(QEL_HERE, 0, SJIS("レンダリングデバイスの作成に失敗"));
        return;
    }
    device_ = std::move(device);
}

void CApp::DrawFrame(QelSDK::CRenderDevice& device, QelSDK::CCamera& camera,
                     QelSDK::CMouseCursor& cursor) {
    const std::shared_ptr<QelSDK::IVideoCardDriver>& driver = device.GetDriver();
    if (!driver || !device.IsDeviceReady()) return;
    device.RenderBegin();
    const QelSDK::SCREENSIZE screen = device.GetScreenSize();
    const QelSDK::VIEWPORT whole(0, 0, screen.width, screen.height);
    driver->SetViewport(&whole);
    const QelSDK::COLOR32 black(0, 0, 0, 0);
    driver->ClearTarget(&black, nullptr, 0);
    driver->ClearDepth(1.0f, nullptr, 0);
    const QelSDK::VIEWPORT area = device.GetViewport();
    driver->SetViewport(&area);
    device.SetCamera(camera);
    cursor.Draw(device);
    device.Flip();
}

int CApp::Run() {
    // Closing the window destroys it (the default processing of WM_CLOSE);
    // its end ends the loop.
    window_.AddHandler(platform::WM_DESTROY, [this](const QelSDK::WINDOWMESSAGE&) {
        Quit();
        return 0;
    });
    if (window_.Create(0, "Morvane", kScreenWidth, kScreenHeight) != 0) return 0;
    platform::RECT outer{0, 0, kScreenWidth, kScreenHeight};
    platform::AdjustWindowRect(
        &outer, platform::GetWindowLong(window_.GetHandle(), platform::GWL_STYLE), false);
    int width = outer.right - outer.left;
    int height = outer.bottom - outer.top;
    window_.SetPosition((platform::GetSystemMetrics(platform::SM_CXSCREEN) - width) / 2,
                        (platform::GetSystemMetrics(platform::SM_CYSCREEN) - height) / 2);
    window_.Show();

    QelSDK::GetPackFileManager().AddArchive("system.dat", "");
    CreateDevice();
    input_ = std::make_shared<QelSDK::CInputDriverWindowsMSG>(window_.GetHandle());
    cursor_->Initialize(input_);
    cursor_->Load("system\\mouse.txt");
    cursor_->SetCursor(0);
    if (device_) {
        const QelSDK::VIEWPORT area = device_->GetViewport();
        cursor_->SetOffset(area.left, area.top);
    }
    camera_.Set2D(kScreenWidth, kScreenHeight, 1.0f, 1000.0f);

    limiter_.Reset();
    while (DoEvents(false)) {
        cursor_->Update();
        if (device_) DrawFrame(*device_, camera_, *cursor_);
        limiter_.Wait();
    }
    cursor_.reset();  // its textures before the device,
    device_.reset();  // the device before the window
    return 0;
}
