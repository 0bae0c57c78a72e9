#pragma once
// Shared test support: a scratch folder that is the current directory for
// the length of a test, and message-box answers.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qeltest {

// Makes a fresh folder, enters it, and on destruction leaves it and removes
// it with everything inside.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes `bytes` to a file below the folder (folders made as needed).
    void WriteFile(const std::string& relative, const std::string& bytes) const;
    // The bytes of a file below the folder; empty when it is missing.
    std::string ReadFile(const std::string& relative) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Answers every message box with `answer` until destroyed, counting them.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(int answer);
    ~MessageBoxAnswer();
    int Count() const { return *count_; }
    const std::string& LastText() const { return *lastText_; }

private:
    std::shared_ptr<int> count_;
    std::shared_ptr<std::string> lastText_;
};

// Sets an environment variable for the length of a test and puts back what
// it was (or unsets it again), so that later tests of the same process see
// the environment they started with.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace qeltest
