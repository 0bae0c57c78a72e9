// The focus graph of the settings screen: where each arrow key leads from
// each control, given which members are checked and enabled.
#include "QelSDK/Etc/Gui/QelGUIKeys.h"
#include "scene/Config/CSceneConfigImpl.h"

namespace {
// Means no control in both directions: the id passed in when nothing has the focus, and the answer
// when a key leads nowhere.
constexpr int kNone = -1;
}

// Takes the id of a pair's on member and gives the unchecked member, the one SetPair leaves
// enabled. With 8 checked the answer is 9, with 8 unchecked it is 8.
int CSceneConfigImpl::PairFocus(int a) const { return IsOn(a) ? a + 1 : a; }

// The first screen-mode button that is enabled. SetRadio disables the current mode and those the
// display lacks, so with mode 0 current and all three available this gives kMode1.
int CSceneConfigImpl::ScreenFocus() const {
    for (int id = kMode0; id <= kMode2; ++id) {
        const QelSDK::CGUIParts* member = GetPart(id);
        if (member && member->IsEnable()) return id;
    }
    return kNone;
}

// Where Down leads from a font row: to the next row, over the checked one, and from the last
// usable row out of the list to the first tab.
int CSceneConfigImpl::RowFocusDown(int id) const {
    // The last row that is visible and unchecked.
    int last = 0;
    for (int k = kRows - 1; k >= 0; --k) {
        const QelSDK::CGUIParts* row = GetPart(kFirstRow + k);
        if (row && row->IsVisible() && !IsOn(kFirstRow + k)) {
            last = k;
            break;
        }
    }
    const int k = id - kFirstRow;
    // With rows 0 to 4 shown and row 4 checked, last is 3, so Down from row 3 goes straight to the
    // tab instead of onto the checked row.
    if (k == last) return kTab0;
    const bool nextChecked = k + 1 < kRows && IsOn(id + 1);
    if (k == last - 1) return nextChecked ? kNone : id + 1;
    // One row at most is checked, so jumping a single row is enough: with row 2 checked, Down from
    // row 1 lands on row 3.
    return nextChecked ? id + 2 : id + 1;
}

