// The input drivers over window messages, fed through the real message pump
// with window-system events, and the frame-based state over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Input/QelCharCodeDriver.h"
#include "QelSDK/Input/QelCharCodeDriverWindows.h"
#include "QelSDK/Input/QelInputDriverWindowsMSG.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelKeybordDriver.h"
#include "QelSDK/Input/QelKeybordDriverWindowsMSG.h"
#include "QelSDK/Input/QelMouse.h"
#include "QelSDK/Input/QelMouseDriver.h"
#include "QelSDK/Input/QelMouseDriverWindowsMSG.h"
#include "WindowFixture.h"
#include "platform/window/Cursor.h"
#include "platform/window/VirtualKeys.h"

using namespace QelSDK;

namespace {

// Gives each test a window with an input driver on it. The mouse and the keyboard are started by
// the tests that need them; tests of the raw drivers create these from input_ and read them
// directly.
class Drivers : public qeltest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        input_ = std::make_shared<CInputDriverWindowsMSG>(Hwnd());
    }
    // The mouse and the keyboard hold drivers made by input_, so they go first, and the window
    // goes last, after everything that listens to it.
    void TearDown() override {
        mouse_.reset();
        keybord_.reset();
        input_.reset();
        WindowTest::TearDown();
    }
    // Pumps, then updates the frame-based state, as one pass of the loop.
    void Frame() {
        // The messages have to be handled before the states are updated; the other way round, each
        // event would show up one frame late.
        Pump();
        if (mouse_) mouse_->Update();
        if (keybord_) keybord_->Update();
    }
    void StartMouse() {
        mouse_ = std::make_unique<CMouse>();
        ASSERT_EQ(mouse_->Initialize(input_), 0);
    }
    void StartKeybord() {
        keybord_ = std::make_unique<CKeybord>();
        ASSERT_EQ(keybord_->Initialize(input_), 0);
    }
    // The message is handled before this returns, so a test can read the driver's state right
    // after it without pumping.
    void PostKey(unsigned message, platform::WPARAM key) {
        platform::SendMessage(Hwnd(), message, key, 0);
    }

    std::shared_ptr<CInputDriverWindowsMSG> input_;
    std::unique_ptr<CMouse> mouse_;
    std::unique_ptr<CKeybord> keybord_;
};

TEST_F(Drivers, KeyMessagesSetAndClearTheirKeyBits) {
    std::shared_ptr<IKeybordDriver> keys = input_->CreateKeybordDriver();
    // The key table counts as empty until the driver is opened.
    EXPECT_EQ(keys->GetKeyCount(), 0);
    ASSERT_EQ(keys->Open(), 0);
    EXPECT_EQ(keys->GetKeyCount(), 256);
    std::vector<bool> bits;
    PostKey(platform::WM_KEYDOWN, 'A');
    PostKey(platform::WM_KEYDOWN, platform::VK_RETURN);
    PostKey(platform::WM_KEYDOWN, platform::VK_RETURN);  // a repeat sets it again
    ASSERT_EQ(keys->GetState(bits), 0);
    ASSERT_EQ(bits.size(), 256u);
    EXPECT_TRUE(bits['A']);
    EXPECT_TRUE(bits[platform::VK_RETURN]);
    PostKey(platform::WM_KEYUP, 'A');
    keys->GetState(bits);
    EXPECT_FALSE(bits['A']);
    EXPECT_TRUE(bits[platform::VK_RETURN]);
    // Clear answers the number of keys in the table, not the number that were down. Return goes up
    // here without a key-up message.
    EXPECT_EQ(keys->Clear(), 256);
    keys->GetState(bits);
    EXPECT_FALSE(bits[platform::VK_RETURN]);
}

