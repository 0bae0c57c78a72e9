// The load screen's focus graph for the arrow keys. Thumbnails of unused
// slots are disabled, so the moves search for the nearest enabled one.
#include "QelSDK/Etc/Gui/QelGUIKeys.h"
#include "scene/Load/CSceneLoadImpl.h"

namespace {
using QelSDK::guikey::kDown;
using QelSDK::guikey::kLeft;
using QelSDK::guikey::kRight;
using QelSDK::guikey::kUp;
constexpr int kNone = -1;
// Thumbnails are numbered row by row, so index 7 is row 1, column 2.
constexpr int kColumns = 5, kRows = 4;
}  // namespace

// Works out which part an arrow key leads to from the current one and returns its id, or kNone
// when the key leads nowhere.
int CSceneLoadImpl::Navigate(int current, int key) const {
    auto checked = [&](int id) { return GetPageCheck(id - kFirstPage).IsCheck(); };
    auto enabled = [&](int id) { return IsPartEnabled(id); };
    auto thumb = [](int row, int column) { return kFirstThumb + row * kColumns + column; };
    // The row's enabled thumbnail nearest the column: the column and
    // leftwards first, then rightwards.
    auto searchRow = [&](int row, int column) {
        // Left wins over distance: from column 3 with just columns 1 and 4 enabled, the search
        // takes 1.
        for (int c = column; c >= 0; --c)
            if (enabled(thumb(row, c))) return thumb(row, c);
        for (int c = column + 1; c < kColumns; ++c)
            if (enabled(thumb(row, c))) return thumb(row, c);
        return kNone;
    };
    // The open page's own button is passed over: with the first page open, moves to the page
    // buttons land on the second.
    const int firstPage = checked(kFirstPage) ? kFirstPage + 1 : kFirstPage;
    int next = kNone;
    if (current < 0) {
        next = firstPage;
    } else if (current <= kComment) {
        if (key == kUp) next = enabled(kComment) ? kCommentBox : 30;
        // Left and Right go one id at a time; a disabled neighbour is not skipped but ends the
        // move at the last check.
        if (key == kLeft && current > kLoad) next = current - 1;
        if (key == kRight && current < kComment) next = current + 1;
    } else if (current < kFirstThumb) {
        next = PageMove(current, key);
        // A target already given by PageMove stands; otherwise Down takes the first enabled
        // thumbnail in id order, the quick save's last.
        if (key == kDown)
            for (int t = kFirstThumb; t <= kQuickThumb && next == kNone; ++t)
                if (enabled(t)) next = t;
    } else if (current < kQuickThumb) {
        const int i = current - kFirstThumb;
        const int column = i % kColumns, row = i / kColumns;
        if (key == kLeft)
            for (int c = column - 1; c >= 0 && next == kNone; --c)
                if (enabled(thumb(row, c))) next = thumb(row, c);
        if (key == kRight) {
            // The quick save is reached by Right from the last column alone; elsewhere Right stays
            // within the row.
            if (column == kColumns - 1) {
                next = kQuickThumb;
            } else {
                for (int c = column + 1; c < kColumns && next == kNone; ++c)
                    if (enabled(thumb(row, c))) next = thumb(row, c);
            }
        }
        if (key == kUp) {
            for (int r = row - 1; r >= 0 && next == kNone; --r) next = searchRow(r, column);
            if (next == kNone) next = firstPage;
        }
        if (key == kDown) {
            if (row + 1 < kRows) next = searchRow(row + 1, column);
            if (next == kNone && row + 2 < kRows)
                for (int r = row + 2; r >= 0 && next == kNone; --r) next = searchRow(r, column);
            // While nothing is selected SelectSlot keeps the load button disabled, and the last
            // check then gives kNone.
            if (next == kNone) next = kLoad;
        }
    } else if (current == kQuickThumb) {
        if (key == kLeft || key == kUp) {
            // Starting at column 0 gives the leftmost enabled thumbnail of the lowest row that has
            // one.
            for (int r = kRows - 1; r >= 0 && next == kNone; --r) next = searchRow(r, 0);
            if (next == kNone) next = firstPage;
        }
    } else if (current == kCommentBox) {
        if (key == kUp) next = 30;
        if (key == kDown) next = kLoad;
    }
    // Disabled parts never take the focus.
    return next != kNone && enabled(next) ? next : kNone;
}
