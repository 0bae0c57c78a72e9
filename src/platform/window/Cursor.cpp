/*
 * Keeps one process-wide counter that ShowCursor moves atomically; SDL's cursor changes only when
 * ApplyCursorVisibility runs.
 */
#include "platform/window/Cursor.h"

#include <SDL.h>

#include <atomic>

namespace platform {
namespace {
std::atomic<int> g_displayCount{0};
}

int ShowCursor(bool show) {
    // fetch_add gives the old value, so the step is added again.
    return g_displayCount.fetch_add(show ? 1 : -1) + (show ? 1 : -1);
}

int CursorDisplayCount() { return g_displayCount.load(); }

void ApplyCursorVisibility() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    int wanted = g_displayCount.load() >= 0 ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != wanted) SDL_ShowCursor(wanted);
}

}  // namespace platform
