#pragma once
// Shared pieces of the GUI tests: a journal in which listeners and the
// scene callback write what they hear, in order; recording listeners with
// rectangular hit areas; a fake IME; and a fixture that runs frames of a
// manager over a fake input driver.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../input/FakeInputDriver.h"
#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"
#include "QelSDK/Etc/Gui/QelGUISlider.h"
#include "QelSDK/Etc/Gui/QelGUITextBox.h"
#include "QelSDK/Input/QelIME.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelMouse.h"

namespace guitest {

using QelSDK::GUIPOINT;

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    // The lines written since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
};

inline std::string Event(int id, int code) {
    return "event " + std::to_string(id) + " " + std::to_string(code);
}

struct Rect {
    int left, top, right, bottom;
    bool Contains(GUIPOINT p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
};

inline std::string Flag(bool b) { return b ? "1" : "0"; }

class RecordingButtonListener : public QelSDK::ButtonListener {
public:
    RecordingButtonListener(Journal& journal, std::string name, Rect area)
        : area(area), journal_(journal), name_(std::move(name)) {}
    bool HitTest(GUIPOINT p) override { return area.Contains(p); }
    void OnPress() override { journal_.Add(name_ + " press"); }
    void OnRelease() override { journal_.Add(name_ + " release"); }
    void OnClick() override { journal_.Add(name_ + " click"); }
    void OnEnable(bool e, bool v) override { journal_.Add(name_ + " enable " + Flag(e) + Flag(v)); }
    void OnFocus(bool f) override { journal_.Add(name_ + " focus " + Flag(f)); }
    void Update() override { ++updates; }
    void Draw(GUIPOINT position, QelSDK::CRenderDevice*) override {
        journal_.Add(name_ + " draw");
        draws.push_back(position);
    }

    Rect area;
    int updates = 0;
    std::vector<GUIPOINT> draws;

private:
    Journal& journal_;
    std::string name_;
};

class RecordingCheckListener : public QelSDK::CheckButtonListener {
public:
    RecordingCheckListener(Journal& journal, std::string name, Rect area)
        : journal_(journal), name_(std::move(name)), area_(area) {}
    bool HitTest(GUIPOINT p, bool) override { return area_.Contains(p); }
    void OnPress(bool c) override { journal_.Add(name_ + " press " + Flag(c)); }
    void OnRelease(bool c) override { journal_.Add(name_ + " release " + Flag(c)); }
    void OnClick(bool c) override { journal_.Add(name_ + " click " + Flag(c)); }
    void OnFocus(bool f) override { journal_.Add(name_ + " focus " + Flag(f)); }
    void OnEnable(bool e, bool v) override { journal_.Add(name_ + " enable " + Flag(e) + Flag(v)); }

private:
    Journal& journal_;
    std::string name_;
    Rect area_;
};

// A bar along one axis from `origin` for `length` pixels, `thickness`
// across; the knob is a square of `thickness` at the knob position.
class RecordingSliderListener : public QelSDK::SliderListener {
public:
    RecordingSliderListener(Journal& journal, int direction, int origin, int length,
                            int thickness = 10)
        : journal_(journal),
          direction_(direction),
          origin_(origin),
          length_(length),
          thickness_(thickness) {}
    bool HitTestBar(GUIPOINT p) override {
        int along = direction_ == 0 ? p.y : p.x;
        int across = direction_ == 0 ? p.x : p.y;
        return along >= origin_ && along <= origin_ + length_ && across >= 0 && across < thickness_;
    }
    bool HitTestKnob(GUIPOINT p) override {
        return p.x >= 0 && p.x < thickness_ && p.y >= 0 && p.y < thickness_;
    }
    void Draw(GUIPOINT, GUIPOINT knob, QelSDK::CRenderDevice*, int value) override {
        lastKnob = knob;
        lastValue = value;
    }
    void OnPress() override { journal_.Add("slider press"); }
    void OnRelease() override { journal_.Add("slider release"); }
    int GetBarOrigin() override { return origin_; }
    int GetBarLength() override { return length_; }

