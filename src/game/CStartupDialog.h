#pragma once
// The procedure of the start-up settings dialog (dialog 101, "起動設定"),
// apart from any window: the controls' checked and disabled states, the
// help field and the answers to WM_INITDIALOG, WM_SETCURSOR, WM_COMMAND
// and WM_CLOSE. A window (or, without a display, nobody) feeds it.
//
//   CStartupDialog dialog(settings, display);
//   if (dialog.OnInitDialog() != kRunning) return dialog.GetResult();
//   ... dialog.OnMouseOver(id); dialog.OnCommand(kIdOk); ...
//   dialog.GetResult();   // 0 start, 16 closed, 1 no Direct3D 9

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CStartupSettings.h"

class CStartupDialog {
public:
    // What the dialog asks of the display: whether Direct3D 9 can be made
    // (0 yes), and whether a screen mode has a display format.
    struct Display {
        std::function<int()> createDirect3D;
        std::function<bool(int mode)> hasScreenMode;
    };
    enum : int {
        kRunning = -1,
        kIdOk = 1,
        kIdCancel = 2,
        kRadioFull16 = 1000,
        kRadioFull32 = 1001,
        kRadioWindow = 1002,
        kCheckTnL = 1003,
        kButtonStart = 1004,
        kButtonQuit = 1005,
        kCheckMultiBuffer = 1006,
        kCheckVSync = 1007,
        kCheckNoFrameSkip = 1008,
        kCheck16Bit = 1011,
        kHelpField = 1013,
        kCheckSupport = 1015,
        kCheckAsync = 1016,
        kCheckShiftFix = 1017,
        kCheckSafeMode = 1018,
        kCheckExtend = 1020,
    };
    struct Control {
        int id;
        int kind;  // 0 push button, 1 radio, 2 check box, 3 group box, 4 help field
        const char* text;  // UTF-8 as written; "&&" stands for "&"
        int x, y, width, height;  // dialog units
    };
    // The controls of the resource, in its order.
    static const std::vector<Control>& Controls();
    // 239 x 205 dialog units.
    static constexpr int kWidthDu = 239;
    static constexpr int kHeightDu = 205;

    CStartupDialog(STARTUPSETTINGS& settings, Display display)
        : settings_(settings), display_(std::move(display)) {}

    // 0 when the dialog runs on; 1 (the result) when Direct3D 9 is missing.
    int OnInitDialog();
    // The mouse moved over a control (0: none, or a control without help).
    void OnMouseOver(int id);
    void OnCommand(int id);
    void OnClose() { result_ = 16; }

    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    bool IsDisabled(int id) const;
    // Radio groups: checking one radio unchecks the others.
    void ClickRadio(int id);
    const std::string& GetHelpText() const { return help_; }
    int GetFocus() const { return focus_; }
    int GetResult() const { return result_; }
    // The help text of a control (CP932), "" for none.
    static std::string HelpOf(int id);

private:
    STARTUPSETTINGS& settings_;
    Display display_;
    std::map<int, bool> checked_;
    std::map<int, bool> disabled_;
    std::map<int, std::string> helpMap_;
    int lastHelp_ = 0;
    std::string help_;
    int focus_ = 0;
    int result_ = kRunning;
};