// Init registers this as the manager's navigation callback. It has no state of its own; the answer
// comes from the page shown and from the check and enable flags as they are at the key press.
int CSceneConfigImpl::Navigate(int id, int key) const {
    using QelSDK::guikey::kDown;
    using QelSDK::guikey::kLeft;
    using QelSDK::guikey::kRight;
    using QelSDK::guikey::kUp;
    const bool page0 = page_ == 0;
    // The targets are listed as left, up, right, down. All four are worked out before one is
    // picked, so they must have no side effects.
    auto pick = [key](int left, int up, int right, int down) {
        return key == kLeft    ? left
               : key == kUp    ? up
               : key == kRight ? right
               : key == kDown  ? down
                               : kNone;
    };
    auto enabled = [this](int part) {
        const QelSDK::CGUIParts* p = GetPart(part);
        return p && p->IsEnable();
    };
    // With nothing focused, the first key lands on the close button whichever key it is.
    if (id == kNone) return kClose;
    if (id >= kFirstRow && id <= kLastRow) {
        int up = kNone;
        // Up mirrors RowFocusDown: a checked row above is jumped, and row 1 has nowhere to go when
        // row 0 is the checked one.
        if (id == kFirstRow + 1)
            up = IsOn(kFirstRow) ? kNone : kFirstRow;
        else if (id > kFirstRow + 1)
            up = IsOn(id - 1) ? id - 2 : id - 1;
        return pick(kNone, up, kFontScroll, key == kDown ? RowFocusDown(id) : kNone);
    }
    const int firstRowFocus = IsOn(kFirstRow) ? kFirstRow + 1 : kFirstRow;
    switch (id) {
        case kDefaults:
            // EnterPage disables the tab of the page being shown, so Left leads to the tab of the
            // other page.
            return pick(page0 ? kTab1 : kTab0, page0 ? ScreenFocus() : kOpacity, kClose, kNone);
        case kClose:
            return pick(kDefaults, page0 ? ScreenFocus() : kOpacity, kNone, kNone);
        case kSETest:
            return pick(kMaster, kMaster, kNone, kVoiceTest);
        case kVoiceTest:
            return pick(kMaster, kSETest, kNone, PairFocus(kSkipUnread));
        case kPrevFont:
            return pick(firstRowFocus, kNone, kTextSpeed, kFontScroll);
        case kNextFont: {
            int left = kNone;
            // This button sits level with the bottom of the list, so Left looks for the lowest row
            // that is visible and unchecked.
            for (int k = kRows - 1; k >= 0; --k) {
                const QelSDK::CGUIParts* row = GetPart(kFirstRow + k);
                if (row && row->IsVisible() && !IsOn(kFirstRow + k)) {
                    left = kFirstRow + k;
                    break;
                }
            }
            return pick(left, kFontScroll, kOpacity, kTab0);
        }
        case kTab0:
            return pick(kNone, page0 ? PairFocus(kEffect) : kNextFont,
                        IsOn(kTab1) ? kDefaults : kTab1, kNone);
        case kTab1:
            return pick(IsOn(kTab0) ? kNone : kTab0, page0 ? PairFocus(kEffect) : kNextFont,
                        kDefaults, kNone);
        // Ids 8 to 17 are five pairs, the even id on and the odd id off. Left and Right enter the
        // partner only if it is unchecked, otherwise they pass to the next column: from 8 with 9
        // checked, Right goes to the skip-unread pair.
        case 8:
            return pick(kNone, enabled(kVoiceVolume) ? kVoiceVolume : kMaster,
                        IsOn(9) ? PairFocus(kSkipUnread) : 9, PairFocus(kVoiceGroup1));
        case 9:
            return pick(IsOn(8) ? kNone : 8, kVoiceVolume, PairFocus(kSkipUnread),
                        PairFocus(kVoiceGroup1));
        case 10:
            return pick(kNone, PairFocus(kVoiceGroup0), IsOn(11) ? PairFocus(kAutoSkipRead) : 11,
                        PairFocus(kEffect));
        case 11:
            return pick(IsOn(10) ? kNone : 10, PairFocus(kVoiceGroup0), PairFocus(kAutoSkipRead),
                        PairFocus(kEffect));
        case 12:
            return pick(kNone, PairFocus(kVoiceGroup1), IsOn(13) ? ScreenFocus() : 13, kTab1);
        case 13:
            return pick(IsOn(12) ? kNone : 12, PairFocus(kVoiceGroup1), ScreenFocus(), kTab1);
        case 14:
            // ApplySoundDimming disables the voice test button while all sound is off, and the
            // master slider, which it leaves alone, takes the focus instead.
            return pick(PairFocus(kVoiceGroup0), enabled(kVoiceTest) ? kVoiceTest : kMaster,
                        IsOn(15) ? kNone : 15, PairFocus(kAutoSkipRead));
        case 15:
            return pick(IsOn(14) ? PairFocus(kVoiceGroup0) : 14,
                        enabled(kVoiceTest) ? kVoiceTest : kMaster, kNone,
                        PairFocus(kAutoSkipRead));
        case 16:
            return pick(PairFocus(kVoiceGroup1), PairFocus(kSkipUnread), IsOn(17) ? kNone : 17,
                        ScreenFocus());
        case 17:
            return pick(IsOn(16) ? PairFocus(kVoiceGroup1) : 16, PairFocus(kSkipUnread), kNone,
                        ScreenFocus());
        case kMode0: {
            int right = kMode1;
            if (IsOn(kMode1)) right = IsOn(kMode2) ? kNone : kMode2;
            return pick(PairFocus(kEffect), PairFocus(kAutoSkipRead), right, kDefaults);
        }
        case kMode1:
            return pick(IsOn(kMode0) ? kNone : kMode0, PairFocus(kAutoSkipRead),
                        IsOn(kMode2) ? kNone : kMode2, kDefaults);
        case kMode2: {
            // Tests for enabled rather than unchecked, so the current mode and a mode the display
            // lacks are both passed over. Mode 0 is preferred to mode 1.
            int left = kNone;
            if (enabled(kMode0))
                left = kMode0;
            else if (enabled(kMode1))
                left = kMode1;
            return pick(left, PairFocus(kAutoSkipRead), kNone, kClose);
        }
        // The sliders form one vertical chain on each page, and Left and Right give kNone on them.
        // Page 0 runs from master down to the first voice-group pair, page 1 from text speed down
        // to the close button.
        case kMaster:
            return pick(kNone, kNone, kNone, kBGMVolume);
        case kBGMVolume:
            return pick(kNone, kMaster, kNone, kSEVolume);
        case kSEVolume:
            return pick(kNone, kBGMVolume, kNone, kVoiceVolume);
        case kVoiceVolume:
            return pick(kNone, kSEVolume, kNone, PairFocus(kVoiceGroup0));
        case kTextSpeed:
            return pick(kNone, kNone, kNone, kAutoSpeed);
        case kAutoSpeed:
            return pick(kNone, kTextSpeed, kNone, kOpacity);
        case kOpacity:
            return pick(kNone, kAutoSpeed, kNone, kClose);
        case kFontScroll:
            return pick(firstRowFocus, kNone, kTextSpeed, kNone);
        default:
            return kNone;  // the sound switches, and anything else
    }
}
