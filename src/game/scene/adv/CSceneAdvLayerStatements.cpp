// The picture and layer statements of the story scene: they put pictures
// into the numbered layers and retarget the layers' channels. Every one
// goes on with the next item.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "CSystemData.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "scene/adv/CSceneAdvImpl.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
// Takes the layer number and then the path, so callers must pass an int and a C string in that
// order.
constexpr const char* kLoadFailed = "ファイルの読み込みに失敗 %d %s";
// Takes the picture list id that was not found.
constexpr const char* kUnknownName = "%d はファイル名が不明です";

// percent x 255 / 100 in integers; 64 bits, so a huge percent cannot wrap.
int PercentToByteScale(int percent) {
    // Only the int range limits the result, unlike the 0 to 255 clamp for the screen effects: 50
    // gives 127, 200 gives 510 and -100 gives -255, and the layer receives them as they are.
    const std::int64_t v = std::int64_t{percent} * 255 / 100;
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// A float position cut to an int; out-of-range sums saturate.
int CutToInt(double v) {
    // Only NaN differs from itself. It must be caught here, because clamp would let it through and
    // converting it to int is undefined.
    if (!(v == v)) return 0;
    // Both int limits are exact in a double, so the clamped value always fits. The cast drops the
    // fraction towards zero: 15.75 becomes 15 and -3.7 becomes -3.
    return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// Pictures that come with a fixed placement: a mask, an offset, a zoom.
struct Placement {
    // Both ends belong to the range, and last should be first plus a multiple of step.
    int first, last;  // picture numbers, inclusive, stepping by `step`
    int step;
    // An id in the picture list, handed to SetLayerMask.
    int maskId;  // 0: none
    // The layer offset, which replaces the one the layer had.
    int x, y;
    // When set, the layer is also scaled to double size and given blend mode 1.
    bool zoom;
};

// Ranges of step 10 overlap, and the remainder tells them apart. 95000110 lies in the ranges
// starting at 95000100, 95000101 and 95000102, but only the first leaves remainder 0, so it gets
// mask 95000130 and offset 170, 607. A new row must not share a number with an earlier one, as the
// first match wins.
constexpr Placement kPlacements[] = {
    {90001001, 90001011, 1, 0, 75, 75, false},
    {95000000, 95000000, 1, 0, 75, 75, false},
    {95000100, 95000120, 10, 95000130, 170, 607, false},
    {95000101, 95000121, 10, 95000131, 211, 480, false},
    {95000102, 95000122, 10, 95000132, 189, 480, false},
    {95001000, 95001010, 10, 0, 126, 253, true},
    {95001100, 95001110, 10, 0, 126, 253, true},
    {95001001, 95001011, 10, 0, 195, 260, true},
    {95001101, 95001111, 10, 0, 195, 260, true},
    {95001002, 95001012, 10, 0, 380, 202, true},
    {95001102, 95001112, 10, 0, 380, 232, true},
    {95001200, 95001210, 10, 0, 69, 220, true},
    {95001201, 95001211, 10, 0, 95, 212, true},
    {95001202, 95001212, 10, 0, 197, 197, true},
};

// Answers null for a picture without a fixed placement. Otherwise the pointer leads into the
// constant table and stays valid.
const Placement* FindPlacement(int picture) {
    // The range is tested before the subtraction, so a far-off negative picture number cannot
    // overflow it.
    for (const Placement& p : kPlacements)
        if (picture >= p.first && picture <= p.last && (picture - p.first) % p.step == 0) return &p;
    return nullptr;
}

}  // namespace

void CSceneAdvImpl::ResetFrameClock() {
    // Calling an empty std::function throws, so the test lets statements call this without knowing
    // whether the service was given.
    if (services_.resetFrameClock) services_.resetFrameClock();
}

void CSceneAdvImpl::SetLayerMask(int layer, int id) {
    // The layer is fetched before the id is checked, so this happens for an unlisted id too.
    CScriptLayer& target = picture_.GetLayer(layer);
    // -1 removes the mask. FileNumberArgument starts at the first digit or '-', so a script can
    // also write it behind a name prefix.
    if (id == -1) {
        target.ClearMask();
        return;
    }
    // An unlisted id is reported, and the layer's mask is left as it was.
    const auto entry = imageList_.find(id);
    if (entry == imageList_.end()) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS(kUnknownName), id);
        return;
    }
    // Any result other than 0 counts as a failed load.
    if (target.SetMask(entry->second) != 0)
        QelSDK::AssertReport(QEL_HERE, true, SJIS(kLoadFailed), layer, entry->second.c_str());
}

