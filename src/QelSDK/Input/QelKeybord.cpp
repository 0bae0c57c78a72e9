/*
 * Turns driver input into per-frame state. Initialize opens both drivers and connects the
 * character callback; from then on characters collect in pendingText_ as they arrive, and Update
 * polls the keys and publishes the collected text for one frame. The key queries go through KeyOf,
 * which reports a code outside the table and answers null, so they then return false.
 */
#include "QelSDK/Input/QelKeybord.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Input/QelCharCodeDriver.h"
#include "QelSDK/Input/QelInputDriver.h"
#include "QelSDK/Input/QelKeybordDriver.h"

namespace QelSDK {

CKeybord::~CKeybord() {
    if (keybordDriver_) keybordDriver_->Close();
    // The callback points at this object; nobody may call it afterwards.
    if (charCodeDriver_) charCodeDriver_->SetCallback(CharCodeCallback());
    keybordDriver_.reset();
    charCodeDriver_.reset();
    inputDriver_.reset();
}

int CKeybord::Initialize(const std::shared_ptr<IInputDriver>& inputDriver) {
    if (!inputDriver) return 1;
    keybordDriver_ = inputDriver->CreateKeybordDriver();
    charCodeDriver_ = inputDriver->CreateCharCodeDriver();
    if (!keybordDriver_ || keybordDriver_->Open() != 0) return 1;
    if (!charCodeDriver_ || charCodeDriver_->Open() != 0) return 2;
    charCodeDriver_->SetCallback([this](int code) { OnChar(code); });
    // Sized only after Open, when the driver is ready to give its key count.
    keys_.assign(keybordDriver_->GetKeyCount(), BUTTONSTATE{});
    inputDriver_ = inputDriver;
    return 0;
}

void CKeybord::Update() {
    if (keybordDriver_) {
        // Kept between updates so that the frame's poll allocates nothing.
        keyBits_.assign(keys_.size(), false);
        keybordDriver_->GetState(keyBits_);
        for (size_t i = 0; i < keys_.size(); ++i)
            keys_[i].Update(i < keyBits_.size() && keyBits_[i]);
    }
    // Replaced even when nothing was typed, so text lasts for a single update.
    typedText_ = pendingText_;
    pendingText_.clear();
}

// Bytes from 0x80 arrive negative; the mask restores them, so -126 becomes 0x82.
void CKeybord::OnChar(int code) { pendingText_.push_back(static_cast<char>(code & 0xFF)); }

const BUTTONSTATE* CKeybord::KeyOf(unsigned key) const {
    // Higher bits are dropped: 0x141 is looked up as 0x41.
    unsigned code = key & 0xFF;
    bool bad = code >= keys_.size();
    AssertReport(QEL_HERE, bad, SJIS("ボタンの指定がおかしいです %d %d"), static_cast<int>(code),
                 static_cast<int>(keys_.size()));
    return bad ? nullptr : &keys_[code];
}

bool CKeybord::IsKeyDown(unsigned key) const {
    const BUTTONSTATE* state = KeyOf(key);
    return state && state->frames != 0;
}

bool CKeybord::IsKeyPressed(unsigned key) const {
    const BUTTONSTATE* state = KeyOf(key);
    // The count is 1 only in the update that first finds the key down, so a hold answers true
    // once.
    return state && state->frames == 1;
}

bool CKeybord::IsKeyReleased(unsigned key) const {
    const BUTTONSTATE* state = KeyOf(key);
    return state && state->released;
}

bool CKeybord::IsKeyRepeat(unsigned key, unsigned interval, unsigned delay) const {
    const BUTTONSTATE* state = KeyOf(key);
    if (!state) return false;
    AssertReport(QEL_HERE, interval == 0, SJIS("範囲外の値です %d"), static_cast<int>(interval));
    // A key that is up never repeats, whatever the delay; an interval of 0
    // has no multiples to repeat on.
    if (interval == 0 || state->frames == 0) return false;
    unsigned frames = static_cast<unsigned>(state->frames);
    // Handled first because frames - delay is unsigned and would wrap. With interval 4 and delay 6
    // the key fires at frames 1, 6, 10 and 14.
    if (frames < delay) return frames == 1;
    return (frames - delay) % interval == 0;
}

}  // namespace QelSDK
