// Effect 015.
#include "CLayerDrawEffect015.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelFastSinCos.h"
#include "QelSDK/Auxiliary/QelRandom.h"

using namespace QelSDK;

namespace {

// Keeps a changing set of drifting pieces. Init converts and orders the script's ranges, then
// spawns the first 30; each Update moves the live pieces, drops those that have fallen out and
// spawns new ones by the rate; Draw shows each at its current cell. Spawn is the one place that
// adds pieces, so the cap is enforced there.
constexpr float kRadian = 0.017453292f;

// A float box value as the integer RandRange draws from (the script gave
// integers; anything else is clamped into range).
int ToInt(float v) {
    // NaN is the one value unequal to itself. It has to be caught here, because clamp would let it
    // through and converting it to int is undefined.
    if (!(v == v)) return 0;
    // The bound is the largest float below 2^31; the next float up would not fit an int.
    return static_cast<int>(std::clamp(v, -2147483520.0f, 2147483520.0f));
}

}  // namespace

void CLayerDrawEffect015::Init(int picture, const Effect015Box& box,
                               const Effect015Params& params) {
    char path[64];
    std::snprintf(path, sizeof path, "adv\\effect\\015\\Parts%02d.png", picture);
    picture_.Load(path);
    params_ = params;
    x_ = {ToInt(box.x1), ToInt(box.x2)};
    y_ = {ToInt(box.y1), ToInt(box.y2)};
    z_ = {ToInt(box.z1), ToInt(box.z2)};
    direction_ = {params.directionMin, params.directionMax};
    turn_ = {params.turnMin, params.turnMax};
    speed_ = {params.speedMin, params.speedMax};
    // Must come before the radian limits below, which are taken from the ordered values.
    for (Range* r : {&x_, &y_, &z_, &direction_, &turn_, &speed_})
        LayerEffect::OrderRange(r->low, r->high);
    directionMin_ = static_cast<float>(direction_.low) * kRadian;
    directionMax_ = static_cast<float>(direction_.high) * kRadian;
    frame_ = 0;
    capLogged_ = false;
    pieces_.clear();
    // The first pieces fill the height from 0 up to y2 at once.
    const Range first{std::min(0, y_.high), std::max(0, y_.high)};
    for (int i = 0; i < 30; ++i) Spawn(first);
}

void CLayerDrawEffect015::Spawn(Range y) {
    if (static_cast<int>(pieces_.size()) >= LayerEffect::kLiveItemCap) {
        if (!capLogged_)
            LogMessage(QEL_HERE, 0, SJIS("パーティクルが多すぎます %d"), LayerEffect::kLiveItemCap);
        capLogged_ = true;
        return;
    }
    Piece p{};
    p.x = static_cast<float>(RandRange(x_.low, x_.high));
    p.y = static_cast<float>(RandRange(y.low, y.high));
    p.z = static_cast<float>(RandRange(z_.low, z_.high));
    const int period = params_.flutterFrames;
    // A random start keeps the pieces from fluttering in step. The test avoids drawing from an
    // empty range.
    const int phase = period > 0 ? static_cast<int>(Rand(static_cast<unsigned>(period))) : 0;
    p.cell = {0, params_.lastCell, std::max(period, 0), phase};
    p.cycles = 0;
    p.speed = static_cast<float>(RandRange(speed_.low, speed_.high)) * 0.001f;
    p.direction = static_cast<float>(RandRange(direction_.low, direction_.high)) * kRadian;
    // Thousandths of a degree to radians: 500 means half a degree a frame.
    p.turn = static_cast<float>(RandRange(turn_.low, turn_.high)) * 0.001f * kRadian;
    p.rotation = static_cast<float>(RandRange(0, 360)) * kRadian;
    pieces_.push_back(p);
}

int CLayerDrawEffect015::CellOf(std::size_t i) const { return pieces_[i].cell.GetValue(); }

void CLayerDrawEffect015::Update() {
    const int period = params_.flutterFrames;
    std::erase_if(pieces_, [&](Piece& p) {
        // A period of 0 or below never flutters: the piece shows the last
        // cell (the value's target) all the time.
        if (period > 0 && ++p.cell.elapsed >= period) {
            p.cell.elapsed = 0;
            if (p.cycles < INT_MAX) ++p.cycles;
        }
        p.direction += p.turn;
        p.x += FastCos(p.direction) * p.speed;
        p.y += FastSin(p.direction) * p.speed;
        // The turn flips after the limit is crossed, so a piece overshoots by up to one step and
        // the next update brings it back.
        if (p.direction < directionMin_ || p.direction > directionMax_) p.turn = -p.turn;
        return p.y < -100.0f;
    });
    const int rate = params_.rate;
    if (rate > 0) {
        for (int i = 0; i < rate; ++i) {
            // Taken before the call, so one attempt still reaches Spawn to log the cap, and then
            // the loop ends instead of spinning through a huge rate.
            const bool full = static_cast<int>(pieces_.size()) >= LayerEffect::kLiveItemCap;
            Spawn(y_);  // logs the cap once
            if (full) break;
        }
    } else if (rate < 0) {
        // At rate -5 a piece comes at frames 0, 5, 10 and so on. The 64-bit type is needed because
        // negating the lowest int would overflow. A rate of 0 adds nothing after the first 30.
        if (frame_ % -std::int64_t{rate} == 0) Spawn(y_);
    }
    if (frame_ < INT_MAX) ++frame_;
}

void CLayerDrawEffect015::Draw(CRenderDevice& device) {
    if (!picture_.IsLoaded()) return;
    const float s = static_cast<float>(params_.scale) * 0.001f;
    for (const Piece& p : pieces_) {
        // Clamped so the cell's corners stay in range for any script value.
        const int c = std::clamp(p.cell.GetValue(), -(1 << 20), 1 << 20);
        // Cells are 64 pixels square, four to a row: cell 6 is column 2 of row 1, so left = 128
        // and top = 64.
        const int left = 64 * (c % 4), top = 64 * (c / 4);
        device.DrawTexture3DRotateScale({p.x, p.y, p.z}, picture_,
                                        RECT{left, top, left + 64, top + 64}, {s, s}, p.rotation,
                                        {0, 0, 1}, {32, 32, 0}, 255);
    }
}
