/*
 * Keeps one layer of the story picture: animated channels for place, scale, angle and colour, and
 * one exchangeable drawer that paints the content. Loading or creating content swaps the drawer,
 * the setters give the channels new targets, Update steps them once per frame, and Draw hands
 * their current values to the drawer as a LAYERDRAWSTATE. kind_ names the concrete type of the
 * drawer, and the kind-specific calls cast by it, so the two must change together. Save writes a
 * fixed run of 49 values followed by the drawer's own, and Restore reads them back by position.
 */
#include "scene/adv/CScriptLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/CLayerDrawAnimation.h"
#include "scene/adv/CLayerDrawBG.h"
#include "scene/adv/CLayerDrawBG2.h"
#include "scene/adv/CLayerDrawColor.h"
#include "scene/adv/CLayerDrawEffect.h"
#include "scene/adv/CLayerDrawSnapShot.h"
#include "scene/adv/CLayerDrawSprite.h"
#include "scene/adv/CLayerDrawStand.h"

using namespace QelSDK;

namespace {

// Puts a channel at rest on a value: start and target are equal and no frames are left to run.
template <class T>
void Jump(CLinearValue<T>& v, T value) {
    v = CLinearValue<T>{value, value, 0, 0};
}

// Marks the transition as fully run without changing its target, so the channel ends where it was
// heading.
template <class T>
void Finish(CLinearValue<T>& v) {
    v.elapsed = v.frames;
}

// Clamps before narrowing: 300 becomes 255, where a plain cast would wrap to 44.
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// A channel takes four values in the order start, target, frames, elapsed. The restoring functions
// read i to i + 3 in that order, so a change here must be made there too.
void SaveFloatChannel(CDataTag& tag, const CLinearValue<float>& v) {
    AddFloat(tag, v.start);
    AddFloat(tag, v.target);
    tag.AddInt(v.frames);
    tag.AddInt(v.elapsed);
}

void SaveIntChannel(CDataTag& tag, const CLinearValue<int>& v) {
    tag.AddInt(v.start);
    tag.AddInt(v.target);
    tag.AddInt(v.frames);
    tag.AddInt(v.elapsed);
}

// A channel from resume data: no negative frame counts, elapsed within them.
int RestoredFrames(int frames) { return std::max(frames, 0); }
// The frame count must already have passed RestoredFrames, since std::clamp needs an upper bound
// that is not below the lower one.
int RestoredElapsed(int elapsed, int frames) { return std::clamp(elapsed, 0, frames); }

void RestoreFloatChannel(const CDataTag& tag, unsigned i, CLinearValue<float>& v) {
    v.start = TagFloat(tag, i);
    v.target = TagFloat(tag, i + 1);
    v.frames = RestoredFrames(TagInt(tag, i + 2));
    v.elapsed = RestoredElapsed(TagInt(tag, i + 3), v.frames);
}

// The integer channels are colour parts, so their ends are held to 0 to 255; positions, scales and
// angles have no such limit.
void RestoreIntChannel(const CDataTag& tag, unsigned i, CLinearValue<int>& v) {
    v.start = std::clamp(TagInt(tag, i), 0, 255);
    v.target = std::clamp(TagInt(tag, i + 1), 0, 255);
    v.frames = RestoredFrames(TagInt(tag, i + 2));
    v.elapsed = RestoredElapsed(TagInt(tag, i + 3), v.frames);
}

}  // namespace

CScriptLayer::CScriptLayer() {
    ResetChannels();
    // Set after ResetChannels, which clears both offsets.
    offsetY_ = 480.0f;
}

// Neutral values: no shift, full size, opaque white, rotation about the z axis by zero. The
// drawer, a running erase and the trail are not touched.
void CScriptLayer::ResetChannels() {
    Jump(x_, 0.0f);
    Jump(y_, 0.0f);
    Jump(scaleX_, 1.0f);
    Jump(scaleY_, 1.0f);
    Jump(red_, 255);
    Jump(green_, 255);
    Jump(blue_, 255);
    Jump(alpha_, 255);
    axisX_ = axisY_ = 0.0f;
    axisZ_ = 1.0f;
    defaultAxisX_ = defaultAxisY_ = 0.0f;
    defaultAxisZ_ = 1.0f;
    Jump(angle_, 0.0f);
    defaultAngle_ = 0.0f;
    blendMode_ = 0;
    offsetX_ = offsetY_ = 0.0f;
}

