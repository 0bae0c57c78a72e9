#pragma once
// Reads values of one registry key. The registry is only read, and only for
// the support report.

#include <memory>
#include <string>

#include "platform/system/Registry.h"

namespace QelSDK {

// Root keys by index.
inline constexpr int HKEY_CLASSES_ROOT_INDEX = 0;
inline constexpr int HKEY_CURRENT_USER_INDEX = 1;
inline constexpr int HKEY_LOCAL_MACHINE_INDEX = 2;
inline constexpr int HKEY_USERS_INDEX = 3;

class CRegistry {
public:
    CRegistry() = default;
    ~CRegistry() { Close(); }
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Closes any open key and opens `subkey` below the root of the index:
    // 0, or 1 when it cannot be opened.
    int Open(int rootIndex, const std::string& subkey);
    void Close();

    // 0 read, 1 the value cannot be read, 2 it is not a number.
    int ReadDWORD(const std::string& name, int& value);
    // 0 read, 1 the value cannot be read, 2 it is not a string, 3 the read
    // of its bytes failed.
    int ReadString(const std::string& name, std::string& value);

    // The root of an index; false (after a report) for any other index.
    static bool GetRootKey(int index, platform::RegistryRoot* root);

private:
    bool CheckOpen() const;

    std::unique_ptr<platform::RegistryKey> key_;
};

}  // namespace QelSDK
