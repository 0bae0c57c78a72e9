#pragma once
// The start-up dialog's window: a plain window (no GL) of the dialog's size
// in dialog units of its font, centred on the desktop, whose controls are
// the engine's GUI buttons and check buttons on the window's own mouse and
// keyboard. Their listeners draw them into a memory picture that is shown
// in the window. Tab and the arrows move the focus, Space presses, Enter
// is IDOK, Esc IDCANCEL; closing the window is WM_CLOSE.
//
//   CStartupDialog dialog(settings, display);
//   if (dialog.OnInitDialog() == 0) CStartupDialogWindow(dialog).Run();
//   dialog.GetResult();

#include <functional>

#include "CStartupDialog.h"
#include "platform/Types.h"

class CStartupDialogWindow {
public:
    explicit CStartupDialogWindow(CStartupDialog& dialog) : dialog_(dialog) {}
    // Runs until the procedure has a result, and answers it (16 when the
    // window cannot be made, or the quit request came). `beforePass` runs
    // at the start of every pass with the window (for tests).
    int Run(const std::function<void(platform::WindowHandle window, int pass)>& beforePass = {});
    // False without a display to show a window on (offscreen, dummy).
    static bool HasDisplay();

private:
    CStartupDialog& dialog_;
};
