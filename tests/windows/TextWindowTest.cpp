// The message window: ruby markup, segments, layout, typing, drawing, the
// save comment and the resume values, over the recording driver's
// fixed-metric fonts (12 x 24, ruby 5 x 10).
#include <climits>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDataTag.h"
#include "WindowFixture.h"
#include "scene/adv/CTextWindow.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using windowstest::Glyph;

namespace {

// The window measures and cuts text in Shift-JIS bytes, so expected widths and counts are taken
// from this form: S("あいう") is 6 bytes and 72 wide at 12 a byte.
std::string S(const char* utf8) { return QelSDK::ToSjis(utf8); }

class TextWindowTest : public windowstest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window.Init(&device);
        window.SetCenter(320, 430);
        window.SetFont("gothic", 12, 24);
        window.SetSpeed(2);
    }
    // Lays out and adds one run, as the script runner does: the layout
    // sees the expanded text, in which "\\n" became a line feed.
    void Page(const std::string& text, const std::string& name = std::string()) {
        // Only the layout gets the expanded text; AddText takes the raw run and splits it itself.
        // Both still see the ruby markup.
        std::string expanded;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                expanded.push_back('\n');
                // Steps over the n, which belongs to the break and must not be laid out as text.
                ++i;
            } else {
                expanded.push_back(text[i]);
            }
        }
        window.LayoutPage(expanded, name);
        window.AddText(text);
    }
    // Frames until the page is done; the frame it was done in.
    int FramesToDone(int most = 1000) {
        // Frames count from this call, not from the start of the page, and Update runs before the
        // check, so the result is at least 1 even for a page that was already done.
        for (int f = 1; f <= most; ++f) {
            window.Update();
            if (window.IsPageDone()) return f;
        }
        // A page that never ends gives -1, which no frame number equals, instead of hanging the
        // test.
        return -1;
    }
    // Draws once onto an emptied record and returns only cells of the given height, so ruby cells,
    // 10 high, are left out by default. A Glyphs(10) right after this call reads the ruby of that
    // same draw.
    std::vector<Glyph> Drawn(float height = 24) {
        Clear();
        window.Draw(&device);
        return Glyphs(height);
    }

    CTextWindow window;
};

// ------------------------------------------------------------- markup

struct RubyCase {
    const char* what;
    std::string run;
    // Parallel lists: rubies[i] stands over texts[i] and is empty where that piece has none.
    std::vector<std::string> texts, rubies;
};

// The markup is {ruby base}, parted by the first space: "a{b c}d" gives the pieces a, c and d with
// b over c. When the closing brace never comes, the space decides: before it, what was read turns
// into plain text; after it, the base stays and the ruby is dropped.
TEST(ParseRuby, SplitsRubyFromItsBaseAndTakesTwoByteCharactersWhole) {
    const RubyCase cases[] = {
        {"plain", "abc", {"abc"}, {""}},
        {"ruby then text", S("{かんじ 漢字}です"), {S("漢字"), S("です")}, {S("かんじ"), ""}},
        {"text, ruby, text", S("a{b c}d"), {"a", "c", "d"}, {"", "b", ""}},
        // ボ is 0x83 0x7B and マ 0x83 0x7D: their trail bytes are no markup.
        {"trail bytes of ボ and マ", S("ボタンとマ"), {S("ボタンとマ")}, {""}},
        {"ruby over ボタン", S("{ぼたん ボタン}"), {S("ボタン")}, {S("ぼたん")}},
        {"an open ruby keeps what it read as text", "ab{cd", {"ab", "cd"}, {"", ""}},
        {"an open base keeps the base", "{r base", {"base"}, {""}},
        {"a lone lead byte at the end", "a\x82", {"a\x82"}, {""}},
        {"empty", "", {}, {}},
    };
    for (const RubyCase& c : cases) {
        SCOPED_TRACE(c.what);
        RUBYPAIRS p = ParseRuby(c.run);
        EXPECT_EQ(p.texts, c.texts);
        EXPECT_EQ(p.rubies, c.rubies);
    }
}

