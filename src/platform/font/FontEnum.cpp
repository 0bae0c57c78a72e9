/*
 * Lists the installed Japanese font faces through a callback, as GDI's enumeration does, unless a
 * test has set a list to use in their place. fontconfig's listing becomes CP932 records, one per
 * name and sorted, and the enumerator walks them until the callback answers 0. The replaceable
 * list is state shared between callers: a lock guards the pointer to it, and is released before
 * the callback runs.
 */
#include "platform/font/FontEnum.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/font/FontMatch.h"
#include "platform/text/Text.h"

namespace platform {
namespace {

// fontconfig's spacing of a proportional face.
constexpr int kProportional = 0;

std::mutex hookLock;
std::shared_ptr<const std::vector<FontFamilyRecord>> hookFaces;

// The longest prefix of a CP932 name that fits `room` bytes without
// splitting a double-byte character.
std::string CutName(const std::string& name, std::size_t room) {
    std::size_t end = 0;
    while (end < name.size()) {
        const auto c = static_cast<unsigned char>(name[end]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        const std::size_t step = lead ? 2 : 1;
        // With room for 63 bytes, a name of 32 double-byte characters stops at 62, since the next
        // step would reach 64.
        if (end + step > room) break;
        end += step;
    }
    return name.substr(0, end);
}

std::vector<FontFamilyRecord> SystemFaces() {
    // One record per name, in name order.
    std::map<std::string, FontFamilyRecord> byName;
    for (const font::FaceListing& face : font::ListFaces("ja")) {
        bool complete = false;
        FontFamilyRecord record;
        record.fullName = Utf8ToCp932(face.fullName, &complete);
        if (!complete || record.fullName.empty()) continue;
        record.fullName = CutName(record.fullName, LF_FULLFACESIZE - 1);
        if (face.format == "TrueType" || face.format == "CFF")
            record.fontType = TRUETYPE_FONTTYPE;
        else
            record.fontType = face.outline ? 0 : RASTER_FONTTYPE;
        record.pitchAndFamily = face.spacing == kProportional ? TMPF_FIXED_PITCH : 0;
        // emplace keeps the first record of a name, so faces whose names become equal after the
        // cut give one entry.
        byName.emplace(record.fullName, record);
    }
    std::vector<FontFamilyRecord> out;
    out.reserve(byName.size());
    for (auto& [name, record] : byName) out.push_back(std::move(record));
    return out;
}

}  // namespace

int EnumFontFamiliesExA(HDC, const LOGFONTA& logfont, const FONTENUMPROCA& proc, std::uint32_t) {
    if (!proc) return 1;
    if (logfont.lfCharSet != SHIFTJIS_CHARSET && logfont.lfCharSet != DEFAULT_CHARSET) return 1;
    std::shared_ptr<const std::vector<FontFamilyRecord>> hooked;
    {
        std::lock_guard guard(hookLock);
        // The copied pointer keeps this list alive even if the hook is replaced meanwhile.
        hooked = hookFaces;
    }
    const std::vector<FontFamilyRecord> faces = hooked ? *hooked : SystemFaces();
    // A name that fills all 32 bytes has no NUL, so the array's size bounds the search.
    const std::string wanted(logfont.lfFaceName, strnlen(logfont.lfFaceName, LF_FACESIZE));
    int answer = 1;
    for (const FontFamilyRecord& face : faces) {
        if (!wanted.empty() && face.fullName != wanted) continue;
        ENUMLOGFONTEXA font;
        const std::string name = CutName(face.fullName, LF_FULLFACESIZE - 1);
        // The array starts zeroed and the name is at most 63 bytes, so a NUL follows it.
        std::memcpy(font.elfFullName, name.data(), name.size());
        NEWTEXTMETRICA metric;
        metric.tmPitchAndFamily = face.pitchAndFamily;
        answer = proc(font, metric, face.fontType);
        if (answer == 0) break;
    }
    return answer;
}

std::string GetFaceAliasFullName(const std::string& cp932Face) {
    return font::AliasFullName(cp932Face);
}

void SetFontFamilyHook(std::shared_ptr<const std::vector<FontFamilyRecord>> faces) {
    std::lock_guard guard(hookLock);
    hookFaces = std::move(faces);
}

}  // namespace platform
