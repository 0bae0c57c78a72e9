#pragma once
// What the save and load screens share about slots: pages of twenty
// thumbnails, the slot of a page and index, the ranges a remembered page
// and cursor may take, and the comment as it is stored and shown.

#include <string>

#include "CSaveFileIndex.h"

namespace SaveSlots {

inline constexpr int kPageCount = 10;
inline constexpr int kSlotsPerPage = 20;
static_assert(kPageCount * kSlotsPerPage == CSaveFileIndex::kSlotCount);
// The load screen's thumbnail index 20 stands for the quick save.
inline constexpr int kQuickIndex = 20;
inline constexpr int kQuickSlot = CSaveFileIndex::kQuickSaveSlot;
// The comment box holds at most this many bytes.
inline constexpr int kCommentBytes = 62;

// A page the screens can show; anything else (a damaged system data file
// included) is page 0.
inline int ValidPage(int page) { return page >= 0 && page < kPageCount ? page : 0; }
// A selection the screen has: 0 to `last`, else none (-1).
inline int ValidIndex(int index, int last) { return index >= 0 && index <= last ? index : -1; }

inline int SlotOf(int page, int index) {
    return index == kQuickIndex ? kQuickSlot : page * kSlotsPerPage + index;
}

// The comment without its control bytes (a line break of the story's
// text, bytes of a damaged index). No CP932 character holds a byte below
// 0x20, so the characters stay whole.
inline std::string CleanComment(const std::string& comment) {
    std::string out;
    out.reserve(comment.size());
    for (char c : comment)
        if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
    return out;
}

}  // namespace SaveSlots
