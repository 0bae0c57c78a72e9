// The thin story scene: it joins the implementation to the application.
#include "CApp.h"
#include "scene/adv/CSceneAdv.h"
#include "scene/adv/CSceneAdvInput.h"

// Hands the application's scene calls on to a CSceneAdvImpl, which Start creates and supplies with
// the players, input devices, callbacks and windows. The windows are members here and are lent by
// address. Start has to come first: until then impl_ is empty and the other methods do nothing or
// return a fallback. News of the end travels the other way, from the implementation's IsFinished
// to SetFinished, after Start and after each Update.
void CSceneAdv::Start(const std::shared_ptr<CSceneInput>& input) {
    impl_ = std::make_shared<CSceneAdvImpl>();
    CApp* app = GetApp();
    if (app) {
        AdvServices services;
        services.saveData = &app->GetGameRoutine().GetSaveData();
        services.keybord = &app->GetKeybord();
        services.mouse = &app->GetMouse();
        services.cursor = &app->GetMouse();
        services.se = &app->GetSEPlayer();
        services.bgm = &app->GetBGMPlayer();
        services.voice = &app->GetVoicePlayer();
        services.banner = &app->GetNoticeBanner();
        services.preloader = &app->GetPreloader();
        services.quickSave = [app](const std::string& comment) { return app->QuickSave(comment); };
        services.hasQuickSave = [app] { return app->HasQuickSave(); };
        // A scene nobody can make is never asked for: its key and menu
        // entry do nothing until it is built.
        services.canOpen = [app](int sceneNo) { return app->GetSceneAdmin().HasMaker(sceneNo); };
        services.resetFrameClock = [app] { app->GetFrameRateLimiter().Reset(); };
        services.device = &app->GetRenderDevice();
        services.markCG = [app](int imageNo) { app->MarkCG(imageNo); };
        impl_->SetSystemData(&app->GetSystemData());
        impl_->SetServices(services);

        QelSDK::CRenderDevice& device = app->GetRenderDevice();
        text_.Init(&device);
        text_.SetSystemData(&app->GetSystemData());
        choice_.Init(services.keybord, services.mouse, device.GetFont(0, 12, 24), services.se);
        menu_.Init(services.keybord, services.mouse, services.se);
        backlog_.Init(services.keybord, services.mouse, device.GetFont(0, 12, 24), services.voice);
        // Services and windows must be in place before impl_->Start, which reads the current music
        // track and the save values and may run the script at once.
        impl_->SetWindows(&text_, &choice_, &menu_, &backlog_);
    }
    // A null input or one of another type gives a null cast, and the scene then starts with a
    // default CSceneAdvInput.
    const auto* advInput = dynamic_cast<const CSceneAdvInput*>(input.get());
    impl_->Start(advInput ? *advInput : CSceneAdvInput());
    // Start may already have finished the scene, for example when the resume file cannot be read.
    if (impl_->IsFinished()) SetFinished(true);
}

void CSceneAdv::End(std::shared_ptr<CSceneOutput>& output) {
    auto out = std::make_shared<CSceneAdvOutput>();
    if (impl_) impl_->End(*out);
    output = out;
}

void CSceneAdv::Update() {
    if (!impl_) return;
    impl_->Update();
    if (impl_->IsFinished()) SetFinished(true);
}

void CSceneAdv::Draw(QelSDK::CRenderDevice& device) {
    if (impl_) impl_->Draw(device);
}

void CSceneAdv::GetInterruptRequest(std::shared_ptr<CSceneOutput>& request) {
    auto out = std::make_shared<CSceneAdvOutput_Interrupt>();
    if (impl_) impl_->GetInterruptRequest(*out);
    request = out;
}

int CSceneAdv::LoadResumeData(const std::vector<std::uint8_t>& bytes) {
    // The implementation returns true on failure, so the result is turned round here: 0 is
    // success, 1 is failure or no implementation.
    return impl_ && !impl_->LoadResumeData(bytes) ? 0 : 1;
}

int CSceneAdv::GetResumeData(std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    return impl_ ? impl_->GetResumeData(bytes) : 0;
}

int CSceneAdv::DrawThumbnail(QelSDK::ISurfaceBuffer& surface) {
    CApp* app = GetApp();
    if (!impl_ || !app) return 1;
    return impl_->DrawThumbnail(app->GetRenderDevice(), surface);
}
