// The input method: compositions and commits from the window system's text
// events, through the real pump, as the IME object and the keyboard see
// them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Input/QelIMEWindows.h"
#include "QelSDK/Input/QelInputDriverWindowsMSG.h"
#include "QelSDK/Input/QelKeybord.h"
#include "WindowFixture.h"
#include "platform/window/Ime.h"
#include "platform/window/ImeTracking.h"

using namespace QelSDK;
using platform::WM_CHAR;
using platform::WM_IME_COMPOSITION;
using platform::WM_IME_ENDCOMPOSITION;
using platform::WM_IME_STARTCOMPOSITION;

namespace {

// Puts an IME object and a keyboard on the same window, so a test sees both sides of a text event:
// what is being composed and what is typed in the end.
class Ime : public qeltest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ime_.Attach(Hwnd());
        input_ = std::make_shared<CInputDriverWindowsMSG>(Hwnd());
        ASSERT_EQ(keybord_.Initialize(input_), 0);
        // Just these four messages are recorded, so the expected lists need not mention any others
        // the window receives.
        Record({WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION, WM_CHAR});
    }
    // The IME object follows the messages during the pump; the keyboard's typed text changes at
    // the update after it.
    void Frame() {
        Pump();
        keybord_.Update();
    }
    // The ordinary editing event has a small fixed text buffer. This form carries a pointer to
    // text allocated with SDL's allocator, so it can be of any length.
    SDL_Event LongEditing(const std::string& utf8, int start) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING_EXT;
        e.editExt.windowID = SdlId();
        e.editExt.text = SDL_strdup(utf8.c_str());  // freed by its taker
        e.editExt.start = start;
        return e;
    }

    CIMEWindows ime_;
    std::shared_ptr<CInputDriverWindowsMSG> input_;
    CKeybord keybord_;
};

// The window system counts the caret in characters, the IME object in CP932 bytes. At position 2
// two double-byte characters stand before it, which makes 2 x 2 = 4.
TEST_F(Ime, CompositionShowsItsStringAndCaretInCp932Bytes) {
    EXPECT_TRUE(ime_.IsOpen());
    EXPECT_FALSE(ime_.IsComposing());
    Push(Editing("にほn", 2));
    Frame();
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION}));
    // The message announces both the string and the caret as changed.
    EXPECT_EQ(seen_[1].lParam, platform::GCS_COMPSTR | platform::GCS_CURSORPOS);
    EXPECT_TRUE(ime_.IsComposing());
    EXPECT_EQ(ime_.GetCompositionString(), SJIS("にほn"));
    EXPECT_EQ(ime_.GetCursorPos(), 4);
    // The single-byte letter takes one byte, the caret after it five.
    Push(Editing("にほn", 3));
    Frame();
    EXPECT_EQ(ime_.GetCursorPos(), 5);
    // Nothing is typed while composing.
    EXPECT_EQ(keybord_.GetTypedText(), "");
}

TEST_F(Ime, CommitArrivesOnceAsCharactersAndAsTheResult) {
    Push(Editing("にほん", 3));
    Frame();
    // Drops the messages of the start, so the indexes below count from the commit.
    seen_.clear();
    // The window system commits, then clears the composition.
    Push(Text("日本"));
    Push(Editing("", 0));
    Frame();
    std::vector<unsigned> expected{WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION};
    // Two characters of two bytes each arrive as four WM_CHAR messages, after the composition has
    // ended. The empty editing event that follows the commit adds nothing, because the composition
    // is over by then.
    expected.insert(expected.end(), 4, WM_CHAR);
    EXPECT_EQ(SeenNumbers(), expected);
    EXPECT_EQ(seen_[0].lParam, platform::GCS_RESULTSTR);
    EXPECT_EQ(ime_.GetResultString(), SJIS("日本"));
    EXPECT_FALSE(ime_.IsComposing());
    EXPECT_EQ(ime_.GetCompositionString(), "");
    EXPECT_EQ(ime_.GetCursorPos(), 0);
    EXPECT_EQ(keybord_.GetTypedText(), SJIS("日本"));
    Frame();
    EXPECT_EQ(keybord_.GetTypedText(), "");
}

