/*
 * Changes process-wide state for one test and puts it back in the destructors: the current
 * directory, the message-box hook and an environment variable. Two objects that change the same
 * thing must be destroyed in reverse order of creation. WriteFile and ReadFile use the scratch
 * folder's own path, so they work wherever the current directory is.
 */
#include "QelTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/system/Directory.h"
#include "platform/window/MessageBox.h"

namespace qeltest {

ScratchDir::ScratchDir() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "qeltest-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
    platform::SetCurrentDirectory(path_.string());
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The folder is left before it is removed, so the process does not stand in a deleted
    // directory. The error code keeps a failed removal from throwing out of the destructor.
    platform::SetCurrentDirectory(previous_.string());
    std::filesystem::remove_all(path_, ec);
}

void ScratchDir::WriteFile(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDir::ReadFile(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

MessageBoxAnswer::MessageBoxAnswer(int answer)
    : count_(std::make_shared<int>(0)), lastText_(std::make_shared<std::string>()) {
    // The hook holds its own shares of the counter and the text, so it does not depend on this
    // object's address.
    platform::SetMessageBoxHook([answer, count = count_, last = lastText_](const std::string& text,
                                                      const std::string&, unsigned) {
        ++*count;
        *last = text;
        return answer;
    });
}

MessageBoxAnswer::~MessageBoxAnswer() {
    // Back to the default of every test: boxes answer their default button.
    platform::SetMessageBoxHook(
        [](const std::string&, const std::string&, unsigned flags) {
            return platform::MessageBoxDefaultAnswer(flags);
        });
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied first, since setenv may overwrite the storage getenv points to.
    if (const char* before = std::getenv(name)) previous_ = before;
    setenv(name, value, 1);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (previous_)
        setenv(name_.c_str(), previous_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

}  // namespace qeltest