struct SegmentCase {
    const char* what;
    std::string run;
    // A segment is its text, its ruby and the ruby's x offset from the start of the text. A line
    // break is a segment of its own with empty text.
    std::vector<TEXTSEGMENT> segments;
};

// The ruby offset is half the base's width less half the ruby's. For abcdefghij over x that is 1 x
// 12 / 2 - 10 x 5 / 2 = 6 - 25 = -19, so the ruby starts left of its base. On a break there is no
// base to centre over and the offset is 0.
TEST_F(TextWindowTest, RunsBecomeSegmentsWithLineBreaks) {
    const SegmentCase cases[] = {
        {"backslash n is a line break", "ab\\ncd", {{"ab", "", 0}, {"", "", 0}, {"cd", "", 0}}},
        {"a line feed too, carriage returns dropped",
         "ab\r\ncd",
         {{"ab", "", 0}, {"", "", 0}, {"cd", "", 0}}},
        {"a leading line feed is one break", "\\nab", {{"", "", 0}, {"ab", "", 0}}},
        // 表 is 0x95 0x5C: its trail byte is no backslash.
        {"表n stays text", S("表n"), {{S("表n"), "", 0}}},
        // 4 x 12 / 2 - 6 x 5 / 2 = 9.
        {"a ruby centred over its base", S("{かんじ 漢字}"), {{S("漢字"), S("かんじ"), 9}}},
        {"a ruby on a line break stays on the empty piece",
         S("{かんじ \\n漢字}"),
         {{"", S("かんじ"), 0}, {S("漢字"), "", 0}}},
        {"a ruby wider than its base goes left", S("{abcdefghij x}"), {{"x", "abcdefghij", -19}}},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        // AddText appends to the page, so without this a row would also see the segments of the
        // rows before it.
        window.ClearPage();
        window.AddText(c.run);
        EXPECT_EQ(window.GetSegments(), c.segments);
    }
}

TEST_F(TextWindowTest, PageTextsJoinSegmentsWithLineFeeds) {
    window.AddText(S("{かんじ 漢字}です\\nはい"));
    // A second run continues the same line: ok follows はい directly, because only a break segment
    // puts a line feed into the joined text. Readings are left out of it.
    window.AddText("ok");
    EXPECT_THAT(window.GetPageTexts(), ElementsAre(S("漢字です\nはいok")));
    window.LayoutPage("x", S("はる"));
    EXPECT_THAT(window.GetPageNames(), ElementsAre(S("はる")));
}

// ------------------------------------------------------------- layout

struct LayoutCase {
    const char* what;
    std::string page, name;
    // The expected top-left corner of the page: the centre less half the page's width and height.
    int x, y;
    std::vector<bool> rubyLines;
};

