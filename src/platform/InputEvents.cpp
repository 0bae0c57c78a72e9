/*
 * Turns SDL keyboard, text and mouse events into Win32-style messages appended to the caller's
 * list. Each event is matched to a window by its SDL id, and one whose window is unknown is
 * consumed without a message. Mouse messages also depend on a process-wide record of held buttons,
 * which button events keep up to date. Control characters take a separate path: CharactersOfKey
 * derives them from key-down messages already made.
 */
#include "platform/InputEvents.h"

#include "platform/Text.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowSystem.h"

namespace platform::detail {
namespace {

// The virtual key of a key event; 0 for keys without one here.
unsigned VirtualKeyOf(const SDL_Keysym& key) {
    // Letters and digits go by keysym, so they follow the keyboard layout; the keys in the switch
    // below go by scancode, their physical position. SDL's letter syms are lower case, while
    // virtual keys use the capitals: SDLK_c gives 'C'.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return 'A' + static_cast<unsigned>(key.sym - SDLK_a);
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9)
        return '0' + static_cast<unsigned>(key.sym - SDLK_0);
    switch (key.scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return VK_RETURN;
        case SDL_SCANCODE_ESCAPE:
            return VK_ESCAPE;
        case SDL_SCANCODE_SPACE:
            return VK_SPACE;
        case SDL_SCANCODE_BACKSPACE:
            return VK_BACK;
        case SDL_SCANCODE_TAB:
            return VK_TAB;
        case SDL_SCANCODE_LEFT:
            return VK_LEFT;
        case SDL_SCANCODE_UP:
            return VK_UP;
        case SDL_SCANCODE_RIGHT:
            return VK_RIGHT;
        case SDL_SCANCODE_DOWN:
            return VK_DOWN;
        // Left and right modifiers share one virtual key, so a receiver cannot tell them apart.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return VK_SHIFT;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return VK_CONTROL;
        default:
            return 0;
    }
}

// Key-message lParam: repeat count 1, bit 30 the key's previous state, bit
// 31 set for a release.
LPARAM KeyLParam(bool down, bool repeat) {
    std::uint32_t bits = 1;
    // A first press gives 0x00000001, a held repeat 0x40000001 and a release 0xC0000001, since a
    // key being released was down before.
    if (!down || repeat) bits |= 1u << 30;
    if (!down) bits |= 1u << 31;
    return static_cast<LPARAM>(bits);
}

// Buttons held, as the mouse messages report them.
WPARAM g_buttons = 0;

WPARAM MouseWParam() {
    // Buttons come from our own record, Shift and Ctrl from SDL's state at the moment of
    // translation.
    WPARAM flags = g_buttons;
    SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) flags |= MK_SHIFT;
    if (mod & KMOD_CTRL) flags |= MK_CONTROL;
    return flags;
}

bool TranslateButton(const SDL_MouseButtonEvent& b, bool down, std::vector<Message>& out) {
    WPARAM bit;
    unsigned message;
    if (b.button == SDL_BUTTON_LEFT) {
        bit = MK_LBUTTON;
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    } else if (b.button == SDL_BUTTON_RIGHT) {
        bit = MK_RBUTTON;
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    } else {
        // Other buttons count as handled but give no message and leave g_buttons unchanged.
        return true;
    }
    // Updated before the message is built, so a press includes its own bit and a release no longer
    // does. It also precedes the window test, so the record stays right even when no message is
    // sent.
    g_buttons = down ? (g_buttons | bit) : (g_buttons & ~bit);
    WindowHandle hwnd = WindowFromSdlId(b.windowID);
    if (hwnd)
        out.push_back(Message{hwnd, message, MouseWParam(),
                              MakeLParam(static_cast<unsigned>(b.x), static_cast<unsigned>(b.y))});
    return true;
}

}  // namespace

// Returns true when the event is of a kind handled here, even if nothing was appended; false
// leaves `out` untouched.
bool TranslateInputEvent(const SDL_Event& e, std::vector<Message>& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            unsigned vk = VirtualKeyOf(e.key.keysym);
            WindowHandle hwnd = WindowFromSdlId(e.key.windowID);
            // Key 0 means no virtual key, so such a press is swallowed silently.
            if (vk && hwnd)
                out.push_back(Message{hwnd, down ? WM_KEYDOWN : WM_KEYUP, vk,
                                      KeyLParam(down, e.key.repeat != 0)});
            return true;
        }
        case SDL_TEXTINPUT: {
            // One character message per CP932 byte, lead byte first.
            WindowHandle hwnd = WindowFromSdlId(e.text.windowID);
            if (!hwnd) return true;
            // A two-byte character such as 0x82 0xA0 becomes two WM_CHAR messages. The unsigned
            // char cast stops bytes of 0x80 and above from being sign-extended in wParam.
            for (char c : Utf8ToCp932(e.text.text))
                out.push_back(Message{hwnd, WM_CHAR, static_cast<unsigned char>(c), 1});
            return true;
        }
        case SDL_MOUSEMOTION: {
            WindowHandle hwnd = WindowFromSdlId(e.motion.windowID);
            if (hwnd)
                out.push_back(Message{hwnd, WM_MOUSEMOVE, MouseWParam(),
                                      MakeLParam(static_cast<unsigned>(e.motion.x),
                                                 static_cast<unsigned>(e.motion.y))});
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
            return TranslateButton(e.button, true, out);
        case SDL_MOUSEBUTTONUP:
            return TranslateButton(e.button, false, out);
        default:
            // Not an input event; the caller may handle it otherwise.
            return false;
    }
}

// Adds the WM_CHAR for keys that SDL reports as key presses but not as text. Printable keys are
// left out because their characters arrive through SDL_TEXTINPUT; adding them here would double
// them. Key-up messages yield nothing.
void CharactersOfKey(const Message& key, std::vector<Message>& out) {
    if (key.message != WM_KEYDOWN) return;
    switch (key.wParam) {
        case VK_RETURN:
        case VK_BACK:
        case VK_ESCAPE:
        case VK_TAB:
            // The key codes of these four are their character codes.
            out.push_back(Message{key.hwnd, WM_CHAR, key.wParam, key.lParam});
            break;
        default:
            break;
    }
}

}  // namespace platform::detail
