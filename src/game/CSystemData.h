#pragma once
// Settings and progress that outlive a save slot: start-up options, volumes
// and sound switches, text options, the font, stamps, chapter and episode
// progress, replay, CG, read-text and music flags, and the save screens'
// last position. One fixed record, stored whole as "data/system.dat".
//
// Typical use: CApp loads it once at start-up (Load), scenes read and change
// it in memory at any time, and every save and the shutdown write it (Save).
// Flags once set are never cleared, except by SetDefault.
//
// Every indexed accessor checks its index: outside its table it reports
// through AssertReport, reads as 0 (off) and writes nothing. Negative
// indices are outside every table.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

// The stored record, byte for byte (little-endian, no header).
struct SystemDataRecord {
    std::int32_t reserved0;  // 0 in every written file
    std::uint8_t hardwareTnL;
    std::uint8_t multiBuffering;
    std::uint8_t vsyncWait;
    std::uint8_t frameSkip;
    std::uint8_t texture16Bit;
    std::uint8_t supportInfo;
    std::uint8_t pad0[2];
    std::int32_t screenMode;  // 0 full screen speed, 1 full screen quality, 2 window
    std::uint8_t highQualityMovie;
    std::uint8_t extendScreen;
    std::uint8_t asyncLoad;
    std::uint8_t switchShiftFix;
    std::uint8_t safeMode;
    std::uint8_t pad1[3];
    std::int32_t volume[4];   // master, BGM, SE, voice: 0 to 10000
    std::uint8_t soundOn[4];  // all, BGM, SE, voice
    std::uint8_t voiceGroupOn[2];
    std::uint8_t effectOn;
    std::uint8_t skipUnread;
    std::uint8_t autoSkipRead;
    std::uint8_t pad2[3];
    std::int32_t textSpeed;
    std::int32_t autoSpeed;
    std::int32_t windowAlpha;
    char fontName[256];  // CP932, NUL-terminated
    std::uint8_t stamp[18];
    std::uint8_t cleared[64];
    std::uint8_t unlocked[64];
    std::uint8_t memoryFlag[32];
    std::uint8_t cgFlags[1920];        // 15360 bits
    std::uint8_t textRead[250][1024];  // 8192 bits per script
    std::uint8_t pad3[2];
    std::int32_t saveCursor;  // slot within the page, -1 none
    std::int32_t savePage;
    std::int32_t reserved1;
    std::uint8_t bgmFlags[1152];  // 9216 bits
};

static_assert(std::endian::native == std::endian::little, "the record is stored as laid out");
static_assert(sizeof(SystemDataRecord) == 259584);
static_assert(offsetof(SystemDataRecord, hardwareTnL) == 0x004);
static_assert(offsetof(SystemDataRecord, multiBuffering) == 0x005);
static_assert(offsetof(SystemDataRecord, vsyncWait) == 0x006);
static_assert(offsetof(SystemDataRecord, frameSkip) == 0x007);
static_assert(offsetof(SystemDataRecord, texture16Bit) == 0x008);
static_assert(offsetof(SystemDataRecord, supportInfo) == 0x009);
static_assert(offsetof(SystemDataRecord, screenMode) == 0x00C);
static_assert(offsetof(SystemDataRecord, highQualityMovie) == 0x010);
static_assert(offsetof(SystemDataRecord, extendScreen) == 0x011);
static_assert(offsetof(SystemDataRecord, asyncLoad) == 0x012);
static_assert(offsetof(SystemDataRecord, switchShiftFix) == 0x013);
static_assert(offsetof(SystemDataRecord, safeMode) == 0x014);
static_assert(offsetof(SystemDataRecord, volume) == 0x018);
static_assert(offsetof(SystemDataRecord, soundOn) == 0x028);
static_assert(offsetof(SystemDataRecord, voiceGroupOn) == 0x02C);
static_assert(offsetof(SystemDataRecord, effectOn) == 0x02E);
static_assert(offsetof(SystemDataRecord, skipUnread) == 0x02F);
static_assert(offsetof(SystemDataRecord, autoSkipRead) == 0x030);
static_assert(offsetof(SystemDataRecord, textSpeed) == 0x034);
static_assert(offsetof(SystemDataRecord, autoSpeed) == 0x038);
static_assert(offsetof(SystemDataRecord, windowAlpha) == 0x03C);
static_assert(offsetof(SystemDataRecord, fontName) == 0x040);
static_assert(offsetof(SystemDataRecord, stamp) == 0x140);
static_assert(offsetof(SystemDataRecord, cleared) == 0x152);
static_assert(offsetof(SystemDataRecord, unlocked) == 0x192);
static_assert(offsetof(SystemDataRecord, memoryFlag) == 0x1D2);
static_assert(offsetof(SystemDataRecord, cgFlags) == 0x1F2);
static_assert(offsetof(SystemDataRecord, textRead) == 0x972);
static_assert(offsetof(SystemDataRecord, pad3) == 0x3F172);
static_assert(offsetof(SystemDataRecord, saveCursor) == 0x3F174);
static_assert(offsetof(SystemDataRecord, savePage) == 0x3F178);
static_assert(offsetof(SystemDataRecord, reserved1) == 0x3F17C);
static_assert(offsetof(SystemDataRecord, bgmFlags) == 0x3F180);