// The width is the name's bytes plus those of the widest line, times 12; readings do not count.
// The height is 24 a line plus 10 for each flagged ruby line. For "a\n{b c}" that is 12 wide and 2
// x 24 + 10 = 58 high, so the corner is (320 - 6, 430 - 29). Ruby on a fourth line sets no flag
// and so adds no height.
TEST_F(TextWindowTest, PagesAreCentredWithTheNameAndRubyLines) {
    const LayoutCase cases[] = {
        // 6 bytes of 12: 72 wide, one line of 24.
        {"one line", S("あいう"), "", 320 - 36, 430 - 12, {false, false, false}},
        {"the name widens the page", S("あいう"), "AB", 320 - 48, 430 - 12, {false, false, false}},
        {"the widest line counts",
         "abc\nabcdefgh\nab",
         "",
         320 - 48,
         430 - 36,
         {false, false, false}},
        {"a ruby line adds the ruby font's height",
         S("{かんじ 漢字}"),
         "",
         320 - 24,
         430 - 17,
         {true, false, false}},
        {"a ruby on the second line", S("a\n{b c}"), "", 314, 430 - 29, {false, true, false}},
        {"a ruby past the third line has no flag",
         S("a\nb\nc\n{r d}"),
         "",
         314,
         430 - 48,
         {false, false, false}},
        {"carriage returns take no room", "ab\r\r", "", 308, 418, {false, false, false}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The page is not cleared between rows, so each layout must replace the one before: the
        // row with ruby on its second line sets a flag that the next row expects to be clear
        // again.
        window.LayoutPage(c.page, c.name);
        EXPECT_EQ(window.GetOriginX(), c.x);
        EXPECT_EQ(window.GetOriginY(), c.y);
        for (int line = 0; line < 3; ++line) EXPECT_EQ(window.GetRubyLine(line), c.rubyLines[line]);
        // There are three flags; an index past them reads as no ruby.
        EXPECT_FALSE(window.GetRubyLine(3));
    }
}

// ------------------------------------------------------------- typing

TEST_F(TextWindowTest, CharactersAppearAtTheSpeed) {
    Page(S("あいう"));
    std::vector<int> shown;
    std::vector<bool> done;
    for (int f = 1; f <= 10; ++f) {
        window.Update();
        // The count belongs to the segment being typed. Once the index has left segment 0, all
        // three of its characters are on screen, whatever the count says.
        shown.push_back(window.GetSegmentIndex() == 0 ? window.GetCharsShown() : 3);
        done.push_back(window.IsPageDone());
    }
    // The 3rd, 5th and 7th frames each show one more; done in the 10th.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(done, (std::vector<bool>{false, false, false, false, false, false, false, false,
                                       false, true}));
}

TEST_F(TextWindowTest, ALineBreakCostsNoTime) {
    Page(S("あい"));
    const int joined = FramesToDone();
    window.ClearPage();
    // Both pages must be typed at the same speed for their frame counts to compare.
    window.SetSpeed(2);
    Page(S("あ\\nい"));
    EXPECT_EQ(FramesToDone(), joined);
}

