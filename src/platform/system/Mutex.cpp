#include "platform/system/Mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

bool IsFolder(const char* path) {
    struct stat st;
    return path && path[0] == '/' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The name becomes one file name: no separators, nothing that climbs out.
std::string FileNameOf(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_';
        out += plain ? c : '_';
    }
    return out + ".lock";
}

// The runtime folder is the user's own; the shared temporary folder gets
// the user's id in the name so that users do not block each other.
std::string LockPathOf(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsFolder(runtime)) return std::string(runtime) + "/" + FileNameOf(name);
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = IsFolder(tmp) ? tmp : "/tmp";
    return folder + "/" + std::to_string(::getuid()) + "-" + FileNameOf(name);
}

}  // namespace

std::unique_ptr<NamedMutex> NamedMutex::Create(const std::string& name, bool* alreadyExists) {
    if (alreadyExists) *alreadyExists = false;
    std::string path = LockPathOf(name);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            return nullptr;
        }
        if (alreadyExists) *alreadyExists = true;
    }
    return std::unique_ptr<NamedMutex>(new NamedMutex(fd));
}

NamedMutex::~NamedMutex() { ::close(fd_); }

}  // namespace platform
