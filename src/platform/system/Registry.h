#pragma once
// A read-only registry of keys and values, read as RegOpenKeyExA and
// RegQueryValueExA read them. On Linux the system's registry holds the few
// keys the support report asks for, filled from the system's own files; a
// test may put an in-memory registry of its own in its place.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Result codes, with the Windows values.
inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_MORE_DATA = 234;

// Value types.
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// An open key.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // Reads the value `name` (any case). `type` and `size` may be null. With
    // `data` null, `*size` becomes the value's size in bytes (a string's
    // terminator included, as stored). With `data`, at most `*size` bytes are
    // copied and `*size` becomes the count copied; when the value does not
    // fit, nothing is copied, `*size` becomes the size needed and the answer
    // is ERROR_MORE_DATA. A missing value answers ERROR_FILE_NOT_FOUND.
    virtual long QueryValue(std::string_view name, std::uint32_t* type, void* data,
                            std::uint32_t* size) = 0;
};

class Registry {
public:
    virtual ~Registry() = default;
    // Opens `path` ("\"-separated, any case) below `root` for reading.
    virtual long OpenKey(RegistryRoot root, std::string_view path,
                         std::unique_ptr<RegistryKey>* key) = 0;
};

// A registry held in memory. Values are stored as the raw bytes given, so a
// string may lack its terminator or be empty, as values written by other
// programs can be.
class MemoryRegistry : public Registry {
public:
    void SetValue(RegistryRoot root, std::string_view path, std::string_view name,
                  std::uint32_t type, std::string bytes);
    // A string value with its terminator, or a 32-bit number.
    void SetString(RegistryRoot root, std::string_view path, std::string_view name,
                   std::string_view text);
    void SetDword(RegistryRoot root, std::string_view path, std::string_view name,
                  std::uint32_t value);
    // Makes a key that holds no values.
    void AddKey(RegistryRoot root, std::string_view path);

    long OpenKey(RegistryRoot root, std::string_view path,
                 std::unique_ptr<RegistryKey>* key) override;

    struct Value {
        std::uint32_t type;
        std::string bytes;
    };
    using Values = std::map<std::string, Value>;  // by lower-case name

private:
    std::map<std::string, std::shared_ptr<Values>> keys_;  // by root and lower-case path
};

// The registry the process reads: the system's unless a test replaced it.
Registry& CurrentRegistry();
// Replaces the registry; null brings the system's back.
void SetRegistry(std::shared_ptr<Registry> registry);

// The system's registry (built on first use from the system's files).
std::shared_ptr<Registry> SystemRegistry();

}  // namespace platform
