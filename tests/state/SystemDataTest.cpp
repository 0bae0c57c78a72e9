/*
 * Checks the settings record behind CSystemData: its defaults, its round trip through the file,
 * and what the accessors do at the edges of their tables. Most load tests take the bytes of a
 * default record, patch them at an offset, write them into the scratch folder and call Load, so
 * values the setters would not normally produce still reach it. Results are read back through the
 * accessors or compared as whole records. The count of assertion boxes from the base fixture tells
 * a reported misuse from a silent correction, and it adds up within one test.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "CSystemData.h"
#include "StateFixtures.h"
#include "platform/system/FileSystem.h"

namespace {

using statetest::GameFolder;

// Load and Save take no path, so the tests reach the same file through this name, relative to the
// scratch folder.
constexpr const char* kFile = "data/system.dat";

// Copies the whole object, reserved words included, so comparing two results is a byte for byte
// comparison that no accessor can hide a difference from.
std::string RecordBytes(const SystemDataRecord& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof(r));
}

// The bytes of a default record with one int32 field changed.
std::string DefaultsWithInt(std::size_t offset, std::int32_t value) {
    auto data = std::make_unique<CSystemData>();
    std::string bytes = RecordBytes(data->GetRecord());
    // The value goes in by memcpy because the offset is a plain byte position. Nothing checks it:
    // offset + 4 must stay within the record.
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
    return bytes;
}

// The base constructor has already made the "data" folder when data_ is created. Each test, and
// each parameter of a parameterized one, gets a new fixture and so a new record.
class SystemData : public GameFolder {
protected:
    std::unique_ptr<CSystemData> data_ = std::make_unique<CSystemData>();
};

TEST_F(SystemData, DefaultsAreTheShippedSettings) {
    CSystemData& d = *data_;
    // Two fields are moved off their defaults first, so that SetDefault has something to undo;
    // both are checked again below.
    d.SetScreenMode(2);
    d.SetStamp(3);
    d.SetDefault();
    EXPECT_EQ(d.GetScreenMode(), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.GetVolume(i), 5000);
        EXPECT_TRUE(d.IsSoundOn(i));
    }
    EXPECT_TRUE(d.IsVoiceGroupOn(0));
    EXPECT_TRUE(d.IsVoiceGroupOn(1));
    EXPECT_EQ(d.GetTextSpeed(), 5);
    EXPECT_EQ(d.GetAutoSpeed(), 25);
    EXPECT_EQ(d.GetWindowAlpha(), 204);
    std::string font;
    d.GetFontName(font);
    EXPECT_EQ(font, SJIS("ＭＳ ゴシック"));
    EXPECT_EQ(d.GetSaveCursor(), -1);
    EXPECT_EQ(d.GetSavePage(), 0);
    EXPECT_TRUE(d.IsAsyncLoad());  // this system is of the NT kind
    EXPECT_TRUE(d.IsVSyncWait());
    EXPECT_TRUE(d.IsFrameSkip());
    EXPECT_TRUE(d.IsSupportInfo());
    EXPECT_TRUE(d.IsHighQualityMovie());
    EXPECT_TRUE(d.IsEffectOn());
    EXPECT_FALSE(d.IsHardwareTnL());
    EXPECT_FALSE(d.IsMultiBuffering());
    EXPECT_FALSE(d.Is16BitTextuer());
    EXPECT_FALSE(d.IsExtendScreen());
    EXPECT_FALSE(d.IsSwitchShiftFix());
    EXPECT_FALSE(d.IsSafeMode());
    EXPECT_FALSE(d.IsSkipUnread());
    EXPECT_FALSE(d.IsAutoSkipRead());
    EXPECT_FALSE(d.IsStamp(3));
    EXPECT_EQ(Asserts(), 0);
}

TEST_F(SystemData, SaveThenLoadKeepsEveryField) {
    CSystemData& d = *data_;
    // The values differ from the defaults where a default is checked above, so a field lost on the
    // way cannot pass by falling back to it.
    d.SetScreenMode(2);
    d.SetHardwareTnL(true);
    d.SetAsyncLoad(false);
    d.SetVolume(2, 1234);
    d.SetSoundOn(3, false);
    d.SetVoiceGroupOn(1, false);
    d.SetTextSpeed(50);
    d.SetAutoSpeed(180);
    d.SetWindowAlpha(0);
    d.SetFontName(SJIS("ＩＰＡ明朝"));
    d.SetStamp(17);
    d.SetUnlocked(63);
    // Last item of the last script: byte 249 * 1024 + 1023 = 255999 of the table, bit 7. The
    // stamp, unlocked, CG and BGM indexes here are likewise the last ones accepted.
    d.SetTextRead(249, 8191);
    d.SetCGFlag(15359);
    d.SetBGMFlag(9215);
    d.SetSaveCursor(20);
    d.SetSavePage(9);
    ASSERT_EQ(d.Save(), 0);
    ASSERT_EQ(Read(kFile).size(), 259584u);

    // A second object does the loading, so nothing can survive merely by still being in memory.
    auto loaded = std::make_unique<CSystemData>();
    EXPECT_EQ(loaded->Load(), 0);
    EXPECT_EQ(RecordBytes(loaded->GetRecord()), RecordBytes(d.GetRecord()));
    EXPECT_TRUE(loaded->IsTextRead(249, 8191));
    EXPECT_EQ(loaded->GetSaveCursor(), 20);
}

TEST_F(SystemData, ReservedWordIsWrittenZero) {
    // The word is planted in the file, since only a load can bring a nonzero value in here. The
    // test looks at the file after Save, so it holds whether loading or saving clears the word.
    Write(kFile, DefaultsWithInt(0, 0x12345678));
    ASSERT_EQ(data_->Load(), 0);
    ASSERT_EQ(data_->Save(), 0);
    std::string bytes = Read(kFile);
    ASSERT_EQ(bytes.size(), 259584u);
    EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\0'));
}

// A file that is not exactly one record gives the defaults, whatever it was.
class SystemDataSize : public SystemData, public ::testing::WithParamInterface<int> {};

TEST_P(SystemDataSize, OtherSizesGiveTheDefaults) {
    // The filler differs from the defaults, so taking over even part of the file would show in the
    // comparison.
    Write(kFile, std::string(GetParam(), '\x07'));
    data_->SetScreenMode(2);
    data_->SetStamp(0);
    // A wrong size counts as success: the answer is 0, and the values set just before are replaced
    // by the defaults.
    EXPECT_EQ(data_->Load(), 0);
    // The temporary object lives until the end of the full expression, and RecordBytes has copied
    // its bytes by then.
    EXPECT_EQ(RecordBytes(data_->GetRecord()), RecordBytes(CSystemData().GetRecord()));
}

// An empty file, and one byte either side of the exact size of 259584.
INSTANTIATE_TEST_SUITE_P(Sizes, SystemDataSize, ::testing::Values(0, 259583, 259585));

TEST_F(SystemData, MissingFileGivesTheDefaults) {
    // Set beforehand to show that Load resets the object when there is no file, rather than
    // leaving it as it was.
    data_->SetStamp(0);
    EXPECT_EQ(data_->Load(), 0);
    EXPECT_FALSE(data_->IsStamp(0));
}

// Flags stored as bytes other than 0 and 1 read as on.
TEST_F(SystemData, AnyNonZeroFlagByteIsOn) {
    std::string bytes = RecordBytes(data_->GetRecord());
    bytes[offsetof(SystemDataRecord, safeMode)] = '\x02';
    // Stamps and unlocked flags take one byte each, so the index is added straight to the offset,
    // unlike in the bit tables. 0xFF and 0x80 are negative where char is signed, so a test for
    // "greater than 0" or "equal to 1" could fail here.
    bytes[offsetof(SystemDataRecord, stamp) + 5] = '\xFF';
    bytes[offsetof(SystemDataRecord, unlocked) + 7] = '\x80';
    Write(kFile, bytes);
    ASSERT_EQ(data_->Load(), 0);
    EXPECT_TRUE(data_->IsSafeMode());
    EXPECT_TRUE(data_->IsStamp(5));
    EXPECT_TRUE(data_->IsUnlocked(7));
}

// Every number that a file can hold outside what the writers give is held
// to the writers' range on load.
struct Clamp {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters and
    // digits.
    const char* name;
    std::size_t offset;
    // Written raw into the record at the offset, past the setters and their checks.
    std::int32_t stored;
    std::function<int(const CSystemData&)> read;
    int expected;
};

class SystemDataClamp : public SystemData, public ::testing::WithParamInterface<Clamp> {};

TEST_P(SystemDataClamp, LoadHoldsTheFieldInRange) {
    const Clamp& c = GetParam();
    Write(kFile, DefaultsWithInt(c.offset, c.stored));
    ASSERT_EQ(data_->Load(), 0);
    EXPECT_EQ(c.read(*data_), c.expected);
    // Load corrects a value silently, whereas SetVolume raises an assertion box for one out of
    // range.
    EXPECT_EQ(Asserts(), 0);
}

const auto kScreen = [](const CSystemData& d) { return d.GetScreenMode(); };
// Volumes are consecutive int32 fields: number 0 lies at 0x018, so number 3 lies at 0x018 + 3 * 4
// = 0x024.
const auto kMaster = [](const CSystemData& d) { return d.GetVolume(0); };
const auto kVoice = [](const CSystemData& d) { return d.GetVolume(3); };
const auto kText = [](const CSystemData& d) { return d.GetTextSpeed(); };
const auto kAuto = [](const CSystemData& d) { return d.GetAutoSpeed(); };
const auto kAlpha = [](const CSystemData& d) { return d.GetWindowAlpha(); };
const auto kCursor = [](const CSystemData& d) { return d.GetSaveCursor(); };
const auto kPage = [](const CSystemData& d) { return d.GetSavePage(); };

// Most fields go to the nearest limit: a text speed of 51 becomes 50, a cursor of -2 becomes -1.
// The screen mode instead falls back to its default of 1 from either side, so 3 gives 1 and not 2.
// The alpha cases of 256 and -256 both have a zero low byte, so cutting the value down to a byte
// would give 0 for each and fail the first.
INSTANTIATE_TEST_SUITE_P(Fields, SystemDataClamp,
                         ::testing::Values(Clamp{"ScreenModeInRange", 0x00C, 2, kScreen, 2},
                                           Clamp{"ScreenModeAbove", 0x00C, 3, kScreen, 1},
                                           Clamp{"ScreenModeBelow", 0x00C, -1, kScreen, 1},
                                           Clamp{"MasterAbove", 0x018, 0x7FFFFFFF, kMaster, 10000},
                                           Clamp{"VoiceBelow", 0x024, -5, kVoice, 0},
                                           Clamp{"VoiceEdge", 0x024, 10000, kVoice, 10000},
                                           Clamp{"TextSpeedAbove", 0x034, 51, kText, 50},
                                           Clamp{"TextSpeedBelow", 0x034, -1, kText, 0},
                                           Clamp{"AutoSpeedAbove", 0x038, 181, kAuto, 180},
                                           Clamp{"AutoSpeedEdge", 0x038, 180, kAuto, 180},
                                           Clamp{"AlphaAbove", 0x03C, 256, kAlpha, 255},
                                           Clamp{"AlphaBelow", 0x03C, -256, kAlpha, 0},
                                           Clamp{"CursorQuickSave", 0x3F174, 20, kCursor, 20},
                                           Clamp{"CursorAbove", 0x3F174, 21, kCursor, 20},
                                           Clamp{"CursorBelow", 0x3F174, -2, kCursor, -1},
                                           Clamp{"PageAbove", 0x3F178, 10, kPage, 9},
                                           Clamp{"PageBelow", 0x3F178, -1, kPage, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemData, StoredFontNameStopsAtNulOr255BytesAndNeverOnALoneLeadByte) {
    struct Case {
        std::string stored;  // the 256 bytes of the field, NUL-padded
        std::string expected;
    };
    std::string kanji = SJIS("明");  // one two-byte character
    // At most 255 bytes are kept, as the last byte of the field must be NUL. With 254 letters the
    // two-byte character fills bytes 254 and 255; keeping 255 bytes would leave its lead byte
    // alone, so the whole character goes. With 253 letters it ends at byte 254 and stays, and only
    // the final "A" is dropped.
    Case cases[] = {
        {std::string(256, 'A'), std::string(255, 'A')},
        {std::string(254, 'A') + kanji, std::string(254, 'A')},  // pair cut at 255
        {std::string(253, 'A') + kanji + "A", std::string(253, 'A') + kanji},
        {"Font\0Hidden", "Font"},
        {"AB\x81", "AB"},  // a lead byte whose pair is the NUL
    };
    for (const Case& c : cases) {
        std::string bytes = RecordBytes(CSystemData().GetRecord());
        std::string field = c.stored;
        // Padding to exactly 256 bytes keeps the replacement the same length as the field, so the
        // fields after it do not move and the file keeps the one size Load accepts.
        field.resize(256, '\0');
        bytes.replace(0x40, 256, field);
        Write(kFile, bytes);
        ASSERT_EQ(data_->Load(), 0);
        std::string font;
        data_->GetFontName(font);
        EXPECT_EQ(font, c.expected) << c.stored.size();
        // Nothing of the dropped bytes remains in the field.
        const char* stored = data_->GetRecord().fontName;
        // The length is passed because a string built from the pointer alone would stop at the
        // first NUL and miss leftovers behind it. The name has at most 255 bytes, so at least the
        // terminator is compared.
        EXPECT_EQ(std::string(stored + font.size(), 256 - font.size()),
                  std::string(256 - font.size(), '\0'));
    }
}

TEST_F(SystemData, FontNameLongerThan255BytesIsRefused) {
    data_->SetFontName(std::string(255, 'x'));
    EXPECT_EQ(Asserts(), 0);
    // One byte too many for the field with its NUL. The name is refused whole, not shortened, and
    // the earlier one stays.
    data_->SetFontName(std::string(256, 'y'));
    EXPECT_EQ(Asserts(), 1);
    EXPECT_TRUE(LastAssertHas("文字列が長すぎます"));
    std::string font;
    data_->GetFontName(font);
    EXPECT_EQ(font, std::string(255, 'x'));
    // A shorter name clears what the longer one left.
    data_->SetFontName("ab");
    data_->GetFontName(font);
    EXPECT_EQ(font, "ab");
    // Index 2 is the terminator of "ab"; index 3 would still be 'x' if only the new name and its
    // NUL had been copied.
    EXPECT_EQ(data_->GetRecord().fontName[3], '\0');
}

TEST_F(SystemData, VolumeAboveTheRangeIsReportedAndStored) {
    // The setter reports the value but does not limit it, so memory can hold a volume above 10000.
    // Code that reads volumes cannot rely on the range that Load enforces.
    data_->SetVolume(1, 12000);
    EXPECT_EQ(Asserts(), 1);
    EXPECT_TRUE(LastAssertHas("範囲外の値です 12000"));
    EXPECT_EQ(data_->GetVolume(1), 12000);
}

// Flag i of a bit table is bit i mod 8 of byte i / 8.
TEST_F(SystemData, BitTablesHoldFlagIInByteIOver8) {
    struct Case {
        std::function<void(CSystemData&, int)> set;
        std::size_t table;
        int index;
    };
    auto cg = [](CSystemData& d, int i) { d.SetCGFlag(i); };
    auto bgm = [](CSystemData& d, int i) { d.SetBGMFlag(i); };
    auto text7 = [](CSystemData& d, int i) { d.SetTextRead(7, i); };
    // Each script has a row of 1024 bytes, or 8192 items, so script 7 starts 7168 bytes into the
    // table.
    const std::size_t textOf7 = offsetof(SystemDataRecord, textRead) + 7 * 1024;
    Case cases[] = {
        {cg, offsetof(SystemDataRecord, cgFlags), 0},
        {cg, offsetof(SystemDataRecord, cgFlags), 13},
        {cg, offsetof(SystemDataRecord, cgFlags), 15359},
        {bgm, offsetof(SystemDataRecord, bgmFlags), 9},
        {bgm, offsetof(SystemDataRecord, bgmFlags), 9215},
        {text7, textOf7, 8},
        {text7, textOf7, 8191},
    };
    for (const Case& c : cases) {
        auto d = std::make_unique<CSystemData>();
        std::string before = RecordBytes(d->GetRecord());
        c.set(*d, c.index);
        std::string after = RecordBytes(d->GetRecord());
        std::size_t byte = c.table + c.index / 8;
        std::string expected = before;
        // Index 13 gives byte 13 / 8 = 1 and bit 13 % 8 = 5, so the byte becomes 0x20. Plain
        // assignment is enough because these tables start out zero in a default record. Comparing
        // the whole record also catches a bit that lands in a neighbouring row or table.
        expected[byte] = static_cast<char>(1u << (c.index % 8));
        EXPECT_EQ(after, expected) << c.index;
        c.set(*d, c.index);  // setting again changes nothing
        EXPECT_EQ(RecordBytes(d->GetRecord()), expected);
    }
    EXPECT_EQ(Asserts(), 0);
}

TEST_F(SystemData, ReadMarksOfTheLastScriptAndItem) {
    EXPECT_FALSE(data_->IsTextRead(249, 8191));
    data_->SetTextRead(249, 8191);
    EXPECT_TRUE(data_->IsTextRead(249, 8191));
    // The neighbours stay unread: item 8190 is the next bit of the same byte, and script 248 has
    // the same position one row earlier.
    EXPECT_FALSE(data_->IsTextRead(249, 8190));
    EXPECT_FALSE(data_->IsTextRead(248, 8191));
    EXPECT_EQ(Asserts(), 0);

    // Without the check on the script number this index would fall just behind the table's 250
    // rows.
    EXPECT_FALSE(data_->IsTextRead(250, 0));
    EXPECT_EQ(Asserts(), 1);
    EXPECT_TRUE(LastAssertHas("スクリプト番号が大きすぎます 250"));
    EXPECT_FALSE(data_->IsTextRead(0, 8192));
    EXPECT_TRUE(LastAssertHas("テキスト番号が大きすぎます 8192"));
}

// Every indexed accessor just outside its table: reported once, reads 0,
// writes nothing.
struct Bound {
    const char* name;
    // The setters return nothing, so their lambdas use the comma operator to answer 0, and one
    // expectation serves reads and writes alike.
    std::function<int(CSystemData&)> access;  // answers what it read, or 0 for a write
    // Given in UTF-8; LastAssertHas converts it to CP932 before searching the text of the last
    // box.
    const char* message;
};

class SystemDataBound : public SystemData, public ::testing::WithParamInterface<Bound> {};

TEST_P(SystemDataBound, OutsideTheTableReportsReadsZeroWritesNothing) {
    const Bound& b = GetParam();
    // A record with every byte set, so that a read outside would show.
    std::string full(259584, '\x01');
    std::memset(full.data(), 0, 4);
    // Four bytes of 1 would read as 16843009, far outside the screen modes, so a mode in range is
    // put there.
    std::int32_t mode = 1;
    std::memcpy(full.data() + 0x0C, &mode, 4);
    Write(kFile, full);
    ASSERT_EQ(data_->Load(), 0);
    // Taken after Load, because Load pulls fields such as the volumes back into range. Any
    // difference found later therefore comes from the access alone.
    std::string before = RecordBytes(data_->GetRecord());
    EXPECT_EQ(b.access(*data_), 0);
    EXPECT_EQ(Asserts(), 1);
    EXPECT_TRUE(LastAssertHas(b.message));
    EXPECT_EQ(RecordBytes(data_->GetRecord()), before);
}

// The indexes are the first one past the end, or a negative one. CG flag -8 is used because -1 / 8
// is 0 in C++, while -8 / 8 is -1, the byte before the table. Text item 8192 of script 0 would
// land on the first byte of script 1's row, inside the table, so only a check of the item number
// itself catches it. Negative indexes get the same "too large" wording where an accessor has one.
INSTANTIATE_TEST_SUITE_P(
    Accessors, SystemDataBound,
    ::testing::Values(
        Bound{"GetVolume4", [](CSystemData& d) { return d.GetVolume(4); }, "範囲外の値です 4"},
        Bound{"GetVolumeNegative", [](CSystemData& d) { return d.GetVolume(-1); },
              "範囲外の値です -1"},
        Bound{"SetVolume4", [](CSystemData& d) { return d.SetVolume(4, 1), 0; },
              "範囲外の値です 4"},
        Bound{"IsSoundOn4", [](CSystemData& d) { return int(d.IsSoundOn(4)); }, "範囲外の値です 4"},
        Bound{"SetSoundOnNegative", [](CSystemData& d) { return d.SetSoundOn(-1, false), 0; },
              "範囲外の値です -1"},
        Bound{"IsVoiceGroupOn2", [](CSystemData& d) { return int(d.IsVoiceGroupOn(2)); },
              "範囲外の値です 2"},
        Bound{"SetVoiceGroupOn2", [](CSystemData& d) { return d.SetVoiceGroupOn(2, false), 0; },
              "範囲外の値です 2"},
        Bound{"IsStamp18", [](CSystemData& d) { return int(d.IsStamp(18)); },
              "指定した番号が大きすぎ 18"},
        Bound{"SetStampNegative", [](CSystemData& d) { return d.SetStamp(-1), 0; },
              "指定した番号が大きすぎ -1"},
        Bound{"SetCleared64", [](CSystemData& d) { return d.SetCleared(64), 0; },
              "範囲外の値です 64"},
        Bound{"IsUnlocked64", [](CSystemData& d) { return int(d.IsUnlocked(64)); },
              "範囲外の値です 64"},
        Bound{"SetUnlockedNegative", [](CSystemData& d) { return d.SetUnlocked(-1), 0; },
              "範囲外の値です -1"},
        Bound{"SetMemoryFlag32", [](CSystemData& d) { return d.SetMemoryFlag(32), 0; },
              "範囲外の値です 32"},
        Bound{"SetCGFlag15360", [](CSystemData& d) { return d.SetCGFlag(15360), 0; },
              "範囲外の値です 15360"},
        Bound{"SetCGFlagNegative", [](CSystemData& d) { return d.SetCGFlag(-8), 0; },
              "範囲外の値です -8"},
        Bound{"SetBGMFlag9216", [](CSystemData& d) { return d.SetBGMFlag(9216), 0; },
              "範囲外の値です 9216"},
        Bound{"IsTextReadNegativeItem", [](CSystemData& d) { return int(d.IsTextRead(0, -1)); },
              "テキスト番号が大きすぎます -1"},
        Bound{"SetTextRead250", [](CSystemData& d) { return d.SetTextRead(250, 0), 0; },
              "スクリプト番号が大きすぎます 250"},
        Bound{"SetTextRead8192", [](CSystemData& d) { return d.SetTextRead(0, 8192), 0; },
              "テキスト番号が大きすぎます 8192"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemData, FailedWriteAnswersOneAndKeepsTheOldFile) {
    ASSERT_EQ(data_->Save(), 0);
    std::string old = Read(kFile);
    // Makes the record differ from the file; otherwise a write that did go through would leave the
    // same bytes and pass unnoticed.
    data_->SetStamp(1);
    platform::SetReplaceHook([](const std::string&, const std::string&) { return false; });
    int result = data_->Save();
    // The hook is cleared before the expectations, since it outlives the test and this fixture has
    // no TearDown to reset it. Nothing that can leave the test early belongs between setting and
    // clearing it.
    platform::SetReplaceHook({});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Read(kFile), old);
}

}  // namespace
