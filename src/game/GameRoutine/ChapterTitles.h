#pragma once
// The chapter titles that the save and load screens show: 0 is a
// placeholder, 1 to 7 the chapters.

#include <string>

inline constexpr int kChapterTitleCount = 8;

// The title (CP932) of chapter 0 to 7.
const std::string& GetChapterTitleText(int index);
