#pragma once
// The adventure scene's picture part: the numbered layers, the camera and
// the per-frame picture steps, usable on its own (the scene joins it with
// its script part and windows).
//
//   CSceneAdvPicture picture;  picture.GetCamera().Reset();
//   picture.GetLayer(10).LoadBG("adv\\bg\\bg0300500.png");
//   each frame: picture.UpdateFrame();  picture.DrawLayers(device, 0);
//   resume data: picture.SaveLayers(parser) / picture.RestoreLayers(...)
#include <map>
#include <memory>
#include <vector>

#include "QelSDK/Auxiliary/QelDataTag.h"
#include "QelSDK/Graphic/QelSurface.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "scene/adv/CADVCamera.h"
#include "scene/adv/CEffectLaster.h"
#include "scene/adv/CEffectTVNoise.h"
#include "scene/adv/CEffectWave.h"
#include "scene/adv/CScriptLayer.h"

class CSceneAdvPicture {
public:
    // The layer of that number, made with the default values when missing.
    CScriptLayer& GetLayer(int number);
    CScriptLayer* FindLayer(int number);
    // Starts an erase fade (kind 1-5) and removes the layer when it is done
    // at once (0 frames).
    void EraseLayer(int number, int kind, int frames);
    void EraseMask(int number, const std::string& maskPath, int frames);
    void ResetLayer(int number) { layers_.erase(number); }
    void ClearLayers() { layers_.clear(); }
    const std::map<int, CScriptLayer>& Layers() const { return layers_; }

    CADVCamera& GetCamera() { return camera_; }

    // The SnapShot statement: the layers as they show now (drawn with
    // `pass`) rendered into a new 640 x 480 texture that layer `number`
    // then shows. 0 made; 1 the texture, 2 its depth surface could not be
    // made (logged "SnapShot に失敗 1" / "2"; the layer is left as it was).
    int SnapShot(QelSDK::CRenderDevice& device, int number, int pass, bool shiftFix);

    // Layers whose erase fade is done are removed, the others updated in
    // ascending number; then the camera.
    void UpdateFrame();
    // Every running transition of the layers and the camera to its end.
    void FinishTransitions();
    // Under the camera, from the highest layer number to the lowest; the
    // camera is set again after a drawer that changed the view.
    void DrawLayers(QelSDK::CRenderDevice& device, int pass);

    // --- screen effects (CSceneAdvPicture2.cpp) ---
    enum ScreenMode {
        kPlain = 0,
        kAfterImage = 1,
        kZoomAfterImage = 2,
        kShakeAfterImage = 3,
        kRaster = 5,
        kWave = 6,
        kTVNoise = 7
    };
    // Each start leaves mode 0 (layers drawn straight) when its render
    // texture or depth surface cannot be made. The statements end the
    // running effect first (EndScreenEffect).
    void StartAfterImageEffect(int mode);
    void EndAfterImageEffect();
    void SetAfterImageCentre(int x, int y);
    void SetAfterImageAlpha(int value, int frames) { blurAlpha_.SetTarget(ByteOf(value), frames); }
    void SetAfterImageBlendMode(int mode) { blurBlend_ = mode; }
    void StartRaster(float angle, float step, float amplitude, int frames);
    void EndRaster();
    void SetRasterStep(float step, int frames) { rasterStep_.SetTarget(step, frames); }
    void SetRasterAmplitude(float amplitude, int frames);
    void StartWave(float speed);
    void EndWave();
    void SetWaveAlpha(int value, int frames) { waveAlpha_.SetTarget(ByteOf(value), frames); }
    void StartTVNoise();
    void EndTVNoise();
    void EndScreenEffect();
    // The per-frame steps of the running effect (after the layers).
    void UpdateScreenEffect();
    // The scene picture through the current mode. `frozen`: a window that
    // stops the picture (system menu, backlog) is open, so the afterimage
    // modes show the frame shown last.
    bool DrawScene(QelSDK::CRenderDevice& device, int pass, bool frozen = false);
    int GetScreenMode() const { return mode_; }
    CEffectWave& GetWave() { return wave_; }
    CEffectTVNoise& GetTVNoise() { return noise_; }
    CEffectLaster& GetRaster() { return raster_; }
    float RasterAmplitude() const { return rasterAmplitude_.GetValue(); }
    int AfterImageCounter() const { return blurCounter_; }
    unsigned char AfterImageAlpha() const { return blurAlpha_.GetValue(); }
    std::pair<int, int> AfterImageCentre() const { return {blurCentreX_, blurCentreY_}; }
    unsigned char WaveAlpha() const { return waveAlpha_.GetValue(); }
    void SetModeForTest(int mode) { mode_ = mode; }

