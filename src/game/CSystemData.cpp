/*
 * Keeps one fixed-size record in memory and moves it to and from disk as a single block of bytes.
 * Construction fills in defaults; Load replaces them only with a full-size record that has passed
 * ClampRecord, and Save writes the current bytes back. Setters touch memory alone, so a change
 * reaches the disk at the next Save. Small tables spend a byte per flag, while the CG, read-text
 * and music tables pack eight flags into one.
 */
#include "CSystemData.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/Windows/QelWindowsVersion.h"

using QelSDK::AssertReport;

namespace {

constexpr int kDefaultVolume = 5000;
constexpr int kDefaultScreenMode = 1;
constexpr int kTextSpeedMax = 50;
constexpr int kAutoSpeedMax = 180;
constexpr int kWindowAlphaMax = 255;

// Whether i indexes a table of `count` entries; reports it when not.
bool InRange(const QelSDK::SOURCELOCATION& where, int i, int count, const char* message) {
    bool inside = i >= 0 && i < count;
    // AssertReport is given the failing condition, hence the negation. The caller must still act
    // on the answer.
    AssertReport(where, !inside, message, i);
    return inside;
}

// Bit 0 is the lowest bit of byte 0, so index 10 is bit 2 of byte 1. Neither helper checks the
// index; callers run InRange first.
bool GetBit(const std::uint8_t* table, int i) { return (table[i / 8] >> (i % 8)) & 1; }
void SetBit(std::uint8_t* table, int i) {
    table[i / 8] = static_cast<std::uint8_t>(table[i / 8] | (1u << (i % 8)));
}

// The number of bytes of a stored face name to keep: up to the first NUL,
// at most 255, and never ending on a lead byte whose pair was cut.
std::size_t FontNameLength(const char* name) {
    std::size_t end = 0;
    while (end < CSystemData::kFontNameMax && name[end] != '\0') ++end;
    // Walks whole characters from the start, since a trail byte can have the same value as a lead
    // byte and the last byte alone does not tell which it is. For the bytes 41 83 00, end is 2,
    // the walk stops at the unpaired 83 and the answer is 1.
    std::size_t i = 0;
    while (i < end) {
        bool lead = QelSDK::IsSjisLeadByte(static_cast<unsigned char>(name[i]));
        if (lead && i + 1 >= end) break;  // a lone lead byte at the end
        i += lead ? 2 : 1;
    }
    return i;
}

// Holds every field of a record read from disk to the range its writers
// give it, so that no reader indexes or multiplies out of range.
void ClampRecord(SystemDataRecord& r) {
    // An unknown mode falls back to the default, not to the nearest limit: 7 becomes 1, not 2.
    if (r.screenMode < 0 || r.screenMode > 2) r.screenMode = kDefaultScreenMode;
    for (std::int32_t& v : r.volume) v = std::clamp(v, 0, CSystemData::kVolumeMax);
    r.textSpeed = std::clamp(r.textSpeed, 0, kTextSpeedMax);
    r.autoSpeed = std::clamp(r.autoSpeed, 0, kAutoSpeedMax);
    r.windowAlpha = std::clamp(r.windowAlpha, 0, kWindowAlphaMax);
    r.saveCursor = std::clamp(r.saveCursor, -1, CSystemData::kSaveCursorMax);
    r.savePage = std::clamp(r.savePage, 0, CSystemData::kSavePageMax);
    std::size_t length = FontNameLength(r.fontName);
    // length is at most 255 of the 256 bytes, so at least one zero is written and the name stays
    // terminated.
    std::memset(r.fontName + length, 0, sizeof(r.fontName) - length);
}

}  // namespace

CSystemData::CSystemData() { SetDefault(); }

void CSystemData::SetDefault() {
    // Clears the padding too, since Save writes the record's bytes as they lie.
    std::memset(&r_, 0, sizeof(r_));
    r_.vsyncWait = 1;
    r_.frameSkip = 1;
    r_.supportInfo = 1;
    r_.screenMode = kDefaultScreenMode;
    r_.highQualityMovie = 1;
    r_.asyncLoad = QelSDK::IsWindowsNT() ? 1 : 0;
    for (std::int32_t& v : r_.volume) v = kDefaultVolume;
    for (std::uint8_t& on : r_.soundOn) on = 1;
    for (std::uint8_t& on : r_.voiceGroupOn) on = 1;
    r_.effectOn = 1;
    r_.textSpeed = 5;
    r_.autoSpeed = 25;
    r_.windowAlpha = 204;
    std::string font = SJIS("ＭＳ ゴシック");
    std::memcpy(r_.fontName, font.c_str(), font.size() + 1);
    // 0 is a real slot, so "none" needs a value of its own.
    r_.saveCursor = -1;
}

int CSystemData::Load() {
    QelSDK::CFileRead file;
    // The file has no header, so its exact size is the one check of its layout before reading.
    if (!QelSDK::CFileRead::Exists(kFileName) || file.Open(kFileName) != 0 ||
        file.GetSize() != kFileSize) {
        SetDefault();
        return 0;
    }
    // Read into a scratch record, so that a short read cannot leave half a file.
    auto read = std::make_unique<SystemDataRecord>();
    if (file.Read(read.get(), kFileSize) != kFileSize) {
        SetDefault();
        return 0;
    }
    // Clamped while still in the scratch record, so r_ never takes unchecked values from disk.
    ClampRecord(*read);
    r_ = *read;
    return 0;
}