TEST_F(TextWindowTest, SpeedZeroShowsASegmentAFrame) {
    window.SetSpeed(0);
    Page(S("{よ 読}みは\\nこれ"));  // 読, みは, a break, これ
    // The indices below only make sense for this split, so a wrong one ends the test here.
    ASSERT_EQ(window.GetSegments().size(), 4u);
    std::vector<int> index;
    for (int f = 0; f < 3; ++f) {
        window.Update();
        index.push_back(window.GetSegmentIndex());
    }
    // Frame 1 completes 読. Frame 2 completes みは and passes the break too, so the index jumps from
    // 1 to 3. Frame 3 completes これ, and the index reaches the segment count, which is the end of
    // the page, with no further wait.
    EXPECT_EQ(index, (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(window.IsPageDone());
}

TEST_F(TextWindowTest, FinishPageShowsEverythingAndRunsGoOnWhereTypingStands) {
    Page("abc");
    // One frame at speed 2 shows no character yet, so all three cells drawn below come from
    // FinishPage.
    window.Update();
    window.FinishPage();
    EXPECT_TRUE(window.IsPageDone());
    EXPECT_EQ(Drawn().size(), 3u);
    // A further run of the page types from where the page stands.
    window.AddText("de");
    EXPECT_FALSE(window.IsPageDone());
    // Two characters take 2 frames each and 4 more until the page counts as done, as three took 10
    // above. The three finished ones are not typed again.
    EXPECT_EQ(FramesToDone(), 8);
    EXPECT_EQ(Drawn().size(), 5u);
}

TEST_F(TextWindowTest, ClearPageEmptiesThePageAndResetsFontSize) {
    // This size holds for the page only; ClearPage goes back to the 12 x 24 given to SetFont.
    window.SetFontSize(20, 40);
    Page("abc", "N");
    EXPECT_FALSE(window.IsPageEmpty());
    window.ClearPage();
    EXPECT_TRUE(window.IsPageEmpty());
    EXPECT_EQ(window.GetFontWidth(), 12);
    EXPECT_EQ(window.GetFontHeight(), 24);
    // A cleared page still reports one name, an empty one, not an empty list.
    EXPECT_THAT(window.GetPageNames(), ElementsAre(""));
    Clear();
    window.Draw(&device);
    EXPECT_THAT(driver->draws, IsEmpty());
}

// Both sizes are held between 1 and their maximum, so zero and negative values become 1.
TEST_F(TextWindowTest, FontSizesStayInsideWhatTheGlyphCacheHolds) {
    window.SetFontSize(1000, 100000);
    EXPECT_EQ(window.GetFontWidth(), CTextWindow::kMaxFontWidth);
    EXPECT_EQ(window.GetFontHeight(), CTextWindow::kMaxFontHeight);
    window.SetFontSize(-5, 0);
    EXPECT_EQ(window.GetFontWidth(), 1);
    EXPECT_EQ(window.GetFontHeight(), 1);
}

// ------------------------------------------------------------- drawing

TEST_F(TextWindowTest, FrameAndStyleBarAreDrawnBeforeTheText) {
    Page("a");
    window.FinishPage();
    Clear();
    window.Draw(&device);
    // The frame's source cell, (5,383) to (316,427), is 311 x 44, and its anchor (155,22) is half
    // of that rounded down, which centres it on the window at scale 2. The bar is anchored at its
    // middle as well but sits 2 higher.
    EXPECT_THAT(PictureDraws(),
                ElementsAre("DrawTextuer2DScale(320,430,5,383,316,427,2,2,155,22)",
                            "DrawTextuer2DScale(320,428,0,0,512,96,1.25,1,256,48)"));
    // back() on an empty list is undefined, so the test must stop here if nothing was drawn.
    ASSERT_FALSE(driver->draws.empty());
    EXPECT_EQ(driver->draws.back().kind, "DrawPrimitiveUP");
}

struct StyleCase {
    const char* what;
    int style, alpha;
    std::vector<std::string> pictures;
};

// Style and alpha touch only the pictures. A negative style or a zero alpha drops both of them,
// while a style without a bar of its own still keeps the frame. Of 0x100 the low byte is 0, so it
// acts like alpha 0.
TEST_F(TextWindowTest, StyleAndAlphaChooseThePictures) {
    const std::string frame = "DrawTextuer2DScale(320,430,5,383,316,427,2,2,155,22)";
    const StyleCase cases[] = {
        {"style 0", 0, 204, {frame, "DrawTextuer2DScale(320,428,0,0,512,96,1.25,1,256,48)"}},
        {"style 1 has no row: the frame alone", 1, 204, {frame}},
        {"style -1: none", -1, 204, {}},
        {"alpha 0: none", 0, 0, {}},
        {"only the low byte is the alpha", 0, 0x100, {}},
    };
    // One finished page serves all rows; changing style or alpha does not disturb its text.
    Page("ab");
    window.FinishPage();
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.what);
        window.SetStyle(c.style);
        window.SetAlpha(c.alpha);
        Clear();
        window.Draw(&device);
        EXPECT_EQ(PictureDraws(), c.pictures);
        EXPECT_EQ(Glyphs(24).size(), 2u);  // the text always shows
    }
}

TEST_F(TextWindowTest, TheNameStartsThePageAndLaterLinesHangUnderTheText) {
    Page(S("あ\\nい"), S("はる"));
    window.FinishPage();
    // Cells are checked relative to the origin, whose own value the layout test covers.
    const float x = static_cast<float>(window.GetOriginX());
    const float y = static_cast<float>(window.GetOriginY());
    // The name (2 two-byte characters), then the first line after it, the
    // second line indented by the name's 4 font widths.
    EXPECT_THAT(Drawn(), ElementsAre(Glyph{x, y, 24, 24}, Glyph{x + 24, y, 24, 24},
                                     Glyph{x + 48, y, 24, 24}, Glyph{x + 48, y + 24, 24, 24}));
}

