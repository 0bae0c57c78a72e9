#pragma once
// The drawer of a kind-5 script layer: it holds one numbered layer effect,
// forwards the layer's update and draw to it, and keeps the effect number
// and the arguments it was made from, so that resume data makes it again.
// The effect ignores the layer's channels and erase fade.
//
//   auto host = std::make_shared<CLayerDrawEffect>();
//   host->CreateLayerEffect(7, args);   // 0 always; a failed make is reported
//   every frame: host->Update(); host->Draw(fade, state, device, pass);
//   resume: host->WriteParams(tag) ... host->ReadParams(tag, 50), then
//   Update () as often as the layer had been updated.

#include <memory>

#include "CLayerDraw.h"
#include "LayerEffect/CLayerDrawEffectBase.h"

class CLayerDrawEffect : public CLayerDraw {
public:
    CLayerDrawEffect() = default;
    ~CLayerDrawEffect() override;

    void Update() override;
    // False without an effect and in the snapshot pass (1) for the effects
    // kept out of snapshots; true after the effects that set their own view.
    bool Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state, QelSDK::CRenderDevice& device,
              int pass) override;
    // The effect number at `first`, its arguments after it. Answers 0.
    int ReadParams(const QelSDK::CDataTag& tag, int first) override;
    // The effect number, then the kept arguments. Answers 0.
    int WriteParams(QelSDK::CDataTag& tag) override;

    // Makes effect n from the arguments and replaces the held one (by none
    // when the make is reported); number and arguments are kept either way.
    // Answers 0.
    int CreateLayerEffect(int n, const QelSDK::CDataTag& args);

    int GetEffectNo() const { return effectNo_; }
    CLayerDrawEffectBase* GetEffect() const { return effect_.get(); }

private:
    std::shared_ptr<CLayerDrawEffectBase> effect_;
    int effectNo_ = 0;
    QelSDK::CDataTag args_;
};
