/*
 * Flushes stdio before _exit, which would otherwise discard buffered output.
 */
#include "platform/system/Process.h"

#include <unistd.h>

#include <cstdio>

namespace platform {

void ExitProcessNow(int code) {
    std::fflush(nullptr);
    ::_exit(code);
}

}  // namespace platform
