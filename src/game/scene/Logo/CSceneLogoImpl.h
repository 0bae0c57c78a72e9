#pragma once
// The logo scene's work: the four pictures, the six sound slots, the
// camera, the swell by clicks, the burst and the maker's logo.

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Graphic/QelTextuerImage.h"
#include "scene/Logo/LogoShards.h"

class CApp;
class IScene;
namespace QelSDK {
class CRenderDevice;
}

class CSceneLogoImpl {
public:
    enum State { kWaiting = 0, kSwelling = 1, kShattering = 2, kMakerLogo = 3 };
    static constexpr int kBurstFrame = 240;
    static constexpr int kShakeEndFrame = 248;
    static constexpr int kShardFadeFrame = 320;
    static constexpr int kMakerLogoFrame = 400;
    static constexpr int kEndFrame = 730;
    // The logo's sound slots of the SE player.
    static constexpr unsigned kSwellSound = 10;
    static constexpr unsigned kFirstSlot = 10;
    static constexpr unsigned kLastSlot = 15;
    static constexpr const char* kLogoFile = "system\\logo\\parts01.png";
    static constexpr const char* kPartsFile = "system\\logo\\parts02.png";
    static constexpr const char* kMakerFile = "system\\logo\\Brelvin.bmp";
    static constexpr const char* kMaskFile = "system\\logo\\mask.png";

    CSceneLogoImpl(CApp* app, IScene* scene) : app_(app), scene_(scene) {}
    void Init();
    void End();
    void Update();
    void Draw(QelSDK::CRenderDevice& device);

    // For checks.
    int GetState() const { return state_; }
    int GetFrame() const { return frame_; }
    float GetScale() const { return scale_; }
    const LogoShards& GetShards() const { return shards_; }
    const QelSDK::CCamera& GetCamera() const { return camera_; }
    // The SE slot of the burst and of the maker's logo for a logo scale.
    static unsigned BurstSound(float scale);
    static unsigned MakerSound(float scale);

private:
    void PlaceCamera(float z);
    void Burst();
    void ToMakerLogo();
    void UpdateShattering();
    void DrawShards(QelSDK::CRenderDevice& device);

    CApp* app_;
    IScene* scene_;
    QelSDK::CTextuerImage logo_;
    QelSDK::CTextuerImage parts_;
    QelSDK::CTextuerImage maker_;
    QelSDK::CTextuerImage mask_;
    QelSDK::CCamera camera_;
    LogoShards shards_;
    int state_ = kWaiting;
    float scale_ = 0.5f;
    float swellSpeed_ = 0.0f;
    bool promptShown_ = true;
    QelSDK::CLinearValue<float> pulse_{0.9f, 1.1f, 18, 0};
    int frame_ = -1;
    QelSDK::D3DXVECTOR3 centre_{};
    float pieceFactor_ = 1.0f;
    QelSDK::CLinearValue<unsigned char> makerFade_{0, 0, 0, 0};
    QelSDK::CLinearValue<unsigned char> shardFade_{};
};
