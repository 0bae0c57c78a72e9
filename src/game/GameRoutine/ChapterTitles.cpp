#include "GameRoutine/ChapterTitles.h"

#include <array>

#include "QelSDK/Auxiliary/QelText.h"

const std::string& GetChapterTitleText(int index) {
    static const std::array<std::string, kChapterTitleCount> titles = {
        QelSDK::ToSjis("このテキストはバグ"),    QelSDK::ToSjis("第１話 霧の港"),
        QelSDK::ToSjis("第２話 灯りの消えた塔"), QelSDK::ToSjis("第３話 約束の鐘"),
        QelSDK::ToSjis("第４話 硝子の森"),       QelSDK::ToSjis("第５話 遠い汽笛"),
        QelSDK::ToSjis("第６話 月の裏側"),       QelSDK::ToSjis("第７話 夜明けの航路"),
    };
    return titles[static_cast<std::size_t>(index)];
}