// "<LoadBG>" and "<Load>": a background or, for a ".txt" path, a stand
// picture description.
bool CSceneAdvImpl::OnLoadPicture(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int picture = FileNumberArgument(tokens[2]);
    CScriptLayer& layer = picture_.GetLayer(number);
    const std::string path = ImagePath(picture);
    // The extension is lowered first, so ".TXT" is taken as a stand description too.
    const bool stand = QelSDK::ToLower(QelSDK::GetPathExtension(path)) == "txt";
    const int result = stand ? layer.LoadStand(path) : layer.LoadBG(path);
    // The placement depends on the picture number alone, not on its path. 95001011, for example,
    // matches the row starting at 95001001 and gets offset 195, 260, double size and blend mode 1.
    if (const Placement* p = FindPlacement(picture)) {
        if (p->maskId != 0) SetLayerMask(number, p->maskId);
        layer.SetOffset(p->x, p->y);
        if (p->zoom) {
            // 0 frames: the size is set without a transition.
            layer.SetScale(2.0f, 2.0f, 0);
            layer.SetBlendMode(1);
        }
    }
    if (result != 0) QelSDK::AssertReport(QEL_HERE, true, SJIS(kLoadFailed), number, path.c_str());
    if (services_.markCG) services_.markCG(picture);
    ResetFrameClock();
    return false;
}

bool CSceneAdvImpl::OnLoadBG2(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const std::string path = ImagePath(FileNumberArgument(tokens[2]));
    // This loader has no placement lookup and no call to markCG; both belong to OnLoadPicture.
    if (picture_.GetLayer(number).LoadBG2(path) != 0)
        QelSDK::AssertReport(QEL_HERE, true, SJIS(kLoadFailed), number, path.c_str());
    ResetFrameClock();
    return false;
}

bool CSceneAdvImpl::OnLoadAnimation(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int animation = EvaluateExpression(tokens[2]);
    const int mode = EvaluateExpression(tokens[3]);
    // Number and mode go to the layer unchecked by this handler. OnEffect reaches the same loader
    // with fixed pairs for effects 36 and 50.
    picture_.GetLayer(number).LoadAnimation(animation, mode);
    ResetFrameClock();
    return false;
}

bool CSceneAdvImpl::OnCreate(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int width = EvaluateExpression(tokens[2]);
    const int height = EvaluateExpression(tokens[3]);
    // The channels are plain 0 to 255 values here, not percents as in the colour statements that
    // retarget a layer: 300 is cut to 255.
    const int red = std::clamp(EvaluateExpression(tokens[4]), 0, 255);
    const int green = std::clamp(EvaluateExpression(tokens[5]), 0, 255);
    const int blue = std::clamp(EvaluateExpression(tokens[6]), 0, 255);
    picture_.GetLayer(number).CreateColor(width, height, red, green, blue);
    return false;
}

bool CSceneAdvImpl::OnSnapShot(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    // The pass is optional and defaults to 0.
    const int pass = tokens.size() > 2 ? EvaluateExpression(tokens[2]) : 0;
    // Without a device nothing can be rendered, so the statement logs this and the script goes on.
    if (!services_.device) {
        QelSDK::LogMessage(QEL_HERE, 0, SJIS("SnapShot に失敗 1"));
        return false;
    }
    // Without system data the switch counts as off.
    const bool shiftFix = systemData_ && systemData_->IsSwitchShiftFix();
    // Statements run between frames: the picture is drawn in a scene of its own.
    QelSDK::CRenderDevice& device = *services_.device;
    // RenderBegin and RenderEnd must stay paired, so do not add a return between them.
    device.RenderBegin();
    const int made = picture_.SnapShot(device, number, pass, shiftFix);
    device.RenderEnd();
    // 0 means the snapshot was made; the frame clock is restarted only then.
    if (made == 0) ResetFrameClock();
    return false;
}

bool CSceneAdvImpl::OnSpriteLoad(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int id = FileNumberArgument(tokens[2]);
    CScriptLayer& layer = picture_.GetLayer(number);
    // The list is searched directly instead of through ImagePath, so an unlisted id can be told
    // apart and reported before any load is tried.
    const auto entry = imageList_.find(id);
    if (entry == imageList_.end()) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS(kUnknownName), id);
        return false;  // no name to load
    }
    if (layer.LoadSprite(entry->second) != 0)
        QelSDK::AssertReport(QEL_HERE, true, SJIS(kLoadFailed), number, entry->second.c_str());
    ResetFrameClock();
    return false;
}

bool CSceneAdvImpl::OnSpriteChange(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    // The pattern number is passed on as evaluated; its range is not checked here.
    picture_.GetLayer(number).SetSpritePattern(EvaluateExpression(tokens[2]));
    return false;
}

