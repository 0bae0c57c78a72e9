#include "QelSDK/Auxiliary/Windows/QelRegistry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

bool CRegistry::GetRootKey(int index, platform::RegistryRoot* root) {
    switch (index) {
        case HKEY_CLASSES_ROOT_INDEX:
            *root = platform::RegistryRoot::ClassesRoot;
            return true;
        case HKEY_CURRENT_USER_INDEX:
            *root = platform::RegistryRoot::CurrentUser;
            return true;
        case HKEY_LOCAL_MACHINE_INDEX:
            *root = platform::RegistryRoot::LocalMachine;
            return true;
        case HKEY_USERS_INDEX:
            *root = platform::RegistryRoot::Users;
            return true;
        default:
            AssertReport(QEL_HERE, true, SJIS("範囲外のキーです"));
            return false;
    }
}

int CRegistry::Open(int rootIndex, const std::string& subkey) {
    Close();
    platform::RegistryRoot root;
    if (!GetRootKey(rootIndex, &root)) return 1;
    // Opened for reading: nothing here writes, and a user who may not
    // change the machine's keys may still read them.
    std::unique_ptr<platform::RegistryKey> key;
    if (platform::CurrentRegistry().OpenKey(root, subkey, &key) != platform::ERROR_SUCCESS || !key)
        return 1;
    key_ = std::move(key);
    return 0;
}

void CRegistry::Close() { key_.reset(); }

bool CRegistry::CheckOpen() const {
    AssertReport(QEL_HERE, !key_, SJIS("キーを開いていません"));
    return key_ != nullptr;
}

int CRegistry::ReadDWORD(const std::string& name, int& value) {
    if (!CheckOpen()) return 1;
    std::uint32_t type = platform::REG_NONE;
    unsigned char bytes[4] = {};
    std::uint32_t size = sizeof(bytes);
    if (key_->QueryValue(name, &type, bytes, &size) != platform::ERROR_SUCCESS) return 1;
    if (type != platform::REG_DWORD || size != sizeof(bytes)) return 2;
    // Stored little-endian.
    std::uint32_t word = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                         (static_cast<std::uint32_t>(bytes[3]) << 24);
    value = static_cast<int>(word);
    return 0;
}

int CRegistry::ReadString(const std::string& name, std::string& value) {
    if (!CheckOpen()) return 1;
    std::uint32_t type = platform::REG_NONE;
    std::uint32_t size = 0;
    if (key_->QueryValue(name, &type, nullptr, &size) != platform::ERROR_SUCCESS) return 1;
    if (type != platform::REG_SZ) return 2;
    // The reported size counts the terminator when the writer stored one;
    // a value stored without it, or empty, is read as it stands rather than
    // cut or sized from a size of 0 less one.
    std::vector<char> bytes(size);
    if (size != 0 && key_->QueryValue(name, &type, bytes.data(), &size) != platform::ERROR_SUCCESS)
        return 3;
    bytes.resize(std::min<size_t>(size, bytes.size()));
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != '\0') ++length;
    value.assign(bytes.data(), length);
    return 0;
}

}  // namespace QelSDK
