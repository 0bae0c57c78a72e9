/*
 * Shares one loaded library between wrappers through a counted info_; the last wrapper to let go
 * of it frees the module.
 */
#include "QelSDK/Auxiliary/Windows/QelDllWrapper.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

CDllWrapper& CDllWrapper::operator=(const CDllWrapper& other) {
    if (info_ != other.info_) {
        LetGo();
        info_ = other.info_;
    }
    return *this;
}

CDllWrapper& CDllWrapper::operator=(CDllWrapper&& other) noexcept {
    if (this != &other) {
        if (info_ != other.info_) LetGo();
        info_ = std::move(other.info_);
    }
    return *this;
}

CDllWrapper::~CDllWrapper() { LetGo(); }

void CDllWrapper::LetGo() {
    // A count of 1 means no other wrapper uses the module. It has to be freed before the reset,
    // which gives up info_.
    if (info_ && info_.use_count() == 1 && info_->module) platform::FreeLibrary(info_->module);
    info_.reset();
}

int CDllWrapper::Load(const char* name) {
    LetGo();
    info_ = std::make_shared<DLLINFO>();
    std::string given = name ? name : "";
    info_->module = platform::LoadLibrary(given);
    if (!info_->module) {
        LogMessage(QEL_HERE, 0, SJIS("%s が見つかりません"), given.c_str());
        return 1;
    }
    info_->name = given;
    return 0;
}

void* CDllWrapper::GetProc(const char* procName) const {
    // After a failed Load info_ exists but its module is null, so both are tested.
    bool loaded = info_ && info_->module;
    AssertReport(QEL_HERE, !loaded, SJIS("ＤＬＬを読み込んでいません"));
    if (!loaded || !procName) return nullptr;
    return platform::GetProcAddress(info_->module, procName);
}

}  // namespace QelSDK