TEST_F(TextWindowTest, RubySitsAboveItsBaseAndTypesAlongWithIt) {
    Page(S("{かんじ 漢字}"));
    const float x = static_cast<float>(window.GetOriginX());
    const float y = static_cast<float>(window.GetOriginY());
    // Frame 3 shows the first of two characters: one of the three ruby
    // characters (3 x 1 / 2).
    for (int f = 0; f < 3; ++f) window.Update();
    // The base sits 10 below the top of the page, because the ruby line takes that height first.
    EXPECT_THAT(Drawn(), ElementsAre(Glyph{x, y + 10, 24, 24}));
    // The 9 is the centring offset from the segment test: 4 x 12 / 2 - 6 x 5 / 2.
    EXPECT_THAT(Glyphs(10), ElementsAre(Glyph{x + 9, y, 10, 10}));
    window.FinishPage();
    EXPECT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Glyphs(10).size(), 3u);
}

// The share of ruby shown is its character count times the base characters shown, divided by the
// base's count. On a break that count is 0, so the division must not be reached.
TEST_F(TextWindowTest, ARubyOnALineBreakDrawsNothingAndDividesByNothing) {
    window.SetSpeed(0);
    Page(S("{かんじ \\n漢字}"));
    // The typing position on the break itself.
    EXPECT_EQ(window.GetSegmentIndex(), 0);
    Clear();
    window.Draw(&device);
    EXPECT_THAT(Glyphs(), IsEmpty());
    window.FinishPage();
    EXPECT_EQ(Drawn().size(), 2u);
    // Even on the finished page this ruby stays undrawn, and it does not move over to 漢字.
    EXPECT_THAT(Glyphs(10), IsEmpty());
}

TEST_F(TextWindowTest, RubyLinesPushTheirLineDown) {
    Page(S("a\\n{r b}\\nc"));
    window.FinishPage();
    const float x = static_cast<float>(window.GetOriginX());
    const float y = static_cast<float>(window.GetOriginY());
    // The ruby's 10 is added above the second line and carries on to the third. The ruby cell
    // itself is missing here because Drawn keeps only cells 24 high.
    EXPECT_THAT(Drawn(), ElementsAre(Glyph{x, y, 12, 24}, Glyph{x, y + 24 + 10, 12, 24},
                                     Glyph{x, y + 48 + 10, 12, 24}));
}

// ------------------------------------------------------------- Text blocks

TEST_F(TextWindowTest, TextBlocksRightAlignLabelsAndTypeForAllTheirFrames) {
    // Each row is a label and its text. All rows type at once, and the labels show whole from the
    // start.
    window.SetItems({{S("はる"), S("あい")}, {"x", "abcd"}});
    EXPECT_FALSE(window.IsPageEmpty());
    EXPECT_THAT(window.GetPageNames(), ElementsAre(S("はる"), "x"));
    EXPECT_THAT(window.GetPageTexts(), ElementsAre(S("あい"), "abcd"));
    // Labels 4 bytes, texts 4 bytes, two rows.
    EXPECT_EQ(window.GetOriginX(), 320 - 48);
    EXPECT_EQ(window.GetOriginY(), 430 - 24);
    // The text column starts at 272 + 4 x 12 = 320. Labels end there, so the one-byte x is drawn
    // at 320 - 12.
    const float x = 320, y = 406;
    // 4 bytes at speed 2: 8 frames; after 4 frames 2 characters each.
    for (int f = 0; f < 4; ++f) window.Update();
    EXPECT_THAT(Drawn(),
                ElementsAre(Glyph{x - 48, y, 24, 24}, Glyph{x - 24, y, 24, 24}, Glyph{x, y, 24, 24},
                            Glyph{x + 24, y, 24, 24}, Glyph{x - 12, y + 24, 12, 24},
                            Glyph{x, y + 24, 12, 24}, Glyph{x + 12, y + 24, 12, 24}));
    // The two-byte row is whole now but the block is done only at frame 8.
    for (int f = 4; f < 7; ++f) window.Update();
    EXPECT_FALSE(window.IsPageDone());
    window.Update();
    EXPECT_TRUE(window.IsPageDone());
    // Two label and two text characters in the first row, one and four in the second.
    EXPECT_EQ(Drawn().size(), 9u);
    window.ClearPage();
    EXPECT_TRUE(window.IsPageEmpty());
}

