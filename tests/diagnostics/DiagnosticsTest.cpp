/*
 * Follows messages out of the SDK: log lines go to a handler or, without one, to warning_log.txt,
 * and failed assertions go to a message box. The log tests share a fixture that empties the
 * handler of level 0 before and after each test. The assertion tests hook the message box to
 * choose its answer, and watch the cursor count that AssertReport changes around it. The last
 * tests cover the box's default button and the conversion between UTF-8 and CP932.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelTestSupport.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;

namespace {

// Handlers are global, so each test has to begin and end without one. dir_ is constructed before
// SetUp runs, so the fallback file is written to a scratch folder and not next to the tests.
class LogFallback : public ::testing::Test {
protected:
    void SetUp() override { SetLogHandler(0, LogHandler()); }
    // The handlers set below capture local variables by reference. One left in place would write
    // to variables that are gone as soon as a later test logged something.
    void TearDown() override { SetLogHandler(0, LogHandler()); }
    qeltest::ScratchDir dir_;
};

TEST_F(LogFallback, LinesAppendInTheFallbackFormatWithCrLf) {
    SOURCELOCATION where("FrameWork/Windows/QelWindow.cpp", 42);
    LogMessage(where, 0, "value %d", 7);
    LogMessage(where, 0, "%s", SJIS("ファイルのオープンに失敗"));
    // Two calls leave two lines, so the file is appended to and not rewritten. The Japanese text
    // stays in Shift-JIS, byte for byte.
    std::string expected = "Level 0 Message value 7 FrameWork/Windows/QelWindow.cpp 42\r\n"
                           "Level 0 Message " +
                           std::string(SJIS("ファイルのオープンに失敗")) +
                           " FrameWork/Windows/QelWindow.cpp 42\r\n";
    EXPECT_EQ(dir_.ReadFile("warning_log.txt"), expected);
}

TEST_F(LogFallback, HandlerTakesTheLineAndTheFileIsUntouched) {
    struct Line {
        std::string file;
        int line;
        int level;
        std::string message;
    };
    std::vector<Line> lines;
    SetLogHandler(0, [&](const char* file, int line, int level, const char* message) {
        // Copied into strings, so the checks below do not depend on how long the pointers stay
        // valid after the call.
        lines.push_back({file, line, level, message});
    });
    LogMessage(SOURCELOCATION("a/b.cpp", 3), 0, "x=%d", 5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].file, "a/b.cpp");
    EXPECT_EQ(lines[0].line, 3);
    EXPECT_EQ(lines[0].level, 0);
    EXPECT_EQ(lines[0].message, "x=5");
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "warning_log.txt"));

    // An empty function gives the level back to the fallback file.
    SetLogHandler(0, LogHandler());
    LogMessage(SOURCELOCATION("a/b.cpp", 4), 0, "again");
    // Still one line: the removed handler was not called again.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "warning_log.txt"));
}

TEST_F(LogFallback, LevelsOutsideTheTableChangeNothing) {
    int calls = 0;
    SetLogHandler(0, [&](const char*, int, int, const char*) { ++calls; });
    // Adds 100 where the other handler adds 1, so the total tells which one ran.
    SetLogHandler(5, [&](const char*, int, int, const char*) { calls += 100; });
    // An index below the table must not clear level 0, whose handler is still expected to run.
    SetLogHandler(-1, LogHandler());
    LogMessage(SOURCELOCATION("f", 1), 0, "m");
    EXPECT_EQ(calls, 1);
    LogMessage(SOURCELOCATION("f", 1), 5, "m");  // no slot: fallback file
    EXPECT_EQ(calls, 1);
    EXPECT_NE(dir_.ReadFile("warning_log.txt").find("Level 5 Message m f 1"), std::string::npos);
}

TEST_F(LogFallback, LongMessagesAreCutAtTheBuffer) {
    std::string big(5000, 'x');
    std::string seen;
    SetLogHandler(0, [&](const char*, int, int, const char* m) { seen = m; });
    LogMessage(SOURCELOCATION("f", 1), 0, "%s", big.c_str());
    // One place in the buffer is taken by the terminating zero, so one character fewer than its
    // size gets through.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kMessageBufferSize - 1));
}

TEST(SourceLocation, FileIsRelativeToTheSourceRoot) {
    SOURCELOCATION here = QEL_HERE;
    // rfind with position 0 matches only at the start, so this demands a path that begins at the
    // source root and not an absolute one.
    EXPECT_EQ(std::string(here.file).rfind("tests/diagnostics/", 0), 0u) << here.file;
    EXPECT_GT(here.line, 0);
}

TEST(AssertReport, NotFailedShowsNothingAndLeavesTheCursorCount) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    int before = platform::CursorDisplayCount();
    AssertReport(QEL_HERE, false, "never %d", 1);
    EXPECT_EQ(answer.Count(), 0);
    EXPECT_EQ(platform::CursorDisplayCount(), before);
}

TEST(AssertReport, NoReturnsWithTheBoxTextAndTheCursorCountRestored) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    int before = platform::CursorDisplayCount();
    // A value the count will not have, so the check below fails if the box was never shown.
    int seenDuringBox = -100;
    platform::SetMessageBoxHook([&](const std::string&, const std::string& caption,
                                    unsigned flags) {
        seenDuringBox = platform::CursorDisplayCount();
        EXPECT_EQ(caption, "assertion");
        // No is the default button, so dismissing the box with Enter does not end the program.
        EXPECT_EQ(flags, platform::MB_YESNO | platform::MB_ICONERROR | platform::MB_DEFBUTTON2);
        return platform::IDNO;
    });
    AssertReport(SOURCELOCATION("scene/adv/CSceneAdv.cpp", 12), true, SJIS("範囲外の値です %d"),
                 9);
    // The cursor is shown once more while the box is up, so the user can click, and the count is
    // put back afterwards. Without that, each assertion would shift the count for good.
    EXPECT_EQ(seenDuringBox, before + 1);
    EXPECT_EQ(platform::CursorDisplayCount(), before);

    std::string text;
    platform::SetMessageBoxHook([&](const std::string& t, const std::string&, unsigned) {
        text = t;
        return platform::IDNO;
    });
    AssertReport(SOURCELOCATION("x.cpp", 5), true, "bad %d", 3);
    // The box receives Shift-JIS; it is converted back so that the expected text can be written as
    // UTF-8.
    EXPECT_EQ(FromSjis(text),
              "エラーが起きました\nファイル名x.cpp\n行番号5\n内容：bad 3\n"
              "デバッガに入るときは「はい」をクリックしてください");
}

TEST(AssertReport, DefaultAnswerWithoutADisplayIsNo) {
    // An empty hook sends the call to the platform's own message box code.
    platform::SetMessageBoxHook({});
    // No display under the offscreen driver: the default button, No.
    EXPECT_EQ(platform::MessageBox(0, "t", "c",
                                   platform::MB_YESNO | platform::MB_ICONERROR |
                                       platform::MB_DEFBUTTON2),
              platform::IDNO);
    AssertReport(QEL_HERE, true, "goes on");
    qeltest::MessageBoxAnswer restore(platform::IDNO);
}

TEST(AssertReportDeathTest, YesEndsTheProcessWithCodeZero) {
    // The threadsafe style runs the test program afresh for the child process instead of only
    // forking it, which matters if threads are already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Code 3 is reached only if AssertReport returns, so an exit code of 0 proves that Yes ended
    // the process inside it.
    EXPECT_EXIT(
        {
            qeltest::MessageBoxAnswer answer(platform::IDYES);
            AssertReport(QEL_HERE, true, "stop");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MessageBoxDefaults, DefaultButtonTable) {
    EXPECT_EQ(platform::MessageBoxDefaultAnswer(platform::MB_OK), platform::IDOK);
    EXPECT_EQ(platform::MessageBoxDefaultAnswer(platform::MB_YESNO), platform::IDYES);
    EXPECT_EQ(platform::MessageBoxDefaultAnswer(platform::MB_YESNO | platform::MB_DEFBUTTON2),
              platform::IDNO);
    // Asks for a third button on a box that has two.
    EXPECT_EQ(platform::MessageBoxDefaultAnswer(platform::MB_OKCANCEL | platform::MB_DEFBUTTON3),
              platform::IDOK);  // no third button: the first
}

TEST(SjisText, RoundTripsAndDropsWhatCp932CannotHold) {
    std::string s = ToSjis("まだ作成されていません");
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 0x82u);  // ま is 82DC
    EXPECT_EQ(static_cast<unsigned char>(s[1]), 0xDCu);
    EXPECT_EQ(FromSjis(s), "まだ作成されていません");
    // The literal is split before "b" because b is a hex digit and would otherwise be read as part
    // of \x80.
    EXPECT_EQ(ToSjis("a\xF0\x9F\x98\x80" "b"), "ab");  // an emoji has no CP932 form
    EXPECT_EQ(ToSjis("～"), "\x81\x60");  // CP932's wave dash, not JIS's
}

}  // namespace
