/*
 * Keeps a base look-at point and a roll as linear transitions and adds a sway or shake offset on
 * top when the view is asked for. Update advances the transitions and offsets once per call;
 * GetCamera rebuilds the view only when valid_ is false, so code that changes the view must clear
 * that flag. Save and Restore carry the state through a tag by position. A separate function
 * evaluates a smooth path through timed keys.
 */
#include "scene/adv/CADVCamera.h"

#include <algorithm>
#include <cmath>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/CLayerDraw.h"

using namespace QelSDK;

namespace {

// Amplitudes come from scripts and resume files: kept to a size whose
// random ranges cannot overflow, and taken by magnitude.
constexpr int kMaxAmplitude = 1 << 20;
int Amplitude(int a) {
    // Clamping comes before the sign change because the lowest int has no positive counterpart.
    a = std::clamp(a, -kMaxAmplitude, kMaxAmplitude);
    return a < 0 ? -a : a;
}

bool Running(const CLinearValue<float>& v) { return v.frames != 0 && v.elapsed < v.frames; }

// Zero frames with equal ends means at rest: Running is false and Update skips the value.
void JumpTo(CLinearValue<float>& v, float value) { v = CLinearValue<float>{value, value, 0, 0}; }

}  // namespace

void CADVCamera::Reset() {
    JumpTo(at_[0], 320.0f);
    JumpTo(at_[1], 240.0f);
    JumpTo(at_[2], 0.0f);
    JumpTo(roll_, 0.0f);
    mode_ = kStill;
    valid_ = false;
}

// Offsets live apart from at_, so a move can run during a sway or shake without disturbing it.
void CADVCamera::MoveTo(float x, float y, float z, int frames) {
    at_[0].SetTarget(x, frames);
    at_[1].SetTarget(y, frames);
    at_[2].SetTarget(z, frames);
    valid_ = false;
}

void CADVCamera::RotateTo(float angle, int frames) {
    roll_.SetTarget(angle, frames);
    valid_ = false;
}

void CADVCamera::StartShake(int interval, int ax, int ay, int az) {
    AssertReport(QEL_HERE, interval <= 0, SJIS("指定した間隔が小さすぎます %d"), interval);
    // An interval of 3 gives a new offset on every third Update. With 0 or less the countdown
    // never returns to zero, so the first offset drawn is held.
    shakeInterval_ = interval;
    shakeAmplitude_[0] = Amplitude(ax);
    shakeAmplitude_[1] = Amplitude(ay);
    shakeAmplitude_[2] = Amplitude(az);
    // A countdown of zero makes the next Update draw an offset at once.
    shakeCountdown_ = 0;
    shake_[0] = shake_[1] = shake_[2] = 0.0f;
    mode_ = kShake;
    valid_ = false;
}

// sway_ is left as it is, so a segment already running ends before the new amplitudes and length
// take effect.
void CADVCamera::StartSway(int ax, int ay, int az, int segmentFrames) {
    swayAmplitude_[0] = Amplitude(ax);
    swayAmplitude_[1] = Amplitude(ay);
    swayAmplitude_[2] = Amplitude(az);
    swayFrames_ = segmentFrames;
    mode_ = kSway;
    valid_ = false;
}

void CADVCamera::Stop() {
    if (mode_ == kSway) {
        for (int i = 0; i < 3; ++i) {
            // The offset is folded into the base point so that the view does not jump: base 320
            // with offset 5 rests at 325. A move still running ends here too, whereas stopping a
            // shake drops the offset and lets the move go on.
            JumpTo(at_[i], at_[i].GetValue() + sway_[i].GetValue());
            JumpTo(sway_[i], 0.0f);
        }
    } else if (mode_ == kShake) {
        shake_[0] = shake_[1] = shake_[2] = 0.0f;
    }
    mode_ = kStill;
    valid_ = false;
}

void CADVCamera::Finish() {
    for (auto& v : at_) v.elapsed = v.frames;
    roll_.elapsed = roll_.frames;
    valid_ = false;
}

