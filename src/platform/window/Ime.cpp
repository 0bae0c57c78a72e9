/*
 * Keeps an input context per window and turns SDL's editing and commit events into IME messages.
 * ImeEditing and ImeCommit update the context first and append the messages to the caller's list,
 * so a handler that then calls ImmGetCompositionString reads the state the message speaks of. A
 * composition runs from the start message through updates to the end message, with `composing`
 * marking that span. The contexts sit in one map without a lock.
 */
#include "platform/window/Ime.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/window/ImeTracking.h"
#include "platform/text/Text.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// A window's input context. The context of a window is named by the
// window's handle, which is never reused.
struct Context {
    bool open = true;
    bool composing = false;
    std::string composition;  // CP932
    long caret = 0;           // byte offset into the composition
    std::string result;       // CP932, the last commit
    // Given only by input methods that report them (see ImeTracking.h).
    std::vector<std::uint8_t> clause;
    std::vector<std::uint8_t> candidateList;
};

// References to map elements survive other insertions, so a Context pointer from Find holds until
// that window's entry is erased.
std::map<WindowHandle, Context>& Contexts() {
    static std::map<WindowHandle, Context> contexts;
    return contexts;
}

// A live window without an entry gets a fresh, open context here, so the other calls work even
// when ImmGetContext was not called first.
Context* Find(InputContext context) {
    if (context == 0 || !IsWindow(context)) return nullptr;
    return &Contexts()[context];
}

// The result string is left alone, so it can still be read once the end message arrives.
void EndComposition(Context& c, WindowHandle hwnd, std::vector<Message>& out) {
    c.composing = false;
    c.composition.clear();
    c.caret = 0;
    out.push_back(Message{hwnd, WM_IME_ENDCOMPOSITION, 0, 0});
}

// The UTF-8 bytes of the first `characters` characters.
std::string_view Prefix(std::string_view utf8, int characters) {
    size_t i = 0;
    for (int n = 0; i < utf8.size(); ++i) {
        // Continuation bytes have the form 10xxxxxx; any other byte begins a character. With one
        // character wanted from a one-byte letter followed by a three-byte one, the loop stops at
        // the second lead, i = 1. A count past the end gives the whole text.
        bool lead = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        if (lead && n++ == characters) break;
    }
    return utf8.substr(0, i);
}

// The size of `bytes` when no buffer is given, else the bytes copied.
long CopyBytes(const void* bytes, size_t size, void* buffer, std::uint32_t bufferBytes) {
    if (!buffer || bufferBytes == 0) return static_cast<long>(size);
    // A short buffer gets a cut copy, which may end in the middle of a double-byte character, and
    // no terminating zero is added.
    size_t n = std::min<size_t>(size, bufferBytes);
    if (n) std::memcpy(buffer, bytes, n);
    return static_cast<long>(n);
}

long CopyString(const std::string& s, void* buffer, std::uint32_t bufferBytes) {
    return CopyBytes(s.data(), s.size(), buffer, bufferBytes);
}

}  // namespace

InputContext ImmGetContext(WindowHandle hwnd) {
    if (!IsWindow(hwnd)) return 0;
    // Compositions longer than an event's fixed text arrive whole.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_WasInit(SDL_INIT_VIDEO) && !SDL_IsTextInputActive()) SDL_StartTextInput();
    // Creates the entry if there is none; an existing context keeps its state.
    Contexts()[hwnd];
    return hwnd;
}

// Frees nothing: the context stays until ImeForgetWindow erases it.
bool ImmReleaseContext(WindowHandle hwnd, InputContext context) {
    return context != 0 && context == hwnd;
}

WindowHandle ImmGetDefaultIMEWnd(WindowHandle) { return 0; }

bool ImmGetOpenStatus(InputContext context) {
    Context* c = Find(context);
    return c && c->open;
}

bool ImmSetOpenStatus(InputContext context, bool open) {
    Context* c = Find(context);
    if (!c) return false;
    // Must happen before `open` turns false, while the context still counts as composing. The end
    // message is posted because there is no event list to append to here.
    if (!open && c->composing) {
        // The composition in progress is dropped, in the window system too.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ClearComposition();
        std::vector<Message> out;
        EndComposition(*c, context, out);
        for (const Message& m : out) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
    }
    c->open = open;
    return true;
}

