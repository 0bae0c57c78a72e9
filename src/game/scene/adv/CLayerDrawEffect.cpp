// The effect host layer drawer.
#include "CLayerDrawEffect.h"

#include "LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;

CLayerDrawEffect::~CLayerDrawEffect() {
    // The arguments first, then the effect with its pictures.
    args_ = CDataTag();
    effect_.reset();
}

void CLayerDrawEffect::Update() {
    if (effect_) effect_->Update();
}

bool CLayerDrawEffect::Draw(const ERASEFADE&, const LAYERDRAWSTATE&, CRenderDevice& device,
                            int pass) {
    if (!effect_) return false;
    // The effect number, not the effect object, decides both this skip and the answer below.
    if (pass == 1 && LayerEffect::SkipsSnapshot(effectNo_)) return false;
    effect_->Draw(device);
    return LayerEffect::SetsOwnView(effectNo_);
}

int CLayerDrawEffect::ReadParams(const CDataTag& tag, int first) {
    // A negative start counts as 0. With first = 50, value 50 is the effect number and the values
    // from 51 to the end of the tag are its arguments, so nothing else may follow them.
    const unsigned start = static_cast<unsigned>(first < 0 ? 0 : first);
    const int n = tag.GetInt(start, 0);
    CDataTag args;
    for (unsigned i = start + 1; i < tag.GetValueCount(); ++i) args.AddValue(tag.GetValue(i));
    return CreateLayerEffect(n, args);
}

int CLayerDrawEffect::WriteParams(CDataTag& tag) {
    tag.AddInt(effectNo_);
    for (unsigned i = 0; i < args_.GetValueCount(); ++i) tag.AddValue(args_.GetValue(i));
    return 0;
}

int CLayerDrawEffect::CreateLayerEffect(int n, const CDataTag& args) {
    std::shared_ptr<CLayerDrawEffectBase> made = LayerEffect::MakeEffect(n, args);
    // The old effect is let go only here, after the new one has been made. A pointer got earlier
    // from GetEffect must not be used after this.
    effect_ = std::move(made);
    effectNo_ = n;
    args_ = args;
    return 0;
}
