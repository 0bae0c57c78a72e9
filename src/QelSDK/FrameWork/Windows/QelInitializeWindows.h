#pragma once
// The framework object, made once by the entry function: it keeps the entry
// function's arguments and the split command line, registers the engine's
// window class, makes the executable's folder the current directory, and
// owns the listener lists that the one window procedure of the process
// dispatches to.

#include <map>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/window/Window.h"

namespace QelSDK {

class IWindowMessageListener;
struct WINDOWMESSAGE;

class CInitializeWindows {
public:
    CInitializeWindows(platform::InstanceHandle instance, platform::InstanceHandle previous,
                       const char* commandLine, int showCommand);
    ~CInitializeWindows();
    CInitializeWindows(const CInitializeWindows&) = delete;
    CInitializeWindows& operator=(const CInitializeWindows&) = delete;

    // The framework; asserts and answers null when there is none.
    static CInitializeWindows* GetInstance();
    // The framework or null, without a word.
    static CInitializeWindows* Instance();

    // Registers the window class (`className`, or "QelSDKAPPLICATION" when
    // null) and makes the executable's folder the current directory.
    // 0 on success, 1 when the class cannot be registered.
    int Initialize(const char* className);

    // Appends a listener to the list of `hwnd`, or to the global list for 0.
    void AddListener(IWindowMessageListener* listener, platform::WindowHandle hwnd);
    // Removes every occurrence of the listener from that list.
    void RemoveListener(IWindowMessageListener* listener, platform::WindowHandle hwnd);

    platform::InstanceHandle GetInstanceHandle() const { return instance_; }
    platform::InstanceHandle GetPreviousInstanceHandle() const { return previous_; }
    int GetShowCommand() const { return showCommand_; }
    const std::string& GetCommandLineText() const { return commandLine_; }
    const std::string& GetClassName() const { return className_; }
    // The command line's arguments without the program's name.
    const std::vector<std::string>& GetArguments() const { return arguments_; }

private:
    friend platform::LRESULT WindowProc(platform::WindowHandle, unsigned, platform::WPARAM,
                                        platform::LPARAM);
    using ListenerList = std::vector<IWindowMessageListener*>;

    // Offers the message to each listener of `list` still in `live`; true
    // when one answered 0.
    static bool Offer(const ListenerList& live, const WINDOWMESSAGE& msg);

    platform::InstanceHandle instance_;
    platform::InstanceHandle previous_;
    std::string commandLine_;
    int showCommand_;
    std::string className_;
    std::vector<std::string> arguments_;
    std::map<platform::WindowHandle, ListenerList> windowListeners_;
    ListenerList globalListeners_;
};

// The window procedure of the framework's class: global listeners first,
// then the window's own, each in order of registration; the first that
// answers 0 ends the dispatch with 0; else the default processing.
platform::LRESULT WindowProc(platform::WindowHandle hwnd, unsigned message, platform::WPARAM wParam,
                             platform::LPARAM lParam);

}  // namespace QelSDK
