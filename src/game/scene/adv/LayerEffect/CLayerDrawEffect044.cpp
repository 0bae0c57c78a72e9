// Effect 044.
#include "CLayerDrawEffect044.h"

#include <iterator>

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelDebug.h"

using namespace QelSDK;

namespace {

// Fills the values the four bursts share, so a table row gives just a start point and a direction
// range in x and y.
SparkParticleParams Record(float x, float y, int dxMin, int dxMax, int dyMin, int dyMax) {
    return {x, y, 0, 0.05f, 50, dxMin, dxMax, dyMin, dyMax, -1000, 100, 30000, 40000, 10, 20, 1, 1};
}

// The points sit 15 units outside the 640 by 480 screen, and the direction ranges lead inwards:
// the burst at x 655 takes x from -1000 to 0, so no spark of it heads further right.
const SparkParticleParams kRecords[4] = {
    Record(215, -15, -1000, 1000, 0, 1000),
    Record(-15, 350, 0, 1000, -1000, 1000),
    Record(655, 120, -1000, 0, -1000, 1000),
    Record(320, -15, -1000, 1000, 0, 1000),
};

struct Set044 {
    int records[4];  // -1 ends the list
    int starts[4];
    int counter, end;
};
// Set 0 plays the four bursts on one timeline from 0 to 52; sets 1 to 4 cut a single burst out of
// that timeline. Set 2 begins its counter at 12, so its burst, due at 16, starts after four
// updates, and its background ends at 20.
const Set044 kSets[5] = {
    {{0, 1, 2, 3}, {3, 16, 32, 46}, 0, 52},
    {{0, -1, -1, -1}, {3}, 0, 8},
    {{1, -1, -1, -1}, {16}, 12, 20},
    {{2, -1, -1, -1}, {32}, 28, 36},
    {{3, -1, -1, -1}, {46}, 36, 46},
};

// Indexed by frame / 2, so the 26 entries cover 52 frames, the end frame of set 0. -1 leaves the
// background out for that pair of frames.
constexpr int kBackground[26] = {0,  1,  2,  3,  -1, -1, 4,  5,  6,  7,  8,  -1, -1,
                                 -1, 9,  10, 11, 12, -1, -1, -1, 13, 14, 15, 16, 17};

}  // namespace

int CLayerDrawEffect044::Init(int set, int colour) {
    if (colour == 0) {
        sheets_[0].Load("adv\\effect\\044\\bg01.png");
        sheets_[1].Load("adv\\effect\\044\\bg02.png");
    } else if (colour == 1) {
        sheets_[0].Load("adv\\effect\\044\\bg11.png");
        sheets_[1].Load("adv\\effect\\044\\bg12.png");
    } else {
        AssertReport(QEL_HERE, true, SJIS("指定した色はありません %d"), colour);
    }
    // Bursts of an earlier Init must go first, since the loop below appends.
    bursts_.clear();
    set_ = set;
    frame_ = 0;
    end_ = 0;
    // A set outside the table: no burst, counter and end frame 0.
    if (set < 0 || set >= static_cast<int>(std::size(kSets))) return 0;
    const Set044& s = kSets[set];
    for (int i = 0; i < 4 && s.records[i] >= 0; ++i) {
        auto b = std::make_unique<Burst>();
        b->sparks.Init(kRecords[s.records[i]], colour);
        b->start = s.starts[i];
        bursts_.push_back(std::move(b));
    }
    frame_ = s.counter;
    end_ = s.end;
    return 0;
}

// The end frame plays no part here: bursts keep moving after the background has stopped. A burst
// takes its first step in the update that finds the counter at its start.
void CLayerDrawEffect044::Update() {
    for (auto& b : bursts_)
        if (b->start <= frame_) b->sparks.Update();
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect044::Draw(CRenderDevice& device) {
    if (frame_ < end_ && frame_ >= 0 && frame_ / 2 < 26) {
        const int b = kBackground[frame_ / 2];
        // A step of -1 also picks sheet 0, but the b >= 0 test below keeps it from being drawn.
        const CTextuerImage& sheet = sheets_[b < 12 ? 0 : 1];
        if (b >= 0 && sheet.IsLoaded()) {
            // A sheet holds 12 cells of 160 by 120 in three columns, spaced 170 by 130. Step 16 is
            // sheet 1, k 4, so column 1 and row 1: left 170, top 130.
            const int k = b % 12;
            const int left = (k % 3) * 170, top = (k / 3) * 130;
            device.DrawTexture3DScale({320, 240, 0}, sheet, {left, top, left + 160, top + 120},
                                      {4.02f, 4.02f}, {80, 60, 0}, 255);
        }
    }
    for (auto& b : bursts_)
        if (b->start <= frame_) b->sparks.Draw(device);
}