int CSystemData::Save() {
    // ClampRecord leaves this word as the file had it, so it is reset before writing.
    r_.reserved0 = 0;
    return QelSDK::CFileWrite::WriteFile(kFileName, &r_, kFileSize);
}

int CSystemData::GetVolume(int i) const {
    if (!InRange(QEL_HERE, i, 4, SJIS("範囲外の値です %d"))) return 0;
    return r_.volume[i];
}

void CSystemData::SetVolume(int i, int volume) {
    if (!InRange(QEL_HERE, i, 4, SJIS("範囲外の値です %d"))) return;
    // The report does not stop the store: 12000 is kept and saved, and the next Load brings it
    // down to 10000.
    AssertReport(QEL_HERE, volume > kVolumeMax, SJIS("範囲外の値です %d"), volume);
    r_.volume[i] = volume;
}

bool CSystemData::IsSoundOn(int i) const {
    if (!InRange(QEL_HERE, i, 4, SJIS("範囲外の値です %d"))) return false;
    return r_.soundOn[i] != 0;
}

void CSystemData::SetSoundOn(int i, bool on) {
    if (InRange(QEL_HERE, i, 4, SJIS("範囲外の値です %d"))) r_.soundOn[i] = on;
}

bool CSystemData::IsVoiceGroupOn(int i) const {
    if (!InRange(QEL_HERE, i, 2, SJIS("範囲外の値です %d"))) return false;
    return r_.voiceGroupOn[i] != 0;
}

void CSystemData::SetVoiceGroupOn(int i, bool on) {
    if (InRange(QEL_HERE, i, 2, SJIS("範囲外の値です %d"))) r_.voiceGroupOn[i] = on;
}

void CSystemData::GetFontName(std::string& out) const {
    out.assign(r_.fontName, ::strnlen(r_.fontName, sizeof(r_.fontName)));
}

void CSystemData::SetFontName(const std::string& name) {
    // The stored name ends at its first NUL, as the field does.
    std::size_t length = ::strnlen(name.c_str(), name.size());
    bool tooLong = length > static_cast<std::size_t>(kFontNameMax);
    AssertReport(QEL_HERE, tooLong, SJIS("文字列が長すぎます"));
    if (tooLong) return;
    // The copy below brings no NUL, so the zeroes provide it and also wipe the tail of a longer
    // earlier name.
    std::memset(r_.fontName, 0, sizeof(r_.fontName));
    std::memcpy(r_.fontName, name.c_str(), length);
}

bool CSystemData::IsStamp(int i) const {
    if (!InRange(QEL_HERE, i, kStampCount, SJIS("指定した番号が大きすぎ %d"))) return false;
    return r_.stamp[i] != 0;
}

void CSystemData::SetStamp(int i) {
    if (InRange(QEL_HERE, i, kStampCount, SJIS("指定した番号が大きすぎ %d"))) r_.stamp[i] = 1;
}

void CSystemData::SetCleared(int i) {
    if (InRange(QEL_HERE, i, kChapterCount, SJIS("範囲外の値です %d"))) r_.cleared[i] = 1;
}

bool CSystemData::IsUnlocked(int i) const {
    if (!InRange(QEL_HERE, i, kEpisodeCount, SJIS("範囲外の値です %d"))) return false;
    return r_.unlocked[i] != 0;
}

void CSystemData::SetUnlocked(int i) {
    if (InRange(QEL_HERE, i, kEpisodeCount, SJIS("範囲外の値です %d"))) r_.unlocked[i] = 1;
}

void CSystemData::SetMemoryFlag(int i) {
    if (InRange(QEL_HERE, i, kMemoryFlagCount, SJIS("範囲外の値です %d"))) r_.memoryFlag[i] = 1;
}

void CSystemData::SetCGFlag(int i) {
    if (InRange(QEL_HERE, i, kCGFlagCount, SJIS("範囲外の値です %d"))) SetBit(r_.cgFlags, i);
}

bool CSystemData::IsTextRead(int script, int item) const {
    if (!InRange(QEL_HERE, script, kScriptCount, SJIS("スクリプト番号が大きすぎます %d")))
        return false;
    // Checked apart from the script number: item 8192 would be byte 1024, the start of the next
    // script's row.
    if (!InRange(QEL_HERE, item, kTextItemCount, SJIS("テキスト番号が大きすぎます %d")))
        return false;
    return GetBit(r_.textRead[script], item);
}

void CSystemData::SetTextRead(int script, int item) {
    if (!InRange(QEL_HERE, script, kScriptCount, SJIS("スクリプト番号が大きすぎます %d"))) return;
    if (!InRange(QEL_HERE, item, kTextItemCount, SJIS("テキスト番号が大きすぎます %d"))) return;
    SetBit(r_.textRead[script], item);
}

void CSystemData::SetBGMFlag(int i) {
    // The last index, 9215, is bit 7 of byte 1151, the end of the table.
    if (InRange(QEL_HERE, i, kBGMFlagCount, SJIS("範囲外の値です %d"))) SetBit(r_.bgmFlags, i);
}
