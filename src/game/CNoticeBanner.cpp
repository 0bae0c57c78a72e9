#include "CNoticeBanner.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

namespace {

// The strips of the banner picture, by kind.
constexpr QelSDK::RECT kStrips[CNoticeBanner::kKindCount] = {
    {0, 0, 0, 0}, {0, 192, 224, 224}, {0, 224, 224, 256}, {0, 256, 224, 288}, {0, 288, 224, 320},
};

constexpr CByteKeyTrack::Key kFade[] = {{255, 0}, {255, 60}, {0, 60}};

}  // namespace

void CNoticeBanner::Init() {
    texture_.Load(kPictureFile);
    kind_ = 0;
}

void CNoticeBanner::Show(int kind) {
    if (kind == 0) {
        kind_ = 0;
    } else if (kind > 0 && kind < kKindCount) {
        kind_ = kind;
        alpha_.SetKeys(kFade, 3);
    }
}

void CNoticeBanner::Update() {
    if (!alpha_.IsEnd()) {
        alpha_.Step();
    } else {
        kind_ = 0;
    }
}

void CNoticeBanner::Draw(QelSDK::CRenderDevice& device) {
    if (alpha_.GetKeyCount() == 0 || alpha_.IsEnd() || kind_ == 0) return;
    // A missing picture draws nothing (and is not reported every frame).
    if (!texture_.IsLoaded()) return;
    device.DrawTexture({0, 0}, texture_, kStrips[kind_], {0, 0}, alpha_.GetValue());
}