class CSystemData {
public:
    static constexpr int kFileSize = static_cast<int>(sizeof(SystemDataRecord));
    static constexpr const char* kFileName = "data/system.dat";
    static constexpr int kVolumeMax = 10000;
    static constexpr int kScriptCount = 250;
    static constexpr int kTextItemCount = 8192;
    static constexpr int kStampCount = 18;
    static constexpr int kChapterCount = 64;
    static constexpr int kEpisodeCount = 64;
    static constexpr int kMemoryFlagCount = 32;
    static constexpr int kCGFlagCount = 15360;
    static constexpr int kBGMFlagCount = 9216;
    static constexpr int kFontNameMax = 255;  // bytes before the NUL
    // The save screens' cursor runs to 20: the load scene's quick save.
    static constexpr int kSaveCursorMax = 20;
    static constexpr int kSavePageMax = 9;

    CSystemData();

    // Zeroes the record, then the defaults.
    void SetDefault();
    // Reads "data/system.dat". A missing or unreadable file, or one of
    // another size, gives the defaults. Every field of a read file is held
    // to the range its writers give it. Answers 0.
    int Load();
    // Sets the reserved word to 0 and replaces "data/system.dat" whole.
    // 0 written; 1 failed (logged by the file writer).
    int Save();

    bool IsHardwareTnL() const { return r_.hardwareTnL != 0; }
    void SetHardwareTnL(bool on) { r_.hardwareTnL = on; }
    bool IsMultiBuffering() const { return r_.multiBuffering != 0; }
    void SetMultiBuffering(bool on) { r_.multiBuffering = on; }
    bool IsVSyncWait() const { return r_.vsyncWait != 0; }
    void SetVSyncWait(bool on) { r_.vsyncWait = on; }
    bool IsFrameSkip() const { return r_.frameSkip != 0; }
    void SetFrameSkip(bool on) { r_.frameSkip = on; }
    bool Is16BitTextuer() const { return r_.texture16Bit != 0; }
    void Set16BitTextuer(bool on) { r_.texture16Bit = on; }
    bool IsSupportInfo() const { return r_.supportInfo != 0; }
    void SetSupportInfo(bool on) { r_.supportInfo = on; }
    int GetScreenMode() const { return r_.screenMode; }
    void SetScreenMode(int mode) { r_.screenMode = mode; }
    bool IsHighQualityMovie() const { return r_.highQualityMovie != 0; }
    void SetHighQualityMovie(bool on) { r_.highQualityMovie = on; }
    bool IsExtendScreen() const { return r_.extendScreen != 0; }
    void SetExtendScreen(bool on) { r_.extendScreen = on; }
    bool IsAsyncLoad() const { return r_.asyncLoad != 0; }
    void SetAsyncLoad(bool on) { r_.asyncLoad = on; }
    bool IsSwitchShiftFix() const { return r_.switchShiftFix != 0; }
    void SetSwitchShiftFix(bool on) { r_.switchShiftFix = on; }
    bool IsSafeMode() const { return r_.safeMode != 0; }
    void SetSafeMode(bool on) { r_.safeMode = on; }

    // i: 0 master, 1 BGM, 2 SE, 3 voice. A volume above 10000 is reported
    // and stored all the same.
    int GetVolume(int i) const;
    void SetVolume(int i, int volume);
    // i: 0 all, 1 BGM, 2 SE, 3 voice.
    bool IsSoundOn(int i) const;
    void SetSoundOn(int i, bool on);
    // i: voice group 0 or 1.
    bool IsVoiceGroupOn(int i) const;
    void SetVoiceGroupOn(int i, bool on);

    bool IsEffectOn() const { return r_.effectOn != 0; }
    void SetEffectOn(bool on) { r_.effectOn = on; }
    bool IsSkipUnread() const { return r_.skipUnread != 0; }
    void SetSkipUnread(bool on) { r_.skipUnread = on; }
    bool IsAutoSkipRead() const { return r_.autoSkipRead != 0; }
    void SetAutoSkipRead(bool on) { r_.autoSkipRead = on; }
    int GetTextSpeed() const { return r_.textSpeed; }
    void SetTextSpeed(int speed) { r_.textSpeed = speed; }
    int GetAutoSpeed() const { return r_.autoSpeed; }
    void SetAutoSpeed(int speed) { r_.autoSpeed = speed; }
    int GetWindowAlpha() const { return r_.windowAlpha; }
    void SetWindowAlpha(int alpha) { r_.windowAlpha = alpha; }

    // The face name (CP932). A name longer than 255 bytes is reported and
    // nothing is stored.
    void GetFontName(std::string& out) const;
    void SetFontName(const std::string& name);

    // Stamps 0 to 17.
    bool IsStamp(int i) const;
    void SetStamp(int i);
    // Chapters 0 to 63.
    void SetCleared(int i);
    // Episodes 0 to 63.
    bool IsUnlocked(int i) const;
    void SetUnlocked(int i);
    // Scene-replay flags 0 to 31.
    void SetMemoryFlag(int i);
    // CG bits 0 to 15359.
    void SetCGFlag(int i);
    // Read marks: scripts 0 to 249, items 0 to 8191.
    bool IsTextRead(int script, int item) const;
    void SetTextRead(int script, int item);
    // Music heard, by track number 0 to 9215.
    void SetBGMFlag(int i);

    int GetSaveCursor() const { return r_.saveCursor; }
    void SetSaveCursor(int cursor) { r_.saveCursor = cursor; }
    int GetSavePage() const { return r_.savePage; }
    void SetSavePage(int page) { r_.savePage = page; }

    // The record as it would be written (for checks of the stored form).
    const SystemDataRecord& GetRecord() const { return r_; }

private:
    SystemDataRecord r_;
};
