/*
 * Holds the process-wide framework object, which splits the command line, registers the window
 * class and routes window messages to listeners. The constructor publishes the object through
 * g_framework, because the window procedure is a free function and has no other way to reach it.
 * Each message goes to the global listeners, then to those of its window, and then to the system's
 * default handling, unless a listener answers 0 on the way.
 */
#include "QelSDK/FrameWork/Windows/QelInitializeWindows.h"

#include <algorithm>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/FrameWork/Windows/QelCommandLine.h"
#include "QelSDK/FrameWork/Windows/QelWindowMessageListener.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Directory.h"
#include "platform/window/Messages.h"

namespace QelSDK {
namespace {

CInitializeWindows* g_framework = nullptr;

// The folder of the executable's path: everything before its last '/'. The
// path is the file system's UTF-8, so no Shift-JIS rule applies to it.
std::string FolderOf(const std::string& path) {
    // "/opt/game/app" gives "/opt/game", "/app" gives "/", and a name without a slash gives an
    // empty text.
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

CInitializeWindows::CInitializeWindows(platform::InstanceHandle instance,
                                       platform::InstanceHandle previous, const char* commandLine,
                                       int showCommand)
    : instance_(instance),
      previous_(previous),
      commandLine_(commandLine ? commandLine : ""),
      showCommand_(showCommand) {
    // A second instance is reported but still takes over the global place below.
    AssertReport(QEL_HERE, g_framework != nullptr, SJIS("すでに実体を持っています"));
    char** split = nullptr;
    std::string whole = platform::GetCommandLine();
    int count = SplitCommandLine(whole.c_str(), &split);
    // Entry 0 is the program's own name and is left out.
    for (int i = 1; i < count; ++i) arguments_.emplace_back(split[i]);
    // The texts were copied into arguments_, so the split ones can go; zero or -1 left nothing to
    // free.
    if (count > 0) FreeCommandLine(split, count);
    g_framework = this;
}

CInitializeWindows::~CInitializeWindows() {
    // Only this instance's own place: a later instance that replaced it
    // stays reachable.
    if (g_framework == this) g_framework = nullptr;
}

CInitializeWindows* CInitializeWindows::GetInstance() {
    AssertReport(QEL_HERE, g_framework == nullptr,
                 SJIS("まだコンストラクタによって初期化されていません"));
    return g_framework;
}

// Unlike GetInstance, this reports nothing when no instance exists, so it suits callers that
// merely ask.
CInitializeWindows* CInitializeWindows::Instance() { return g_framework; }

int CInitializeWindows::Initialize(const char* className) {
    className_ = className ? className : "QelSDKAPPLICATION";
    // The executable carries no icon resources, so the class has none.
    platform::WNDCLASSEX windowClass;
    windowClass.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
    // Windows of this class deliver their messages to WindowProc, and so to the registered
    // listeners.
    windowClass.procedure = &WindowProc;
    windowClass.instance = instance_;
    windowClass.className = className_;
    if (!platform::RegisterClassEx(windowClass)) return 1;

    std::string folder = FolderOf(platform::GetModuleFileName());
    // A failed change of folder is only logged; Initialize still answers 0, and relative paths
    // then start from the old directory.
    if (folder.empty() || !platform::SetCurrentDirectory(folder))
        LogMessage(QEL_HERE, 0, SJIS("カレントディレクトリを変更できません %s"), folder.c_str());
    return 0;
}

void CInitializeWindows::AddListener(IWindowMessageListener* listener,
                                     platform::WindowHandle hwnd) {
    // Window 0 stands for all windows. Nothing checks for duplicates, so a listener added twice is
    // called twice per message.
    if (hwnd == 0)
        globalListeners_.push_back(listener);
    else
        windowListeners_[hwnd].push_back(listener);
}

void CInitializeWindows::RemoveListener(IWindowMessageListener* listener,
                                        platform::WindowHandle hwnd) {
    ListenerList* list = &globalListeners_;
    if (hwnd != 0) {
        auto it = windowListeners_.find(hwnd);
        AssertReport(QEL_HERE, it == windowListeners_.end(),
                     SJIS("登録されていないクラスが削除されようとしています"));
        // A window without any registration is reported and left alone; a listener missing from an
        // existing list is passed over silently.
        if (it == windowListeners_.end()) return;
        list = &it->second;
    }
    // Removes every entry of the listener, so one call undoes repeated registrations. An emptied
    // list stays in the map.
    list->erase(std::remove(list->begin(), list->end(), listener), list->end());
}

bool CInitializeWindows::Offer(const ListenerList& live, const WINDOWMESSAGE& msg) {
    // A listener may unregister itself or others while it is called: walk a
    // copy and call only those still registered.
    ListenerList snapshot = live;
    for (IWindowMessageListener* listener : snapshot) {
        // `live` is the real list, read afresh for each entry: if A removes B during its call, B
        // is skipped. A listener added meanwhile is not in the copy and first sees the next
        // message.
        if (std::find(live.begin(), live.end(), listener) == live.end()) continue;
        // Answering 0 consumes the message; any other value passes it on.
        if (listener->OnMessage(msg) == 0) return true;
    }
    return false;
}

platform::LRESULT WindowProc(platform::WindowHandle hwnd, unsigned message, platform::WPARAM wParam,
                             platform::LPARAM lParam) {
    CInitializeWindows* framework = CInitializeWindows::GetInstance();
    // Without a framework object a message still gets the system's default handling.
    if (!framework) return platform::DefWindowProc(hwnd, message, wParam, lParam);
    WINDOWMESSAGE msg{hwnd, message, wParam, lParam};
    if (CInitializeWindows::Offer(framework->globalListeners_, msg)) return 0;
    // Looked up only after the global listeners have run, since they may have added registrations
    // for this window.
    auto it = framework->windowListeners_.find(hwnd);
    if (it != framework->windowListeners_.end() && CInitializeWindows::Offer(it->second, msg))
        return 0;
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace QelSDK