// Empties the layer but leaves the channels alone, so new content appears at the place, scale and
// colour the old one had. Clearing the interval stops new afterimages; those already taken fade
// out in Update.
void CScriptLayer::ResetDrawer() {
    afterInterval_ = 0;
    drawer_.reset();
    kind_ = kNone;
    fade_.kind = ERASEFADE::kNone;
    fade_.maskPicture.Release();
    updateOn_ = drawOn_ = true;
    frameCounter_ = 0;
}

int CScriptLayer::LoadBG(const std::string& path) {
    ResetDrawer();
    // The old content is already gone when loading starts, so a failed load returns 1 and leaves
    // an empty layer of kind kNone, with the offsets unchanged. The other loaders that can fail
    // behave alike.
    auto bg = std::make_shared<CLayerDrawBG>();
    if (bg->Load(path) != 0) return 1;
    offsetX_ = 0.0f;
    // The vertical offset is the picture's height, as for a colour layer: a picture 480 high gives
    // 480, the same value the constructor sets.
    offsetY_ = static_cast<float>(bg->GetSize().second);
    drawer_ = bg;
    kind_ = kBG;
    return 0;
}

int CScriptLayer::LoadBG2(const std::string& path) {
    ResetDrawer();
    auto bg = std::make_shared<CLayerDrawBG2>();
    if (bg->Load(path) != 0) return 1;
    offsetX_ = offsetY_ = 0.0f;
    drawer_ = bg;
    kind_ = kBG2;
    return 0;
}

int CScriptLayer::LoadStand(const std::string& path) {
    ResetDrawer();
    auto stand = std::make_shared<CLayerDrawStand>();
    if (stand->Load(path) != 0) return 1;
    const auto [x, y] = stand->GetBasePoint();
    // Whole numbers survive saving, which stores offsets as integers: a base point of 100.7 is
    // used as 100 both before and after a resume.
    offsetX_ = std::trunc(x);
    offsetY_ = std::trunc(y);
    drawer_ = stand;
    kind_ = kStand;
    return 0;
}

int CScriptLayer::CreateColor(int width, int height, int red, int green, int blue) {
    ResetDrawer();
    auto color = std::make_shared<CLayerDrawColor>();
    color->SetUp(width, height, Byte(red), Byte(green), Byte(blue));
    offsetX_ = 0.0f;
    offsetY_ = static_cast<float>(height);
    drawer_ = color;
    kind_ = kColor;
    return 0;
}

// Snapshots, animations and effects keep the offsets the layer already has; the other kinds set
// their own.
int CScriptLayer::CreateSnapShot(const std::shared_ptr<CTextuerTemporary>& textuer, bool shiftFix) {
    ResetDrawer();
    auto snap = std::make_shared<CLayerDrawSnapShot>();
    snap->SetUp(textuer, shiftFix);
    drawer_ = snap;
    kind_ = kSnapShot;
    return 0;
}

int CScriptLayer::LoadSprite(const std::string& path) {
    ResetDrawer();
    auto sprite = std::make_shared<CLayerDrawSprite>();
    if (sprite->Load(path) != 0) return 1;
    offsetX_ = offsetY_ = 0.0f;
    drawer_ = sprite;
    kind_ = kSprite;
    return 0;
}

int CScriptLayer::LoadAnimation(int row, int loopMode) {
    ResetDrawer();
    auto animation = std::make_shared<CLayerDrawAnimation>();
    animation->Load(row, loopMode);
    drawer_ = animation;
    kind_ = kAnimation;
    return 0;
}

int CScriptLayer::CreateEffect(int effect, const CDataTag* arguments) {
    ResetDrawer();
    auto host = std::make_shared<CLayerDrawEffect>();
    // Null arguments stand for an empty list, so the effect receives a valid tag either way.
    host->CreateLayerEffect(effect, arguments ? *arguments : CDataTag());
    drawer_ = host;
    kind_ = kEffect;
    return 0;
}

// Both axes get the same frame count, so they start and arrive together.
void CScriptLayer::SetPosition(float x, float y, int frames) {
    x_.SetTarget(x, frames);
    y_.SetTarget(y, frames);
}