// A random whole offset in [-amplitude, amplitude] (RandRange's high end is
// exclusive).
static float ShakeValue(int a) { return static_cast<float>(RandRange(-a, a + 1)); }

void CADVCamera::Update() {
    for (auto* v : {&at_[0], &at_[1], &at_[2], &roll_}) {
        // Values at rest are skipped so that a still camera keeps its built view.
        if (!Running(*v)) continue;
        v->Step();
        valid_ = false;
    }
    if (mode_ == kShake) {
        if (shakeCountdown_ == 0) {
            for (int i = 0; i < 3; ++i) shake_[i] = ShakeValue(shakeAmplitude_[i]);
            shakeCountdown_ = shakeInterval_;
            valid_ = false;
        }
        // Kept from going below the int range when the interval was refused.
        if (shakeCountdown_ > -1) --shakeCountdown_;
    } else if (mode_ == kSway) {
        for (auto& s : sway_)
            if (s.elapsed < s.frames) ++s.elapsed;
        // New targets wait until all three axes have ended, which keeps their segments in step.
        const bool ended = std::none_of(std::begin(sway_), std::end(sway_), Running);
        if (ended) {
            for (int i = 0; i < 3; ++i) {
                const int a = swayAmplitude_[i];
                if (a == 0) continue;
                const float now = sway_[i].GetValue();
                // The target lies on the other side of zero or close to it, so the view swings
                // back and forth. With an amplitude of 10, an offset of 4 leads to -10 to 0, and
                // an offset of -4 to -1 to 9.
                const float target = now >= 0.0f ? static_cast<float>(RandRange(-a, 1))
                                                 : static_cast<float>(RandRange(-1, a));
                sway_[i] = CLinearValue<float>{now, target, swayFrames_, 0};
            }
        }
        valid_ = false;
    }
}

D3DXVECTOR3 CADVCamera::GetLookAt() const {
    D3DXVECTOR3 p{at_[0].GetValue(), at_[1].GetValue(), at_[2].GetValue()};
    if (mode_ == kSway) {
        p.x += sway_[0].GetValue();
        p.y += sway_[1].GetValue();
        p.z += sway_[2].GetValue();
    } else if (mode_ == kShake) {
        p.x += shake_[0];
        p.y += shake_[1];
        p.z += shake_[2];
    }
    return p;
}

CCamera& CADVCamera::GetCamera() {
    if (valid_) return camera_;
    const D3DXVECTOR3 at = GetLookAt();
    camera_.SetPerspective(1.0471976f, 1.3333334f, 1.0f, 1000.0f);
    // At this distance half the 60-degree view angle spans 240 units, so 480 units of height fill
    // the screen at the look-at depth. The eye moves with the point: z = 100 puts it at about
    // -315.7.
    camera_.SetEye(D3DXVECTOR3{at.x, at.y, at.z - 240.0f / std::tan(0.5235988f)});
    camera_.SetAt(at);
    // The quarter turn makes a roll of 0 point up along +y; the angle is in radians.
    const float up = roll_.GetValue() + 1.5707964f;
    camera_.SetUp(D3DXVECTOR3{std::cos(up), std::sin(up), 0.0f});
    valid_ = true;
    return camera_;
}

// Positions are fixed: 0 is the mode, 1 to 12 hold four values per axis, and 13 to 16 depend on
// the mode. Restore reads by these numbers, so both must change together. The roll and the current
// offsets are not written.
void CADVCamera::Save(CDataTag& tag) const {
    tag.AddInt(mode_);
    for (const auto& v : at_) {
        AddFloat(tag, v.start);
        AddFloat(tag, v.target);
        tag.AddInt(v.frames);
        tag.AddInt(v.elapsed);
    }
    if (mode_ == kSway) {
        for (int a : swayAmplitude_) tag.AddInt(a);
        tag.AddInt(swayFrames_);
    } else if (mode_ == kShake) {
        for (int a : shakeAmplitude_) tag.AddInt(a);
        tag.AddInt(shakeInterval_);
    }
}

