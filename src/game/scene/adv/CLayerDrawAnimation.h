#pragma once
// Layer kind 7: a numbered run of picture files played as a frame
// animation (once and vanish, hold the last frame, or loop); each frame is
// drawn by an embedded BG drawer, so it has the BG drawer's fades.
#include <string>

#include "scene/adv/CLayerDrawBG.h"

class CLayerDrawAnimation : public CLayerDraw {
public:
    enum LoopMode { kOnce = 0, kHold = 1, kLoop = 2 };

    // 0 set up; 1 refused (rate of 0 or less, last below first, a duration
    // beyond the int range, or a name format that is not one integer
    // conversion): the drawer then stays empty and draws nothing.
    int SetUp(int first, int last, int rate, const std::string& nameFormat, int loopMode);
    // One of the 16 built-in animations. A row outside 0-15 and a loop mode
    // outside 0-2 are reported; the latter plays once.
    int Load(int row, int loopMode);

    void Update() override;
    bool Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state, QelSDK::CRenderDevice& device,
              int pass) override;
    int ReadParams(const QelSDK::CDataTag& tag, int first) override;
    int WriteParams(QelSDK::CDataTag& tag) override;

    // The frame to show, or -1 for none.
    int CurrentFrame() const;
    const QelSDK::CLinearValue<int>& Counter() const { return counter_; }
    bool IsEmpty() const { return format_.empty(); }

    // Only "%d" or "%0Nd" (one digit N) and no other '%'.
    static bool IsSafeNameFormat(const std::string& format);
    // The built-in row's name format (for the demo data and the tests).
    static std::string RowNameFormat(int row);

private:
    CLayerDrawBG bg_;
    int rate_ = 0;
    std::string format_;
    std::string lastName_;
    QelSDK::CLinearValue<int> counter_{0, 0, 0, 0};
    int loopMode_ = kOnce;
};
