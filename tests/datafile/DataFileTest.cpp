/*
 * Checks that tags survive the way from CDataFileParser to bytes and back, both as plain text and
 * in a compressed form with a 128-byte header. SaveIndex builds sample tags, Serialize or Save
 * writes them, Parse, LoadFromMemory or Load reads them, and Dump flattens the outcome for
 * comparison. Dump reads through the parser's cursor, so it suits a parser filled by parsing, and
 * works once per parse. Tests that touch files work in a ScratchDir, and those that expect
 * complaints capture the log or the message boxes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../tools/QafArchiveWriter.h"
#include "LogCapture.h"
#include "QelSDK/Auxiliary/FileIO/QelPackFileManager2.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"

using namespace QelSDK;

namespace {

// The name is stored in lower case, which is why "Save" is expected as "save" further down.
std::shared_ptr<CDataTag> Tag(const std::string& name) {
    auto tag = std::make_shared<CDataTag>();
    tag->SetName(name);
    return tag;
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A parser holding a save index: many similar tags, which compress well.
std::unique_ptr<CDataFileParser> SaveIndex(int slots) {
    auto parser = std::make_unique<CDataFileParser>();
    for (int i = 0; i < slots; ++i) {
        auto tag = Tag("SaveDataIndex");
        tag->AddInt(i);
        tag->AddInt(20260101 + i);
        // Double-byte text, so that both saved forms are tried with Shift-JIS and not just ASCII.
        tag->AddString(SJIS("第一話 はじまり"));
        tag->AddInt(-1);
        parser->AddTag(tag);
    }
    return parser;
}

// Every tag and value, as text, for comparing two parsers.
std::string Dump(CDataFileParser& parser) {
    // Moves the cursor to the end, so a second Dump of the same parser gives an empty string.
    std::string out;
    while (auto tag = parser.GetNextTag()) {
        out += "#" + tag->GetName();
        for (unsigned i = 0; i < tag->GetValueCount(); ++i) {
            out += ' ';
            out += tag->GetValue(i).ToText();
        }
        out += "\n";
    }
    return out;
}

TEST(DataFile, SerialisesOneLinePerTag) {
    CDataFileParser parser;
    auto save = Tag("Save");
    save->AddInt(3);
    save->AddString("x");
    parser.AddTag(save);
    parser.AddTag(Tag("Empty"));
    std::vector<std::uint8_t> out;
    EXPECT_EQ(parser.Serialize(out, false), 0);
    // Names come out in lower case and strings in quotes. The space after the name is written even
    // when no value follows, hence "#empty " with its trailing space.
    EXPECT_EQ(Text(out), "#save 3,\"x\"\n#empty \n");
}

TEST(DataFile, PlainAndCompressedFormsLoadTheSameTags) {
    auto parser = SaveIndex(50);
    std::vector<std::uint8_t> plain, packed;
    parser->Serialize(plain, false);
    parser->Serialize(packed, true);
    ASSERT_GT(packed.size(), 128u);
    EXPECT_LT(packed.size(), plain.size());
    // Eight bytes: seven letters and a zero.
    EXPECT_EQ(std::memcmp(packed.data(), "DFPFile\0", 8), 0);
    // Bytes 8 to 11 hold the length of the plain text, lowest byte first: 0x1234 would be stored
    // as 34 12 00 00.
    std::uint32_t size = packed[8] | packed[9] << 8 | packed[10] << 16 | packed[11] << 24;
    EXPECT_EQ(size, plain.size());
    // The rest of the header up to the compressed body is zero.
    for (size_t i = 12; i < 128; ++i) EXPECT_EQ(packed[i], 0) << i;

    CDataFileParser a, b;
    ASSERT_EQ(a.LoadFromMemory(plain), 0);
    ASSERT_EQ(b.LoadFromMemory(packed), 0);
    std::string dumped = Dump(a);
    EXPECT_EQ(Dump(b), dumped);
    // Two empty dumps would also be equal, so this makes sure real content came through.
    EXPECT_NE(dumped.find(SJIS("第一話 はじまり")), std::string::npos);
}

TEST(DataFile, EitherMagicWordMarksTheCompressedForm) {
    std::vector<std::uint8_t> packed;
    SaveIndex(50)->Serialize(packed, true);
    // The magic is checked as two four-byte words. Spoiling one leaves the other intact, and that
    // must be enough for the data to be unpacked.
    for (size_t at : {0u, 4u}) {
        std::vector<std::uint8_t> bytes = packed;
        std::memcpy(bytes.data() + at, "XXXX", 4);
        CDataFileParser parser;
        EXPECT_EQ(parser.LoadFromMemory(bytes), 0) << at;
    }
}

TEST(DataFile, SmallOrIncompressibleTextIsSavedPlain) {
    CDataFileParser parser;
    auto tag = Tag("a");
    tag->AddInt(1);
    parser.AddTag(tag);
    std::vector<std::uint8_t> out;
    // Compression is asked for, but a 128-byte header could only make these five bytes longer, so
    // plain text is written.
    parser.Serialize(out, true);
    EXPECT_EQ(Text(out), "#a 1\n");
    // 128 bytes or fewer are always text, even with the magic in front.
    std::string text = std::string("DFPFile", 8) + std::string(120, ' ');
    CDataFileParser small;
    // 8 + 120 is exactly 128, the largest size still read as text. "DFPFile" is then a value ahead
    // of any tag, which is result 3.
    EXPECT_EQ(small.LoadFromMemory({text.begin(), text.end()}), 3);
}

TEST(DataFile, AQuoteInsideAStringSurvivesTheRoundTrip) {
    qeltest::ScratchDir dir;
    CDataFileParser parser;
    auto tag = Tag("comment");
    tag->AddString("say \"hi\", then; leave");
    // 0x81 begins a double-byte character. Left at the end it would swallow the closing quote as
    // its second byte, so the writer drops it.
    tag->AddString(std::string("ends in a lone lead \x81"));
    tag->AddInt(5);
    parser.AddTag(tag);
    ASSERT_EQ(parser.Save("comm.dat", false), 0);
    CDataFileParser loaded;
    ASSERT_EQ(loaded.Load("comm.dat"), 0);
    auto back = loaded.GetNextTag();
    ASSERT_TRUE(back);
    // Three values show that the comma and semicolon inside the quotes did not split the string.
    ASSERT_EQ(back->GetValueCount(), 3u);
    std::string s;
    back->GetString(s, 0, "");
    // A plain quote would end the string when read back, so each inner one returns as the
    // full-width quote.
    std::string wide = SJIS("＂");
    EXPECT_EQ(s, "say " + wide + "hi" + wide + ", then; leave");
    back->GetString(s, 1, "");
    EXPECT_EQ(s, "ends in a lone lead ");
    EXPECT_EQ(back->GetInt(2, 0), 5);
}

TEST(DataFile, SaveWritesTheFileAndAnEmptyParserTouchesNothing) {
    qeltest::ScratchDir dir;
    dir.WriteFile("resume.dat", "old");
    CDataFileParser empty;
    // Success, although nothing is written: with no tags the existing file keeps its content.
    EXPECT_EQ(empty.Save("resume.dat", true), 0);
    EXPECT_EQ(dir.ReadFile("resume.dat"), "old");
    // Starts with a byte in it to show that Serialize leaves the buffer alone rather than clearing
    // it.
    std::vector<std::uint8_t> out = {1};
    empty.Serialize(out, false);
    EXPECT_EQ(out, std::vector<std::uint8_t>{1});

    auto parser = SaveIndex(40);
    ASSERT_EQ(parser->Save("resume.dat", true), 0);
    std::string written = dir.ReadFile("resume.dat");
    EXPECT_EQ(written.substr(0, 4), "DFPF");
    CDataFileParser loaded;
    ASSERT_EQ(loaded.Load("resume.dat"), 0);
    // A built parser's cursor starts at the end: compare with a parsed copy.
    std::vector<std::uint8_t> plain;
    SaveIndex(40)->Serialize(plain, false);
    CDataFileParser expected;
    ASSERT_EQ(expected.Parse(plain), 0);
    EXPECT_EQ(Dump(loaded), Dump(expected));
    // A folder that does not exist: WriteFile's failure.
    EXPECT_EQ(parser->Save("nofolder/resume.dat", false), 1);
}

TEST(DataFile, LoadReadsLooseFilesAndArchivesAndLogsFailures) {
    qeltest::ScratchDir dir;
    qeltest::LogCapture log;
    dir.WriteFile("system.dat", qaf::BuildArchive({{"BGMDATA.txt", "#bgm 1 \"title.ogg\"\n"}}));
    // The archive's name without its extension acts as a folder, so its entry is loaded below as
    // system\BGMDATA.txt.
    ASSERT_EQ(GetPackFileManager().AddArchive("system.dat", ""), 0);
    CDataFileParser parser;
    ASSERT_EQ(parser.Load("system\\BGMDATA.txt"), 0);
    auto tag = parser.GetNextTag();
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->GetName(), "bgm");
    // A missing file answers 1 and logs a single line that begins with the path.
    EXPECT_EQ(parser.Load("system\\missing.txt"), 1);
    EXPECT_EQ(log.Count(SJIS("system\\missing.txt ファイルのオープンに失敗")), 1);
}

TEST(DataFile, HostileCompressedHeadersFailBeforeAllocating) {
    qeltest::LogCapture log;
    std::vector<std::uint8_t> valid;
    SaveIndex(50)->Serialize(valid, true);
    std::uint32_t size = valid[8] | valid[9] << 8 | valid[10] << 16 | valid[11] << 24;
    // Copies the valid file and replaces only the length field, lowest byte first, so the body
    // stays good and the claim alone is wrong.
    auto withSize = [&](std::uint32_t claimed) {
        std::vector<std::uint8_t> bytes = valid;
        for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<std::uint8_t>(claimed >> (8 * i));
        return bytes;
    };
    std::vector<std::uint8_t> damaged = valid;
    // Flips one bit behind the 128-byte header, so the header is still correct and unpacking has
    // to notice.
    damaged[140] ^= 0x40;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int result;
        const char* logged;
    };
    // Result 1 means that unpacking failed, 2 that it finished with another length than claimed.
    // One byte short leaves no room for the last byte, so it is 1; one byte more unpacks fully but
    // falls short of the claim, so it is 2. Deflate cannot expand data 2000 times, which rules
    // that claim out.
    const Case cases[] = {
        {"4 GiB text", withSize(0xffffffff), 1, "展開に失敗しました"},
        {"more than zlib can give", withSize(static_cast<std::uint32_t>(valid.size()) * 2000), 1,
         "展開に失敗しました"},
        {"one byte short", withSize(size - 1), 1, "展開に失敗しました"},
        {"one byte more", withSize(size + 1), 2, "展開後のサイズが合いません"},
        {"zero", withSize(0), 1, "展開に失敗しました"},
        {"damaged body", damaged, 1, "展開に失敗しました"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of 1 belongs to this case alone.
        log.Clear();
        CDataFileParser parser;
        EXPECT_EQ(parser.LoadFromMemory(c.bytes), c.result) << c.what;
        EXPECT_EQ(log.Count(ToSjis(c.logged)), 1) << c.what;
    }
    // Every truncation of the compressed form fails without reading past it.
    for (size_t length = 129; length < valid.size(); ++length) {
        // Lengths start at 129 because 128 bytes or fewer would be read as text and not as a
        // compressed file.
        CDataFileParser parser;
        std::vector<std::uint8_t> cut(valid.begin(), valid.begin() + length);
        EXPECT_NE(parser.LoadFromMemory(cut), 0) << length;
    }
}

TEST(DataFile, TheCursorAndAddTagChecks) {
    // Answers each box with No, on which a failed assertion returns to its caller instead of
    // ending the process.
    qeltest::MessageBoxAnswer no(7);
    CDataFileParser parser;
    EXPECT_EQ(parser.GetNextTag(), nullptr);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(no.LastText().find(SJIS("まだ読み込んでいません")), std::string::npos);
    parser.AddTag(nullptr);
    EXPECT_NE(no.LastText().find(SJIS("NULLです")), std::string::npos);
    parser.AddTag(std::make_shared<CDataTag>());
    EXPECT_NE(no.LastText().find(SJIS("タグ名が不明です")), std::string::npos);
    EXPECT_EQ(no.Count(), 3);
    // A new parser's cursor is at the end and added tags do not move it.
    EXPECT_EQ(parser.GetNextTag(), nullptr);
    std::string text = "#a #b";
    ASSERT_EQ(parser.Parse({text.begin(), text.end()}), 0);
    EXPECT_EQ(parser.GetNextTag()->GetName(), "a");
    // Added tags go behind the parsed ones, so the cursor, now past "a", reaches "b" first and
    // then "c".
    parser.AddTag(Tag("c"));
    EXPECT_EQ(parser.GetNextTag()->GetName(), "b");
    EXPECT_EQ(parser.GetNextTag()->GetName(), "c");
    EXPECT_EQ(parser.GetNextTag(), nullptr);
    // Running off the end after a successful parse is normal and shows no box, unlike reading
    // before anything was loaded.
    EXPECT_EQ(no.Count(), 3);
    // A failed parse leaves no tags behind from before.
    std::string failing = "v #x";
    // "v" stands before the first tag, which is result 3. The parser then counts as not loaded, so
    // the next GetNextTag shows the fourth box.
    EXPECT_EQ(parser.Parse({failing.begin(), failing.end()}), 3);
    EXPECT_EQ(parser.GetNextTag(), nullptr);
    EXPECT_EQ(no.Count(), 4);
}

}  // namespace
