// The script runner: item index and read marks, the skip decision, the
// page look-ahead and the automatic-advance wait.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "../input/FakeInputDriver.h"
#include "QelSDK/Input/QelKeybord.h"
#include "ScriptFixture.h"

namespace {

using scripttest::ScriptTest;
using Events = std::vector<std::string>;

// Steps the script runner call by call over small scripts and checks what each call leaves behind.
// A RunScript() call carries out statements until it has shown a text run or met a stop such as
// <LW>, and returns false when the script is over. The tests then look at the item index, the read
// marks in the system data and the events of the recording window. Load() replaces the reader's
// text and nothing else, so the item index counts on from one script to the next unless a test
// sets it.
TEST_F(ScriptTest, AnEmptyScriptEndsWithoutMarks) {
    adv.SetScriptNumber(3);
    Load("");
    EXPECT_FALSE(adv.RunScript());
    EXPECT_EQ(adv.GetItemIndex(), 0);
    EXPECT_FALSE(system.IsTextRead(3, 0));
}

TEST_F(ScriptTest, EachItemIsMarkedReadAndCounted) {
    adv.SetScriptNumber(3);
    // The items have the indexes 0 for "a", 1 for the statement, 2 for "b" and 3 for <LW>. The
    // runner's index is that of the next item, so it stands at 1 after the first call and at 3
    // after the second.
    Load("a<Calc 1, 1>b<LW>");
    ASSERT_TRUE(adv.RunScript());
    EXPECT_EQ(adv.GetItemIndex(), 1);
    EXPECT_TRUE(system.IsTextRead(3, 0));
    EXPECT_FALSE(system.IsTextRead(3, 1));
    ASSERT_TRUE(adv.RunScript());  // the statement runs in the same call as the next run
    EXPECT_EQ(adv.GetItemIndex(), 3);
    EXPECT_TRUE(system.IsTextRead(3, 1));
    EXPECT_TRUE(system.IsTextRead(3, 2));
    EXPECT_TRUE(adv.RunScript());  // <LW> stops
    EXPECT_EQ(adv.GetItemIndex(), 4);
    EXPECT_FALSE(adv.RunScript());
}

TEST_F(ScriptTest, ReadMarksStopAtTheirTable) {
    // 250 and -1 are script numbers outside the table of marks; both runs must pass without an
    // assertion.
    adv.SetScriptNumber(250);
    Load("a");
    adv.RunScript();
    adv.SetScriptNumber(-1);
    Load("b");
    adv.RunScript();
    adv.SetScriptNumber(5);
    adv.SetItemIndex(8191);
    // The three items have the indexes 8191, 8192 and 8193. The first still has a mark; the index
    // goes on counting past the table and ends at 8194.
    Load("c<Calc 1, 1>d");
    adv.RunScript();
    adv.RunScript();
    EXPECT_TRUE(system.IsTextRead(5, 8191));
    EXPECT_TRUE(Messages().empty());  // nothing beyond the table was marked or asked
    EXPECT_EQ(adv.GetItemIndex(), 8194);
}

// The skip decision for an item, by the options, Ctrl, the skip mode and
// whether the item counts as read.
struct SkipCase {
    const char* name;
    bool skipUnread, autoSkipRead, control, skipMode, read;
    // The expected values of IsSkipping() and GetSkipMode() after the run.
    bool skipFlag, skipModeAfter;
};

// ScriptTest is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class SkipDecision : public ScriptTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipDecision, FollowsTheOptions) {
    const SkipCase& c = GetParam();
    auto input = std::make_shared<qeltest::FakeInputDriver>();
    QelSDK::CKeybord keybord;
    ASSERT_EQ(keybord.Initialize(input), 0);
    input->keybord->keys[17] = c.control;
    // The key is set before the update, so that the runner finds Ctrl in the state it asks for.
    keybord.Update();
    adv.SetKeybord(&keybord);
    system.SetSkipUnread(c.skipUnread);
    system.SetAutoSkipRead(c.autoSkipRead);
    adv.SetSkipMode(c.skipMode);
    adv.SetScriptNumber(7);
    // The decision for the run (item 1) asks the mark of the item after it.
    if (c.read) system.SetTextRead(7, 2);
    // One call takes both items: the statement has index 0 and the text index 1, which makes 2 the
    // mark that is asked for.
    Load("<Calc 1, 1>text");
    ASSERT_TRUE(adv.RunScript());
    EXPECT_EQ(adv.IsSkipping(), c.skipFlag);
    EXPECT_EQ(adv.GetSkipMode(), c.skipModeAfter);
}

