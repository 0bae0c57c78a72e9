// Effect 029.
#include "CLayerDrawEffect029.h"

#include "LayerEffectKeys.h"
#include "LayerEffectTables.h"

using namespace QelSDK;

// Sends streaks across a still background from a repeating schedule table. Update first moves or
// drops the live streaks, then spawns the rows due on this frame, then advances a counter that
// wraps after 17 frames; Draw paints the background and the streaks over it. Any picture value but
// 0 and 1 keeps whatever was loaded before.
int CLayerDrawEffect029::Init(int picture) {
    if (picture == 0)
        picture_.Load("adv\\effect\\029\\parts01.png");
    else if (picture == 1)
        picture_.Load("adv\\effect\\029\\parts02.png");
    streaks_.clear();
    frame_ = 0;
    next_ = 0;
    return 0;
}

void CLayerDrawEffect029::Update() {
    for (auto it = streaks_.begin(); it != streaks_.end();) {
        // x and y get the same frame count and advance together, so testing x alone covers both.
        if (LayerEffect::Running(it->x)) {
            ++it->x.elapsed;
            ++it->y.elapsed;
            ++it;
        } else {
            it = streaks_.erase(it);
        }
    }
    const auto& rows = LayerEffect::GetStreakSchedule();
    // Rows must be sorted by spawn frame within 0 to 16: only the next row is compared, and one
    // that never matches holds back all rows after it. The loop lets several rows spawn on one
    // frame.
    while (next_ < LayerEffect::kStreakRows && rows[next_].spawnFrame == frame_) {
        const LayerEffect::StreakRow& r = rows[next_];
        Streak s;
        s.x = {r.startX, r.endX, r.frames, 0};
        s.y = {r.startY, r.endY, r.frames, 0};
        s.kind = r.kind;
        s.angle = r.angle;
        s.scale = r.scale;
        streaks_.push_back(s);
        ++next_;
    }
    if (frame_ < 16) {
        ++frame_;
    } else {
        // The row index restarts with the counter, while streaks still in flight carry on into the
        // next wave.
        frame_ = 0;
        next_ = 0;
    }
}

void CLayerDrawEffect029::Draw(CRenderDevice& device) {
    if (!picture_.IsLoaded()) return;
    device.DrawTexture3DScale({320, 240, 0}, picture_, {128, 64, 256, 160}, {5.02f, 5.02f},
                              {64, 48, 0}, 255);
    static const RECT kKinds[3] = {{0, 0, 127, 64}, {128, 0, 255, 63}, {1, 64, 127, 128}};
    for (const Streak& s : streaks_) {
        // An unknown kind falls back to the first cell, which keeps the index in range.
        const RECT& c = kKinds[s.kind >= 0 && s.kind < 3 ? s.kind : 0];
        const D3DXVECTOR3 origin{static_cast<float>((c.right - c.left) / 2),
                                 static_cast<float>((c.bottom - c.top) / 2), 0};
        device.DrawTexture3DRotateScale({s.x.GetValue(), s.y.GetValue(), 0}, picture_, c,
                                        {s.scale, s.scale}, s.angle, {0, 0, 1}, origin, 255);
    }
}
