/*
 * Converts the chapter titles from UTF-8 to CP932 on the first request and hands out references to
 * the kept strings.
 */
#include "GameRoutine/ChapterTitles.h"

#include <array>

#include "QelSDK/Auxiliary/QelText.h"

namespace {

// Chapters 1 to 7, from demo/tables/chaptertitle.txt (UTF-8).
constexpr const char* kTitles[kChapterTitleCount - 1] = {
#include "ChapterTitles.inc"
};

}  // namespace

const std::string& GetChapterTitleText(int index) {
    static const std::array<std::string, kChapterTitleCount> titles = [] {
        std::array<std::string, kChapterTitleCount> t;
        t[0] = QelSDK::ToSjis("このテキストはバグ");
        for (int i = 1; i < kChapterTitleCount; ++i) t[i] = QelSDK::ToSjis(kTitles[i - 1]);
        return t;
    }();
    // The index is not checked here: callers must keep it from 0 to 7, as GetChapterTitle does.
    return titles[static_cast<std::size_t>(index)];
}