bool CSceneAdvImpl::OnSetBGMask(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    // Through SetLayerMask, -1 clears the mask and an unlisted id is reported.
    SetLayerMask(number, FileNumberArgument(tokens[2]));
    return false;
}

bool CSceneAdvImpl::OnErase(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int kind = EvaluateExpression(tokens[2]);
    const int frames = InstantFrames(EvaluateExpression(tokens[3]));
    // Erasing looks the layer up with FindLayer, and a missing one is reported, whereas the eye
    // and skip statements pass over it silently.
    CScriptLayer* layer = picture_.FindLayer(number);
    if (!layer) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS("%d はレイヤーがありません"), number);
        return false;
    }
    // Kinds 1 to 5 are fades and 6 fades through a mask picture. Kind 0 is reported. Other kinds
    // start nothing, but like 0 they still reach the check at the end.
    if (kind == 0) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS("エフェクト０は存在しません"));
    } else if (kind >= 1 && kind <= 5) {
        layer->StartEraseFade(kind, frames);
    } else if (kind == 6) {
        // Only kind 6 reads token 4, so the longer argument list is checked here. Five tokens are
        // the keyword and four arguments.
        if (tokens.size() < 5) {
            QelSDK::AssertReport(QEL_HERE, true, SJIS("引数が足りません 4個必要です %s"),
                                 tokens[0].c_str());
            return false;
        }
        // The mask picture is given as a plain expression, not through FileNumberArgument, and its
        // path then comes from the picture list.
        layer->StartMaskFade(ImagePath(EvaluateExpression(tokens[4])), frames);
        ResetFrameClock();
    }
    // Asked right after the start, so an erase that is already over resets the layer within this
    // statement. Keep it last: the pointer should not be used once the layer has been reset.
    if (layer->IsEraseDone()) picture_.ResetLayer(number);
    return false;
}

bool CSceneAdvImpl::OnOffset(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int x = EvaluateExpression(tokens[2]);
    const int y = EvaluateExpression(tokens[3]);
    // The offset takes no frame count and is separate from the position that OnScroll moves.
    picture_.GetLayer(number).SetOffset(x, y);
    return false;
}

bool CSceneAdvImpl::OnScroll(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int x = EvaluateExpression(tokens[2]);
    const int y = EvaluateExpression(tokens[3]);
    // The frame count is optional; without it the move takes 0 frames.
    const int frames = tokens.size() > 4 ? EvaluateExpression(tokens[4]) : 0;
    // x and y are an absolute target; OnScrollEx is the relative form.
    picture_.GetLayer(number).SetPosition(static_cast<float>(x), static_cast<float>(y),
                                          InstantFrames(frames));
    return false;
}

bool CSceneAdvImpl::OnScrollEx(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int dx = EvaluateExpression(tokens[2]);
    const int dy = EvaluateExpression(tokens[3]);
    const int frames = tokens.size() > 4 ? EvaluateExpression(tokens[4]) : 0;
    CScriptLayer& layer = picture_.GetLayer(number);
    // A copy of the draw state, whose position is the base that dx and dy are added to.
    const LAYERDRAWSTATE now = layer.GetDrawState();
    // The sum is made in double, so a large dx cannot overflow an int, and the result is cut to a
    // whole position: 10.75 plus 5 gives 15.
    const int x = CutToInt(static_cast<double>(now.x) + dx);
    const int y = CutToInt(static_cast<double>(now.y) + dy);
    layer.SetPosition(static_cast<float>(x), static_cast<float>(y), InstantFrames(frames));
    return false;
}

bool CSceneAdvImpl::OnScale(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int sx = EvaluateExpression(tokens[2]);
    const int sy = EvaluateExpression(tokens[3]);
    const int frames = tokens.size() > 4 ? EvaluateExpression(tokens[4]) : 0;
    // Scales come in thousandths: 1000 is 1.0 and 1500 is 1.5.
    picture_.GetLayer(number).SetScale(static_cast<float>(sx * 0.001),
                                       static_cast<float>(sy * 0.001), InstantFrames(frames));
    return false;
}

bool CSceneAdvImpl::OnColorR(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    // 100 percent is 255. Higher percents pass through uncapped, so 200 arrives as 510.
    const int value = PercentToByteScale(EvaluateExpression(tokens[2]));
    picture_.GetLayer(number).SetColorR(value, InstantFrames(EvaluateExpression(tokens[3])));
    return false;
}

bool CSceneAdvImpl::OnColorG(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int value = PercentToByteScale(EvaluateExpression(tokens[2]));
    picture_.GetLayer(number).SetColorG(value, InstantFrames(EvaluateExpression(tokens[3])));
    return false;
}

