/*
 * Opens DirectSound on the default device for a window and makes sound buffers on it. Create loads
 * the library, tries to set the primary buffer's format at priority level, and falls back to the
 * normal level when any step of that fails. Either way it then starts a looping buffer of silence.
 * Loading also fills a list of sound cards shared by all drivers, which CapsReport prints. Buffers
 * made here find the driver again through a weak pointer when they are created.
 */
#include "QelSDK/Sound/Windows/DirectSound/QelSoundCardDriverDS.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/Windows/DirectSound/QelSoundBufferDS.h"

namespace QelSDK {

using platform::DWORD;

namespace {

// One sound card as DirectSound lists it.
struct SOUNDCARDINFO {
    platform::GUID guid;
    std::string description;
    std::string module;
};

// Refilled by every load of DirectSound, read by the capability report.
std::vector<SOUNDCARDINFO>& SoundCards() {
    // A local static is built on first use, so the list exists whenever the enumeration callback
    // needs it.
    static std::vector<SOUNDCARDINFO> cards;
    return cards;
}

platform::BOOL EnumerateCard(platform::GUID* guid, const char* description, const char* module,
                             void*) {
    // The primary sound driver has no GUID of its own.
    if (guid) SoundCards().push_back({*guid, description ? description : "", module ? module : ""});
    // A nonzero result tells DirectSound to go on to the next card.
    return 1;
}

// A primary buffer must be described with 0 bytes and a null format; its format is set afterwards
// through SetFormat.
platform::DSBUFFERDESC BufferDesc(DWORD flags, DWORD bytes, platform::WAVEFORMATEX* format) {
    return platform::DSBUFFERDESC{platform::kDsBufferDescSize, flags, bytes, 0, format,
                                  platform::GUID_NULL};
}

// One second of 16-bit stereo at 44100 Hz, whatever the device was given.
constexpr DWORD kSilentBytes = 176400;

}  // namespace

CSoundCardDriverDS::CSoundCardDriverDS(platform::WindowHandle window) : window_(window) {}

// Interfaces are let go before the DirectSound object that made them. This body runs before the
// members are destroyed, so dll_ is still there while they are released.
CSoundCardDriverDS::~CSoundCardDriverDS() {
    if (silent_) silent_->Stop();
    silent_.Release();
    primary_.Release();
    ds_.Release();
}

// Each call starts over, since Release drops ds_ and DirectSound is loaded again. Returns 1 when
// loading fails, and 2 when even the normal level is refused.
int CSoundCardDriverDS::Create(int rate, int bits, int channels) {
    Release();
    if (!ds_ && LoadDirectSound() != 0) return 1;

    // DirectSound lets a program change the primary format only at priority level or above, so
    // this must come before SetFormat.
    if (!platform::Failed(ds_->SetCooperativeLevel(window_, platform::DSSCL_PRIORITY))) {
        platform::DSBUFFERDESC desc = BufferDesc(platform::DSBCAPS_PRIMARYBUFFER, 0, nullptr);
        if (!platform::Failed(
                ds_->CreateSoundBuffer(&desc, primary_.ReleaseAndGetAddressOf(), nullptr)) &&
            primary_) {
            platform::WAVEFORMATEX format = PcmWaveFormat(rate, bits, channels);
            if (!platform::Failed(primary_->SetFormat(&format))) {
                StartSilentBuffer();
                return 0;
            }
        }
    }
    // The default primary format will do, at the normal level.
    if (platform::Failed(ds_->SetCooperativeLevel(window_, platform::DSSCL_NORMAL))) return 2;
    StartSilentBuffer();
    return 0;
}

int CSoundCardDriverDS::LoadDirectSound() {
    platform::RegisterDirectSoundModule();
    if (dll_.Load("dsound.dll") != 0) return 1;
    // Emptied before the enumeration, or a second load would list each card twice.
    SoundCards().clear();
    auto enumerate = dll_.GetProc<platform::DirectSoundEnumerateAProc>("DirectSoundEnumerateA");
    auto create = dll_.GetProc<platform::DirectSoundCreateProc>("DirectSoundCreate");
    if (!enumerate || !create) return 1;
    enumerate(&EnumerateCard, nullptr);
    platform::IDirectSound* ds = nullptr;
    // A null device means the default one. Success is judged by the pointer, which stays null when
    // nothing was made.
    create(nullptr, &ds, nullptr);
    if (!ds) return 2;
    ds_ = ds;
    return 0;
}

// A buffer that plays all the time keeps the DirectSound mixer running, so it need not stop and
// start between sounds. A failure here does not fail Create.
void CSoundCardDriverDS::StartSilentBuffer() {
    platform::WAVEFORMATEX format = PcmWaveFormat(44100, 16, 2);
    platform::DSBUFFERDESC desc = BufferDesc(platform::DSBCAPS_LOCSOFTWARE, kSilentBytes, &format);
    ds_->CreateSoundBuffer(&desc, silent_.ReleaseAndGetAddressOf(), nullptr);
    // Nothing more is asked of the buffer, but a refused one is not used.
    if (!silent_) return;
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    if (!platform::Failed(
            silent_->Lock(0, kSilentBytes, &first, &firstBytes, &second, &secondBytes, 0))) {
        // A new buffer's contents are not defined, so it is zeroed before playing; zero is silence
        // for 16-bit samples. Locking the whole length from 0 cannot wrap, so the first part
        // covers it all.
        std::memset(first, 0, firstBytes);
        silent_->Unlock(first, firstBytes, second, secondBytes);
    }
    silent_->Play(0, 0, platform::DSBPLAY_LOOPING);
}

// The silent buffer is stopped and released while DirectSound still exists.
void CSoundCardDriverDS::Release() {
    if (silent_) silent_->Stop();
    silent_.Release();
    ds_.Release();
}

// Appends to the text already in `report`, and leaves it as it was when it returns 1.
int CSoundCardDriverDS::CapsReport(std::string& report) {
    AssertReport(QEL_HERE, !ds_, SJIS("まだ作成されていません"));
    if (!ds_) return 1;
    report += "Sound Caps";
    report.append(66, '-');
    report += "\r\nDriver\r\n";
    for (const SOUNDCARDINFO& card : SoundCards())
        report += "\t" + card.module + "\t" + card.description + "\r\n";
    platform::DSCAPS caps{};
    // DirectSound checks the size field, so it is set before the call. The other fields start at
    // zero, and zeros are printed if the query fails.
    caps.dwSize = sizeof(platform::DSCAPS);
    ds_->GetCaps(&caps);
    char line[64];
    std::snprintf(line, sizeof line, "\tmin %d max %d\r\n",
                  static_cast<int>(caps.dwMinSecondarySampleRate),
                  static_cast<int>(caps.dwMaxSecondarySampleRate));
    report += "SampleRate\r\n";
    report += line;
    return 0;
}

// The driver must be owned by a shared_ptr, or the weak pointer is empty and the buffer's Create
// fails. The object returned holds no DirectSound buffer until then.
std::shared_ptr<ISoundBuffer> CSoundCardDriverDS::CreateBuffer() {
    AssertReport(QEL_HERE, !ds_, SJIS("まだ作成されていません"));
    return std::make_shared<CSoundBufferDS>(weak_from_this());
}

std::shared_ptr<ISoundBuffer> CSoundCardDriverDS::CreateBuffer2() {
    AssertReport(QEL_HERE, !ds_, SJIS("まだ作成されていません"));
    AssertReport(QEL_HERE, true, SJIS("未実装です"));
    return nullptr;
}

}  // namespace QelSDK
