#include "platform/window/InputEvents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/window/ImeTracking.h"
#include "platform/window/InputState.h"
#include "platform/window/InputTracking.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowSystem.h"

namespace platform::detail {
namespace {

struct KeyName {
    SDL_Scancode scancode;
    unsigned vk;
};

// Every key of a PC keyboard with its Windows virtual key. Letters and
// digits are their upper-case ASCII codes; both Shift, Ctrl and Alt keys
// give the one virtual key of their kind, as key messages do.
constexpr KeyName kKeys[] = {
    {SDL_SCANCODE_1, '1'},
    {SDL_SCANCODE_2, '2'},
    {SDL_SCANCODE_3, '3'},
    {SDL_SCANCODE_4, '4'},
    {SDL_SCANCODE_5, '5'},
    {SDL_SCANCODE_6, '6'},
    {SDL_SCANCODE_7, '7'},
    {SDL_SCANCODE_8, '8'},
    {SDL_SCANCODE_9, '9'},
    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_RETURN2, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_F1, VK_F1},
    {SDL_SCANCODE_F2, VK_F1 + 1},
    {SDL_SCANCODE_F3, VK_F1 + 2},
    {SDL_SCANCODE_F4, VK_F1 + 3},
    {SDL_SCANCODE_F5, VK_F1 + 4},
    {SDL_SCANCODE_F6, VK_F1 + 5},
    {SDL_SCANCODE_F7, VK_F1 + 6},
    {SDL_SCANCODE_F8, VK_F1 + 7},
    {SDL_SCANCODE_F9, VK_F1 + 8},
    {SDL_SCANCODE_F10, VK_F10},
    {SDL_SCANCODE_F11, VK_F1 + 10},
    {SDL_SCANCODE_F12, VK_F1 + 11},
    {SDL_SCANCODE_F13, VK_F1 + 12},
    {SDL_SCANCODE_F14, VK_F1 + 13},
    {SDL_SCANCODE_F15, VK_F1 + 14},
    {SDL_SCANCODE_F16, VK_F1 + 15},
    {SDL_SCANCODE_F17, VK_F1 + 16},
    {SDL_SCANCODE_F18, VK_F1 + 17},
    {SDL_SCANCODE_F19, VK_F1 + 18},
    {SDL_SCANCODE_F20, VK_F1 + 19},
    {SDL_SCANCODE_F21, VK_F1 + 20},
    {SDL_SCANCODE_F22, VK_F1 + 21},
    {SDL_SCANCODE_F23, VK_F1 + 22},
    {SDL_SCANCODE_F24, VK_F1 + 23},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SYSREQ, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_CANCEL, VK_CANCEL},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PRIOR, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_KP_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DECIMAL, VK_DECIMAL},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},
    {SDL_SCANCODE_SEPARATOR, VK_SEPARATOR},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_MENU, VK_APPS},
    {SDL_SCANCODE_HELP, VK_HELP},
    {SDL_SCANCODE_SELECT, VK_SELECT},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    // Japanese keyboards: "ろ", カタカナ/ひらがな, "¥", 変換, 無変換.
    {SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102},
    {SDL_SCANCODE_INTERNATIONAL2, VK_KANA},
    {SDL_SCANCODE_INTERNATIONAL3, VK_OEM_5},
    {SDL_SCANCODE_INTERNATIONAL4, VK_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL5, VK_NONCONVERT},
    {SDL_SCANCODE_LANG1, VK_KANA},
    {SDL_SCANCODE_LANG2, VK_KANJI},
    {SDL_SCANCODE_MUTE, VK_VOLUME_MUTE},
    {SDL_SCANCODE_AUDIOMUTE, VK_VOLUME_MUTE},
    {SDL_SCANCODE_VOLUMEDOWN, VK_VOLUME_DOWN},
    {SDL_SCANCODE_VOLUMEUP, VK_VOLUME_UP},
    {SDL_SCANCODE_AUDIONEXT, VK_MEDIA_NEXT_TRACK},
    {SDL_SCANCODE_AUDIOPREV, VK_MEDIA_PREV_TRACK},
    {SDL_SCANCODE_AUDIOSTOP, VK_MEDIA_STOP},
    {SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE},
    {SDL_SCANCODE_MEDIASELECT, VK_LAUNCH_MEDIA_SELECT},
    {SDL_SCANCODE_MAIL, VK_LAUNCH_MAIL},
    {SDL_SCANCODE_COMPUTER, VK_LAUNCH_APP1},
    {SDL_SCANCODE_CALCULATOR, VK_LAUNCH_APP2},
    {SDL_SCANCODE_WWW, VK_BROWSER_HOME},
    {SDL_SCANCODE_AC_HOME, VK_BROWSER_HOME},
    {SDL_SCANCODE_AC_SEARCH, VK_BROWSER_SEARCH},
    {SDL_SCANCODE_AC_BACK, VK_BROWSER_BACK},
    {SDL_SCANCODE_AC_FORWARD, VK_BROWSER_FORWARD},
    {SDL_SCANCODE_AC_STOP, VK_BROWSER_STOP},
    {SDL_SCANCODE_AC_REFRESH, VK_BROWSER_REFRESH},
    {SDL_SCANCODE_AC_BOOKMARKS, VK_BROWSER_FAVORITES},
    {SDL_SCANCODE_SLEEP, VK_SLEEP},
};

