/*
 * Each append opens, writes and closes anew, so no descriptor is kept between calls.
 */
#include "platform/system/FileAppend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool AppendToFile(const char* path, std::string_view bytes) {
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ssize_t written;
    do {
        written = ::write(fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    // A short write, say 3 of 10 bytes, answers false, yet those 3 stay appended.
    bool ok = written == static_cast<ssize_t>(bytes.size());
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace platform
