// What window-system events become in the message queue: key messages with
// their virtual keys and flags, characters, mouse messages, the wheel and
// activation.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "WindowFixture.h"
#include "platform/window/InputState.h"
#include "platform/window/VirtualKeys.h"

namespace {

using platform::WM_CHAR;
using platform::WM_KEYDOWN;
using platform::WM_KEYUP;
using platform::WM_SYSKEYDOWN;
using platform::WM_SYSKEYUP;

// Tests index seen_ by position and check its size, so adding a message number to this list can
// shift the expectations of every test that shares the fixture.
class Translation : public qeltest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Record({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, platform::WM_MOUSEMOVE,
                platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP, platform::WM_RBUTTONDOWN,
                platform::WM_RBUTTONUP, platform::WM_MBUTTONDOWN, platform::WM_MBUTTONUP,
                platform::WM_MOUSEWHEEL, platform::WM_ACTIVATEAPP});
    }
    // Joins the bytes of the WM_CHAR messages in arrival order and skips the rest, so text can be
    // compared without regard to the key messages around it.
    std::string Characters() const {
        std::string out;
        for (const auto& m : seen_)
            if (m.message == WM_CHAR) out.push_back(static_cast<char>(m.wParam));
        return out;
    }
};

// scancode is the physical place of the key and sym is what the layout makes of it; the two are
// separate so that a case can let them disagree.
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    unsigned vk;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTable : public Translation, public ::testing::WithParamInterface<KeyCase> {};

// Enter, Backspace, Tab and Escape also produce a WM_CHAR, so only key messages are compared for
// order. The character comes with the key down, which leaves the key up as the last entry; the
// ASSERT also keeps front() and back() from running on an empty list.
TEST_P(KeyTable, KeyBecomesItsVirtualKey) {
    Push(Key(true, GetParam().scancode, GetParam().sym));
    Push(Key(false, GetParam().scancode, GetParam().sym));
    Pump();
    std::vector<unsigned> keys;
    for (const auto& m : seen_)
        if (m.message == WM_KEYDOWN || m.message == WM_KEYUP) keys.push_back(m.message);
    ASSERT_EQ(keys, (std::vector<unsigned>{WM_KEYDOWN, WM_KEYUP}));
    EXPECT_EQ(seen_.front().wParam, GetParam().vk);
    EXPECT_EQ(seen_.back().wParam, GetParam().vk);
}