// ------------------------------------------------------------- save comment

struct CommentCase {
    const char* what;
    std::string name, text;
    std::string comment;
};

// A character is taken as long as fewer than 62 bytes stand before it. After 61 bytes a two-byte
// one still fits and ends at 63; after 62 nothing more is taken, so no character is cut in half.
TEST_F(TextWindowTest, SaveCommentsKeepWholeCharactersUpTo62Bytes) {
    const CommentCase cases[] = {
        {"70 single bytes keep 62", "", std::string(70, 'a'), std::string(62, 'a')},
        {"a two-byte character may end at 63", "", std::string(61, 'a') + S("あい"),
         std::string(61, 'a') + S("あ")},
        {"never half a character", "", std::string(62, 'a') + S("あ"), std::string(62, 'a')},
        {"the name leads", S("はる"), "hi", S("はる") + "hi"},
        {"the name alone is no comment", S("はる"), "", ""},
        {"a lone lead byte at the end", "", "ab\x82", "ab\x82"},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.what);
        window.ClearPage();
        window.LayoutPage(c.text, c.name);
        window.AddText(c.text);
        EXPECT_EQ(window.GetSaveComment(), c.comment);
    }
}

TEST_F(TextWindowTest, TextBlockCommentsTakeTheFirstRow) {
    window.SetItems({{"L", "text"}, {"M", "more"}});
    EXPECT_EQ(window.GetSaveComment(), "Ltext");
    window.ClearPage();
    // The first row alone decides: with its text empty there is no comment, although it has a
    // label and the second row has text.
    window.SetItems({{"L", ""}, {"M", "more"}});
    EXPECT_EQ(window.GetSaveComment(), "");
}

// ------------------------------------------------------------- resume values

TEST_F(TextWindowTest, StateRoundTripsWithoutSpeedAlphaOrTextBlock) {
    window.SetStyle(-1);
    Page(S("{かんじ 漢字}です\\nはい"), S("はる"));
    // Stops in the middle of typing, so that the position to restore is neither the start nor the
    // end.
    for (int f = 0; f < 5; ++f) window.Update();
    QelSDK::CDataTag tag;
    tag.SetName("textwindow");
    // The start index handed to ReadState has to skip this value; reading from 0 would shift every
    // field by one.
    tag.AddInt(777);  // a value before the section
    window.WriteState(tag);

    CTextWindow restored;
    restored.Init(&device);
    restored.SetFont("other face", 12, 24);
    // Speed is no part of the state: the 7 set here must outlast the read, although the saved
    // window ran at 2.
    restored.SetSpeed(7);
    restored.ReadState(tag, 1);
    EXPECT_EQ(restored.GetSegments(), window.GetSegments());
    EXPECT_EQ(restored.GetOriginX(), window.GetOriginX());
    EXPECT_EQ(restored.GetOriginY(), window.GetOriginY());
    EXPECT_EQ(restored.GetPageNames(), window.GetPageNames());
    EXPECT_EQ(restored.GetSegmentIndex(), window.GetSegmentIndex());
    EXPECT_EQ(restored.GetCharsShown(), window.GetCharsShown());
    EXPECT_EQ(restored.GetStyle(), -1);
    EXPECT_EQ(restored.GetSpeed(), 7);
    EXPECT_EQ(restored.GetFontFace(), "other face");  // the saved face is passed over
    EXPECT_TRUE(restored.GetRubyLine(0));
    EXPECT_FALSE(restored.GetRubyLine(1));
    // Both go on typing alike.
    window.SetSpeed(7);
    // The same loop as FramesToDone, which works on the fixture's own window only.
    EXPECT_EQ(FramesToDone(), [&] {
        for (int f = 1; f <= 1000; ++f) {
            restored.Update();
            if (restored.IsPageDone()) return f;
        }
        return -1;
    }());
    EXPECT_EQ(restored.GetSaveComment(), window.GetSaveComment());
}