// Cancelling gives the end message straight after the one composition message of the first event.
// No message carries a result, so neither the result string nor the typed text receives anything.
TEST_F(Ime, CompositionClearedByTheWindowSystemEndsWithoutAResult) {
    Push(Editing("か", 1));
    Push(Editing("", 0));
    Frame();
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
                                                    WM_IME_ENDCOMPOSITION}));
    EXPECT_FALSE(ime_.IsComposing());
    EXPECT_EQ(ime_.GetResultString(), "");
    EXPECT_EQ(keybord_.GetTypedText(), "");
}

// Text that arrives with no composition open becomes characters alone; the result string stays
// empty because nothing was converted.
TEST_F(Ime, DirectTypingIsNoComposition) {
    Push(Text("ab"));
    Frame();
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>{WM_CHAR, WM_CHAR}));
    EXPECT_EQ(ime_.GetResultString(), "");
    EXPECT_EQ(keybord_.GetTypedText(), "ab");
}

// The second event equals the first and sends nothing. The third changes the caret alone, from 1
// to 0, and that is enough for another composition message.
TEST_F(Ime, UnchangedUpdatesAreNotRepeated) {
    Push(Editing("あ", 1));
    Push(Editing("あ", 1));
    Push(Editing("あ", 0));
    Frame();
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
                                                    WM_IME_COMPOSITION}));
    EXPECT_EQ(ime_.GetCursorPos(), 0);
}

struct CaretCase {
    const char* name;
    const char* utf8;
    // In characters, as the window system gives it, while `caret` is in bytes. It may be negative
    // or past the end.
    int start;
    const char* composition;  // UTF-8 of what CP932 keeps
    int caret;
};

// Makes GoogleTest show the case's name in failures instead of the raw bytes of the struct.
void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.name; }

class ImeCaret : public Ime, public ::testing::WithParamInterface<CaretCase> {};

TEST_P(ImeCaret, CaretCountsTheBytesBeforeIt) {
    Push(Editing(GetParam().utf8, GetParam().start));
    Frame();
    EXPECT_EQ(ime_.GetCompositionString(), ToSjis(GetParam().composition));
    EXPECT_EQ(ime_.GetCursorPos(), GetParam().caret);
}

// The caret is limited to the text: 9 in a text of two characters gives 4 bytes and -3 gives 0. In
// the mixed case position 2 follows one single-byte and one double-byte character, so 1 + 2 = 3.
// The emoji is one character to the window system and no byte in CP932, so position 2 after it
// gives 1. Its literal is split because the letter b would otherwise be read as another
// hexadecimal digit of the escape.
INSTANTIATE_TEST_SUITE_P(Carets, ImeCaret,
                         ::testing::Values(CaretCase{"Start", "かな", 0, "かな", 0},
                                           CaretCase{"End", "かな", 2, "かな", 4},
                                           CaretCase{"PastTheEnd", "かな", 9, "かな", 4},
                                           CaretCase{"Negative", "かな", -3, "かな", 0},
                                           CaretCase{"Mixed", "aかb", 2, "aかb", 3},
                                           // The emoji has no CP932 form: dropped, it counts for
                                           // nothing.
                                           CaretCase{"Dropped",
                                                     "a\xF0\x9F\x98\x80"
                                                     "b",
                                                     2, "ab", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Twenty characters take three bytes each in UTF-8, more than the fixed buffer of the ordinary
// event holds, and two each in CP932, so the caret at 20 is byte 40.
TEST_F(Ime, LongCompositionsArriveWhole) {
    std::string utf8;
    for (int i = 0; i < 20; ++i) utf8 += "あ";  // 60 bytes of UTF-8
    Push(LongEditing(utf8, 20));
    Frame();
    EXPECT_EQ(ime_.GetCompositionString(), ToSjis(utf8));
    EXPECT_EQ(ime_.GetCursorPos(), 40);
}

TEST_F(Ime, ClosedImeComposesNothingButTypingGoesOn) {
    Push(Editing("に", 1));
    Frame();
    ASSERT_TRUE(ime_.IsComposing());
    seen_.clear();
    EXPECT_TRUE(ime_.Close());
    EXPECT_FALSE(ime_.IsOpen());
    // Close answers whether it changed anything, so a second call gives false. Open differs: it
    // answers true even if the input method is open already, as the last line shows.
    EXPECT_FALSE(ime_.Close());
    Frame();
    // The composition in progress is dropped.
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>{WM_IME_ENDCOMPOSITION}));
    EXPECT_FALSE(ime_.IsComposing());
    seen_.clear();
    // While closed, the editing event leads to no message at all. The text still gets through: one
    // byte for the letter and two for the other character make three WM_CHAR.
    Push(Editing("ほ", 1));
    Push(Text("x日"));
    Frame();
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>(3, WM_CHAR)));
    EXPECT_FALSE(ime_.IsComposing());
    EXPECT_EQ(keybord_.GetTypedText(), std::string("x") + SJIS("日"));
    EXPECT_TRUE(ime_.Open());
    EXPECT_TRUE(ime_.IsOpen());
    EXPECT_TRUE(ime_.Open());
}