// The table has 256 entries and the code comes from the message unchecked, so it is cut to its low
// byte: 0x12345641 sets 0x41 and a code with all bits set lands on 0xFF. Without the cut these
// would index far outside the table.
TEST_F(Drivers, KeyCodesBeyondTheTableUseTheirLowByte) {
    std::shared_ptr<IKeybordDriver> keys = input_->CreateKeybordDriver();
    ASSERT_EQ(keys->Open(), 0);
    PostKey(platform::WM_KEYDOWN, 0x12345641);
    PostKey(platform::WM_KEYDOWN, ~platform::WPARAM(0));
    std::vector<bool> bits;
    keys->GetState(bits);
    ASSERT_EQ(bits.size(), 256u);
    EXPECT_TRUE(bits[0x41]);
    EXPECT_TRUE(bits[0xFF]);
}

// F10 and keys pressed with Alt arrive as separate system key messages, which leave the key bits
// as they are.
TEST_F(Drivers, SystemKeysAreNotSeen) {
    std::shared_ptr<IKeybordDriver> keys = input_->CreateKeybordDriver();
    ASSERT_EQ(keys->Open(), 0);
    PostKey(platform::WM_SYSKEYDOWN, platform::VK_F10);
    PostKey(platform::WM_SYSKEYDOWN, 'X');
    std::vector<bool> bits;
    keys->GetState(bits);
    EXPECT_FALSE(bits[platform::VK_F10]);
    EXPECT_FALSE(bits['X']);
}

TEST_F(Drivers, SwitchingApplicationsClearsHeldKeys) {
    StartKeybord();
    Push(Focus(true));
    Push(Key(true, SDL_SCANCODE_A, SDLK_a));
    // The left shift key arrives under the common code VK_SHIFT, which is what is checked below.
    Push(Key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT));
    Frame();
    EXPECT_TRUE(keybord_->IsKeyDown('A'));
    Push(Focus(false));
    Frame();
    EXPECT_FALSE(keybord_->IsKeyDown('A'));
    EXPECT_FALSE(keybord_->IsKeyDown(platform::VK_SHIFT));
    // Clearing the table looks like a release to the frame-based state: down in the last frame, up
    // in this one.
    EXPECT_TRUE(keybord_->IsKeyReleased('A'));
    // Coming back clears again, whatever was pressed meanwhile.
    Push(Key(true, SDL_SCANCODE_B, SDLK_b));
    // The press of B comes before this in the queue, so the clearing on activation wipes it within
    // the same pump.
    Push(Focus(true));
    Frame();
    EXPECT_FALSE(keybord_->IsKeyDown('B'));
}

// The state compares the bits once per frame. Both messages are handled before that, so the bit is
// up again at the comparison and neither edge appears.
TEST_F(Drivers, KeyPressedAndReleasedWithinOnePumpIsNeverSeen) {
    StartKeybord();
    Push(Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE));
    Push(Key(false, SDL_SCANCODE_SPACE, SDLK_SPACE));
    Frame();
    EXPECT_FALSE(keybord_->IsKeyDown(platform::VK_SPACE));
    EXPECT_FALSE(keybord_->IsKeyPressed(platform::VK_SPACE));
    // One more frame shows that no release turns up late either.
    Frame();
    EXPECT_FALSE(keybord_->IsKeyReleased(platform::VK_SPACE));
}

// With an interval of 10 and a delay of 30, the press counts at frame 1, then frame 30 and each
// tenth frame after it. The system's repeats at 7, 14, 21 and so on set a bit that is already set;
// if they counted as presses, the sequence would start over.
TEST_F(Drivers, HeldKeyWithSystemRepeatsRepeatsByFrames) {
    StartKeybord();
    std::vector<int> repeats;
    Push(Key(true, SDL_SCANCODE_DOWN, SDLK_DOWN));
    for (int frame = 1; frame <= 50; ++frame) {
        // The window system repeats the key now and then; only the frame
        // count decides the repeat.
        if (frame % 7 == 0) Push(Key(true, SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, true));
        Frame();
        if (keybord_->IsKeyRepeat(platform::VK_DOWN, 10, 30)) repeats.push_back(frame);
    }
    EXPECT_EQ(repeats, (std::vector<int>{1, 30, 40, 50}));
}

