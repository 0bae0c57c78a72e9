/*
 * Answers a box in one of three ways, tried in order: the hook, the default button when there is
 * no display, or a real SDL box. The lowest hex digit of the flags chooses the button set, the
 * next the icon and the third the default button. One mutex guards the hook and is held until the
 * box is answered, so boxes from several threads wait their turn.
 */
#include "platform/window/MessageBox.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/text/Text.h"

namespace platform {
namespace {

std::mutex& BoxLock() {
    static std::mutex m;
    return m;
}

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

struct Button {
    int id;
    const char* label;  // UTF-8, for SDL
};

std::vector<Button> ButtonsOf(unsigned flags) {
    switch (flags & 0xF) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "中止"}, {IDRETRY, "再試行"}, {IDIGNORE, "無視"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "はい"}, {IDNO, "いいえ"}, {IDCANCEL, "キャンセル"}};
        case MB_YESNO:
            return {{IDYES, "はい"}, {IDNO, "いいえ"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "再試行"}, {IDCANCEL, "キャンセル"}};
        default:
            return {{IDOK, "OK"}};
    }
}

// MB_YESNO with MB_DEFBUTTON2 is 0x104: index 1, so IDNO. 0x204 asks for a third button of two and
// falls back to index 0, IDYES.
size_t DefaultIndex(unsigned flags, size_t count) {
    size_t index = (flags >> 8) & 0xF;
    return index < count ? index : 0;
}

// The offscreen and dummy video drivers have no display to show a box on.
bool HasDisplay() {
    // Before video starts SDL has no current driver, so the environment's choice counts; with
    // neither, a display is assumed.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    return true;
}

}  // namespace

int MessageBoxDefaultAnswer(unsigned flags) {
    std::vector<Button> buttons = ButtonsOf(flags);
    return buttons[DefaultIndex(flags, buttons.size())].id;
}

void SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard<std::mutex> lock(BoxLock());
    Hook() = std::move(hook);
}

int MessageBox(WindowHandle /*owner*/, const std::string& text, const std::string& caption,
               unsigned flags) {
    std::lock_guard<std::mutex> lock(BoxLock());
    // The lock is still held here, so a hook must not call MessageBox or SetMessageBoxHook itself.
    if (Hook()) return Hook()(text, caption, flags);
    if (!HasDisplay()) return MessageBoxDefaultAnswer(flags);

    std::vector<Button> buttons = ButtonsOf(flags);
    size_t def = DefaultIndex(flags, buttons.size());
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        Uint32 bflags = 0;
        if (i == def) bflags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Escape picks Cancel or a lone button; in the other sets no button answers to it.
        if (buttons[i].id == IDCANCEL || (buttons.size() == 1))
            bflags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({bflags, buttons[i].id, buttons[i].label});
    }
    std::string utf8Text = Cp932ToUtf8(text);
    std::string utf8Caption = Cp932ToUtf8(caption);
    Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
    switch (flags & 0xF0) {
        case MB_ICONERROR:
            kind = SDL_MESSAGEBOX_ERROR;
            break;
        case MB_ICONWARNING:
            kind = SDL_MESSAGEBOX_WARNING;
            break;
        default:
            break;
    }
    SDL_MessageBoxData box{};
    box.flags = kind;
    box.window = nullptr;
    // SDL gets bare pointers, so both strings and the button data must outlive the call below.
    box.title = utf8Caption.c_str();
    box.message = utf8Text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int answer = 0;
    // SDL gives -1 when the box is closed without a button; that and a failure to show it both
    // yield the default.
    if (SDL_ShowMessageBox(&box, &answer) != 0 || answer < 0)
        return MessageBoxDefaultAnswer(flags);
    return answer;
}

}  // namespace platform