void CScriptLayer::SetScale(float x, float y, int frames) {
    scaleX_.SetTarget(x, frames);
    scaleY_.SetTarget(y, frames);
}

// The axis changes at once and only the angle moves over the frames. A new axis given during a
// turn therefore also applies to the angle reached so far.
void CScriptLayer::SetRotate(float axisX, float axisY, float axisZ, float angle, int frames) {
    axisX_ = axisX;
    axisY_ = axisY;
    axisZ_ = axisZ;
    angle_.SetTarget(angle, frames);
}

void CScriptLayer::SetDefaultRotate(float axisX, float axisY, float axisZ, float angle) {
    defaultAxisX_ = axisX;
    defaultAxisY_ = axisY;
    defaultAxisZ_ = axisZ;
    defaultAngle_ = angle;
}

void CScriptLayer::SetOffset(int x, int y) {
    offsetX_ = static_cast<float>(x);
    offsetY_ = static_cast<float>(y);
}

// Covers the nine channels only; an erase or a trail runs on at its own pace.
void CScriptLayer::FinishChannels() {
    Finish(x_);
    Finish(y_);
    Finish(scaleX_);
    Finish(scaleY_);
    Finish(angle_);
    Finish(red_);
    Finish(green_);
    Finish(blue_);
    Finish(alpha_);
}

void CScriptLayer::SetAfterImage(int interval, int count) {
    afterInterval_ = interval;
    afterCount_ = count;
    // A counter of 0 is a multiple of any interval, so the next Update takes the first afterimage.
    afterCounter_ = 0;
}

void CScriptLayer::StartEraseFade(int kind, int frames) {
    switch (kind) {
        case ERASEFADE::kAlpha:
            fade_.alpha = CLinearValue<int>{255, 0, frames, 0};
            break;
        case ERASEFADE::kWipeLeft:
            // The band travels 1040 units, the 640 of the screen width plus its own 400, so that
            // it passes fully across. The opposite wipe covers the same distance from 1040 to 0,
            // and the vertical ones use 480 + 400 = 880.
            fade_.band = CLinearValue<int>{-400, 640, frames, 0};
            break;
        case ERASEFADE::kWipeRight:
            fade_.band = CLinearValue<int>{1040, 0, frames, 0};
            break;
        case ERASEFADE::kWipeDown:
            fade_.band = CLinearValue<int>{-400, 480, frames, 0};
            break;
        case ERASEFADE::kWipeUp:
            fade_.band = CLinearValue<int>{880, 0, frames, 0};
            break;
        default:
            // An unknown kind leaves before the fade is touched, so an erase already running
            // continues.
            return;
    }
    fade_.bandWidth = 400;
    fade_.kind = kind;
}

// The fade starts even when the mask picture fails to load; the result 1 only reports it.
// IsEraseDone can thus still become true and a caller waiting for it is not held up.
int CScriptLayer::StartMaskFade(const std::string& path, int frames) {
    const int loaded = fade_.maskPicture.Load(path) != 0 ? 1 : 0;
    fade_.mask = CLinearValue<int>{511, 0, frames, 0};
    fade_.kind = ERASEFADE::kMask;
    return loaded;
}

// False when no erase is set, so it answers "has an erase finished", not "is nothing erasing". A
// fade of zero or fewer frames is done at once.
bool CScriptLayer::IsEraseDone() const {
    const CLinearValue<int>* running = nullptr;
    switch (fade_.kind) {
        case ERASEFADE::kAlpha:
            running = &fade_.alpha;
            break;
        case ERASEFADE::kWipeLeft:
        case ERASEFADE::kWipeRight:
        case ERASEFADE::kWipeDown:
        case ERASEFADE::kWipeUp:
            running = &fade_.band;
            break;
        case ERASEFADE::kMask:
            running = &fade_.mask;
            break;
        default:
            return false;
    }
    return running->frames <= 0 || running->elapsed >= running->frames;
}

void CScriptLayer::SetSpritePattern(int pattern) {
    if (kind_ != kSprite) {
        AssertReport(QEL_HERE, true, SJIS("スプライトレイヤーで無いのに呼び出されています"));
        return;
    }
    // The cast relies on kind_ being kSprite only while drawer_ holds a sprite drawer; the loaders
    // and Restore set both together. The stand and BG calls below rest on the same rule.
    static_cast<CLayerDrawSprite*>(drawer_.get())->SetPattern(pattern);
}

