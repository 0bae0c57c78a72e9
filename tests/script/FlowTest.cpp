// The flow statements Calc, If, EndIf, Jump, Label and Exit steering the
// script, and scripts that try to hold the runner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptFixture.h"

namespace {

using scripttest::ScriptTest;
using Events = std::vector<std::string>;

// Both arguments are expressions. The first gives the number of the target: variable 3 holds 2, so
// "<Calc [3], 7>" writes to variable 2. A division by zero is reported but still assigns 0.
TEST_F(ScriptTest, CalcAssignsThroughNumbersAndVariables) {
    SetVar(3, 2);
    Load("<Calc 5, 1><Calc 5, [5]+1><Calc [3], 7><Calc 9, 1/0>");
    EXPECT_EQ(RunToEnd(), 1);
    EXPECT_EQ(Var(5), 2);
    EXPECT_EQ(Var(2), 7);
    EXPECT_EQ(Var(9), 0);
    EXPECT_EQ(Messages(), Events{"0 で割ろうとしました"});
}

// Valid numbers run from 0 to 499. The two bad targets are reported and passed over, and the last
// Calc still runs.
TEST_F(ScriptTest, CalcOutsideTheVariablesChangesNothing) {
    Load("<Calc 500, 1><Calc -1, 1><Calc 499, 3>");
    EXPECT_EQ(RunToEnd(), 1);
    EXPECT_EQ(Messages(), (Events{"範囲外の番号に入れようとしています 500",
                                  "範囲外の番号に入れようとしています -1"}));
    EXPECT_EQ(Var(499), 3);
}

// The quotes keep "1,2" together as one argument, but the evaluator then drops both quotes and the
// comma, one report each, and joins the digits to 12.
TEST_F(ScriptTest, QuotesAndCommasInACalcAreDropped) {
    Load("<Calc 1, \"1,2\">");
    RunToEnd();
    EXPECT_EQ(Var(1), 12);
    EXPECT_EQ(Messages().size(), 3u);
}

TEST_F(ScriptTest, AFalseIfPassesOverNestedBlocksAndCountsTheirItems) {
    Load("<If 0>a<If 1>b<Unknown><VoiceLoad><EndIf>c<EndIf>d");
    ASSERT_TRUE(adv.RunScript());
    EXPECT_EQ(WindowEvents(), (Events{"page:[]d", "text:d"}));
    // Skipped items count as well, texts included: If, a, If, b, Unknown, VoiceLoad, EndIf, c,
    // EndIf and d make 10.
    EXPECT_EQ(adv.GetItemIndex(), 10);
    EXPECT_TRUE(Messages().empty());  // nothing inside was run
}

// The second script adds a text but no new page event, since a page is already open from the
// first.
TEST_F(ScriptTest, ATrueIfAndAnIfWithoutArgumentGoOn) {
    Load("<If 2gt1>a<EndIf>");
    adv.RunScript();
    Load("<If>b");
    adv.RunScript();
    EXPECT_EQ(WindowEvents(), (Events{"page:[]a", "text:a", "text:b"}));
}

TEST_F(ScriptTest, AnIfLeftOpenStopsAtTheEnd) {
    Load("<If 0>a<If 1>b");
    // The search for the missing EndIf uses up the script, yet this call still returns true; only
    // the next one returns false.
    EXPECT_TRUE(adv.RunScript());
    EXPECT_FALSE(adv.RunScript());
    EXPECT_TRUE(window.Events().empty());
}

TEST_F(ScriptTest, ManyNestedIfsAreCountedNotRecursed) {
    const int depth = 50000;
    std::string script = "<If 0>";
    for (int i = 0; i < depth; ++i) script += "<If 1>";
    // One EndIf more than the inner Ifs, because the outer "<If 0>" needs its own.
    for (int i = 0; i <= depth; ++i) script += "<EndIf>";
    LoadBytes(script + "end");
    // The items passed over count against one call's budget: the runner
    // waits a frame, then goes on.
    ASSERT_TRUE(adv.RunScript());
    EXPECT_EQ(adv.GetWaitState(), 1);
    EXPECT_TRUE(window.Events().empty());
    ASSERT_TRUE(adv.RunScript());
    EXPECT_EQ(WindowEvents(), (Events{"page:[]end", "text:end"}));
    // 1 outer If, 50000 inner ones, 50001 EndIfs and the text: 100003 items, counted across both
    // calls.
    EXPECT_EQ(adv.GetItemIndex(), 2 * depth + 3);
}

TEST_F(ScriptTest, AJumpBackWrapsAndCountsItemsFromTheTop) {
    // Variable 1 goes to 1 and 2, each time jumping back, and at 3 the condition fails, so the
    // jump is skipped. The line feeds between statements are not items.
    Load("<Calc 1, 0>\n<Label top>\n<Calc 1, [1]+1>\n<If [1]lt3>\n<Jump top>\n<EndIf>\ndone");
    ASSERT_TRUE(adv.RunScript());
    EXPECT_EQ(Var(1), 3);
    EXPECT_EQ(WindowEvents(), (Events{"page:[]done", "text:done"}));
    // Calc, Label (found from the top), Calc, If, then the skipped Jump and
    // EndIf, then the run.
    EXPECT_EQ(adv.GetItemIndex(), 7);
}

TEST_F(ScriptTest, AJumpForwardPassesOverWhatLiesBetween) {
    Load("<Jump end>skipped<Label end>after");
    adv.RunScript();
    EXPECT_EQ(WindowEvents(), (Events{"page:[]after", "text:after"}));
    // Jump, the skipped text, Label and the final text: items passed over by a jump are counted.
    EXPECT_EQ(adv.GetItemIndex(), 4);
}

// Names that start with debug, in lower or upper case, make neither a jump nor a break in the
// page. A jump that was taken would land on its label and show c or d instead of a and b.
TEST_F(ScriptTest, DebugJumpsStayInert) {
    Load("<Jump debug_x>a<Jump DEBUGx>b<Label debug_x>c<Label DEBUGx>d");
    adv.RunScript();
    adv.RunScript();
    EXPECT_EQ(WindowEvents(), (Events{"page:[]abcd", "text:a", "text:b"}));
}

TEST_F(ScriptTest, LabelsMatchByteForByte) {
    // The third call meets the jump after its label, so the search wraps to the top and y is shown
    // a second time.
    Load("<Label Top>x<Label 表>y<Jump 表>z");
    adv.RunScript();
    adv.RunScript();
    adv.RunScript();
    EXPECT_EQ(QelSDK::FromSjis(window.Events().back().text), "y");
    asserts.Clear();
    // Top and top differ in case only, and that is enough for the label not to be found.
    Load("<Label Top>x<Jump top>z");
    adv.RunScript();
    adv.RunScript();
    EXPECT_EQ(Messages(), Events{"指定したラベルは見つかりませんでした top"});
    EXPECT_EQ(QelSDK::FromSjis(window.Events().back().text), "z");
}

TEST_F(ScriptTest, AMissingLabelReturnsToJustAfterTheJump) {
    Load("<Calc 1, 1>\n<Jump nowhere>\nafter");
    ASSERT_TRUE(adv.RunScript());
    EXPECT_EQ(Messages(), Events{"指定したラベルは見つかりませんでした nowhere"});
    EXPECT_EQ(WindowEvents(), (Events{"page:[]after", "text:after"}));
    // Calc, Jump and the text make 3, so the items passed during the failed search are not left in
    // the count.
    EXPECT_EQ(adv.GetItemIndex(), 3);
}

// The jump has nothing after it, so the search begins at the end, wraps once and must stop where
// it started instead of going round again.
TEST_F(ScriptTest, AMissingLabelAsTheLastItemSearchesOnePass) {
    Load("a<Jump nowhere>");
    adv.RunScript();
    EXPECT_FALSE(adv.RunScript());
    EXPECT_EQ(Messages(), Events{"指定したラベルは見つかりませんでした nowhere"});
    EXPECT_EQ(adv.GetItemIndex(), 2);
    EXPECT_TRUE(adv.GetReader().AtEnd());
}

TEST_F(ScriptTest, ExitFinishesTheScene) {
    Load("<Exit>after");
    // Exit ends the scene through the finished flag; the call itself returns true, as it does for
    // a wait.
    EXPECT_TRUE(adv.RunScript());
    EXPECT_TRUE(adv.IsFinished());
    EXPECT_TRUE(window.Events().empty());
}

// This loop never reaches a text that would stop it. The limit on items per call turns it into a
// wait of one frame, so the caller gets control back.
TEST_F(ScriptTest, AStatementLoopWaitsAFrameInsteadOfHolding) {
    Load("<Label a><Jump a>");
    EXPECT_TRUE(adv.RunScript());
    EXPECT_EQ(adv.GetWaitState(), 1);
    EXPECT_EQ(adv.GetWaitCounter(), 1);
    EXPECT_TRUE(adv.RunScript());  // and again the next frame
}

// 9000 statements stay within the limit for one call, so an ordinary long run is not split by a
// wait.
TEST_F(ScriptTest, ALongStatementRunStillEndsInOneCall) {
    std::string script;
    for (int i = 0; i < 9000; ++i) script += "<Calc 1, [1]+1>";
    SetVar(1, 0);
    LoadBytes(script + "end");
    ASSERT_TRUE(adv.RunScript());
    EXPECT_EQ(Var(1), 9000);
    EXPECT_EQ(adv.GetWaitState(), 0);
    EXPECT_EQ(WindowEvents().back(), "text:end");
}

// Unfinished statements, lone lead bytes and stray brackets must all let the reader reach the end.
TEST_F(ScriptTest, HostileScriptsEndOnTheirErrorPaths) {
    const std::vector<std::string> scripts = {
        "<Calc 1, 2", "<If 0",        "<Jump",
        "<Jump x",    "\x81",         "<\x81",
        "a<LW\x81",   "<Name \"\x81", std::string("<Calc 1,\x81\0<LW>", 14),
        "<If 0><If",  "[[[[",         ">>><<<"};
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        LoadBytes(script);
        EXPECT_GT(RunToEnd(), 0);
        EXPECT_TRUE(adv.GetReader().AtEnd());
    }
    // Random bytes: the runner ends or waits, a call at a time.
    unsigned seed = 12345;
    std::string noise;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps by definition, which a signed seed would not.
        seed = seed * 1103515245u + 12345u;
        noise.push_back(
            static_cast<char>("<>;[]\" ,\n\x81\x9f\xe0"
                              "ab1-"[(seed >> 16) % 16]));
    }
    LoadBytes(noise);
    // The noise may form a script that waits or loops for ever, so the number of calls is capped
    // at 200.
    for (int call = 0; call < 200 && adv.RunScript(); ++call) {
    }
}

}  // namespace