    GUIPOINT lastKnob;
    int lastValue = -1;

private:
    Journal& journal_;
    int direction_;
    int origin_;
    int length_;
    int thickness_;
};

class RecordingTextBoxListener : public QelSDK::TextBoxListener {
public:
    RecordingTextBoxListener(Journal& journal, Rect area) : journal_(journal), area_(area) {}
    bool HitTest(GUIPOINT p) override { return area_.Contains(p); }
    void Draw(GUIPOINT, const std::string& text, int caret, QelSDK::CRenderDevice*) override {
        drawnText = text;
        drawnCaret = caret;
    }
    void OnIme(QelSDK::IIME* ime) override {
        journal_.Add("box ime " + ime->GetCompositionString());
    }
    void OnFocus(bool f) override { journal_.Add("box focus " + Flag(f)); }
    void OnActive(bool a) override { journal_.Add("box active " + Flag(a)); }

    std::string drawnText;
    int drawnCaret = -1;

private:
    Journal& journal_;
    Rect area_;
};

// An input method whose state the test sets.
struct FakeIme : QelSDK::IIME {
    int clauseEnd = 0;
    int cursorPos = 0;
    int candidateCount = 0;
    int candidateSelection = 0;
    std::string composition;
    bool open = true;

    bool Open() override { return open = true; }
    bool Close() override {
        bool was = open;
        open = false;
        return was;
    }
    bool IsOpen() const override { return open; }
    bool IsComposing() const override { return !composition.empty(); }
    int GetClauseEnd() const override { return clauseEnd; }
    int GetCursorPos() const override { return cursorPos; }
    int GetCandidateCount() const override { return candidateCount; }
    int GetCandidateSelection() const override { return candidateSelection; }
    std::string GetCandidate(int) const override { return {}; }
    std::string GetCompositionString() const override { return composition; }
};

// A manager fed by a fake mouse and keyboard; every event goes into the
// journal.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver_ = std::make_shared<qeltest::FakeInputDriver>();
        ASSERT_EQ(mouse_.Initialize(driver_), 0);
        ASSERT_EQ(keybord_.Initialize(driver_), 0);
        manager_.SetInput(&keybord_, &mouse_, nullptr);
        manager_.SetCallback([this](int id, int code) { journal_.Add(Event(id, code)); });
        // The first update treats the pointer as moved; tests begin after it.
        Frame();
    }

    // One frame: the input state is updated, then the manager.
    void Frame() {
        mouse_.Update();
        keybord_.Update();
        manager_.Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void MoveTo(int x, int y) {
        driver_->mouse->axes[0] = x;
        driver_->mouse->axes[1] = y;
    }
    void Left(bool down) { driver_->mouse->buttons[0] = down; }
    void Key(int key, bool down) { driver_->keybord->keys[key] = down; }
    void Type(const std::string& bytes) {
        for (char c : bytes) driver_->chars->Type(static_cast<signed char>(c));
    }
    // Move to a point and press there, a frame each.
    void PressAt(int x, int y) {
        MoveTo(x, y);
        Frame();
        Left(true);
        Frame();
    }
    // A whole click at a point: move, press and release, a frame each.
    void ClickAt(int x, int y) {
        PressAt(x, y);
        Left(false);
        Frame();
    }
    // A key pressed for one frame and released in the next.
    void Tap(int key) {
        Key(key, true);
        Frame();
        Key(key, false);
        Frame();
    }

    std::shared_ptr<RecordingButtonListener> AddButton(QelSDK::CGUIButton& button, int id,
                                                       const std::string& name, Rect area) {
        auto listener = std::make_shared<RecordingButtonListener>(journal_, name, area);
        button.SetListener(listener);
        manager_.AddParts(id, &button);
        return listener;
    }

    Journal journal_;
    std::shared_ptr<qeltest::FakeInputDriver> driver_;
    QelSDK::CMouse mouse_;
    QelSDK::CKeybord keybord_;
    QelSDK::CGUIManager manager_;
};

}  // namespace guitest