// Letters are chosen by sym and digits by scancode, as the two Layout cases show. Left and right
// Shift or Ctrl share one code, as do both Enter keys, but keypad 5 has its own 0x65 instead of
// '5'. Henkan has no sym here, so its code can come only from the scancode.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(KeyCase{"A", SDL_SCANCODE_A, SDLK_a, 'A'},
                      KeyCase{"Z", SDL_SCANCODE_Z, SDLK_z, 'Z'},
                      // Letters follow the layout: the key left of S types A
                      // on a French keyboard.
                      KeyCase{"LayoutLetter", SDL_SCANCODE_Q, SDLK_a, 'A'},
                      KeyCase{"Digit0", SDL_SCANCODE_0, SDLK_0, '0'},
                      KeyCase{"Digit1", SDL_SCANCODE_1, SDLK_1, '1'},
                      KeyCase{"Digit9", SDL_SCANCODE_9, SDLK_9, '9'},
                      // Digits keep their place whatever the row types.
                      KeyCase{"LayoutDigit", SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
                      KeyCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D},
                      KeyCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x0D},
                      KeyCase{"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x1B},
                      KeyCase{"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0x20},
                      KeyCase{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0x08},
                      KeyCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0x09},
                      KeyCase{"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25},
                      KeyCase{"Up", SDL_SCANCODE_UP, SDLK_UP, 0x26},
                      KeyCase{"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27},
                      KeyCase{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28},
                      KeyCase{"LeftShift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0x10},
                      KeyCase{"RightShift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0x10},
                      KeyCase{"LeftCtrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0x11},
                      KeyCase{"RightCtrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0x11},
                      KeyCase{"F1", SDL_SCANCODE_F1, SDLK_F1, 0x70},
                      KeyCase{"F9", SDL_SCANCODE_F9, SDLK_F9, 0x78},
                      KeyCase{"F12", SDL_SCANCODE_F12, SDLK_F12, 0x7B},
                      KeyCase{"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0x21},
                      KeyCase{"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0x22},
                      KeyCase{"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0x24},
                      KeyCase{"End", SDL_SCANCODE_END, SDLK_END, 0x23},
                      KeyCase{"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0x2D},
                      KeyCase{"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0x2E},
                      KeyCase{"Keypad5", SDL_SCANCODE_KP_5, SDLK_KP_5, 0x65},
                      KeyCase{"Comma", SDL_SCANCODE_COMMA, SDLK_COMMA, 0xBC},
                      KeyCase{"Henkan", SDL_SCANCODE_INTERNATIONAL4, SDLK_UNKNOWN, 0x1C}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Translation, KeysWithoutAVirtualKeyGiveNoMessage) {
    Push(Key(true, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN));
    // This scancode lies beyond SDL's own range, so a table lookup has to check its bounds before
    // indexing.
    Push(Key(true, static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5), SDLK_UNKNOWN));
    Pump();
    EXPECT_TRUE(seen_.empty());
}

// Bit 30 says the key was already down and bit 31 that it is going up, while the low bits hold a
// repeat count of 1. The three values are therefore 0x00000001, 0x40000001 and 0xC0000001.
TEST_F(Translation, KeyFlagsTellRepeatsAndReleases) {
    Push(Key(true, SDL_SCANCODE_X, SDLK_x));
    Push(Key(true, SDL_SCANCODE_X, SDLK_x, KMOD_NONE, true));
    Push(Key(false, SDL_SCANCODE_X, SDLK_x));
    Pump();
    // Exactly three messages also means that the X key makes no WM_CHAR of its own; ordinary
    // characters come from text events.
    ASSERT_EQ(seen_.size(), 3u);
    // The cast to 32 unsigned bits lets bit 31 compare equal even where lParam is wider and the
    // sign has been extended.
    auto bits = [](const QelSDK::WINDOWMESSAGE& m) { return static_cast<std::uint32_t>(m.lParam); };
    EXPECT_EQ(bits(seen_[0]), 1u);
    EXPECT_EQ(bits(seen_[1]), 1u | 1u << 30);
    EXPECT_EQ(bits(seen_[2]), 1u | 1u << 30 | 1u << 31);
}

// Alt is a system key by itself, and another key becomes one while Alt is held. F10 is one without
// Alt, which is why bit 29, the mark for Alt being down, is set for X and clear for F10.
TEST_F(Translation, AltAndF10AreSystemKeys) {
    Push(Key(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT));
    Push(Key(true, SDL_SCANCODE_X, SDLK_x, KMOD_LALT));
    Push(Key(false, SDL_SCANCODE_X, SDLK_x, KMOD_LALT));
    // The release of Alt carries no modifier any more, yet it must still arrive as WM_SYSKEYUP, so
    // the modifier state alone cannot decide the message.
    Push(Key(false, SDL_SCANCODE_LALT, SDLK_LALT));
    Push(Key(true, SDL_SCANCODE_F10, SDLK_F10));
    Push(Key(false, SDL_SCANCODE_F10, SDLK_F10));
    // Ctrl with Alt types ordinary keys.
    Push(Key(true, SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL | KMOD_RALT));
    Pump();
    EXPECT_EQ(SeenNumbers(),
              (std::vector<unsigned>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP,
                                     WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYDOWN}));
    ASSERT_EQ(seen_.size(), 7u);
    EXPECT_EQ(seen_[0].wParam, platform::VK_MENU);
    EXPECT_EQ(seen_[1].wParam, 'X');
    EXPECT_NE(static_cast<std::uint32_t>(seen_[1].lParam) & (1u << 29), 0u);
    EXPECT_EQ(seen_[4].wParam, platform::VK_F10);
    EXPECT_EQ(static_cast<std::uint32_t>(seen_[4].lParam) & (1u << 29), 0u);
    EXPECT_EQ(seen_[6].wParam, 'E');
}

// Four messages are expected: one byte for the letter a, two for the kanji and one for the
// half-width katakana, which is a single byte in CP932.
TEST_F(Translation, TextBecomesOneCharacterPerCp932Byte) {
    // U+00E9 and the emoji have no CP932 form and are dropped.
    Push(Text("a\xC3\xA9日\xF0\x9F\x98\x80ｱ"));
    Pump();
    EXPECT_EQ(Characters(), std::string("a") + SJIS("日ｱ"));
    // Bytes from 0x80 up must not be sign-extended on their way into wParam; as a negative char
    // they would become huge values here.
    for (const auto& m : seen_) EXPECT_LT(m.wParam, 256u);
}

// Each key is pressed, repeated and released. The press and the repeat make one character each and
// the release none, which gives every character twice. Delete makes no character at all, so
// nothing follows the tabs.
TEST_F(Translation, ControlKeysMakeTheirCharactersOnEachKeyDown) {
    for (auto [scancode, sym] :
         {std::pair{SDL_SCANCODE_RETURN, SDLK_RETURN},
          std::pair{SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
          std::pair{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}, std::pair{SDL_SCANCODE_TAB, SDLK_TAB}}) {
        Push(Key(true, scancode, sym));
        Push(Key(true, scancode, sym, KMOD_NONE, true));
        Push(Key(false, scancode, sym));
    }
    Push(Key(true, SDL_SCANCODE_DELETE, SDLK_DELETE));
    Pump();
    EXPECT_EQ(Characters(), "\r\r\b\b\x1b\x1b\t\t");
}

// Eight events give seven messages, because the extra button X1 has none in the expected list. A
// press already counts its own button as held, so the middle press carries left and middle
// together.
TEST_F(Translation, MouseMessagesCarryClientPointAndHeldButtons) {
    Push(Motion(10, 20));
    Push(Button(true, SDL_BUTTON_LEFT, 11, 21));
    Push(Button(true, SDL_BUTTON_MIDDLE, 12, 22));
    Push(Button(false, SDL_BUTTON_MIDDLE, 13, 23));
    Push(Motion(-3, -4));
    Push(Button(false, SDL_BUTTON_LEFT, -3, -4));
    Push(Button(true, SDL_BUTTON_RIGHT, 5, 6));
    Push(Button(true, SDL_BUTTON_X1, 5, 6));
    Pump();
    EXPECT_EQ(SeenNumbers(),
              (std::vector<unsigned>{platform::WM_MOUSEMOVE, platform::WM_LBUTTONDOWN,
                                     platform::WM_MBUTTONDOWN, platform::WM_MBUTTONUP,
                                     platform::WM_MOUSEMOVE, platform::WM_LBUTTONUP,
                                     platform::WM_RBUTTONDOWN}));
    ASSERT_EQ(seen_.size(), 7u);
    EXPECT_EQ(seen_[0].wParam, 0u);
    EXPECT_EQ(seen_[1].wParam, platform::MK_LBUTTON);
    EXPECT_EQ(seen_[2].wParam, platform::MK_LBUTTON | platform::MK_MBUTTON);
    // A release no longer holds its own button.
    EXPECT_EQ(seen_[3].wParam, platform::MK_LBUTTON);
    EXPECT_EQ(seen_[5].wParam, 0u);
    EXPECT_EQ(platform::GetXLParam(seen_[2].lParam), 12);
    EXPECT_EQ(platform::GetYLParam(seen_[2].lParam), 22);
    // Coordinates are packed as 16-bit words, so -3 is stored as 0xFFFD. It has to be read back as
    // signed, or a point left of the window would come out as 65533.
    EXPECT_EQ(platform::GetXLParam(seen_[4].lParam), -3);
    EXPECT_EQ(platform::GetYLParam(seen_[4].lParam), -4);
}

TEST_F(Translation, CursorAndButtonQueriesFollowTheEvents) {
    Push(Motion(30, 40));
    Push(Button(true, SDL_BUTTON_RIGHT, 30, 40));
    Pump();
    platform::POINT p{0, 0};
    ASSERT_TRUE(platform::GetCursorPos(&p));
    // The desktop point of the client point; the window stands at (100, 50).
    EXPECT_EQ(p.x, 130);
    EXPECT_EQ(p.y, 90);
    ASSERT_TRUE(platform::ScreenToClient(Hwnd(), &p));
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    // A key that is down sets the top bit of the 16-bit result, which makes the value negative; up
    // gives 0.
    EXPECT_LT(platform::GetAsyncKeyState(platform::VK_RBUTTON), 0);
    EXPECT_EQ(platform::GetAsyncKeyState(platform::VK_LBUTTON), 0);
    // The cursor stays on the desktop when the window moves.
    window_->SetPosition(200, 50);
    platform::GetCursorPos(&p);
    platform::ScreenToClient(Hwnd(), &p);
    // The desktop x is still 130, and the window now starts at 200, so the client x is 130 - 200 =
    // -70.
    EXPECT_EQ(p.x, -70);
    Push(Button(false, SDL_BUTTON_RIGHT, 30, 40));
    Push(Key(true, SDL_SCANCODE_A, SDLK_a));
    Pump();
    EXPECT_EQ(platform::GetAsyncKeyState(platform::VK_RBUTTON), 0);
    EXPECT_LT(platform::GetAsyncKeyState('A'), 0);
    // Codes outside 0 to 255 answer as up instead of indexing past a key table, and window handle
    // 0 makes ScreenToClient fail.
    EXPECT_EQ(platform::GetAsyncKeyState(-1), 0);
    EXPECT_EQ(platform::GetAsyncKeyState(256), 0);
    EXPECT_FALSE(platform::ScreenToClient(0, &p));
}

// Each entry of notches is one wheel event and each entry of deltas one expected message; the
// counts differ where a turn is split, capped or too small.
struct WheelCase {
    const char* name;
    std::vector<float> notches;
    bool flipped;
    std::vector<int> deltas;
};

void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }

class WheelTable : public Translation, public ::testing::WithParamInterface<WheelCase> {};

// HiWord gives an unsigned word, so the cast to int16_t restores the sign: -240 travels as 0xFF10.
TEST_P(WheelTable, WheelMessagesCarryTheSignedDeltaInTheHighWord) {
    for (float n : GetParam().notches) Push(Wheel(n, GetParam().flipped));
    Pump();
    std::vector<int> deltas;
    for (const auto& m : seen_) {
        ASSERT_EQ(m.message, platform::WM_MOUSEWHEEL);
        deltas.push_back(static_cast<std::int16_t>(platform::HiWord(m.wParam)));
    }
    EXPECT_EQ(deltas, GetParam().deltas);
}

// One notch is 120 units, and flipped reverses the sign. Two turns of 0.004 make 0.96 units even
// when added up, still short of one, so no message is sent. 300 notches are 36000 units, more than
// a signed word holds, and split into 32767 + 3233. The cap shows as 16 full messages.
INSTANTIATE_TEST_SUITE_P(
    Wheels, WheelTable,
    ::testing::Values(WheelCase{"Forward", {1}, false, {120}},
                      WheelCase{"Back", {-2}, false, {-240}},
                      WheelCase{"Flipped", {1}, true, {-120}},
                      WheelCase{"Halves", {0.5f, 0.5f, 0.25f}, false, {60, 60, 30}},
                      WheelCase{"Small", {0.004f, 0.004f}, false, {}},
                      WheelCase{"Huge", {300}, false, {32767, 3233}},
                      // No real wheel turns this far in one event: the
                      // turn is capped, not sent as millions of messages.
                      WheelCase{"FarBeyondAnyWheel", {1e9f}, false, std::vector<int>(16, 32767)},
                      // Turns that are not numbers are dropped and leave
                      // the wheel working.
                      WheelCase{"NotANumber",
                                {std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(), 1},
                                false,
                                {120}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a change of state makes a message: of the five events the second and fourth repeat the
// state before them. The first one counts, so the application starts out inactive.
TEST_F(Translation, FocusChangesActivateTheApplicationOnce) {
    Push(Focus(true));
    Push(Focus(true));
    Push(Focus(false));
    Push(Focus(false));
    Push(Focus(true));
    Pump();
    // The parentheses matter: they build three copies of the message number, while braces would
    // build a list of the two values.
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>(3, platform::WM_ACTIVATEAPP)));
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_[0].wParam, 1u);
    EXPECT_EQ(seen_[1].wParam, 0u);
    EXPECT_EQ(seen_[2].wParam, 1u);
}

// Key and text events carry the window id in different members of the SDL union, so each is set
// separately. The wheel event keeps the id its helper gave it, and its message shows that dropping
// the first two does not stop the pump.
TEST_F(Translation, EventsOfUnknownWindowsAreDropped) {
    SDL_Event e = Key(true, SDL_SCANCODE_A, SDLK_a);
    e.key.windowID = 9999;
    Push(e);
    SDL_Event t = Text("x");
    t.text.windowID = 9999;
    Push(t);
    Push(Wheel(1));
    Pump();
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>{platform::WM_MOUSEWHEEL}));
}

}  // namespace
