#include "QelSDK/Auxiliary/QelDebug.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/window/Cursor.h"
#include "platform/system/FileAppend.h"
#include "platform/window/MessageBox.h"
#include "platform/system/Process.h"

namespace QelSDK {
namespace {

// Built during static initialisation, before the entry function runs.
std::array<LogHandler, kLogLevelCount>& Handlers() {
    static std::array<LogHandler, kLogLevelCount> handlers;
    return handlers;
}

// vsnprintf cuts long texts at the buffer's end and always terminates.
void Format(char (&buffer)[kMessageBufferSize], const char* format, va_list args) {
    if (!format) {
        buffer[0] = '\0';
        return;
    }
    int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    if (n < 0) buffer[0] = '\0';
}

}  // namespace

void AssertReport(const SOURCELOCATION& where, bool failed, const char* format, ...) {
    if (!failed) return;
    char message[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    Format(message, format, args);
    va_end(args);

    char text[kMessageBufferSize];
    std::snprintf(text, sizeof(text),
                  SJIS("エラーが起きました\nファイル名%s\n行番号%d\n内容：%s\n"
                       "デバッガに入るときは「はい」をクリックしてください"),
                  where.file ? where.file : "", where.line, message);

    platform::ShowCursor(true);
    int answer = platform::MessageBox(0, text, "assertion",
                                      platform::MB_YESNO | platform::MB_ICONERROR |
                                          platform::MB_DEFBUTTON2);
    platform::ShowCursor(false);
    // Ending with the ordinary exit() would destroy process-wide objects
    // while worker threads may still use them; every log line is already on
    // disk (each is written with its own open and close), so end at once.
    if (answer == platform::IDYES) platform::ExitProcessNow(0);
}

void LogMessage(const SOURCELOCATION& where, int level, const char* format, ...) {
    char message[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    Format(message, format, args);
    va_end(args);

    if (level >= 0 && level < kLogLevelCount && Handlers()[level]) {
        Handlers()[level](where.file, where.line, level, message);
        return;
    }
    // Text mode on Windows stores the line end as CR LF; the line goes out
    // in one append so that lines of two threads never interleave.
    std::string line = "Level " + std::to_string(level) + " Message " + message + " " +
                       (where.file ? where.file : "") + " " + std::to_string(where.line) +
                       "\r\n";
    platform::AppendToFile("warning_log.txt", line);
}

void SetLogHandler(int level, const LogHandler& handler) {
    if (level < 0 || level >= kLogLevelCount) return;
    Handlers()[level] = handler;
}

}  // namespace QelSDK