TEST_F(TextWindowTest, StateFromAFileIsKeptInsideThePage) {
    QelSDK::CDataTag tag;
    tag.AddInt(10);
    tag.AddInt(20);
    // The count is not to be believed: reading has to stop when the values run out, not after a
    // million segments.
    tag.AddInt(1000000);  // segments claimed; two present
    // Three values make a segment: text, ruby and offset.
    for (const char* t : {"ab", "cd"}) {
        tag.AddString(t);
        tag.AddString("");
        tag.AddInt(0);
    }
    tag.AddInt(320);
    tag.AddInt(430);
    tag.AddString("N");
    tag.AddInt(1);        // segment index
    tag.AddInt(99);       // characters shown
    tag.AddInt(INT_MAX);  // countdown
    tag.AddInt(0);
    tag.AddString("face");
    tag.AddInt(5000);
    tag.AddInt(-3);
    tag.AddInt(1);
    tag.AddInt(2);  // not 1: clear
    // The third flag is missing.
    window.ReadState(tag, 0);
    // The count took what was there: everything after was read as segments.
    EXPECT_LE(window.GetSegments().size(), 7u);
    EXPECT_GE(window.GetSegmentIndex(), 0);
    // An index equal to the segment count is valid and means that everything has been typed.
    EXPECT_LE(window.GetSegmentIndex(), static_cast<int>(window.GetSegments().size()));
    EXPECT_EQ(FramesToDone(2000) > 0, true);

    // A well-counted section with bad positions.
    QelSDK::CDataTag good;
    for (int v : {10, 20, 2}) good.AddInt(v);
    for (const char* t : {"ab", "cd"}) {
        good.AddString(t);
        good.AddString("");
        good.AddInt(0);
    }
    good.AddInt(320);
    good.AddInt(430);
    good.AddString("N");
    // Segment index 9 of two segments, 99 characters shown and a countdown of INT_MAX, each beyond
    // what the page can hold.
    for (int v : {9, 99, INT_MAX, 0}) good.AddInt(v);
    good.AddString("face");
    for (int v : {5000, -3, 1, 2}) good.AddInt(v);
    // Reading replaces the page left by the first section; two segments below means nothing was
    // appended.
    window.ReadState(good, 0);
    EXPECT_EQ(window.GetSegments().size(), 2u);
    // Index 9 is pulled back to the end of the page, where no segment is being typed, so the 99
    // characters become 0.
    EXPECT_EQ(window.GetSegmentIndex(), 2);
    EXPECT_EQ(window.GetCharsShown(), 0);
    EXPECT_EQ(window.GetFontWidth(), CTextWindow::kMaxFontWidth);
    EXPECT_EQ(window.GetFontHeight(), 1);
    // Only the value 1 sets a flag: the 2 reads as clear, and so does the third, which the section
    // does not have.
    EXPECT_TRUE(window.GetRubyLine(0));
    EXPECT_FALSE(window.GetRubyLine(1));
    EXPECT_FALSE(window.GetRubyLine(2));
    // The countdown was kept short: the page ends soon.
    EXPECT_GT(FramesToDone(300), 0);
}

}  // namespace