    // The running screen effect as the resume data keeps it: the mode, the
    // distortion's phase, angle, step and amount targets, the afterimage
    // strength target, blend mode and centre, the wave's speed and
    // strength, the noise's shake (CSceneAdvPictureResume.cpp).
    struct ScreenEffectState {
        int mode = kPlain;
        int rasterPhase = 0;
        float rasterAngle = 0, rasterStep = 0, rasterAmplitude = 0;
        int blurAlpha = 127;
        int blurBlend = 0;
        int blurCentreX = 320, blurCentreY = 240;
        float waveSpeed = 0;
        QelSDK::CLinearValue<unsigned char> waveAlpha{255, 255, 0, 0};
        int noiseShake = 0;
    };
    ScreenEffectState GetScreenEffectState() const;
    // Starts the saved mode again with its values, each bounded; a
    // distortion of amount 0 or less and a mode that cannot start leave
    // mode 0; an unknown mode is reported ("予期してない番号 %d") and the
    // afterimage values are applied all the same.
    void RestoreScreenEffect(const ScreenEffectState& state);

    // One "layer" tag per layer (value 0 the number) in ascending order.
    std::vector<std::shared_ptr<QelSDK::CDataTag>> SaveLayers() const;
    std::shared_ptr<QelSDK::CDataTag> SaveCamera() const;
    // A "layer" tag: value 0 the number, then the layer's values.
    void RestoreLayer(const QelSDK::CDataTag& tag);
    void RestoreCamera(const QelSDK::CDataTag& tag) { camera_.Restore(tag); }

private:
    static unsigned char ByteOf(int v) {
        return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    // 0 made, else nothing kept.
    static int MakeDepth(QelSDK::CSurface& depth, const QelSDK::CTextuerTemporary& texture);
    // Renders the layers into the texture; `over` runs before the target is
    // restored.
    template <class Over>
    void RenderLayersInto(QelSDK::CRenderDevice& device, QelSDK::CTextuerTemporary& texture,
                          QelSDK::CSurface& depth, int pass, Over over);
    void ClearInto(QelSDK::CRenderDevice& device, QelSDK::CTextuerTemporary& texture,
                   QelSDK::CSurface& depth);

    std::map<int, CScriptLayer> layers_;
    CADVCamera camera_;

    int mode_ = kPlain;
    int blurCounter_ = 0;
    QelSDK::CTextuerTemporary blurTexture_[2];
    QelSDK::CSurface blurDepth_;
    QelSDK::CLinearValue<unsigned char> blurAlpha_{127, 127, 0, 0};
    int blurBlend_ = 0;
    int blurCentreX_ = 320, blurCentreY_ = 240;
    CEffectLaster raster_;
    QelSDK::CSurface rasterDepth_;
    float rasterAngle_ = 0;
    QelSDK::CLinearValue<float> rasterStep_{0, 0, 0, 0};
    QelSDK::CLinearValue<float> rasterAmplitude_{0, 0, 0, 0};
    int rasterPhase_ = 0;
    CEffectWave wave_;
    QelSDK::CSurface waveDepth_;
    QelSDK::CLinearValue<unsigned char> waveAlpha_{255, 255, 0, 0};
    float waveSpeed_ = 0;
    CEffectTVNoise noise_;
    QelSDK::CSurface noiseDepth_;
};
