/*
 * Keeps the current driver in an atomic pointer without owning it; release and acquire make writes
 * before publication visible to readers.
 */
#include "QelSDK/Graphic/QelVideoCardDriver.h"

#include <atomic>

namespace QelSDK {

namespace {
std::atomic<IVideoCardDriver*> g_currentDriver{nullptr};
}  // namespace

IVideoCardDriver* GetVideoCardDriver() { return g_currentDriver.load(std::memory_order_acquire); }

void SetVideoCardDriver(IVideoCardDriver* driver) {
    g_currentDriver.store(driver, std::memory_order_release);
}

}  // namespace QelSDK
