/*
 * Publishes one raw driver pointer and one shared decoder factory for loading sounds: the device
 * owns the driver and the atomic pointer only lends it, while the factory stays published after
 * the device has gone.
 */
#include "QelSDK/Sound/QelSoundDevice.h"

#include <atomic>
#include <mutex>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderFactory.h"

namespace QelSDK {
namespace {

// Read by the players' worker threads, written on the main thread.
std::atomic<ISoundCardDriver*> g_driver{nullptr};
std::mutex g_factoryMutex;
std::shared_ptr<CSoundDecoderFactory> g_factory;

}  // namespace

CSoundDevice::~CSoundDevice() {
    ISoundCardDriver* mine = driver_.get();
    // Clears the pointer only while it still names this device's driver, so an old device that
    // goes late leaves a newer one's published.
    g_driver.compare_exchange_strong(mine, nullptr);
}

int CSoundDevice::Create(std::shared_ptr<ISoundCardDriver> driver, const SOUNDFORMAT& format) {
    if (!driver || driver->Create(format.rate, format.bits, format.channels) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("サウンドドライバの作成に失敗"));
        return 1;
    }
    g_driver = driver.get();
    auto factory = std::make_shared<CSoundDecoderFactory>();
    {
        std::lock_guard<std::mutex> lock(g_factoryMutex);
        g_factory = std::move(factory);
    }
    // Comes last because this may free the old driver; by now the published pointer names the new
    // one.
    driver_ = std::move(driver);
    return 0;
}

ISoundCardDriver* GetSoundCardDriver() { return g_driver.load(); }

std::shared_ptr<CSoundDecoderFactory> GetSoundDecoderFactory() {
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    return g_factory;
}

}  // namespace QelSDK
