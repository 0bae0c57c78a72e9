// The save screen's focus graph for the arrow keys.
#include "QelSDK/Etc/Gui/QelGUIKeys.h"
#include "scene/Save/CSceneSaveImpl.h"

namespace {
using QelSDK::guikey::kDown;
using QelSDK::guikey::kLeft;
using QelSDK::guikey::kRight;
using QelSDK::guikey::kUp;
constexpr int kNone = -1;
}  // namespace

// Finds the part an arrow key leads to, or kNone if the focus should stay. The branches follow
// rising part ids (buttons, page checks, thumbnails, comment box), so each test needs only an
// upper bound and their order matters.
int CSceneSaveImpl::Navigate(int current, int key) const {
    auto checked = [&](int id) { return GetPageCheck(id - kFirstPage).IsCheck(); };
    // a, or b when a is the checked page.
    auto skip = [&](int a, int b) { return checked(a) ? b : a; };
    auto enabled = [&](int id) { return IsPartEnabled(id); };
    // Part 30 is the left thumbnail of the bottom row.
    const int buttonsUp = enabled(kComment) ? kCommentBox : 30;
    int next = kNone;
    if (current < 0) {
        next = kFirstThumb;
    } else if (current <= kComment) {
        if (key == kUp) next = buttonsUp;
        if (key == kLeft && current > kSave) next = current - 1;
        if (key == kRight && current < kComment) next = current + 1;
    } else if (current < kFirstThumb) {
        next = PageMove(current, key);
        if (key == kDown) {
            // Ten page checks stand over five columns: the third page leads down to 16, the second
            // thumbnail. This replaces whatever PageMove gave.
            static constexpr int kBelow[10] = {15, 15, 16, 16, 17, 17, 17, 18, 18, 19};
            next = kBelow[current - kFirstPage];
        }
    } else if (current < kCommentBox) {
        const int i = current - kFirstThumb;
        const int column = i % 5, row = i / 5;
        if (key == kLeft && column > 0) next = current - 1;
        if (key == kRight && column < 4) next = current + 1;
        if (key == kUp) {
            static constexpr int kAbove[5][2] = {{5, 6}, {7, 8}, {10, 11}, {12, 13}, {14, 13}};
            // Two pages are listed for each column so that the checked one can be passed over:
            // column 0 goes to 5, or to 6 while 5 is checked.
            next = row == 0 ? skip(kAbove[column][0], kAbove[column][1]) : current - 5;
        }
        if (key == kDown) next = row < 3 ? current + 5 : enabled(kComment) ? kCommentBox : kSave;
    } else if (current == kCommentBox) {
        if (key == kUp) next = 30;
        if (key == kDown) next = kSave;
    }
    // Disabled parts never take the focus.
    return next != kNone && enabled(next) ? next : kNone;
}
