/*
 * Builds the list of selectable font names and looks a stored name up in it. Enumerate collects
 * names through a callback run for each face the system reports, and Find turns a name into an
 * index into that same list, so indices hold just for the list passed in.
 */
#include "scene/Config/ConfigFontList.h"

#include <algorithm>

#include "platform/font/FontEnum.h"

namespace ConfigFontList {

std::vector<std::string> Enumerate() {
    std::vector<std::string> fonts;
    platform::LOGFONTA want;
    want.lfCharSet = platform::SHIFTJIS_CHARSET;
    const platform::HDC dc = platform::CreateCompatibleDC(platform::HDC{});
    platform::EnumFontFamiliesExA(
        dc, want,
        [&fonts](const platform::ENUMLOGFONTEXA& font, const platform::NEWTEXTMETRICA& metric,
                 std::uint32_t type) {
            const std::string name(font.elfFullName);
            // In Win32 the TMPF_FIXED_PITCH bit is set for variable-pitch fonts, so a clear bit is
            // what selects fixed pitch.
            if ((type & platform::TRUETYPE_FONTTYPE) != 0 &&
                (metric.tmPitchAndFamily & platform::TMPF_FIXED_PITCH) == 0 && !name.empty() &&
                name[0] != '@')
                fonts.push_back(name);
            return 1;  // every face is looked at
        },
        0);
    if (dc) platform::DeleteDC(dc);
    return fonts;
}

int Find(const std::vector<std::string>& fonts, const std::string& name) {
    auto at = std::find(fonts.begin(), fonts.end(), name);
    if (at == fonts.end()) {
        // The alias is tried after the exact match fails, so a listed name wins over its alias.
        const std::string alias = platform::GetFaceAliasFullName(name);
        if (!alias.empty()) at = std::find(fonts.begin(), fonts.end(), alias);
    }
    return at == fonts.end() ? -1 : static_cast<int>(at - fonts.begin());
}

}  // namespace ConfigFontList
