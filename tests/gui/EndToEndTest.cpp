// A button and a text box driven by window-system events pushed into the
// real message pump, read by the real mouse, keyboard and IME objects.
#include <memory>

#include "../input/WindowFixture.h"
#include "GuiFixtures.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Input/QelIMEWindows.h"
#include "QelSDK/Input/QelInputDriverWindowsMSG.h"

using namespace QelSDK;
using guitest::Event;
using guitest::Rect;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A button at (100, 100) and a text box at (100, 200), both 200 x 40.
class EndToEnd : public qeltest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        input_ = std::make_shared<CInputDriverWindowsMSG>(Hwnd());
        ASSERT_EQ(mouse_.Initialize(input_), 0);
        ASSERT_EQ(keybord_.Initialize(input_), 0);
        ime_.Attach(Hwnd());
        manager_.SetInput(&keybord_, &mouse_, &ime_);
        manager_.SetCallback([this](int id, int code) { journal_.Add(Event(id, code)); });

        button_.SetListener(std::make_shared<guitest::RecordingButtonListener>(
            journal_, "button", Rect{0, 0, 200, 40}));
        button_.SetPosition(100, 100);
        manager_.AddParts(1, &button_);
        box_.SetListener(
            std::make_shared<guitest::RecordingTextBoxListener>(journal_, Rect{0, 0, 200, 40}));
        box_.SetPosition(100, 200);
        manager_.AddParts(2, &box_);
        // The pointer starts away from both parts.
        Push(Motion(0, 0));
        Frame();
        journal_.Take();
    }
    void TearDown() override {
        ime_.Detach();
        WindowTest::TearDown();
    }

    // One pass of the main loop.
    void Frame() {
        Pump();
        mouse_.Update();
        keybord_.Update();
        manager_.Update();
    }
    void ClickAt(int x, int y) {
        Push(Motion(x, y));
        Frame();
        Push(Button(true, SDL_BUTTON_LEFT, x, y));
        Frame();
        Push(Button(false, SDL_BUTTON_LEFT, x, y));
        Frame();
    }
    void KeyFrame(bool down, SDL_Scancode code, SDL_Keycode sym, bool repeat = false) {
        Push(Key(down, code, sym, KMOD_NONE, repeat));
        Frame();
    }

    guitest::Journal journal_;
    std::shared_ptr<CInputDriverWindowsMSG> input_;
    CMouse mouse_;
    CKeybord keybord_;
    CIMEWindows ime_;
    CGUIManager manager_;
    CGUIButton button_;
    CGUITextBox box_;
};

TEST_F(EndToEnd, AButtonIsHoveredPressedAndClicked) {
    ClickAt(150, 120);
    EXPECT_THAT(journal_.Take(), ElementsAre("button focus 1", Event(1, 0), Event(1, 2),
                                             "button press", Event(1, 101), "button release",
                                             Event(1, 100), "button click", Event(1, 102)));
}

TEST_F(EndToEnd, EnterClicksTheFocusedButton) {
    Push(Motion(150, 120));
    Frame();
    journal_.Take();
    KeyFrame(true, SDL_SCANCODE_RETURN, SDLK_RETURN);
    KeyFrame(false, SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_THAT(journal_.Take(), ElementsAre("button press", Event(1, 101), "button release",
                                             Event(1, 100), "button click", Event(1, 102)));
}

TEST_F(EndToEnd, TheTextBoxEditsTypedTextAndTheImeComposition) {
    ClickAt(150, 220);
    EXPECT_THAT(journal_.Take(),
                ElementsAre("box focus 1", Event(2, 0), "box active 1", Event(2, 500)));
    Frame();  // the first IME check of the active box
    EXPECT_THAT(journal_.Take(), ElementsAre("box ime ", Event(2, 2)));

    // A composition is shown through the IME, then committed as typed text;
    // a character CP932 lacks is dropped.
    Push(Editing("にほ", 2));
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("box ime " + std::string(SJIS("にほ")), Event(2, 2)));
    EXPECT_EQ(ime_.GetCursorPos(), 4);
    Push(Text("日本語\xF0\x9F\x98\x80"));
    Push(Editing("", 0));
    Frame();
    EXPECT_EQ(box_.GetText(), SJIS("日本語"));

    // Backspace held: its first press and the system's repeat, a frame
    // apart, each remove one character.
    KeyFrame(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    KeyFrame(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);
    KeyFrame(false, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(box_.GetText(), SJIS("日"));

    // The caret keys and Delete.
    Push(Text("ab"));
    Frame();
    KeyFrame(true, SDL_SCANCODE_LEFT, SDLK_LEFT);
    KeyFrame(false, SDL_SCANCODE_LEFT, SDLK_LEFT);
    KeyFrame(true, SDL_SCANCODE_LEFT, SDLK_LEFT);
    KeyFrame(false, SDL_SCANCODE_LEFT, SDLK_LEFT);
    KeyFrame(true, SDL_SCANCODE_DELETE, SDLK_DELETE);
    KeyFrame(false, SDL_SCANCODE_DELETE, SDLK_DELETE);
    EXPECT_EQ(box_.GetText(), std::string(SJIS("日")) + "b");
    journal_.Take();

    // Enter ends the editing; its carriage return is not typed.
    KeyFrame(true, SDL_SCANCODE_RETURN, SDLK_RETURN);
    KeyFrame(false, SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_THAT(journal_.Take(), ElementsAre("box active 0", Event(2, 501)));
    EXPECT_EQ(box_.GetText(), std::string(SJIS("日")) + "b");
    EXPECT_FALSE(box_.IsActive());
}

TEST_F(EndToEnd, EscOrAClickElsewhereEndsTheEditing) {
    ClickAt(150, 220);
    Frame();  // the first IME check reports event 2
    journal_.Take();
    KeyFrame(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    KeyFrame(false, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    EXPECT_THAT(journal_.Take(), ElementsAre("box active 0", Event(2, 501)));
    Push(Text("x"));
    Frame();
    EXPECT_EQ(box_.GetText(), "");

    ClickAt(150, 220);
    journal_.Take();
    Push(Motion(400, 400));
    Frame();
    Push(Button(true, SDL_BUTTON_LEFT, 400, 400));
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("box active 0", Event(2, 501)));
}

}  // namespace
