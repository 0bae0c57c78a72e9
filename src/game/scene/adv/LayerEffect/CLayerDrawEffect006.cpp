// Effect 006.
#include "CLayerDrawEffect006.h"

#include <algorithm>
#include <climits>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

namespace {

// Lines are spawned at random in a box, sped up at each update and drawn as one line list. Init
// orders the ranges and then runs ten updates, so lines are already under way at the first Draw.
// Update moves the old lines and drops the expired ones before it calls Spawn, so a new line stays
// at its starting place until the next update. Spawn keeps the number of live lines within the
// cap. Sums that could leave the int range are made in 64 bits and clamped.
int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

float Pick(int low, int high) { return static_cast<float>(RandRange(low, high)); }

}  // namespace

void CLayerDrawEffect006::Init(const Effect006Box& box, int dirX, int dirY, int dirZ, float speed,
                               int lengthMin, int lengthMax, int rate, int spread) {
    lines_.clear();
    capLogged_ = false;
    x_ = {box.xMin, box.xMax};
    y_ = {box.yMin, box.yMax};
    z_ = {box.zMin, box.zMax};
    LayerEffect::OrderRange(x_.low, x_.high);
    LayerEffect::OrderRange(y_.low, y_.high);
    LayerEffect::OrderRange(z_.low, z_.high);
    // Direction +- spread without overflow; a negative spread is one
    // reversed range, reported once.
    const int dirs[3] = {dirX, dirY, dirZ};
    // Direction 10 with spread -5 gives 15 to 5, which the block below turns round.
    for (int i = 0; i < 3; ++i)
        dir_[i] = {ClampToInt(std::int64_t{dirs[i]} - spread),
                   ClampToInt(std::int64_t{dirs[i]} + spread)};
    if (spread < 0) {
        // Only x goes through OrderRange, which does the reporting; y and z are swapped quietly.
        LayerEffect::OrderRange(dir_[0].low, dir_[0].high);
        for (int i = 1; i < 3; ++i) std::swap(dir_[i].low, dir_[i].high);
    }
    length_ = {lengthMin, lengthMax};
    LayerEffect::OrderRange(length_.low, length_.high);
    speed_ = speed;
    rate_ = rate;
    frame_ = 0;
    // As far as the cap allows, a rate of 3 gives 30 lines here and a rate of -4 gives three, at
    // frames 0, 4 and 8.
    for (int i = 0; i < 10; ++i) Update();
}

void CLayerDrawEffect006::Spawn() {
    if (static_cast<int>(lines_.size()) >= LayerEffect::kLiveItemCap) {
        if (!capLogged_)
            LogMessage(QEL_HERE, 0, SJIS("線が多すぎます %d"), LayerEffect::kLiveItemCap);
        capLogged_ = true;
        return;
    }
    float px = Pick(x_.low, x_.high);
    float py = Pick(y_.low, y_.high);
    float pz = Pick(z_.low, z_.high);
    float dx = Pick(dir_[0].low, dir_[0].high);
    float dy = Pick(dir_[1].low, dir_[1].high);
    float dz = Pick(dir_[2].low, dir_[2].high);
    D3DXVECTOR3 d{dx, dy, dz};
    // Only the direction of the random vector is kept, so its size has no effect on the line's
    // length or speed.
    D3DXVec3Normalize(&d, &d);
    const float length = Pick(length_.low, length_.high);
    Line line;
    line.tail = {px, py, pz};
    line.head = {px + length * d.x, py + length * d.y, pz + length * d.z};
    line.velocity = {d.x * speed_, d.y * speed_, d.z * speed_};
    line.age = 0;
    lines_.push_back(line);
}

void CLayerDrawEffect006::Update() {
    // A line takes part in 62 updates: it is moved in the last one too.
    std::erase_if(lines_, [](Line& l) {
        // Both ends move by the same step, so the length stays. The speed grows after the move: a
        // starting speed of 2 gives steps of 2, 2.2 and 2.42.
        l.tail = {l.tail.x + l.velocity.x, l.tail.y + l.velocity.y, l.tail.z + l.velocity.z};
        l.head = {l.head.x + l.velocity.x, l.head.y + l.velocity.y, l.head.z + l.velocity.z};
        l.velocity = {l.velocity.x * 1.1f, l.velocity.y * 1.1f, l.velocity.z * 1.1f};
        if (l.age < 61) {
            ++l.age;
            return false;
        }
        return true;
    });
    if (rate_ < 0) {
        // Widened before the sign change, because the negative of INT_MIN does not fit an int.
        const std::int64_t period = -std::int64_t{rate_};
        if (frame_ % period == 0) Spawn();
    } else {
        for (int i = 0; i < rate_; ++i) {
            // Read before Spawn, so a full list still gets the one call that logs, and a huge rate
            // then stops instead of looping on.
            const bool full = static_cast<int>(lines_.size()) >= LayerEffect::kLiveItemCap;
            Spawn();  // logs the cap once
            if (full) break;
        }
    }
    if (frame_ < INT_MAX) ++frame_;
}

void CLayerDrawEffect006::Draw(CRenderDevice& device) {
    const std::shared_ptr<IVideoCardDriver>& driver = device.GetDriver();
    if (lines_.empty() || !driver || !device.IsDeviceReady()) return;
    vertices_.clear();
    vertices_.reserve(lines_.size() * 2);
    for (const Line& l : lines_) {
        // The tail gets alpha 51 and the head 102, so the line fades towards its tail.
        vertices_.push_back({l.tail.x, l.tail.y, l.tail.z, LayerEffect::WhiteArgb(51)});
        vertices_.push_back({l.head.x, l.head.y, l.head.z, LayerEffect::WhiteArgb(102)});
    }
    D3DXMATRIX world;
    // The points are already world positions. A move by zero gives the identity and replaces the
    // matrix an earlier draw left.
    D3DXMatrixTranslation(&world, 0, 0, 0);
    driver->SetTextuer(0, nullptr);
    driver->SetFVF(FVF_XYZ_DIFFUSE);
    driver->SetWorldMatrix(0, &world);
    driver->DrawPrimitiveUP(vertices_.data(), PRIMITIVETYPE_LINELIST,
                            static_cast<int>(lines_.size()),
                            static_cast<int>(sizeof(VERTEX_XYZ_DIFFUSE)));
}
