#pragma once
// Modal message boxes. Texts are CP932; they are shown through SDL in UTF-8.
// May be called from any thread; boxes are shown one at a time.

#include <functional>
#include <string>

#include "platform/Types.h"

namespace platform {

// Button sets, icons and default-button choice, with the Windows values.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows the box and answers the button chosen. With no display it answers
// the default button without showing anything.
int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
               unsigned flags);

// The answer of a box that nobody can see: its default button.
int MessageBoxDefaultAnswer(unsigned flags);

// Test hook: when set, every box is answered by the hook instead of being
// shown (text and caption are the CP932 bytes given). An empty function
// removes the hook.
using MessageBoxHook =
    std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform
