// Runs a story script through the scene's script engine alone, with no
// window, sound or pictures, and prints what the message window was handed
// and the variables it left.
//
//   script_run [--calls N] FILE
//
// FILE is relative to the current folder. The runner is called until it
// answers false or the script exits, at most N times (default 1000). Output
// is UTF-8, with backslash, line feed, carriage return and tab written as
// \\ \n \r \t:
//   text: RUN            each text run handed to the window
//   page: [NAME] TEXT    each page laid out ahead of its typing
//   [n] = V              each variable holding a number ([n] = "TEXT" for a text)
//   items N              the item index at the end
// Each assertion is written to standard error as "assert: MESSAGE", log
// lines as "log: MESSAGE".
// Exit code: 0 the script ended, 1 FILE cannot be read, 2 the call limit.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CSystemData.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "platform/window/MessageBox.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CTextWindowRecorder.h"

namespace {

std::string Escaped(const std::string& sjis) {
    std::string out;
    for (char c : QelSDK::FromSjis(sjis)) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The message of an assertion box: the text between its "内容：" line head
// and the closing question.
std::string AssertionMessage(const std::string& boxText) {
    std::string text = QelSDK::FromSjis(boxText);
    const std::string head = "内容：";
    const std::string tail = "\nデバッガに入るときは";
    size_t begin = text.find(head);
    size_t end = text.rfind(tail);
    if (begin == std::string::npos || end == std::string::npos || end < begin + head.size())
        return text;
    begin += head.size();
    return text.substr(begin, end - begin);
}

void ReportDiagnosticsOnStandardError() {
    platform::SetMessageBoxHook([](const std::string& text, const std::string&, unsigned) {
        std::fprintf(stderr, "assert: %s\n", AssertionMessage(text).c_str());
        return platform::IDNO;  // go on
    });
    for (int level = 0; level < QelSDK::kLogLevelCount; ++level)
        QelSDK::SetLogHandler(level, [](const char*, int, int, const char* message) {
            std::fprintf(stderr, "log: %s\n", QelSDK::FromSjis(message).c_str());
        });
}

// The number of a file named "scriptNNN.txt" (any case), for its read marks; 0 otherwise.
int ScriptNumberOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.size() < 11 || name.compare(0, 6, "script") != 0 ||
        name.compare(name.size() - 4, 4, ".txt") != 0)
        return 0;
    std::string digits = name.substr(6, name.size() - 10);
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    return digits.size() <= 6 ? std::atoi(digits.c_str()) : 0;
}

int Usage() {
    std::fprintf(stderr, "usage: script_run [--calls N] FILE\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int calls = 1000;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--calls" && i + 1 < argc) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 0 || n > 100000000) return Usage();
            calls = static_cast<int>(n);
        } else if (path.empty()) {
            path = arg;
        } else {
            return Usage();
        }
    }
    if (path.empty()) return Usage();
    ReportDiagnosticsOnStandardError();

    CSystemData systemData;
    CTextWindowRecorder window;
    CSceneAdvImpl adv;
    adv.SetSystemData(&systemData);
    adv.SetTextWindow(&window);
    if (adv.GetReader().Load(path) != 0) {
        std::fprintf(stderr, "script_run: cannot read %s\n", path.c_str());
        return 1;
    }
    adv.SetScriptNumber(ScriptNumberOf(path));

    bool ended = false;
    for (int call = 0; call < calls && !ended; ++call) ended = !adv.RunScript() || adv.IsFinished();

    for (const CTextWindowRecorder::Event& event : window.Events()) {
        if (event.kind == CTextWindowRecorder::Event::kText)
            std::printf("text: %s\n", Escaped(event.text).c_str());
        else
            std::printf("page: [%s] %s\n", Escaped(event.name).c_str(),
                        Escaped(event.text).c_str());
    }
    for (int n = 0; n < kScriptVariableCount; ++n) {
        const QelSDK::CDataValue& value = adv.GetVariable(n);
        std::string text;
        int number = 0;
        if (value.IsNumber() && value.GetInt(number) == 0)
            std::printf("[%d] = %d\n", n, number);
        else if (!value.IsNumber() && value.GetString(text) == 0 && !text.empty())
            std::printf("[%d] = \"%s\"\n", n, Escaped(text).c_str());
    }
    std::printf("items %d\n", adv.GetItemIndex());
    return ended ? 0 : 2;
}
