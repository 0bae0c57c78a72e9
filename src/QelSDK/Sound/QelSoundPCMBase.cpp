/*
 * Holds the steps that static and streamed sounds have in common, forwarding to buffer_ once a
 * subclass's Load has set it. Calls that need the buffer go through CheckBuffer, which reports a
 * missing one, and then do nothing or answer 0. OpenDecoder and NewBuffer supply a load's two
 * ingredients.
 */
#include "QelSDK/Sound/QelSoundPCMBase.h"

#include <cmath>
#include <cstdlib>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/QelSoundDevice.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderFactory.h"

namespace QelSDK {

bool CSoundPCMBase::CheckBuffer() const {
    AssertReport(QEL_HERE, !buffer_, SJIS("バッファが初期化されていません"));
    return buffer_ != nullptr;
}

std::shared_ptr<ISoundBuffer> CSoundPCMBase::NewBuffer() {
    ISoundCardDriver* driver = GetSoundCardDriver();
    return driver ? driver->CreateBuffer() : nullptr;
}

int CSoundPCMBase::OpenDecoder(const SOURCELOCATION& where, const std::string& fileName,
                               std::shared_ptr<ISoundDecoder>& decoder) {
    auto factory = GetSoundDecoderFactory();
    if (!factory || factory->CreateDecoder(fileName, decoder) != 0) {
        LogMessage(where, 0, SJIS("%s の読み取りクラスの作成に失敗"), fileName.c_str());
        return 1;
    }
    if (decoder->Open(fileName) != 0) {
        LogMessage(where, 0, SJIS("%s の読み込みに失敗"), fileName.c_str());
        return 2;
    }
    return 0;
}

void CSoundPCMBase::Stop() {
    if (CheckBuffer()) buffer_->Stop();
}

void CSoundPCMBase::SetVolume(int volume) {
    if (CheckBuffer()) buffer_->SetVolume(volume);
}

int CSoundPCMBase::GetVolume() { return CheckBuffer() ? buffer_->GetVolume() : 0; }

// Skips CheckBuffer, so polling an unloaded sound answers false without a report.
bool CSoundPCMBase::IsPlay() { return buffer_ && buffer_->IsPlaying(); }

int CSoundPCMBase::Reload() {
    // Copied because Load takes a reference and may assign or clear fileName_ while still reading
    // its argument.
    std::string name = fileName_;
    return Load(name);
}

void CSoundPCMBase::Close() {
    Release();
    fileName_.clear();
}

bool CSoundPCMBase::GetCurrentLevel(float* level) {
    int sample = 0;
    // Silence is handled apart, as 0 has no logarithm. Otherwise a sample of 1 gives 0, 181 about
    // 50 and -32768 exactly 100.
    if (!GetCurrentSample(&sample)) return false;
    *level = sample == 0
                 ? 0.0f
                 : static_cast<float>(std::log10(std::abs(sample)) / std::log10(32768.0) * 100.0);
    return true;
}

}  // namespace QelSDK
