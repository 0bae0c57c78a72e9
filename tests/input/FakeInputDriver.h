/*
 * Implements the keyboard, mouse and character driver interfaces over plain public fields, so the
 * objects that read them can be tested without a window or messages. A test writes keys, axes or
 * buttons, and the next GetState copies them out; characters go the other way, pushed by Type into
 * the callback that was registered. FakeInputDriver ties the three together and is what gets
 * passed to the code under test.
 */
#pragma once
// An input driver whose raw state the test sets directly.

#include <memory>
#include <vector>

#include "QelSDK/Input/QelCharCodeDriver.h"
#include "QelSDK/Input/QelInputDriver.h"
#include "QelSDK/Input/QelKeybordDriver.h"
#include "QelSDK/Input/QelMouseDriver.h"

namespace qeltest {

struct FakeKeybordDriver : QelSDK::IKeybordDriver {
    std::vector<bool> keys = std::vector<bool>(256, false);
    // Returned by Open as it is; a value other than 0 plays a driver that fails to open.
    int openResult = 0;
    int Open() override { return openResult; }
    void Close() override {}
    int GetState(std::vector<bool>& out) override {
        out = keys;
        return 0;
    }
    int GetKeyCount() override { return static_cast<int>(keys.size()); }
    int Clear() override {
        // Releases the keys but keeps the table's size, so the count returned next stays the same.
        keys.assign(keys.size(), false);
        return GetKeyCount();
    }
};

struct FakeMouseDriver : QelSDK::IMouseDriver {
    std::vector<int> axes = std::vector<int>(3, 0);
    std::vector<bool> buttons = std::vector<bool>(3, false);
    int openResult = 0;
    // A plain flag, not a display count: two hides are undone by one show.
    bool visible = true;
    int Open() override { return openResult; }
    void Close() override {}
    int GetState(std::vector<int>& outAxes, std::vector<bool>& outButtons) override {
        outAxes = axes;
        outButtons = buttons;
        return 0;
    }
    int GetAxisCount() override { return static_cast<int>(axes.size()); }
    int GetButtonCount() override { return static_cast<int>(buttons.size()); }
    void HideSystemCursor() override { visible = false; }
    void ShowSystemCursor() override { visible = true; }
    bool IsSystemCursorVisible() override { return visible; }
};

struct FakeCharCodeDriver : QelSDK::ICharCodeDriver {
    QelSDK::CharCodeCallback callback;
    int openResult = 0;
    int Open() override { return openResult; }
    void Close() override {}
    void SetCallback(const QelSDK::CharCodeCallback& c) override { callback = c; }
    // Calls straight into the registered callback, before returning. Without a callback the
    // character is dropped.
    void Type(int code) {
        if (callback) callback(code);
    }
};

// Hands out the same three drivers every time, so the test keeps a hold on
// what the mouse and the keyboard poll.
struct FakeInputDriver : QelSDK::IInputDriver {
    // Made together with the input driver, so a test can set openResult or key states before
    // anything asks for a driver.
    std::shared_ptr<FakeKeybordDriver> keybord = std::make_shared<FakeKeybordDriver>();
    std::shared_ptr<FakeMouseDriver> mouse = std::make_shared<FakeMouseDriver>();
    std::shared_ptr<FakeCharCodeDriver> chars = std::make_shared<FakeCharCodeDriver>();
    std::shared_ptr<QelSDK::IKeybordDriver> CreateKeybordDriver() override { return keybord; }
    std::shared_ptr<QelSDK::IMouseDriver> CreateMouseDriver() override { return mouse; }
    std::shared_ptr<QelSDK::ICharCodeDriver> CreateCharCodeDriver() override { return chars; }
};

}  // namespace qeltest