// No clauses or candidates have been given for this window, so the notices find nothing to fetch.
// An index that does not exist, negative or too high, gives an empty text.
TEST_F(Ime, ClausesAndCandidatesAnswerEmpty) {
    Push(Editing("へんかん", 4));
    Frame();
    EXPECT_EQ(ime_.GetClauseEnd(), 0);
    for (platform::WPARAM notice :
         {platform::IMN_OPENCANDIDATE, platform::IMN_CHANGECANDIDATE, platform::IMN_CLOSECANDIDATE})
        platform::SendMessage(Hwnd(), platform::WM_IME_NOTIFY, notice, 0);
    EXPECT_EQ(ime_.GetCandidateCount(), 0);
    EXPECT_EQ(ime_.GetCandidateSelection(), 0);
    EXPECT_EQ(ime_.GetCandidate(0), "");
    EXPECT_EQ(ime_.GetCandidate(-1), "");
}

TEST_F(Ime, StringIsEmptyWhileNotComposingEvenIfTheContextHoldsOne) {
    Push(Editing("か", 1));
    Frame();
    // Sent directly, the message reaches the IME object but leaves the platform's context
    // untouched. The object goes by its own composing state, so it answers empty although the
    // context still holds the string.
    platform::SendMessage(Hwnd(), WM_IME_ENDCOMPOSITION, 0, 0);
    EXPECT_FALSE(ime_.IsComposing());
    EXPECT_EQ(ime_.GetCompositionString(), "");
    EXPECT_GT(platform::ImmGetCompositionString(platform::ImmGetContext(Hwnd()),
                                                platform::GCS_COMPSTR, nullptr, 0),
              0);
}

// The result is fetched when the message's flags announce one. Neither the start of a new
// composition nor a message with the string flag alone may empty the last result.
TEST_F(Ime, CompositionMessageWithoutResultKeepsTheLastResult) {
    Push(Editing("あ", 1));
    Push(Text("亜"));
    Frame();
    ASSERT_EQ(ime_.GetResultString(), SJIS("亜"));
    Push(Editing("い", 1));
    Frame();
    platform::SendMessage(Hwnd(), WM_IME_COMPOSITION, 0, platform::GCS_COMPSTR);
    EXPECT_EQ(ime_.GetResultString(), SJIS("亜"));
}

// Calls the object directly to see its answers: 0 keeps a message from going further and 1 lets it
// pass. The context message is held back, since the default processing would bring up the system's
// own composition window.
TEST_F(Ime, SetContextNeverReachesTheDefaultProcessing) {
    EXPECT_EQ(ime_.OnMessage({Hwnd(), platform::WM_IME_SETCONTEXT, 1, 0}), 0);
    EXPECT_EQ(ime_.OnMessage({Hwnd(), WM_IME_COMPOSITION, 0, 0}), 1);
    EXPECT_EQ(ime_.OnMessage({Hwnd(), platform::WM_IME_NOTIFY, 1, 0}), 1);
}

TEST_F(Ime, DetachedObjectSeesNothing) {
    ime_.Detach();
    ime_.Detach();  // nothing held: nothing done
    EXPECT_FALSE(ime_.IsOpen());
    EXPECT_FALSE(ime_.Open());
    Push(Editing("か", 1));
    Frame();
    EXPECT_FALSE(ime_.IsComposing());
    EXPECT_EQ(ime_.GetCursorPos(), 0);
    // Ends the composition that went on in the window while nobody listened. The next editing
    // event then begins a new one, and its start message reaches the object once it is attached
    // again.
    Push(Editing("", 0));
    Frame();
    // Attached again, it follows the window once more.
    ime_.Attach(Hwnd());
    Push(Editing("かな", 2));
    Frame();
    EXPECT_TRUE(ime_.IsComposing());
    EXPECT_EQ(ime_.GetCompositionString(), SJIS("かな"));
}