// The callback gets the low byte as a signed char: 0xE9 is 233 - 256 = -23, and 0x182 is cut to
// 0x82, which gives 130 - 256 = -126. Values up to 0x7F stay as they are.
TEST_F(Drivers, CharactersReachTheCallbackAsSignedBytes) {
    std::shared_ptr<ICharCodeDriver> chars = input_->CreateCharCodeDriver();
    ASSERT_EQ(chars->Open(), 0);
    std::vector<int> codes;
    // The callback runs inside SendMessage, so the codes are complete without a pump.
    chars->SetCallback([&](int code) { codes.push_back(code); });
    for (platform::WPARAM w : {platform::WPARAM(0xE9), platform::WPARAM('a'),
                               platform::WPARAM(0x182), platform::WPARAM(0x7F)})
        platform::SendMessage(Hwnd(), platform::WM_CHAR, w, 1);
    EXPECT_EQ(codes, (std::vector<int>{-23, 'a', -126, 127}));
}

// The typed text keeps the order of the events. The press of backspace and its repeat give one \b
// each, the release gives nothing, Return gives \r, and the two last characters arrive as CP932
// bytes.
TEST_F(Drivers, TypedTextHoldsEnterAndBackspaceWithTheirRepeats) {
    StartKeybord();
    Push(Text("a"));
    Push(Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE));
    Push(Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, true));
    Push(Key(false, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE));
    Push(Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN));
    Push(Text("日本"));
    Frame();
    EXPECT_EQ(keybord_->GetTypedText(), std::string("a\b\b\r") + SJIS("日本"));
    // The text belongs to a single frame; a frame without input empties it.
    Frame();
    EXPECT_EQ(keybord_->GetTypedText(), "");
}

TEST_F(Drivers, CursorIsInClientCoordinatesOfTheDriversWindow) {
    StartMouse();
    Push(Motion(30, 40));
    Frame();
    EXPECT_EQ(mouse_->GetX(), 30);
    EXPECT_EQ(mouse_->GetY(), 40);
    // Outside the window, while captured by a held button: negative too.
    Push(Button(true, SDL_BUTTON_LEFT, -5, 10));
    Push(Motion(-25, 600));
    Frame();
    EXPECT_EQ(mouse_->GetX(), -25);
    EXPECT_EQ(mouse_->GetY(), 600);
    // Movement is measured from frame to frame: -25 - 30 = -55. The button event at -5 in between
    // leaves no trace in it.
    EXPECT_EQ(mouse_->GetMoveX(), -55);
    EXPECT_FALSE(mouse_->IsInScreen());
    // The game area's corner is subtracted.
    mouse_->SetOffset(80, 60);
    Push(Motion(80, 60));
    Frame();
    EXPECT_EQ(mouse_->GetX(), 0);
    EXPECT_EQ(mouse_->GetY(), 0);
    EXPECT_TRUE(mouse_->IsInScreen());
}

// Where the cursor is found once the pointer has left the window from a
// client point: beyond the nearest edge of the 640 x 480 client area, or
// where a held button's capture last moved it.
struct LeaveCase {
    const char* name;
    int fromX, fromY;
    bool buttonHeld;
    int x, y;
};

// GoogleTest prints parameters through this, so a failure shows the name of the case rather than
// the bytes of the struct.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class PointerLeaving : public Drivers, public ::testing::WithParamInterface<LeaveCase> {};

// The pointer leaves from a point inside the window. Without a button, the cursor is put beyond
// the nearest edge, so that it stops hovering over whatever was last under it. With a button held
// it stays at the last captured point and still counts as inside.
TEST_P(PointerLeaving, CursorIsOutsideTheClientAreaUnlessAButtonCapturesIt) {
    const LeaveCase& c = GetParam();
    StartMouse();
    if (c.buttonHeld) Push(Button(true, SDL_BUTTON_LEFT, c.fromX, c.fromY));
    Push(Motion(c.fromX, c.fromY));
    Frame();
    ASSERT_TRUE(mouse_->IsInScreen());
    Push(Crossing(false));
    Frame();
    EXPECT_EQ(mouse_->GetX(), c.x);
    EXPECT_EQ(mouse_->GetY(), c.y);
    EXPECT_EQ(mouse_->IsInScreen(), c.buttonHeld);
    // Coming back, the next motion puts it where the window system says.
    if (c.buttonHeld) Push(Button(false, SDL_BUTTON_LEFT, 5, 6));
    Push(Crossing(true));
    Push(Motion(5, 6));
    Frame();
    EXPECT_EQ(mouse_->GetX(), 5);
    EXPECT_EQ(mouse_->GetY(), 6);
    EXPECT_TRUE(mouse_->IsInScreen());
}

