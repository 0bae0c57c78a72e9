#pragma once
// Collects the engine's level-0 log lines for the length of a test.

#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDebug.h"

namespace qeltest {

class LogCapture {
public:
    LogCapture() {
        QelSDK::SetLogHandler(0, [this](const char*, int, int, const char* message) {
            lines_.emplace_back(message);
        });
    }
    ~LogCapture() { QelSDK::SetLogHandler(0, QelSDK::LogHandler()); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    // How many lines hold `text` (CP932 bytes).
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : lines_) n += line.find(text) != std::string::npos;
        return n;
    }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace qeltest