TEST_F(Ime, ContextOfAWindowThatIsGoneAnswersErrors) {
    platform::WindowHandle hwnd = Hwnd();
    // Taken while the window exists and used after it is gone, as a caller holding on to an old
    // context would.
    platform::InputContext context = platform::ImmGetContext(hwnd);
    ASSERT_NE(context, 0u);
    window_.reset();
    EXPECT_EQ(platform::ImmGetCompositionString(context, platform::GCS_COMPSTR, nullptr, 0),
              platform::IMM_ERROR_GENERAL);
    EXPECT_FALSE(platform::ImmGetOpenStatus(context));
    EXPECT_FALSE(platform::ImmSetOpenStatus(context, true));
    EXPECT_EQ(platform::ImmGetContext(hwnd), 0u);
    // The object answers empty rather than taking an error as a length.
    EXPECT_EQ(ime_.GetCompositionString(), "");
    EXPECT_EQ(ime_.GetCursorPos(), 0);
    EXPECT_EQ(ime_.GetClauseEnd(), 0);
}

TEST_F(Ime, ADestroyedWindowsContextIsForgotten) {
    // The counts are compared with this starting value, as the fixture's own window may have a
    // context too.
    const std::size_t before = platform::detail::ImeContextCount();
    {
        QelSDK::CWindow other;
        ASSERT_EQ(other.Create(0, "other", 64, 48), 0);
        ASSERT_NE(platform::ImmGetContext(other.GetHandle()), 0u);
        EXPECT_EQ(platform::detail::ImeContextCount(), before + 1);
    }
    EXPECT_EQ(platform::detail::ImeContextCount(), before);
}

// The clause and candidate reader, over an input method that gives both:
// the platform's answer for the window is set by the test.
std::vector<std::uint8_t> Words(std::initializer_list<std::uint32_t> words) {
    // Each word takes four bytes in the machine's own order, which is how the platform's
    // structures lie in memory.
    std::vector<std::uint8_t> bytes(words.size() * 4);
    std::size_t at = 0;
    for (std::uint32_t w : words) {
        std::memcpy(bytes.data() + at, &w, 4);
        at += 4;
    }
    return bytes;
}

// A candidate list: the header, one offset per text, the texts (CP932,
// zero-terminated). `statedCount` stands in the header; `offsetShift`
// moves the offset of the last entry.
std::vector<std::uint8_t> CandidateList(const std::vector<std::string>& texts,
                                        std::uint32_t selection, std::uint32_t statedCount,
                                        std::uint32_t offsetShift = 0) {
    std::vector<std::string> stored;
    for (const auto& t : texts) stored.push_back(ToSjis(t));
    // The header has six words and each text one offset, so three texts start at 4 x (6 + 3) = 36.
    // Texts of four bytes and a zero then lie at 36, 41 and 46, and the list ends at 51.
    std::uint32_t at = static_cast<std::uint32_t>(4 * (6 + texts.size()));
    std::vector<std::uint32_t> offsets;
    for (const auto& t : stored) {
        offsets.push_back(at);
        at += static_cast<std::uint32_t>(t.size() + 1);
    }
    // Applied after the layout is settled, so the total size and the other offsets stay right and
    // a single entry points astray.
    if (!offsets.empty()) offsets.back() += offsetShift;
    // In order: total size, style, count, selection, first entry of the page and page size. The
    // count is the stated one, which may disagree with the texts that follow.
    std::vector<std::uint8_t> list = Words({at, 1, statedCount, selection, 0, 9});
    for (std::uint32_t o : offsets) {
        auto w = Words({o});
        list.insert(list.end(), w.begin(), w.end());
    }
    for (const auto& t : stored) {
        list.insert(list.end(), t.begin(), t.end());
        list.push_back(0);
    }
    return list;
}

