/*
 * Wraps one named platform mutex; Create closes the old one first, so a failed call leaves nothing
 * held.
 */
#include "QelSDK/FrameWork/Windows/QelMutex.h"

namespace QelSDK {

int CMutex::Create(const std::string& name, bool checkExisting) {
    Close();
    bool exists = false;
    handle_ = platform::NamedMutex::Create(name, &exists);
    if (!handle_) return 1;
    if (checkExisting && exists) {
        handle_.reset();
        return 2;
    }
    return 0;
}

void CMutex::Close() { handle_.reset(); }

}  // namespace QelSDK
