// Editing in the text box: two-byte characters, the caret, Delete and
// Backspace, the byte limit on character boundaries, and texts that end in
// a lone lead byte.
#include <memory>
#include <string>
#include <vector>

#include "GuiFixtures.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Backspace has no key code here, because the box takes it as the character \b through Text.
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDelete = 46;

// A key (typed empty) or a frame's typed text (UTF-8, made CP932).
struct Step {
    int key;
    std::string typed;
};
// Key 0 marks a step as typed text, since the test loop branches on step.key. A key step therefore
// needs a nonzero code.
Step K(int key) { return {key, ""}; }
Step T(const std::string& utf8) { return {0, utf8}; }

// The text is compared as UTF-8 but the caret counts CP932 bytes: "ab日本" ends at 2 + 2 * 2 = 6,
// although it is 8 bytes long in UTF-8.
struct EditCase {
    const char* name;
    std::vector<Step> steps;
    std::string text;  // UTF-8
    int caret;         // bytes
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// Presses Left n times between two step lists. The first list is taken by value because it is
// extended and returned.
std::vector<Step> Lefts(std::vector<Step> before, int n, std::vector<Step> after) {
    for (int i = 0; i < n; ++i) before.push_back(K(kLeft));
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

// These lie at and just under the box's initial limit of 30 bytes. They must stay above
// kEditCases, which copies them while it is initialised.
const std::string k28(28, 'x');
const std::string k29(29, 'x');
const std::string k30(30, 'x');

// Typing inserts first and then cuts at the end. In TypingInsideAFullText, 28 x and a two-byte
// character fill 30 bytes with 29 characters, so 29 Lefts reach the start; "y" makes 31 bytes, and
// the cut removes the whole last character, leaving 29 bytes and the caret at 1. The octal \001 is
// followed by a plain b, which a hex escape would have swallowed as another digit.
const EditCase kEditCases[] = {
    {"OneAndTwoByteCharacters", {T("ab"), T("日本")}, "ab日本", 6},
    {"LeftStepsOverATwoByteCharacter", {T("a日"), K(kLeft), T("x")}, "ax日", 2},
    {"LeftStopsAtTheStart", Lefts({T("a日")}, 3, {}), "a日", 0},
    {"RightStopsAtTheEnd", Lefts({T("a日")}, 2, {K(kRight), K(kRight), K(kRight)}), "a日", 3},
    {"DeleteTakesTheTwoByteCharacterAtTheCaret", Lefts({T("日a")}, 2, {K(kDelete)}), "a", 0},
    {"DeleteAtTheEndDoesNothing", {T("日"), K(kDelete)}, "日", 2},
    {"BackspaceAfterATwoByteCharacterTakesBothBytes", {T("a日"), T("\b")}, "a", 1},
    {"BackspaceAtTheStartDoesNothing", Lefts({T("ab")}, 2, {T("\b")}), "ab", 0},
    {"BackspaceInside", Lefts({T("日本語")}, 1, {T("\b")}), "日語", 2},
    {"SingleControlBytesAreIgnored", {T("\t"), T("\n"), T("\r"), T("\x1b")}, "", 0},
    // Each control byte acts where it stands in the frame's text; none is
    // ever stored.
    {"ControlBytesInALongerTextAreNotStored", {T("a\t")}, "a", 1},
    {"TwoBackspacesInOneFrame", {T("abcd"), T("\b\b")}, "ab", 2},
    {"BackspaceWhereItStandsInTheFrame", {T("abcd"), T("xy\bz")}, "abcdxz", 6},
    {"BackspaceAfterATwoByteCharacterOfTheSameFrame", {T("a日\b")}, "a", 1},
    {"ControlBytesAmongCharacters", {T("a\r日\001b\x7f\x1b")}, "a日b", 4},
    {"AByteTypedIntoAFullTextIsDropped", {T(k30), T("y")}, k30, 30},
    {"ATwoByteCharacterAfter29BytesIsDroppedWhole", {T(k29), T("日")}, k29, 29},
    {"TypingInsideAFullTextPushesTheLastCharacterOut", Lefts({T(k28 + "日")}, 29, {T("y")}),
     "y" + k28, 1},
    {"ALongTypedTextIsCutOnACharacterBoundary", {T(k29 + "日本")}, k29, 29},
};

// An active box whose listener shows the text and the caret it draws.
class TextBox : public ::testing::Test {
protected:
    // Left, Right and Delete work only in an active box, so each test starts with one. The Take
    // drops what the activation wrote.
    void SetUp() override {
        listener_ = std::make_shared<guitest::RecordingTextBoxListener>(
            journal_, guitest::Rect{0, 0, 10, 10});
        box_.SetListener(listener_);
        box_.Activate({});
        journal_.Take();
    }
    // The caret is read from what the listener was last asked to draw, so this draws first. It
    // also refreshes drawnText.
    int Caret() {
        box_.Draw({}, nullptr);
        return listener_->drawnCaret;
    }
    guitest::Journal journal_;
    std::shared_ptr<guitest::RecordingTextBoxListener> listener_;
    CGUITextBox box_;
};

class TextBoxEdits : public TextBox, public ::testing::WithParamInterface<EditCase> {};

TEST_P(TextBoxEdits, TextAndCaretAfterTheSteps) {
    const EditCase& c = GetParam();
    for (const Step& step : c.steps) {
        if (step.key)
            box_.KeyDown(step.key);
        else
            box_.Text(ToSjis(step.typed));
    }
    EXPECT_EQ(FromSjis(box_.GetText()), c.text);
    EXPECT_EQ(Caret(), c.caret);
    // Relies on the draw made by Caret() just above; without it drawnText would be out of date.
    EXPECT_EQ(listener_->drawnText, box_.GetText());
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, TextBoxEdits, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SetText puts the caret at 0 and does not apply the limit, so GetText can return more than 30
// bytes. Text cuts even when it stores nothing, and SetMaxLength cuts at once.
TEST_F(TextBox, SetTextKeepsALongTextWholeUntilTheNextEditOrLimit) {
    box_.SetText(std::string(40, 'x'));
    EXPECT_EQ(box_.GetText().size(), 40u);
    EXPECT_EQ(Caret(), 0);
    box_.Text("\t");  // ignored, yet the text is cut
    EXPECT_EQ(box_.GetText().size(), 30u);

    box_.SetText(std::string(40, 'x'));
    box_.SetMaxLength(35);
    EXPECT_EQ(box_.GetText().size(), 35u);
}

// The three characters take 6 bytes. A limit of 3 would split the second one, so the text is cut
// to 2 bytes and the caret moves from 6 to 2. A negative limit acts as 0.
TEST_F(TextBox, ALowerLimitBringsTheCaretBackToTheNewEnd) {
    box_.Text(ToSjis("日本語"));
    box_.SetMaxLength(3);
    EXPECT_EQ(FromSjis(box_.GetText()), "日");
    EXPECT_EQ(Caret(), 2);
    box_.SetMaxLength(-1);
    EXPECT_EQ(box_.GetText(), "");
    EXPECT_EQ(Caret(), 0);
}

// A lead byte at the very end stands alone: one byte, never an offset past
// the end.
TEST_F(TextBox, ALoneLeadByteAtTheEndIsOneCharacter) {
    box_.SetText("ab\x82");
    // One press more than there are characters: the caret has to stop at 3 and not step two bytes
    // over the lone 0x82 to 4.
    for (int i = 0; i < 4; ++i) box_.KeyDown(kRight);
    EXPECT_EQ(Caret(), 3);
    box_.KeyDown(kDelete);
    EXPECT_EQ(box_.GetText(), "ab\x82");
    box_.KeyDown(kLeft);
    EXPECT_EQ(Caret(), 2);
    box_.KeyDown(kDelete);
    EXPECT_EQ(box_.GetText(), "ab");

    box_.SetText("a\x82");
    box_.KeyDown(kRight);
    box_.KeyDown(kRight);
    box_.Text("\b");
    EXPECT_EQ(box_.GetText(), "a");

    // The first two bytes pair up as one character and the third stands alone. A limit of 2 keeps
    // the pair, and a limit of 1 would split it, so nothing remains.
    box_.SetText("\x82\x82\x82");
    box_.SetMaxLength(2);
    EXPECT_EQ(box_.GetText(), "\x82\x82");
    box_.SetMaxLength(1);
    EXPECT_EQ(box_.GetText(), "");
}

// Had the keys worked after Enter, Left would have moved the caret to 1 and Delete would have
// taken the "b".
TEST_F(TextBox, CaretKeysNeedAnActiveBoxAndEnterEndsTheActivity) {
    box_.Text("ab");
    box_.KeyDown(13);
    EXPECT_FALSE(box_.IsActive());
    EXPECT_THAT(journal_.Take(), ElementsAre("box active 0"));
    box_.KeyDown(kLeft);
    box_.KeyDown(kDelete);
    EXPECT_EQ(Caret(), 2);
    EXPECT_EQ(box_.GetText(), "ab");
}

TEST_F(TextBox, WithoutListenerHitTestIsQuietAndTheRestIsReported) {
    CGUITextBox bare;
    // With a callback set, the boxes counted below can only be about the listener.
    bare.SetCallback([](int, int) {});
    guitest::FakeIme ime;
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    bare.Update();
    bare.Draw({}, nullptr);
    EXPECT_FALSE(bare.HitTest({0, 0}));
    EXPECT_EQ(boxes.Count(), 0);
    // From here each call needs the listener and reports once, which makes the four boxes.
    bare.NotifyIme(&ime);
    bare.SetFocused(true);
    bare.Activate({});
    bare.Deactivate();
    EXPECT_EQ(boxes.Count(), 4);
    EXPECT_NE(boxes.LastText().find(SJIS("リスナの設定がされていません")), std::string::npos);
}

}  // namespace
