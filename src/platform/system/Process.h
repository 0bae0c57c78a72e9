#pragma once
// Ending the process.

namespace platform {

// Flushes the C streams and ends the process at once with `code`, without
// running exit handlers or the destructors of static objects, so that no
// object another thread still uses is destroyed under it.
[[noreturn]] void ExitProcessNow(int code);

}  // namespace platform