bool CSceneAdvImpl::OnColorB(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int value = PercentToByteScale(EvaluateExpression(tokens[2]));
    picture_.GetLayer(number).SetColorB(value, InstantFrames(EvaluateExpression(tokens[3])));
    return false;
}

bool CSceneAdvImpl::OnAlpha(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    // The alpha uses the same uncapped scale as the colours, unlike the alphas of the screen
    // effects.
    const int value = PercentToByteScale(EvaluateExpression(tokens[2]));
    picture_.GetLayer(number).SetAlpha(value, InstantFrames(EvaluateExpression(tokens[3])));
    return false;
}

bool CSceneAdvImpl::OnRotate(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    // Braced initialisers are evaluated from left to right, so the three axis expressions run in
    // script order.
    QelSDK::D3DXVECTOR3 axis{static_cast<float>(EvaluateExpression(tokens[2])),
                             static_cast<float>(EvaluateExpression(tokens[3])),
                             static_cast<float>(EvaluateExpression(tokens[4]))};
    const float angle = static_cast<float>(EvaluateExpression(tokens[5])) * kRadiansPerDegree;
    const int frames = tokens.size() > 6 ? EvaluateExpression(tokens[6]) : 0;
    // The axis is scaled to length 1 in place, so only its direction matters: 0, 0, 5 turns about
    // the same axis as 0, 0, 1.
    QelSDK::D3DXVec3Normalize(&axis, &axis);
    picture_.GetLayer(number).SetRotate(axis.x, axis.y, axis.z, angle, InstantFrames(frames));
    return false;
}

bool CSceneAdvImpl::OnDefaultRotate(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const float ax = static_cast<float>(EvaluateExpression(tokens[2]));
    const float ay = static_cast<float>(EvaluateExpression(tokens[3]));
    const float az = static_cast<float>(EvaluateExpression(tokens[4]));
    const float angle = static_cast<float>(EvaluateExpression(tokens[5])) * kRadiansPerDegree;
    // The axis is handed over as given, without the normalising OnRotate does, and there is no
    // frame count.
    picture_.GetLayer(number).SetDefaultRotate(ax, ay, az, angle);
    return false;
}

// An undefined mode is reported and stored nowhere (no layer is made).
bool CSceneAdvImpl::OnBltMode(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int mode = EvaluateExpression(tokens[2]);
    if (mode != 0 && mode != 1) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS("不明な描画モードです %d"), mode);
        return false;
    }
    // Layer number -1 stands for the afterimage of the whole picture, so it must not reach
    // GetLayer.
    if (number == -1)
        picture_.SetAfterImageBlendMode(mode);
    else
        picture_.GetLayer(number).SetBlendMode(mode);
    return false;
}

bool CSceneAdvImpl::OnLayerReset(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    // Resetting a number that has no layer does nothing.
    if (picture_.FindLayer(number)) picture_.ResetLayer(number);
    return false;
}

// At most an hour of frames at once, and in all within one frame, so that
// neither a huge count nor a run of such statements can hold the story.
bool CSceneAdvImpl::OnLayerSkip(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    // The remaining budget is the upper bound, so it can fall to 0 but not below, which also keeps
    // the clamp's bounds in order. With 100 left, a request for 250 runs 100 updates and the next
    // one runs none; a negative count runs none.
    const int count = std::clamp(EvaluateExpression(tokens[2]), 0, layerSkipBudget_);
    CScriptLayer* layer = picture_.FindLayer(number);
    if (!layer) return false;
    // The budget is charged only once the layer is known to exist, so a wrong number costs
    // nothing.
    layerSkipBudget_ -= count;
    for (int i = 0; i < count; ++i) layer->Update();
    return false;
}

bool CSceneAdvImpl::OnLayerState(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    CScriptLayer* layer = picture_.FindLayer(number);
    if (!layer) return false;
    // "play" in any letter case switches on, and any other word switches off. Updating and drawing
    // are separate, so a layer can stay visible while frozen.
    layer->SetUpdate(QelSDK::ToLower(tokens[2]) == "play");
    layer->SetDraw(QelSDK::ToLower(tokens[3]) == "play");
    return false;
}

bool CSceneAdvImpl::OnEyeAnim(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    // Any value other than 0, negative ones included, switches the animation on.
    const bool on = EvaluateExpression(tokens[2]) != 0;
    if (CScriptLayer* layer = picture_.FindLayer(number)) layer->SetEyeAnim(on);
    return false;
}

bool CSceneAdvImpl::OnEyeBlink(const Tokens& tokens) {
    // The argument is evaluated even when no such layer exists; the blink is then skipped without
    // a report.
    if (CScriptLayer* layer = picture_.FindLayer(EvaluateExpression(tokens[1]))) layer->EyeBlink();
    return false;
}