// The clause and list bytes go to the input method as they are; the remaining fields are what the
// IME object should answer from them.
struct ReaderCase {
    const char* name;
    std::vector<std::uint8_t> clause;
    std::vector<std::uint8_t> list;
    int clauseEnd;
    int count;
    int selection;
    std::vector<std::string> candidates;  // UTF-8, GetCandidate(0...) then one past the end
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class ImeReader : public Ime, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(ImeReader, AnswersWhatTheInputMethodGives) {
    const ReaderCase& c = GetParam();
    Push(Editing("へんかん", 4));
    Frame();
    // The answers have to be in place before the notice, because it is the notice that makes the
    // object fetch the list.
    platform::detail::ImeSetClauseAndCandidates(Hwnd(), c.clause, c.list);
    platform::SendMessage(Hwnd(), platform::WM_IME_NOTIFY, platform::IMN_OPENCANDIDATE, 0);
    EXPECT_EQ(ime_.GetClauseEnd(), c.clauseEnd);
    EXPECT_EQ(ime_.GetCandidateCount(), c.count);
    EXPECT_EQ(ime_.GetCandidateSelection(), c.selection);
    // The last expected entry lies one past the end, so this loop also checks that an index equal
    // to the count gives an empty text.
    for (std::size_t i = 0; i < c.candidates.size(); ++i)
        EXPECT_EQ(FromSjis(ime_.GetCandidate(static_cast<int>(i))), c.candidates[i]) << i;
    EXPECT_EQ(ime_.GetCandidate(-1), "");
}

// The clause end is the second word, so {0, 4, 8} gives 4 and a single word gives 0. A stated
// count of 1000 would need 24 + 4000 bytes before its first text, but the list has 33, so it is
// ignored as a whole. With two texts at 32 and 37, the shift moves the second offset to 1037, past
// the end at 42, and just that entry reads as empty.
INSTANTIATE_TEST_SUITE_P(
    Answers, ImeReader,
    ::testing::Values(
        ReaderCase{"ClausesAndThreeCandidates",
                   Words({0, 4, 8}),
                   CandidateList({"変換", "返還", "偏官"}, 1, 3),
                   4,
                   3,
                   1,
                   {"変換", "返還", "偏官", ""}},
        ReaderCase{"NoClauseEndInASingleWord",
                   Words({0}),
                   CandidateList({"変換"}, 0, 1),
                   0,
                   1,
                   0,
                   {"変換", ""}},
        ReaderCase{"NothingGiven", {}, {}, 0, 0, 0, {""}},
        // A list whose entries would lie past what was read is not used.
        ReaderCase{
            "CountBeyondTheList", Words({0, 2}), CandidateList({"変換"}, 0, 1000), 2, 0, 0, {""}},
        ReaderCase{"ListShorterThanItsHeader", {}, Words({28, 1, 0}), 0, 0, 0, {""}},
        // An entry pointing outside the list reads as empty; the others stand.
        ReaderCase{"EntryOffsetOutsideTheList",
                   {},
                   CandidateList({"変換", "返還"}, 0, 2, 1000),
                   0,
                   2,
                   0,
                   {"変換", "", ""}},
        // The last text may lack its zero: it ends with the list.
        ReaderCase{"TextRunsToTheListsEnd",
                   {},
                   [] {
                       // Without the closing zero 32 bytes remain, while the size in the header
                       // still says 33. The text has to be bounded by what was read, as a search
                       // for the zero would run on past the buffer.
                       auto l = CandidateList({"変換"}, 0, 1);
                       l.pop_back();
                       return l;
                   }(),
                   0,
                   1,
                   0,
                   {"変換", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first notice fetches two candidates. The second finds that the input method has none to
// give, and this must not wipe the list that was read before.
TEST_F(Ime, AListFetchedBeforeStaysWhenTheInputMethodGivesNone) {
    Push(Editing("へんかん", 4));
    Frame();
    platform::detail::ImeSetClauseAndCandidates(Hwnd(), {}, CandidateList({"変換", "返還"}, 1, 2));
    platform::SendMessage(Hwnd(), platform::WM_IME_NOTIFY, platform::IMN_OPENCANDIDATE, 0);
    platform::detail::ImeSetClauseAndCandidates(Hwnd(), {}, {});
    platform::SendMessage(Hwnd(), platform::WM_IME_NOTIFY, platform::IMN_CHANGECANDIDATE, 0);
    EXPECT_EQ(ime_.GetCandidateCount(), 2);
    EXPECT_EQ(FromSjis(ime_.GetCandidate(1)), "返還");
}

}  // namespace
