#include "QelSDK/Sound/QelSoundPCMBase.h"

#include <cmath>
#include <cstdlib>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/QelSoundDevice.h"

namespace QelSDK {

bool CSoundPCMBase::CheckBuffer() const {
    AssertReport(QEL_HERE, !buffer_, SJIS("バッファが初期化されていません"));
    return buffer_ != nullptr;
}

std::shared_ptr<ISoundBuffer> CSoundPCMBase::NewBuffer() {
    ISoundCardDriver* driver = GetSoundCardDriver();
    return driver ? driver->CreateBuffer() : nullptr;
}

void CSoundPCMBase::Stop() {
    if (CheckBuffer()) buffer_->Stop();
}

void CSoundPCMBase::SetVolume(int volume) {
    if (CheckBuffer()) buffer_->SetVolume(volume);
}

int CSoundPCMBase::GetVolume() { return CheckBuffer() ? buffer_->GetVolume() : 0; }

bool CSoundPCMBase::IsPlay() { return buffer_ && buffer_->IsPlaying(); }

int CSoundPCMBase::Reload() {
    std::string name = fileName_;
    return Load(name);
}

void CSoundPCMBase::Close() {
    Release();
    fileName_.clear();
}

bool CSoundPCMBase::GetCurrentLevel(float* level) {
    int sample = 0;
    if (!GetCurrentSample(&sample)) return false;
    *level = sample == 0
                 ? 0.0f
                 : static_cast<float>(std::log10(std::abs(sample)) / std::log10(32768.0) * 100.0);
    return true;
}

}  // namespace QelSDK
