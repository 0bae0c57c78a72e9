#pragma once
// One numbered layer of the adventure scene: at most one drawer chosen by
// the layer's kind, linear channels the statements retarget (position,
// scale, rotation, colour, alpha), a fixed default rotation, an offset
// point, a blend mode, an erase fade that ends in the layer's removal and
// a trail of afterimages.
//
//   layer.LoadBG("adv\\bg\\bg0300500.png");      // 0, or 1 (kind 0 then)
//   layer.SetPosition(100, 0, 30);
//   each frame: if (layer.IsEraseDone()) remove it; else layer.Update();
//   drawing (highest number first): layer.Draw(device, pass);
//   resume data: layer.Save(tag) / layer.Restore(tag) (values from 1;
//   value 0 is the scene's layer number)
#include <list>
#include <memory>
#include <string>

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "scene/adv/CLayerDraw.h"

namespace QelSDK {
class CTextuerTemporary;
class CVoicePlayer;
}  // namespace QelSDK

// A copy of the layer captured for the afterimage trail.
struct AFTERIMAGE {
    LAYERDRAWSTATE state;
    QelSDK::CLinearValue<unsigned char> alpha, red, green, blue;
};

class CScriptLayer {
public:
    enum Kind {
        kNone = 0,
        kBG = 1,
        kStand = 2,
        kColor = 3,
        kSnapShot = 4,
        kEffect = 5,
        kSprite = 6,
        kAnimation = 7,
        kBG2 = 8
    };
    // Restored frame counters beyond an hour are clamped (a kind-5 layer
    // replays that many updates).
    static constexpr int kMaxReplayFrames = 216000;

    CScriptLayer();

    // Drawer creation: each first resets the drawer; 0 made, 1 the picture
    // could not be loaded (the layer then has kind 0, its channels stay).
    int LoadBG(const std::string& path);
    int LoadBG2(const std::string& path);
    // A stand description; the offset becomes its base point, truncated.
    int LoadStand(const std::string& path);
    int CreateColor(int width, int height, int red, int green, int blue);
    int CreateSnapShot(const std::shared_ptr<QelSDK::CTextuerTemporary>& textuer, bool shiftFix);
    int LoadSprite(const std::string& path);
    int LoadAnimation(int row, int loopMode);
    // Kind 5: the effect host with the numbered effect made from the
    // arguments (a failed make is reported and the host draws nothing, but
    // keeps number and arguments for the resume data). Answers 0.
    int CreateEffect(int effect, const QelSDK::CDataTag* arguments);
    void ResetDrawer();
    // Hands the layer a drawer made elsewhere (the layer-effect host).
    void SetDrawer(int kind, std::shared_ptr<CLayerDraw> drawer) {
        ResetDrawer();
        kind_ = drawer ? kind : kNone;
        drawer_ = std::move(drawer);
    }

    // Channels (frames 0: at once).
    void SetPosition(float x, float y, int frames);
    void SetScale(float x, float y, int frames);
    void SetRotate(float axisX, float axisY, float axisZ, float angle, int frames);
    void SetDefaultRotate(float axisX, float axisY, float axisZ, float angle);
    void SetColorR(int value, int frames) { red_.SetTarget(value, frames); }
    void SetColorG(int value, int frames) { green_.SetTarget(value, frames); }
    void SetColorB(int value, int frames) { blue_.SetTarget(value, frames); }
    void SetAlpha(int value, int frames) { alpha_.SetTarget(value, frames); }
    void SetOffset(int x, int y);
    void SetBlendMode(int mode) { blendMode_ = mode; }
    void FinishChannels();
    void SetAfterImage(int interval, int count);
    void ClearAfterImage() { afterInterval_ = 0; }
    void SetUpdate(bool on) { updateOn_ = on; }
    void SetDraw(bool on) { drawOn_ = on; }

    // Erase fades.
    void StartEraseFade(int kind, int frames);
    int StartMaskFade(const std::string& path, int frames);
    bool IsEraseDone() const;
    int GetAlphaFade() const { return fade_.GetAlphaFade(); }
    std::pair<int, int> GetWipeBand() const { return fade_.GetWipeBand(); }
    int GetMaskFade(MASKFADESTATE& out) const { return fade_.GetMaskFade(out); }

    // Forwarding to one drawer kind (reported for another kind).
    void SetSpritePattern(int pattern);
    void SetVoice(QelSDK::CVoicePlayer* player, int channel);
    void SetEyeAnim(bool on);
    void EyeBlink();
    int SetMask(const std::string& path);
    void ClearMask();

    void Update();
    bool Draw(QelSDK::CRenderDevice& device, int pass);
    LAYERDRAWSTATE GetDrawState() const;

    void Save(QelSDK::CDataTag& tag) const;
    // Values from `first` (1 in the scene's "layer" tag, after the number).
    void Restore(const QelSDK::CDataTag& tag, int first = 1);

    int GetKind() const { return kind_; }
    CLayerDraw* GetDrawer() const { return drawer_.get(); }
    const ERASEFADE& GetEraseFade() const { return fade_; }
    const std::list<AFTERIMAGE>& GetAfterImages() const { return afterImages_; }
    int GetFrameCounter() const { return frameCounter_; }
    bool IsUpdateOn() const { return updateOn_; }
    bool IsDrawOn() const { return drawOn_; }

private:
    void ResetChannels();
    void CaptureAfterImage();

    int kind_ = kNone;
    std::shared_ptr<CLayerDraw> drawer_;
    QelSDK::CLinearValue<float> x_, y_, scaleX_, scaleY_;
    float axisX_ = 0, axisY_ = 0, axisZ_ = 1;
    QelSDK::CLinearValue<float> angle_;
    float defaultAxisX_ = 0, defaultAxisY_ = 0, defaultAxisZ_ = 1, defaultAngle_ = 0;
    QelSDK::CLinearValue<int> red_, green_, blue_, alpha_;
    float offsetX_ = 0, offsetY_ = 0;
    int blendMode_ = 0;
    ERASEFADE fade_;
    bool updateOn_ = true, drawOn_ = true;
    int frameCounter_ = 0;
    std::list<AFTERIMAGE> afterImages_;
    int afterInterval_ = 0, afterCount_ = 0, afterCounter_ = 0;
};