const std::array<unsigned char, SDL_NUM_SCANCODES>& ScancodeTable() {
    static const std::array<unsigned char, SDL_NUM_SCANCODES> table = [] {
        std::array<unsigned char, SDL_NUM_SCANCODES> t{};
        for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = static_cast<unsigned char>('A' + i);
        for (const KeyName& k : kKeys) t[k.scancode] = static_cast<unsigned char>(k.vk);
        return t;
    }();
    return table;
}

// The virtual key of a key event; 0 for keys without one. Letters follow
// the keyboard layout, as Windows' letter keys do; every other key is
// named by its place on the keyboard.
unsigned VirtualKeyOf(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return 'A' + static_cast<unsigned>(key.sym - SDLK_a);
    if (key.scancode < 0 || key.scancode >= SDL_NUM_SCANCODES) return 0;
    return ScancodeTable()[key.scancode];
}

// Key-message lParam: repeat count 1, bit 29 with Alt held, bit 30 the
// key's previous state (down for a repeat and for every release), bit 31
// set for a release.
LPARAM KeyLParam(bool down, bool repeat, bool alt) {
    std::uint32_t bits = 1;
    if (alt) bits |= 1u << 29;
    if (!down || repeat) bits |= 1u << 30;
    if (!down) bits |= 1u << 31;
    return static_cast<LPARAM>(bits);
}

bool TranslateKey(const SDL_KeyboardEvent& k, std::vector<Message>& out) {
    bool down = k.type == SDL_KEYDOWN;
    unsigned vk = VirtualKeyOf(k.keysym);
    WindowHandle hwnd = WindowFromSdlId(k.windowID);
    if (!vk) return true;
    TrackKey(vk, down);
    if (!hwnd) return true;
    // Alt, F10 and keys pressed with Alt are system keys; Ctrl with Alt
    // (AltGr on many layouts) types ordinary keys.
    bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
    bool system = vk == VK_MENU || vk == VK_F10 || (alt && !ctrl);
    unsigned message =
        system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    out.push_back(Message{hwnd, message, vk, KeyLParam(down, k.repeat != 0, alt)});
    return true;
}

// Buttons held, as the mouse messages report them: the tracked state, so
// that after a release its own button is no longer held.
WPARAM MouseWParam() {
    WPARAM flags = 0;
    if (GetAsyncKeyState(VK_LBUTTON) < 0) flags |= MK_LBUTTON;
    if (GetAsyncKeyState(VK_RBUTTON) < 0) flags |= MK_RBUTTON;
    if (GetAsyncKeyState(VK_MBUTTON) < 0) flags |= MK_MBUTTON;
    SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) flags |= MK_SHIFT;
    if (mod & KMOD_CTRL) flags |= MK_CONTROL;
    return flags;
}

