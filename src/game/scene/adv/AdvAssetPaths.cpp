/*
 * Builds file paths from the numbers used in scripts by cutting the decimal digits into groups.
 * Pictures go by range to a background, a stand picture or an event picture, and only the last
 * kind consults the id list and the disk. Stand pictures and voices share the character folder
 * table, indexed by the millions of the number.
 */
#include "scene/adv/AdvAssetPaths.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"

namespace {

// Row k begins with k in two digits; the demo's characters have a name.
const std::array<const char*, kCharacterFolderCount> kFolders = {
    "00", "01haru", "02sora", "03ren", "04", "05", "06", "07", "08", "09", "10", "11", "12",
    "13", "14",     "15",     "16",    "17", "18", "19", "20", "21", "22", "23", "24", "25",
    "26", "27",     "28",     "29",    "30", "31", "32", "33", "34", "35", "36", "37", "38",
    "39", "40",     "41",     "42",    "43", "44", "45", "46", "47", "48", "49", "50", "51",
    "52", "53",     "54",     "55",    "56", "57", "58", "59", "60", "61", "62", "63", "64"};

// Sorted, for the binary search.
constexpr std::array<int, 50> kPngBackgrounds = {
    300000, 300500, 301000, 301500, 302000, 302500, 303000, 303500, 490000, 490010,
    490500, 490510, 492000, 492500, 500000, 500500, 650000, 650500, 651000, 651500,
    652000, 652010, 652500, 652510, 653000, 653500, 654000, 654500, 655000, 655500,
    660000, 660500, 661000, 661500, 662000, 662010, 662500, 662510, 663000, 663500,
    664000, 664500, 665000, 665500, 710000, 710500, 712000, 712010, 712500, 712510};

// The arguments go to a C variadic call, so strings must be passed as c_str() and types must fit
// the format. Results beyond 127 characters are cut.
std::string Format(const char* format, auto... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), format, args...);
    return buffer;
}

}  // namespace

std::string ScriptPathFromNumber(int n) { return Format("script/script%03d.txt", n); }

std::string CharacterFolder(int row) {
    return row >= 0 && row < kCharacterFolderCount ? kFolders[row] : std::string();
}

bool IsPngBackground(int n) {
    return std::binary_search(kPngBackgrounds.begin(), kPngBackgrounds.end(), n);
}

std::string ImagePathFromNumber(int number, const IdList& imageList) {
    // A negative number becomes a very large unsigned one and so passes both range checks below.
    unsigned n = static_cast<unsigned>(number);
    if (n <= 999999u)
        return Format(IsPngBackground(number) ? "adv\\bg\\bg%07u.png" : "adv\\bg\\bg%07u.bmp", n);
    if (n <= 89999999u) {
        // 3001200 has row 3 and gives "std\03ren\s03001200.txt".
        std::string folder = CharacterFolder(static_cast<int>(n / 1000000u));
        if (folder.empty()) return std::string();  // no row: the load reports it
        return Format("std\\%s\\s%08u.txt", folder.c_str(), n);
    }
    auto listed = imageList.find(number);
    if (listed != imageList.end()) return listed->second;
    // 90100502 leaves 100502, which splits into 1, 5 and 2: "adv\event\01\01_005_02".
    unsigned m = n % 90000000u;
    std::string base = Format("adv\\event\\%02u\\%02u_%03u_%02u", m / 100000u, m / 100000u,
                              (m / 100u) % 1000u, m % 100u);
    // BMP wins when both files exist; with neither, the path is returned without an extension.
    if (QelSDK::CFileRead::Exists(base + ".bmp")) return base + ".bmp";
    if (QelSDK::CFileRead::Exists(base + ".png")) return base + ".png";
    return base;
}

std::string VoicePathFromNumber(int n) {
    // The negative test is needed because division rounds toward zero: -5 / 1000000 is 0 and would
    // pass as row 0.
    if (n < 0 || n / 1000000 >= kCharacterFolderCount) return Format("voice\\etc\\v%08d.ogg", n);
    return Format("voice\\%s\\v%08d.ogg", CharacterFolder(n / 1000000).c_str(), n);
}

void LoadIdList(const std::string& path, IdList& list) {
    std::vector<std::uint8_t> bytes;
    if (QelSDK::ReadWholeFile(path, bytes) != 0) return;
    LoadIdListFromMemory(std::string(bytes.begin(), bytes.end()), list);
}