long ImmGetCompositionString(InputContext context, unsigned index, void* buffer,
                             std::uint32_t bufferBytes) {
    Context* c = Find(context);
    if (!c) return IMM_ERROR_GENERAL;
    switch (index) {
        case GCS_COMPSTR:
            return CopyString(c->composition, buffer, bufferBytes);
        case GCS_RESULTSTR:
            return CopyString(c->result, buffer, bufferBytes);
        case GCS_CURSORPOS:
            // The caret is the return value itself; the buffer is not used.
            return c->caret;
        case GCS_COMPCLAUSE:
            return CopyBytes(c->clause.data(), c->clause.size(), buffer, bufferBytes);
        default:
            return IMM_ERROR_GENERAL;
    }
}

std::uint32_t ImmGetCandidateList(InputContext context, std::uint32_t index, CANDIDATELIST* list,
                                  std::uint32_t bufferBytes) {
    Context* c = Find(context);
    if (!c || index != 0) return 0;
    return static_cast<std::uint32_t>(
        CopyBytes(c->candidateList.data(), c->candidateList.size(), list, bufferBytes));
}

namespace detail {

void ImeForgetWindow(WindowHandle hwnd) { Contexts().erase(hwnd); }

std::size_t ImeContextCount() { return Contexts().size(); }

void ImeSetClauseAndCandidates(WindowHandle hwnd, std::vector<std::uint8_t> clause,
                               std::vector<std::uint8_t> candidateList) {
    Context* c = Find(hwnd);
    if (!c) return;
    c->clause = std::move(clause);
    c->candidateList = std::move(candidateList);
}

// Compares the new text with the stored composition and appends only the messages for what
// changed. A closed context ignores the update.
void ImeEditing(WindowHandle hwnd, const char* utf8, int caretCharacters,
                std::vector<Message>& out) {
    Context* c = Find(hwnd);
    if (!c || !c->open) return;
    std::string_view text = utf8 ? utf8 : "";
    std::string composition = Utf8ToCp932(text);
    // Judged after conversion: text made up only of characters CP932 cannot hold ends the
    // composition just as empty text does.
    if (composition.empty()) {
        if (c->composing) EndComposition(*c, hwnd, out);
        return;
    }
    // The caret counts CP932 bytes of what stands before it, so characters
    // that were dropped count for nothing.
    long caret = static_cast<long>(Utf8ToCp932(Prefix(text, std::max(caretCharacters, 0))).size());
    // With two kana and the caret after the first, the prefix is three UTF-8 bytes but two CP932
    // bytes, so the caret is 2. The clamp keeps it inside the stored string.
    caret = std::min(caret, static_cast<long>(composition.size()));
    // A repeated event with the same text and caret yields no message.
    if (c->composing && composition == c->composition && caret == c->caret) return;
    if (!c->composing) {
        c->composing = true;
        out.push_back(Message{hwnd, WM_IME_STARTCOMPOSITION, 0, 0});
    }
    c->composition = std::move(composition);
    c->caret = caret;
    out.push_back(Message{hwnd, WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS});
}

void ImeCommit(WindowHandle hwnd, const char* utf8, std::vector<Message>& out) {
    if (!hwnd) return;
    std::string text = Utf8ToCp932(utf8 ? utf8 : "");
    Context* c = Find(hwnd);
    // Text typed without a composition skips this block: it leaves the last result as it was and
    // arrives as characters only. That is also how typing gets through while the context is
    // closed.
    if (c && c->composing) {
        c->result = text;
        out.push_back(Message{hwnd, WM_IME_COMPOSITION, 0, GCS_RESULTSTR});
        EndComposition(*c, hwnd, out);
    }
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended in wParam: a
    // kana stored as 82 A0 arrives as two messages, 0x82 and then 0xA0.
    for (char byte : text)
        out.push_back(Message{hwnd, WM_CHAR, static_cast<unsigned char>(byte), 1});
}

}  // namespace detail
}  // namespace platform