void CScriptLayer::SetVoice(CVoicePlayer* player, int channel) {
    if (kind_ != kStand) {
        // Only setting a player on a wrong layer is reported. Passing null, to take a voice away,
        // is quietly ignored there.
        AssertReport(QEL_HERE, player != nullptr,
                     SJIS("声の設定は立ちキャラレイヤにしかできません"));
        return;
    }
    static_cast<CLayerDrawStand*>(drawer_.get())->SetVoice(player, channel);
}

void CScriptLayer::SetEyeAnim(bool on) {
    if (kind_ != kStand) {
        AssertReport(QEL_HERE, true, SJIS("目パチの設定は立ちキャラレイヤにしかできません"));
        return;
    }
    static_cast<CLayerDrawStand*>(drawer_.get())->SetEyeAnim(on);
}

void CScriptLayer::EyeBlink() {
    if (kind_ != kStand) {
        AssertReport(QEL_HERE, true, SJIS("目パチの設定は立ちキャラレイヤにしかできません"));
        return;
    }
    static_cast<CLayerDrawStand*>(drawer_.get())->EyeBlink();
}

int CScriptLayer::SetMask(const std::string& path) {
    if (kind_ != kBG) {
        // An empty layer returns 1 without a report; a message is given only when other content is
        // present.
        AssertReport(QEL_HERE, drawer_ != nullptr,
                     SJIS("マスクの設定は1枚絵レイヤにしかできません"));
        return 1;
    }
    return static_cast<CLayerDrawBG*>(drawer_.get())->SetMask(path);
}

void CScriptLayer::ClearMask() {
    if (kind_ != kBG) {
        AssertReport(QEL_HERE, drawer_ != nullptr,
                     SJIS("マスクの設定は1枚絵レイヤにしかできません"));
        return;
    }
    static_cast<CLayerDrawBG*>(drawer_.get())->ClearMask();
}

void CScriptLayer::Update() {
    // A stopped layer stands still as a whole: channels, erase, trail and drawer. An erase started
    // on it does not finish until updates are on again.
    if (!updateOn_) return;
    switch (fade_.kind) {
        case ERASEFADE::kAlpha:
            fade_.alpha.Step();
            break;
        case ERASEFADE::kWipeLeft:
        case ERASEFADE::kWipeRight:
        case ERASEFADE::kWipeDown:
        case ERASEFADE::kWipeUp:
            fade_.band.Step();
            break;
        case ERASEFADE::kMask:
            fade_.mask.Step();
            break;
        default:
            break;
    }
    for (auto it = afterImages_.begin(); it != afterImages_.end();) {
        // The four colour channels of an afterimage share one frame count, so alpha alone tells
        // when it has faded. One with zero frames is removed at the first update after its
        // capture.
        if (it->alpha.frames != 0 && it->alpha.elapsed < it->alpha.frames) {
            it->alpha.Step();
            it->red.Step();
            it->green.Step();
            it->blue.Step();
            ++it;
        } else {
            it = afterImages_.erase(it);
        }
    }
    x_.Step();
    y_.Step();
    scaleX_.Step();
    scaleY_.Step();
    angle_.Step();
    red_.Step();
    green_.Step();
    blue_.Step();
    alpha_.Step();
    // Runs after the channels have stepped, so the image holds this frame's place. With an
    // interval of 3, images are taken at counters 0, 3, 6 and so on; the test for a positive
    // interval also prevents a division by zero.
    if (afterInterval_ > 0 && afterCounter_ % afterInterval_ == 0) CaptureAfterImage();
    if (drawer_) drawer_->Update();
    // Both counters stop at INT_MAX, because signed overflow would be undefined.
    if (frameCounter_ < INT_MAX) ++frameCounter_;
    if (afterCounter_ < INT_MAX) ++afterCounter_;
}