// With skipUnread the mark does not count, and Ctrl or the skip mode is needed. With autoSkipRead
// a read item is skipped without either, and an unread one stops the skipping even in skip mode.
// With neither option Ctrl skips a read item but not an unread one. No row changes the skip mode
// itself.
INSTANTIATE_TEST_SUITE_P(
    Branches, SkipDecision,
    ::testing::Values(SkipCase{"UnreadWithControl", true, false, true, false, false, true, false},
                      SkipCase{"UnreadWithMode", true, false, false, true, false, true, true},
                      SkipCase{"UnreadAlone", true, false, false, false, true, false, false},
                      SkipCase{"AutoRead", false, true, false, false, true, true, false},
                      SkipCase{"AutoUnread", false, true, false, true, false, false, true},
                      SkipCase{"ControlRead", false, false, true, false, true, true, false},
                      SkipCase{"ControlUnread", false, false, true, false, false, false, false},
                      SkipCase{"ModeUnread", false, false, false, true, false, false, true},
                      SkipCase{"Nothing", false, false, false, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, APageIsLaidOutAheadUpToItsPageWait) {
    Load("text1<LW>text2<PW>text3");
    ASSERT_TRUE(adv.RunScript());
    // The look-ahead passes over <LW> and stops at <PW>, so "text3" is not part of the page. The
    // page reaches the window before its first run.
    EXPECT_EQ(WindowEvents(), (Events{"page:[]text1text2", "text:text1"}));
    EXPECT_EQ(adv.GetItemIndex(), 1);  // the look-ahead reads nothing for the runner
    adv.RunScript();  // <LW>
    adv.RunScript();
    EXPECT_EQ(WindowEvents().back(), "text:text2");
}

TEST_F(ScriptTest, TheLookAheadTakesANameGivenLater) {
    // The window's own name serves a page without a <Name> statement, as the third script shows. A
    // <Name> without an argument gives an empty name instead.
    window.SetPageNames({QelSDK::ToSjis("ハル")});
    Load("a<Name \"A B\">b<NW>c");
    adv.RunScript();
    Load("d<Name>e<PW>");
    // A page is laid out only while the window's page is empty, so it must be cleared between the
    // scripts.
    window.ClearPage();
    adv.RunScript();
    Load("f");
    window.ClearPage();
    adv.RunScript();
    EXPECT_EQ(WindowEvents(), (Events{"page:[\"A B\"]ab", "text:a", "page:[]de", "text:d",
                                      "page:[ハル]f", "text:f"}));
}

TEST_F(ScriptTest, TheLookAheadExpandsVariablesAsTheyStand) {
    SetVar(1, 5);
    // The look-ahead does not carry out the Calc, so both texts and the name show the old 5. The
    // page has its variables and line break expanded, while the run goes to the window as written.
    Load("v[1]<Calc 1, 6>w[1]\\n<Name [1]><PW>");
    adv.RunScript();
    EXPECT_EQ(WindowEvents(), (Events{"page:[5]v5w5\n", "text:v[1]"}));
}

TEST_F(ScriptTest, NoPageIsLaidOutWhileThePageHoldsText) {
    Load("a<LW>b<LW>");
    adv.RunScript();
    adv.RunScript();  // <LW>
    adv.RunScript();
    EXPECT_EQ(WindowEvents(), (Events{"page:[]ab", "text:a", "text:b"}));
    EXPECT_EQ(adv.GetWaitState(), 0);
}

TEST_F(ScriptTest, AutoWaitCountsCharactersAtTheTextSpeed) {
    system.SetTextSpeed(5);
    system.SetAutoSpeed(25);
    Load("あいう<LW>abcd<LW>x");
    adv.RunScript();
    EXPECT_EQ(adv.GetAutoWait(), -1);  // auto off
    adv.SetAutoFlag(true);
    adv.RunScript();  // <LW>
    adv.RunScript();
    // Four characters at 5 each, the auto speed of 25 and a fixed 30 make 75.
    EXPECT_EQ(adv.GetAutoWait(), 4 * 5 + 25 + 30);
    // One character at this speed plus 55 would overflow an int, so the wait stops at INT_MAX.
    system.SetTextSpeed(INT_MAX);
    adv.RunScript();  // <LW>
    adv.RunScript();
    EXPECT_EQ(adv.GetAutoWait(), INT_MAX);
    Load("あいう");
    system.SetTextSpeed(5);
    adv.RunScript();
    // Characters count, not bytes: three two-byte characters give 15 + 25 + 30 = 70.
    EXPECT_EQ(adv.GetAutoWait(), 3 * 5 + 25 + 30);
}

TEST_F(ScriptTest, AStatementScriptRunsToItsEndInOneCall) {
    // Nothing here shows text or waits, so one call reaches the end. The second Calc sees the
    // result of the first: 2 * 3 = 6.
    Load("<Calc 1, 2>\n<Calc 2, [1]*3>\n; done\n");
    EXPECT_FALSE(adv.RunScript());
    EXPECT_EQ(Var(2), 6);
}

}  // namespace
