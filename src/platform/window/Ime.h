#pragma once
// The input method of a window, as the Input Method Manager offers it. The
// window system's input method (SDL text editing) composes; its
// composition string and caret are kept per window in CP932, and each
// commit arrives once, as WM_CHAR bytes. The window system gives no clause
// or candidate data, so those answer empty unless an input method that has
// them reports them (ImeTracking.h). A window's context goes with the
// window. Main thread only.

#include <cstdint>

#include "platform/Types.h"

namespace platform {

// Messages, with the Windows values.
inline constexpr unsigned WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr unsigned WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr unsigned WM_IME_COMPOSITION = 0x010F;
inline constexpr unsigned WM_IME_SETCONTEXT = 0x0281;
inline constexpr unsigned WM_IME_NOTIFY = 0x0282;
inline constexpr unsigned WM_IME_CONTROL = 0x0283;

// WM_IME_NOTIFY codes.
inline constexpr WPARAM IMN_CHANGECANDIDATE = 0x0003;
inline constexpr WPARAM IMN_CLOSECANDIDATE = 0x0004;
inline constexpr WPARAM IMN_OPENCANDIDATE = 0x0005;

// WM_IME_CONTROL codes.
inline constexpr WPARAM IMC_CLOSESTATUSWINDOW = 0x0021;
inline constexpr WPARAM IMC_OPENSTATUSWINDOW = 0x0022;

// What a composition message's lParam says has changed, and the indices of
// ImmGetCompositionString.
inline constexpr unsigned GCS_COMPSTR = 0x0008;
inline constexpr unsigned GCS_COMPCLAUSE = 0x0020;
inline constexpr unsigned GCS_CURSORPOS = 0x0080;
inline constexpr unsigned GCS_RESULTSTR = 0x0800;

// Error answers of ImmGetCompositionString.
inline constexpr long IMM_ERROR_NODATA = -1;
inline constexpr long IMM_ERROR_GENERAL = -2;

// A window's input context; 0 is none.
using InputContext = std::uint32_t;

// The header of a candidate list; `offset` holds `count` entries, each the
// byte offset of a zero-terminated text from the start of the list.
struct CANDIDATELIST {
    std::uint32_t size;
    std::uint32_t style;
    std::uint32_t count;
    std::uint32_t selection;
    std::uint32_t pageStart;
    std::uint32_t pageSize;
    std::uint32_t offset[1];
};
static_assert(sizeof(CANDIDATELIST) == 28);

// The window's input context; 0 when the window does not exist. Text input
// from the window system is on from then on.
InputContext ImmGetContext(WindowHandle hwnd);
bool ImmReleaseContext(WindowHandle hwnd, InputContext context);

// The window of the input method's own user interface; 0 here, where the
// window system draws that interface itself.
WindowHandle ImmGetDefaultIMEWnd(WindowHandle hwnd);

// Open: compositions show. Closed: a composition in progress is cancelled
// and no other begins; typed characters still arrive.
bool ImmGetOpenStatus(InputContext context);
bool ImmSetOpenStatus(InputContext context, bool open);

// GCS_COMPSTR and GCS_RESULTSTR: the string's size in bytes when `buffer`
// is null or `bufferBytes` is 0, else the bytes copied (at most
// `bufferBytes`). GCS_CURSORPOS: the caret's byte offset in the
// composition. GCS_COMPCLAUSE: the clause data the same way (0 bytes when
// the input method gives none). IMM_ERROR_GENERAL for a context that does
// not exist or another index.
long ImmGetCompositionString(InputContext context, unsigned index, void* buffer,
                             std::uint32_t bufferBytes);

// The size of candidate list `index` in bytes when `list` is null or
// `bufferBytes` 0, else the bytes copied; 0 when there is no such list (the
// window system gives none).
std::uint32_t ImmGetCandidateList(InputContext context, std::uint32_t index, CANDIDATELIST* list,
                                  std::uint32_t bufferBytes);

}  // namespace platform