void CScriptLayer::CaptureAfterImage() {
    AFTERIMAGE image;
    image.state = GetDrawState();
    // The fade lasts as long as the trail: interval 3 and count 5 give 3 * 4 = 12 frames. The
    // product is formed in 64 bits so that large script values cannot overflow, and a count of 0
    // gives -3, clamped to 0.
    const long long span = static_cast<long long>(afterInterval_) * (afterCount_ - 1);
    const int frames = static_cast<int>(std::clamp<long long>(span, 0, INT_MAX));
    image.alpha = CLinearValue<unsigned char>{image.state.Alpha(), 0, frames, 0};
    image.red = CLinearValue<unsigned char>{image.state.Red(), 0, frames, 0};
    image.green = CLinearValue<unsigned char>{image.state.Green(), 0, frames, 0};
    image.blue = CLinearValue<unsigned char>{image.state.Blue(), 0, frames, 0};
    afterImages_.push_back(image);
    // The layer itself counts as one of the images, so a count of 5 keeps at most 4 in the list,
    // dropping the oldest first. A count of 1 or less leaves no trail.
    while (!afterImages_.empty() && static_cast<int>(afterImages_.size()) >= afterCount_)
        afterImages_.pop_front();
}

bool CScriptLayer::Draw(CRenderDevice& device, int pass) {
    if (!drawOn_ || !drawer_) return false;
    device.SetBlendMode(blendMode_);
    // The oldest image is drawn first and the layer itself last, on top. The trail uses the
    // current drawer and erase state, so it shows the present content at earlier places and
    // vanishes along with the layer.
    for (AFTERIMAGE& image : afterImages_) {
        image.state.color = std::uint32_t{image.alpha.GetValue()} << 24 |
                            std::uint32_t{image.red.GetValue()} << 16 |
                            std::uint32_t{image.green.GetValue()} << 8 | image.blue.GetValue();
        drawer_->Draw(fade_, image.state, device, pass);
    }
    return drawer_->Draw(fade_, GetDrawState(), device, pass);
}

LAYERDRAWSTATE CScriptLayer::GetDrawState() const {
    LAYERDRAWSTATE s;
    s.x = x_.GetValue();
    s.y = y_.GetValue();
    s.scaleX = scaleX_.GetValue();
    s.scaleY = scaleY_.GetValue();
    s.axisX = axisX_;
    s.axisY = axisY_;
    s.axisZ = axisZ_;
    s.angle = angle_.GetValue();
    s.defaultAxisX = defaultAxisX_;
    s.defaultAxisY = defaultAxisY_;
    s.defaultAxisZ = defaultAxisZ_;
    s.defaultAngle = defaultAngle_;
    // Packed as alpha, red, green, blue from the top byte down: 255, 255, 128, 0 gives 0xFFFF8000.
    // Each part is clamped first, since a value beyond 255 would spill into its neighbour.
    s.color = std::uint32_t{Byte(alpha_.GetValue())} << 24 |
              std::uint32_t{Byte(red_.GetValue())} << 16 |
              std::uint32_t{Byte(green_.GetValue())} << 8 | Byte(blue_.GetValue());
    s.offsetX = offsetX_;
    s.offsetY = offsetY_;
    s.blendMode = blendMode_;
    return s;
}

void CScriptLayer::Save(CDataTag& tag) const {
    const bool erasing = fade_.kind != ERASEFADE::kNone;
    // The progress of an erase is not stored, so a layer on its way out is saved as empty and does
    // not reappear after a resume.
    tag.AddInt(erasing ? kNone : kind_);
    SaveFloatChannel(tag, x_);
    SaveFloatChannel(tag, y_);
    SaveFloatChannel(tag, scaleX_);
    SaveFloatChannel(tag, scaleY_);
    AddFloat(tag, axisX_);
    AddFloat(tag, axisY_);
    AddFloat(tag, axisZ_);
    SaveFloatChannel(tag, angle_);
    SaveIntChannel(tag, alpha_);
    tag.AddInt(SaturatedInt(offsetX_));
    tag.AddInt(SaturatedInt(offsetY_));
    tag.AddInt(blendMode_);
    tag.AddInt(updateOn_ ? 1 : 0);
    tag.AddInt(drawOn_ ? 1 : 0);
    tag.AddInt(frameCounter_);
    SaveIntChannel(tag, red_);
    SaveIntChannel(tag, green_);
    SaveIntChannel(tag, blue_);
    tag.AddInt(afterInterval_);
    tag.AddInt(afterCount_);
    tag.AddInt(afterCounter_);
    // The drawer's values come last, since their number depends on the kind and the fixed
    // positions before them must not move.
    if (!erasing && kind_ != kNone && kind_ != kSnapShot && drawer_) drawer_->WriteParams(tag);
}

