#pragma once
// Named mutexes between processes, for the single-instance rule: a lock
// file in the user's runtime folder (or, without one, the temporary folder)
// held with an exclusive lock. The lock belongs to the open file, so a
// second mutex of the same name in the same process also finds it taken.

#include <memory>
#include <string>

namespace platform {

class NamedMutex {
public:
    // Opens the mutex `name` and takes it when it is free. Answers null when
    // it cannot be opened; otherwise the handle, with `alreadyExists` telling
    // whether somebody else holds it (the handle then owns nothing).
    static std::unique_ptr<NamedMutex> Create(const std::string& name, bool* alreadyExists);

    // Closing the handle releases the mutex when it was taken.
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

private:
    explicit NamedMutex(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