LPARAM PointLParam(int x, int y) {
    return MakeLParam(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

bool TranslateButton(const SDL_MouseButtonEvent& b, std::vector<Message>& out) {
    bool down = b.type == SDL_MOUSEBUTTONDOWN;
    unsigned vk;
    unsigned message;
    switch (b.button) {
        case SDL_BUTTON_LEFT:
            vk = VK_LBUTTON;
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            vk = VK_RBUTTON;
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            vk = VK_MBUTTON;
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
        default:
            return true;
    }
    TrackKey(vk, down);
    WindowHandle hwnd = WindowFromSdlId(b.windowID);
    if (!hwnd) return true;
    int x = b.x, y = b.y;
    ToPresentedArea(hwnd, &x, &y);
    TrackCursor(hwnd, x, y);
    out.push_back(Message{hwnd, message, MouseWParam(), PointLParam(x, y)});
    return true;
}

bool TranslateMotion(const SDL_MouseMotionEvent& m, std::vector<Message>& out) {
    WindowHandle hwnd = WindowFromSdlId(m.windowID);
    if (!hwnd) return true;
    int x = m.x, y = m.y;
    ToPresentedArea(hwnd, &x, &y);
    TrackCursor(hwnd, x, y);
    out.push_back(Message{hwnd, WM_MOUSEMOVE, MouseWParam(), PointLParam(x, y)});
    return true;
}

// The most one wheel event carries: sixteen full messages, thousands of
// notches, far more than any wheel turns between two events.
constexpr double kMaxWheelTurn = 16 * 32767.0;

// Turns of the wheel, 120 per notch, positive away from the user. Parts of
// a notch (from smooth wheels and touch pads) add up until they make a
// whole unit. A turn that is not a number is dropped, so it cannot spoil
// the parts kept for later, and a larger one is capped, so it cannot flood
// the queue.
bool TranslateWheel(const SDL_MouseWheelEvent& w, std::vector<Message>& out) {
    static double pending = 0;
    double notches = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.preciseY : w.preciseY;
    if (!std::isfinite(notches)) return true;
    pending = std::clamp(pending + notches * 120.0, -kMaxWheelTurn, kMaxWheelTurn);
    double whole = std::trunc(pending);
    pending -= whole;
    WindowHandle hwnd = WindowFromSdlId(w.windowID);
    if (whole == 0 || !hwnd) return true;
    // The message's delta is a signed 16-bit word; a larger turn is sent
    // in several messages.
    long remaining = static_cast<long>(whole);
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    while (remaining != 0) {
        long delta = remaining > 32767 ? 32767 : remaining < -32768 ? -32768 : remaining;
        remaining -= delta;
        WPARAM wParam = (static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16) |
                        (MouseWParam() & 0xFFFF);
        out.push_back(Message{hwnd, WM_MOUSEWHEEL, wParam, PointLParam(cursor.x, cursor.y)});
    }
    return true;
}

// The pointer crossing a window's border moves no message; the cursor that
// GetCursorPos answers follows it.
bool TranslateCrossing(const SDL_WindowEvent& w) {
    WindowHandle hwnd = WindowFromSdlId(w.windowID);
    if (!hwnd) return true;
    if (w.event == SDL_WINDOWEVENT_LEAVE)
        TrackLeave(hwnd);
    else
        TrackEnter(hwnd);
    return true;
}

// The application is active while one of its windows has the focus.
bool TranslateFocus(const SDL_WindowEvent& w, std::vector<Message>& out) {
    static bool active = false;
    bool gained = w.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    if (!gained && w.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
    WindowHandle hwnd = WindowFromSdlId(w.windowID);
    if (!hwnd || gained == active) return true;
    active = gained;
    out.push_back(Message{hwnd, WM_ACTIVATEAPP, gained ? 1u : 0u, 0});
    return true;
}

}  // namespace

bool TranslateInputEvent(const SDL_Event& e, std::vector<Message>& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return TranslateKey(e.key, out);
        case SDL_TEXTINPUT:
            ImeCommit(WindowFromSdlId(e.text.windowID), e.text.text, out);
            return true;
        case SDL_TEXTEDITING:
            ImeEditing(WindowFromSdlId(e.edit.windowID), e.edit.text, e.edit.start, out);
            return true;
        case SDL_TEXTEDITING_EXT:
            ImeEditing(WindowFromSdlId(e.editExt.windowID), e.editExt.text, e.editExt.start, out);
            // The long text is the taker's to free.
            SDL_free(e.editExt.text);
            return true;
        case SDL_MOUSEMOTION:
            return TranslateMotion(e.motion, out);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return TranslateButton(e.button, out);
        case SDL_MOUSEWHEEL:
            return TranslateWheel(e.wheel, out);
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_LEAVE)
                return TranslateCrossing(e.window);
            return TranslateFocus(e.window, out);
        default:
            return false;
    }
}

void CharactersOfKey(const Message& key, std::vector<Message>& out) {
    if (key.message != WM_KEYDOWN) return;
    switch (key.wParam) {
        case VK_RETURN:
        case VK_BACK:
        case VK_ESCAPE:
        case VK_TAB:
            // The window system's text input leaves these out; their key
            // codes are their character codes. Repeats give one each.
            out.push_back(Message{key.hwnd, WM_CHAR, key.wParam, key.lParam});
            break;
        default:
            break;
    }
}

}  // namespace platform::detail

namespace platform::detail {

int ScancodeOfVirtualKey(unsigned vk) {
    if (vk >= 'A' && vk <= 'Z') return SDL_SCANCODE_A + static_cast<int>(vk - 'A');
    const auto& table = ScancodeTable();
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
        if (table[s] == vk) return s;
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace platform::detail
