/*
 * Plays one movie and then ends the scene. Init opens the file, makes a texture of the movie's
 * size and starts playback, Update waits for the end or a skip, and Draw puts the current frame on
 * the screen. When the open fails, Init sets failed_, which makes Draw show a message instead.
 */
#include "scene/Movie/CSceneMovieImpl.h"

#include <algorithm>

#include "CApp.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelRenderDevice.h"

using namespace QelSDK;

namespace {
constexpr unsigned kEscape = 27;
constexpr unsigned kEnter = 13;
}  // namespace

int CSceneMovieImpl::Volume(const CSystemData& data) {
    // The all-sound switch mutes every player, so the movie too.
    if (!data.IsSoundOn(0) || !data.IsSoundOn(1)) return 0;
    // Multiplying before dividing matters with integers: 50 gives 150 / 4 = 37, while 3 / 4 on its
    // own would be 0.
    return data.GetVolume(1) * 3 / 4;
}

float CSceneMovieImpl::FitScale(int width, int height) {
    if (width <= 0 || height <= 0) return 0.0f;
    // The smaller ratio keeps the whole frame visible: 1280 x 720 gives 0.5 and 0.67, so 0.5 and a
    // picture of 640 x 360. Small frames are enlarged.
    return std::min(640.0f / static_cast<float>(width), 480.0f / static_cast<float>(height));
}

void CSceneMovieImpl::Init(const std::string& file) {
    state_ = 1;
    const int r = player_.Open(app_->GetWindow().GetHandle(), file);
    // The step that failed shows in the box.
    AssertReport(QEL_HERE, r != 0, "%d", r);
    failed_ = r != 0;
    if (!failed_) {
        const int w = player_.GetWidth(), h = player_.GetHeight();
        // A file that cannot be rendered has no size: nothing to draw into.
        textureReady_ = w > 0 && h > 0 && texture_.Create(w, h, PF_R8G8B8) == 0;
        player_.SetVolume(Volume(app_->GetSystemData()));
        player_.Play();
    }
    app_->GetBGMPlayer().FadePlay(kMusicFadeTicks, -1, 0, true);
    app_->GetMouse().SetCursor(-1);
}

void CSceneMovieImpl::Update() {
    const bool skipped = app_->GetMouse().IsRightPressed() ||
                         app_->GetKeybord().IsKeyPressed(kEscape) ||
                         app_->GetKeybord().IsKeyPressed(kEnter);
    if (!skipped && !player_.IsEnd()) return;
    if (!failed_) {
        app_->GetSEPlayer().Stop(kScriptSoundSlot);
        player_.Stop();
    }
    state_ = 0;
    scene_->SetFinished(true);
}

void CSceneMovieImpl::Draw(CRenderDevice& device) {
    if (failed_) {
        // Fetched at the first failed draw, as Init has no device to ask, and then kept.
        if (!font_) font_ = device.GetFont(0, 16, 32);
        if (font_)
            device.DrawText(D3DXVECTOR2{0, 0}, font_, COLOR32::White(255),
                            SJIS("Moveの初期化に失敗しました\n右クリックで次のシーンへ進みます"),
                            -1, 0);
        return;
    }
    if (!textureReady_) return;
    const int w = player_.GetWidth(), h = player_.GetHeight();
    const float k = FitScale(w, h);
    if (k <= 0.0f) return;
    const RECT frame{0, 0, w, h};
    // Without a new frame the texture still holds the last one, which is drawn again.
    if (player_.IsNewFrame()) {
        const std::shared_ptr<ITextuerBuffer>& buffer = texture_.GetTextuerBuffer();
        std::shared_ptr<ISurfaceBuffer> surface = buffer ? buffer->GetSurface(0) : nullptr;
        if (surface) player_.GetFrame(surface.get(), &frame);
    }
    device.DrawTextureScale(D3DXVECTOR2{320, 240}, texture_, frame, D3DXVECTOR2{k, k},
                            D3DXVECTOR2{static_cast<float>(w / 2), static_cast<float>(h / 2)}, 255);
}