void CADVCamera::Restore(const CDataTag& tag) {
    const int mode = TagInt(tag, 0);
    for (unsigned i = 0; i < 3; ++i) {
        CLinearValue<float>& v = at_[i];
        v.start = TagFloat(tag, 1 + 4 * i);
        v.target = TagFloat(tag, 2 + 4 * i);
        v.frames = std::max(TagInt(tag, 3 + 4 * i), 0);
        // Keeps elapsed within the transition, whatever the tag holds.
        v.elapsed = std::clamp(TagInt(tag, 4 + 4 * i), 0, v.frames);
    }
    // A mode number other than sway or shake leaves the camera still.
    mode_ = kStill;
    if (mode == kSway) {
        StartSway(TagInt(tag, 13), TagInt(tag, 14), TagInt(tag, 15), TagInt(tag, 16));
    } else if (mode == kShake) {
        // Position 16 holds the interval, which StartShake takes first, ahead of the amplitudes.
        StartShake(TagInt(tag, 16), TagInt(tag, 13), TagInt(tag, 14), TagInt(tag, 15));
    }
    valid_ = false;
}

D3DXVECTOR3 EvalCatmullRomPath(float t, const CATMULLROMKEY* k, int n) {
    // Times must rise strictly, since span divides by the difference of two key times.
    bool ordered = k != nullptr && n >= 3;
    for (int i = 1; ordered && i < n; ++i) ordered = k[i].time > k[i - 1].time;
    AssertReport(QEL_HERE, !ordered, "EvalCatmullRomPath: %d keys", n);
    if (!ordered) return k && n > 0 ? D3DXVECTOR3{k[0].x, k[0].y, k[0].z} : D3DXVECTOR3{};
    // Finds the first key later than t. With times 0, 10, 20, 30 and t = 15, i is 2 and the span
    // from key 1 to key 2 is half done.
    int i = 0;
    while (i < n && !(static_cast<float>(k[i].time) > t)) ++i;
    auto span = [&](int a, int b) {
        return (t - static_cast<float>(k[a].time)) /
               (static_cast<float>(k[b].time) - static_cast<float>(k[a].time));
    };
    auto each = [](const CATMULLROMKEY* p, auto f) {
        return D3DXVECTOR3{f(&CATMULLROMKEY::x, p), f(&CATMULLROMKEY::y, p),
                           f(&CATMULLROMKEY::z, p)};
    };
    if (i <= 1 || i == n) {
        const float s = span(0, 1);
        return each(k, [s](float CATMULLROMKEY::*c, const CATMULLROMKEY* p) {
            const float p0 = p[0].*c, p1 = p[1].*c, p2 = p[2].*c;
            return 0.5f * (s * s * (p0 - 2 * p1 + p2) + s * (4 * p1 - 3 * p0 - p2) + 2 * p0);
        });
    }
    // A middle span needs a key on either side: the curve runs from p1 to p2, with p0 and p3
    // shaping its slopes.
    if (i <= n - 2) {
        const float s = span(i - 1, i);
        return each(k + i - 2, [s](float CATMULLROMKEY::*c, const CATMULLROMKEY* p) {
            const float p0 = p[0].*c, p1 = p[1].*c, p2 = p[2].*c, p3 = p[3].*c;
            return 0.5f * (s * s * s * (3 * p1 - p0 - 3 * p2 + p3) +
                           s * s * (2 * p0 - 5 * p1 + 4 * p2 - p3) + s * (p2 - p0) + 2 * p1);
        });
    }
    // The last span has no key after it, so a quadratic is used that starts with the same slope,
    // (p2 - p0) / 2, as the cubic before it ends with.
    const float s = span(n - 2, n - 1);
    return each(k + n - 3, [s](float CATMULLROMKEY::*c, const CATMULLROMKEY* p) {
        const float p0 = p[0].*c, p1 = p[1].*c, p2 = p[2].*c;
        return 0.5f * (s * s * (p0 - 2 * p1 + p2) + s * (p2 - p0) + 2 * p1);
    });
}
