// Effect 033.
#include "CLayerDrawEffect033.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;
using LayerEffect::Running;

namespace {

// Runs 26 points through three states around a standing picture: twinkling in place, flattening
// while drifting back, then streaking forward. Init puts each point at its start here, Update
// moves it by its direction and speed and switches state on its timer or on the end of its height
// change, and Draw picks the look from the state. State 2 has no exit, so the points keep flying.
const D3DXVECTOR3 kStarts[26] = {
    {281.30f, 256.50f, -350.80f}, {287.30f, 232.60f, -357.60f}, {283.00f, 271.40f, -334.80f},
    {280.50f, 245.20f, -338.70f}, {295.70f, 253.10f, -350.10f}, {301.90f, 270.70f, -350.10f},
    {296.90f, 235.20f, -337.20f}, {301.60f, 226.70f, -347.00f}, {309.60f, 239.00f, -357.00f},
    {306.90f, 257.40f, -351.10f}, {316.80f, 267.20f, -358.60f}, {314.10f, 249.20f, -355.80f},
    {326.30f, 252.20f, -338.50f}, {315.10f, 232.90f, -353.80f}, {327.00f, 228.50f, -339.70f},
    {332.50f, 240.80f, -336.30f}, {335.60f, 270.60f, -348.60f}, {337.70f, 260.20f, -337.40f},
    {337.80f, 249.40f, -354.70f}, {341.50f, 238.30f, -346.20f}, {333.30f, 232.60f, -354.10f},
    {344.00f, 229.30f, -362.10f}, {360.20f, 230.90f, -351.30f}, {363.10f, 242.80f, -337.40f},
    {358.50f, 250.80f, -348.40f}, {349.30f, 262.20f, -354.20f},
};
// One alpha per update, falling to 0 and rising again, so a twinkle repeats every 8 updates.
constexpr std::uint8_t kTwinkle[8] = {255, 191, 127, 63, 0, 63, 127, 191};

}  // namespace

int CLayerDrawEffect033::Init() {
    picture_.Load("adv\\effect\\033\\Parts01.png");
    frame_ = 0;
    points_.assign(26, Point{});
    for (int i = 0; i < 26; ++i) {
        Point& p = points_[static_cast<std::size_t>(i)];
        p.position = kStarts[i];
        p.direction = {0, 0, 0};
        // A change over zero frames from 1 to 1, which simply stands for full height until the
        // flattening starts.
        p.height = {1, 1, 0, 0};
        p.speed = {};
    }
    for (int i : {11, 12, 15}) points_[static_cast<std::size_t>(i)].aimed = true;
    return 0;
}

void CLayerDrawEffect033::Update() {
    for (Point& p : points_) {
        // Read before the step below, so a speed set by a state change is first used at its start
        // value on the next update.
        const float v = p.speed.GetValue();
        p.position = {p.position.x + v * p.direction.x, p.position.y + v * p.direction.y,
                      p.position.z + v * p.direction.z};
        p.height.Step();  // a count past its frames reads as the target anyway
        p.speed.Step();
        if (p.state == 0 && p.timer == 64) {
            p.state = 1;
            // Positive z leads away from the viewer. The speed falls from 1 to 0 over 15 updates,
            // a drift of about 8 units.
            p.direction = {0, 0, 1};
            p.height = {1, 0, 15, 0};
            p.speed = {1, 0, 15, 0};
            p.timer = 0;
        }
        // This also runs in the update that entered state 1, but the height change has only just
        // begun then, so the point stays in that state.
        if (p.state == 1 && !Running(p.height)) {
            p.state = 2;
            if (p.aimed) {
                // Aimed from the place reached after the drift, which is why it can't be worked
                // out in Init. Normalizing leaves the pace to the speed value alone.
                const D3DXVECTOR3 to{320.5f - p.position.x, 239 - p.position.y,
                                     -415.69217f - p.position.z};
                D3DXVec3Normalize(&p.direction, &to);
            } else {
                p.direction = {0, 0, -1};
            }
            p.speed = {4, 6, 15, 0};
            p.timer = 0;
        }
        // Adds one unit per update on top of the speed, so the streak flies at 5 rising to 7
        // units, not 4 to 6.
        if (p.state == 2)
            p.position = {p.position.x + p.direction.x, p.position.y + p.direction.y,
                          p.position.z + p.direction.z};
        LayerEffect::CountFrame(p.timer);
    }
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect033::Draw(CRenderDevice& device) {
    if (!picture_.IsLoaded()) return;
    device.DrawTexture3D({320, 160, 0}, picture_, {50, 100, 150, 260}, {50, 160, 0}, 255);
    const RECT glow{50, 50, 100, 100}, sparkle{50, 0, 100, 50};
    for (const Point& p : points_) {
        if (p.state == 0) {
            device.DrawTexture3DScale(p.position, picture_, glow, {0.032f, 0.032f}, {25, 25, 0},
                                      255);
            const std::uint8_t a = kTwinkle[p.timer % 8];
            if (a != 0)
                device.DrawTexture3DScale(p.position, picture_, sparkle, {0.032f, 0.032f},
                                          {25, 25, 0}, a);
        } else if (p.state == 1) {
            // Only the vertical scale follows the height, so the glow shrinks to a flat line.
            device.DrawTexture3DScale(p.position, picture_, glow,
                                      {0.032f, 0.032f * p.height.GetValue()}, {25, 25, 0}, 255);
        } else {
            // A quarter turn about x lays the 256-pixel strip along z. It is held by its bottom
            // edge and is about 8 units long (256 * 0.032).
            device.DrawTexture3DRotateScale(p.position, picture_, {0, 0, 50, 256},
                                            {0.032f, 0.032f}, 1.5707964f, {1, 0, 0}, {25, 256, 0},
                                            255);
        }
    }
}
