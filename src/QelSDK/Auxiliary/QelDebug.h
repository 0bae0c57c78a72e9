#pragma once
// The engine's two diagnostic channels: the precondition check AssertReport
// (a Yes/No error box that lets the user end the process) and the log
// LogMessage (per-level handlers, else the file "warning_log.txt").

#include <functional>

#include "QelSDK/Auxiliary/QelText.h"

namespace QelSDK {

// Where a check or a log call was made.
struct SOURCELOCATION {
    int line;
    const char* file;  // relative to the source root, as the build names it
    SOURCELOCATION(const char* file_, int line_) : line(line_), file(file_) {}
};

// Receives (file, line, level, message) for one log line.
using LogHandler = std::function<void(const char* file, int line, int level, const char* message)>;

inline constexpr int kLogLevelCount = 5;
inline constexpr int kMessageBufferSize = 1024;

// Does nothing unless `failed`; then shows the error box with the location
// and the formatted message. "Yes" ends the process with exit code 0, "No"
// returns to the caller.
void AssertReport(const SOURCELOCATION& where, bool failed, const char* format, ...);

// Formats one line and hands it to the level's handler, or appends it to
// "warning_log.txt" when the level has none.
void LogMessage(const SOURCELOCATION& where, int level, const char* format, ...);

// Installs (or, with an empty function, removes) the handler of a level
// from 0 to 4; other levels are ignored.
void SetLogHandler(int level, const LogHandler& handler);

}  // namespace QelSDK

// The location of the line it is written on.
#define QEL_HERE ::QelSDK::SOURCELOCATION(__FILE__, __LINE__)