void CScriptLayer::Restore(const CDataTag& tag, int first) {
    // v(n): value n of the layer (1 = kind).
    const unsigned base = static_cast<unsigned>(std::max(first, 0)) - 1u;
    // With first at 10, base is 9, so the kind is read at 10 and the drawer's values begin at 59.
    // With first at 0, base wraps round, and adding n wraps it back: at(1) is 0, which unsigned
    // arithmetic guarantees.
    auto at = [base](unsigned n) { return base + n; };
    ResetDrawer();
    int kind = TagInt(tag, at(1));
    // Kinds outside the known range become an empty layer. The check depends on kNone being the
    // lowest and kBG2 the highest value, so a new kind beyond kBG2 needs this limit moved.
    if (kind < kNone || kind > kBG2) kind = kNone;
    RestoreFloatChannel(tag, at(2), x_);
    RestoreFloatChannel(tag, at(6), y_);
    RestoreFloatChannel(tag, at(10), scaleX_);
    RestoreFloatChannel(tag, at(14), scaleY_);
    axisX_ = TagFloat(tag, at(18));
    axisY_ = TagFloat(tag, at(19));
    axisZ_ = TagFloat(tag, at(20));
    RestoreFloatChannel(tag, at(21), angle_);
    RestoreIntChannel(tag, at(25), alpha_);
    offsetX_ = static_cast<float>(TagInt(tag, at(29)));
    offsetY_ = static_cast<float>(TagInt(tag, at(30)));
    blendMode_ = TagInt(tag, at(31)) == 1 ? 1 : 0;
    // ResetDrawer above has switched both flags on and zeroed the frame counter, so the saved
    // values have to be set after it.
    updateOn_ = TagInt(tag, at(32)) != 0;
    drawOn_ = TagInt(tag, at(33)) != 0;
    // Bounded because an effect replays this many updates below; a huge stored number would stall
    // loading.
    frameCounter_ = std::clamp(TagInt(tag, at(34)), 0, kMaxReplayFrames);
    RestoreIntChannel(tag, at(35), red_);
    RestoreIntChannel(tag, at(39), green_);
    RestoreIntChannel(tag, at(43), blue_);
    // Zero means no trail, and a negative interval is treated the same way.
    afterInterval_ = std::max(TagInt(tag, at(47)), 0);
    afterCount_ = TagInt(tag, at(48));
    afterCounter_ = std::max(TagInt(tag, at(49)), 0);
    const int params = static_cast<int>(at(50));
    std::shared_ptr<CLayerDraw> drawer;
    switch (kind) {
        case kBG:
            drawer = std::make_shared<CLayerDrawBG>();
            break;
        case kColor:
            drawer = std::make_shared<CLayerDrawColor>();
            break;
        case kSprite:
            drawer = std::make_shared<CLayerDrawSprite>();
            break;
        case kAnimation:
            drawer = std::make_shared<CLayerDrawAnimation>();
            break;
        case kStand:
            drawer = std::make_shared<CLayerDrawStand>();
            break;
        // A second BG comes back with the picture it saved, so that a loaded
        // game shows what the player saw.
        case kBG2:
            drawer = std::make_shared<CLayerDrawBG2>();
            break;
        case kEffect:
            drawer = std::make_shared<CLayerDrawEffect>();
            break;
        // Snapshots hold nothing that could be restored.
        default:
            break;
    }
    if (drawer) {
        // The drawer reads its values before it is attached, and kind_ is set together with it,
        // which keeps the casts in the kind-specific calls valid.
        drawer->ReadParams(tag, params);
        drawer_ = drawer;
        kind_ = kind;
    } else if (kind == kSnapShot) {
        // The kind is kept without a drawer: Draw then paints nothing, and no method casts for
        // this kind.
        kind_ = kind;
    }
    // An effect resumes at the frame it had reached: its updates are
    // replayed (the counter was bounded above).
    if (kind == kEffect && drawer)
        for (int i = 0; i < frameCounter_; ++i) drawer->Update();
}