// The nearest edge decides which coordinate changes. From (3, 200) the left edge is 3 away and the
// top 200, so x becomes -1 and y stays. From (637, 100) the right edge is nearest and x becomes
// 640, the first column outside. The names become part of the test names, which may hold letters
// and digits but no spaces.
INSTANTIATE_TEST_SUITE_P(Edges, PointerLeaving,
                         ::testing::Values(LeaveCase{"Left", 3, 200, false, -1, 200},
                                           LeaveCase{"Top", 300, 1, false, 300, -1},
                                           LeaveCase{"Right", 637, 100, false, 640, 100},
                                           LeaveCase{"Bottom", 20, 478, false, 20, 480},
                                           LeaveCase{"CapturedByAButton", 3, 200, true, 3, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// The release ends the capture, so the leaving that follows is one without a button. The last
// point is outside already and is kept; it is not pulled back to the nearest edge, which would
// turn -40 into -1.
TEST_F(Drivers, ReleaseOutsideAfterACaptureKeepsThePointOutside) {
    StartMouse();
    Push(Button(true, SDL_BUTTON_LEFT, 10, 10));
    Push(Motion(-40, 900));
    Push(Button(false, SDL_BUTTON_LEFT, -40, 900));
    Push(Crossing(false));
    Frame();
    EXPECT_EQ(mouse_->GetX(), -40);
    EXPECT_EQ(mouse_->GetY(), 900);
    EXPECT_FALSE(mouse_->IsInScreen());
}

TEST_F(Drivers, LeftAndRightButtonsAreReadWhenPolled) {
    StartMouse();
    Push(Button(true, SDL_BUTTON_LEFT));
    Frame();
    EXPECT_TRUE(mouse_->IsLeftPressed());
    // Two changes in one pump are both seen, because they concern different buttons and each ends
    // in another state than it had.
    Push(Button(true, SDL_BUTTON_RIGHT));
    Push(Button(false, SDL_BUTTON_LEFT));
    Frame();
    EXPECT_TRUE(mouse_->IsLeftReleased());
    EXPECT_TRUE(mouse_->IsRightPressed());
    // A click within one pump is not seen by the polled buttons.
    Push(Button(false, SDL_BUTTON_RIGHT));
    Frame();
    Push(Button(true, SDL_BUTTON_LEFT));
    Push(Button(false, SDL_BUTTON_LEFT));
    Frame();
    // The left button was up at the last poll and is up at this one, so there is no edge to
    // report.
    EXPECT_FALSE(mouse_->IsLeftDown());
    EXPECT_FALSE(mouse_->IsLeftReleased());
}

// Unlike the left and right buttons, this one is remembered from its messages: it stays down over
// any number of frames until a release message arrives.
TEST_F(Drivers, MiddleButtonFollowsItsMessages) {
    StartMouse();
    Push(Button(true, SDL_BUTTON_MIDDLE));
    Frame();
    EXPECT_TRUE(mouse_->IsButtonPressed(2));
    // No release delivered (it happened outside the window): still held.
    Frame();
    Frame();
    EXPECT_TRUE(mouse_->IsButtonDown(2));
    Push(Button(false, SDL_BUTTON_MIDDLE));
    Frame();
    EXPECT_TRUE(mouse_->IsButtonReleased(2));
}

// One notch counts 120. The notches of a frame are added up with their signs, so one up and one
// down cancel to 0, and three down give -360. Reading takes the sum, and the next frame starts
// from 0.
TEST_F(Drivers, WheelSumsItsNotches) {
    StartMouse();
    Push(Wheel(1));
    Frame();
    EXPECT_EQ(mouse_->GetWheel(), 120);
    Frame();
    EXPECT_EQ(mouse_->GetWheel(), 0);
    Push(Wheel(1));
    Push(Wheel(-1));
    Frame();
    EXPECT_EQ(mouse_->GetWheel(), 0);
    Push(Wheel(-3));
    Frame();
    EXPECT_EQ(mouse_->GetWheel(), -360);
    // Driver units: the sum is the driver's third axis.
    std::vector<int> axes;
    std::vector<bool> buttons;
    // This driver is opened after the notches above, so its sum starts at 0 while mouse_ goes on
    // with a driver of its own.
    std::shared_ptr<IMouseDriver> raw = input_->CreateMouseDriver();
    ASSERT_EQ(raw->Open(), 0);
    // The high word of the parameter is a signed 16-bit number: 0xFF88 is 65416 - 65536 = -120.
    // Taken as unsigned it would read as a long turn upwards.
    platform::SendMessage(Hwnd(), platform::WM_MOUSEWHEEL,
                          static_cast<platform::WPARAM>(0xFF88u) << 16, 0);  // -120
    Push(Motion(7, 9));
    // The raw driver is read directly, so pumping is enough and no frame update is needed.
    Pump();
    raw->GetState(axes, buttons);
    EXPECT_EQ(axes, (std::vector<int>{7, 9, -120}));
    EXPECT_EQ(buttons.size(), 3u);
}

TEST_F(Drivers, SystemCursorCallsKeepTheDisplayCount) {
    std::shared_ptr<IMouseDriver> mouse = input_->CreateMouseDriver();
    ASSERT_EQ(mouse->Open(), 0);
    // Hiding and showing move a count by one, and the cursor is visible while the count is 0 or
    // more. The count at the start belongs to the platform, so the test compares with it: from 0,
    // one hide gives -1 and the cursor is gone.
    int before = platform::CursorDisplayCount();
    EXPECT_TRUE(mouse->IsSystemCursorVisible());
    mouse->HideSystemCursor();
    EXPECT_EQ(platform::CursorDisplayCount(), before - 1);
    EXPECT_EQ(mouse->IsSystemCursorVisible(), before - 1 >= 0);
    mouse->ShowSystemCursor();
    EXPECT_EQ(platform::CursorDisplayCount(), before);
    EXPECT_EQ(mouse->GetAxisCount(), 3);
    EXPECT_EQ(mouse->GetButtonCount(), 3);
}

// Each of these messages is one that a driver reacts to. If a driver ended the dispatch, its
// message would be absent from the recorder's list, and other listeners on the window would miss
// it too.
TEST_F(Drivers, DriversNeverEndTheDispatch) {
    StartKeybord();
    StartMouse();
    Record({platform::WM_KEYDOWN, platform::WM_CHAR, platform::WM_MOUSEWHEEL,
            platform::WM_MBUTTONDOWN, platform::WM_ACTIVATEAPP});
    Push(Key(true, SDL_SCANCODE_A, SDLK_a));
    Push(Text("a"));
    Push(Wheel(1));
    Push(Button(true, SDL_BUTTON_MIDDLE));
    Push(Focus(true));
    Frame();
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>{
                                 platform::WM_KEYDOWN, platform::WM_CHAR, platform::WM_MOUSEWHEEL,
                                 platform::WM_MBUTTONDOWN, platform::WM_ACTIVATEAPP}));
}

// Anything that still held a destroyed driver's address would call what
// stands there now: once a driver is gone, a tripwire listener takes its
// place in the same storage and counts every message that reaches it.
class Tripwire : public IWindowMessageListener {
public:
    // The counter lives outside the tripwire, so it can be read whether or not the tripwire has
    // been built yet.
    explicit Tripwire(int* heard) : heard_(heard) {}
    int OnMessage(const WINDOWMESSAGE&) override {
        ++*heard_;
        return 1;
    }

private:
    int* heard_;
};

template <class Driver>
class DriverSlot {
public:
    // The driver itself is destroyed by its shared pointer, so at most the tripwire is left to
    // destroy here.
    ~DriverSlot() {
        if (tripwire_) tripwire_->~Tripwire();
    }
    template <class... Args>
    std::shared_ptr<Driver> Make(Args... args) {
        // The driver is built in the slot's own bytes, which have to be empty at this point. The
        // address check below matters for the whole test: if the listener base stood elsewhere in
        // the object, a stale pointer would miss the tripwire.
        Driver* driver = new (bytes_) Driver(args...);
        // The listener the framework holds is the driver's first base.
        EXPECT_EQ(static_cast<void*>(static_cast<IWindowMessageListener*>(driver)),
                  static_cast<void*>(bytes_));
        // Releasing the last reference ends the driver without freeing memory, then builds the
        // tripwire at the same address. The deleter holds a pointer to the slot, so the slot has
        // to outlive the driver.
        return std::shared_ptr<Driver>(driver, [this](Driver* d) {
            d->~Driver();
            tripwire_ = new (bytes_) Tripwire(&heard);
        });
    }
    int heard = 0;

private:
    // Large and aligned enough for either object, since the two take turns in these bytes.
    alignas(std::max_align_t) unsigned char bytes_[std::max(sizeof(Driver), sizeof(Tripwire))];
    Tripwire* tripwire_ = nullptr;
};

// The window-message input driver, its drivers made in slots.
class SlottedInputDriver : public CInputDriverWindowsMSG {
public:
    // The window handle is kept here as well, because the mouse driver needs it when it is made.
    explicit SlottedInputDriver(platform::WindowHandle hwnd)
        : CInputDriverWindowsMSG(hwnd), hwnd_(hwnd) {}
    std::shared_ptr<IKeybordDriver> CreateKeybordDriver() override { return keys.Make(); }
    std::shared_ptr<IMouseDriver> CreateMouseDriver() override { return mouse.Make(hwnd_); }
    std::shared_ptr<ICharCodeDriver> CreateCharCodeDriver() override { return chars.Make(); }

    // The slots are members, so the input driver has to live as long as any driver it made. The
    // test also reads the counts from here after the drivers are gone.
    DriverSlot<CKeybordDriverWindowsMSG> keys;
    DriverSlot<CMouseDriverWindowsMSG> mouse;
    DriverSlot<CCharCodeDriverWindows> chars;

private:
    platform::WindowHandle hwnd_;
};

TEST_F(Drivers, DestroyedDriversStopListening) {
    // Made outside the block, so that the slots and their tripwires remain after the keyboard and
    // the mouse are destroyed at its end.
    auto slotted = std::make_shared<SlottedInputDriver>(Hwnd());
    {
        CKeybord keybord;
        CMouse mouse;
        ASSERT_EQ(keybord.Initialize(slotted), 0);
        ASSERT_EQ(mouse.Initialize(slotted), 0);
        Push(Key(true, SDL_SCANCODE_A, SDLK_a));
        Frame();
        // Frame updates the fixture's own keyboard and mouse, which are not started here, so the
        // local keyboard needs its own update.
        keybord.Update();
        ASSERT_TRUE(keybord.IsKeyDown('A')) << "the drivers listen while they live";
    }
    // These events cover all three drivers: keys, characters, and the wheel and middle button for
    // the mouse. A driver that failed to unregister would have its tripwire called by them.
    Push(Key(true, SDL_SCANCODE_B, SDLK_b));
    Push(Text("abc"));
    Push(Wheel(1));
    Push(Button(true, SDL_BUTTON_MIDDLE));
    Push(Button(false, SDL_BUTTON_MIDDLE));
    Frame();
    EXPECT_EQ(slotted->keys.heard, 0);
    EXPECT_EQ(slotted->chars.heard, 0);
    EXPECT_EQ(slotted->mouse.heard, 0);
}

}  // namespace
