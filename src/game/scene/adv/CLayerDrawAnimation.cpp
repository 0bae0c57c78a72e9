/*
 * Plays a numbered series of picture files, one at a time through bg_. SetUp stores a name format
 * and a counter that runs from the first frame to one past the last; Update advances it,
 * CurrentFrame turns it into a frame number or -1, and Draw loads a picture when the name changes.
 * An empty format_ means nothing is set up, and SetUp leaves it so on failure. WriteParams and
 * ReadParams save and restore the settings and the position.
 */
#include "scene/adv/CLayerDrawAnimation.h"

#include <climits>
#include <cstdio>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

namespace {

struct AnimationRow {
    int last;
    int digits;
    const char* extension;
};

// Every row starts at frame 0 and plays at 30 pictures a second.
constexpr AnimationRow kRows[16] = {
    {100, 5, ".bmp"}, {11, 5, ".bmp"},  {671, 6, ".bmp"}, {192, 5, ".bmp"},
    {52, 5, ".bmp"},  {89, 5, ".bmp"},  {89, 5, ".bmp"},  {23, 5, ".png"},
    {210, 5, ".bmp"}, {109, 5, ".bmp"}, {270, 5, ".bmp"}, {44, 5, ".bmp"},
    {11, 5, ".bmp"},  {89, 5, ".bmp"},  {250, 6, ".bmp"}, {239, 5, ".png"},
};
constexpr int kRowRate = 30;

}  // namespace

// The format goes to snprintf with one int, so exactly one %d or %0Nd with N from 1 to 9 is
// accepted. Other uses of a percent sign, even %%, are refused.
bool CLayerDrawAnimation::IsSafeNameFormat(const std::string& f) {
    int conversions = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') continue;
        size_t j = i + 1;
        if (j + 1 < f.size() && f[j] == '0' && f[j + 1] >= '1' && f[j + 1] <= '9') j += 2;
        if (j >= f.size() || f[j] != 'd') return false;
        ++conversions;
        i = j;
    }
    return conversions == 1;
}

std::string CLayerDrawAnimation::RowNameFormat(int row) {
    if (row < 0 || row > 15) return {};
    char text[64];
    // The doubled percent sign leaves a format for Draw to fill: row 0 gives sec\anim00_%05d.bmp,
    // and frame 7 then gives sec\anim00_00007.bmp.
    std::snprintf(text, sizeof text, "sec\\anim%02d_%%0%dd%s", row, kRows[row].digits,
                  kRows[row].extension);
    return text;
}

int CLayerDrawAnimation::SetUp(int first, int last, int rate, const std::string& nameFormat,
                               int loopMode) {
    bg_.Release();
    lastName_.clear();
    format_.clear();
    counter_ = CLinearValue<int>{0, 0, 0, 0};
    if (rate <= 0 || last < first || !IsSafeNameFormat(nameFormat)) return 1;
    // Durations count 60 updates to a second: frames 0 to 100 at rate 30 take 101 * 60 / 30 = 202
    // updates. The wide type keeps the product from overflowing.
    const long long duration = (static_cast<long long>(last) - first + 1) * 60 / rate;
    if (duration > INT_MAX || last == INT_MAX) return 1;
    format_ = nameFormat;
    rate_ = rate;
    loopMode_ = loopMode;
    // The target is last + 1 so that the last frame gets its share of the time too.
    counter_ = CLinearValue<int>{first, last + 1, static_cast<int>(duration), 0};
    return 0;
}

int CLayerDrawAnimation::Load(int row, int loopMode) {
    if (row < 0 || row > 15) {
        AssertReport(QEL_HERE, true, SJIS("範囲外の値です %d"), row);
        return 0;
    }
    if (loopMode < kOnce || loopMode > kLoop) {
        AssertReport(QEL_HERE, true, SJIS("範囲外の値です %d"), loopMode);
        loopMode = kOnce;
    }
    SetUp(0, kRows[row].last, kRowRate, RowNameFormat(row), loopMode);
    return 0;
}

void CLayerDrawAnimation::Update() {
    if (format_.empty()) return;
    if (counter_.elapsed < INT_MAX) ++counter_.elapsed;
    if (counter_.frames != 0 && counter_.elapsed < counter_.frames) return;
    if (loopMode_ == kLoop && counter_.frames >= 1) counter_.elapsed = 0;
}

int CLayerDrawAnimation::CurrentFrame() const {
    if (format_.empty()) return -1;
    int f = counter_.GetValue();
    const bool atEnd = counter_.frames == 0 || counter_.elapsed >= counter_.frames;
    if (atEnd) {
        // At the end the counter stands one past the last frame: kHold steps back to it, kOnce
        // shows nothing.
        if (loopMode_ == kHold)
            --f;
        else if (loopMode_ == kOnce)
            return -1;
    }
    return f < 0 ? -1 : f;
}

bool CLayerDrawAnimation::Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state,
                               CRenderDevice& device, int pass) {
    const int f = CurrentFrame();
    if (f < 0) return false;
    char path[512];
    std::snprintf(path, sizeof path, format_.c_str(), f);
    if (lastName_ != path) {
        // A frame that cannot be read is not tried again until the path changes.
        bg_.Load(path);
        lastName_ = path;
    }
    return bg_.Draw(fade, state, device, pass);
}

int CLayerDrawAnimation::WriteParams(CDataTag& tag) {
    // ReadParams expects these six values in this order.
    tag.AddInt(counter_.start);
    tag.AddInt(counter_.target);
    tag.AddInt(rate_);
    tag.AddString(format_);
    tag.AddInt(loopMode_);
    tag.AddInt(counter_.elapsed);
    return 0;
}

int CLayerDrawAnimation::ReadParams(const CDataTag& tag, int n) {
    const unsigned i = static_cast<unsigned>(n);
    const int first = TagInt(tag, i), end = TagInt(tag, i + 1), rate = TagInt(tag, i + 2);
    int loop = TagInt(tag, i + 4);
    if (loop < kOnce || loop > kLoop) loop = kOnce;
    // The stored end is one past the last frame, so INT_MIN has to be ruled out before 1 is
    // subtracted.
    if (end == INT_MIN || SetUp(first, end - 1, rate, TagString(tag, i + 3), loop) != 0) return 0;
    const int elapsed = TagInt(tag, i + 5);
    // Restored after SetUp, which puts the count back to 0, and held within the duration.
    counter_.elapsed = elapsed < 0 ? 0 : (elapsed > counter_.frames ? counter_.frames : elapsed);
    return 0;
}
