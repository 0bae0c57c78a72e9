#pragma once
// Inside the platform layer: what the window system's text editing and
// text input events do to a window's composition, and the messages they
// become.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/window/Messages.h"

namespace platform::detail {

// A composition update: the UTF-8 text being composed (empty when the
// composition ended) and the caret, in characters from its start. Appends
// the start, composition and end messages it stands for.
void ImeEditing(WindowHandle hwnd, const char* utf8, int caretCharacters,
                std::vector<Message>& out);

// Committed text: ends a composition in progress with the text as its
// result, then appends one WM_CHAR per CP932 byte (characters CP932 cannot
// hold are dropped). The commit reaches the window as characters once.
void ImeCommit(WindowHandle hwnd, const char* utf8, std::vector<Message>& out);

// The window is being destroyed: its input context goes with it.
void ImeForgetWindow(WindowHandle hwnd);

// The input contexts kept, one per window that asked for one and lives.
std::size_t ImeContextCount();

// What an input method that reports clauses and candidates gives for the
// window's composition: the clause data (32-bit offsets, as stored) and
// candidate list 0 (the bytes of a CANDIDATELIST). The window system's text
// editing gives neither, so both stay empty unless set here, which is where
// tests stand in for such an input method.
void ImeSetClauseAndCandidates(WindowHandle hwnd, std::vector<std::uint8_t> clause,
                               std::vector<std::uint8_t> candidateList);

}  // namespace platform::detail
