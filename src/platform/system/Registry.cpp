/*
 * Stores each key as a normalised string that leads to a shared table of values. The setters
 * create the key when needed and write raw bytes; OpenKey wraps the table in a MemoryKey, whose
 * QueryValue copies bytes out. CurrentRegistry chooses between the replacement given to
 * SetRegistry and the system's registry, which is built once.
 */
#include "platform/system/Registry.h"

#include <cstring>

#include "platform/text/AsciiCase.h"

namespace platform {
namespace {

// Keys are named by their root and their lower-case path; leading,
// trailing and doubled separators name the same key.
std::string KeyName(RegistryRoot root, std::string_view path) {
    std::string name = std::to_string(static_cast<int>(root)) + ":";
    std::string lower = AsciiLower(path);
    size_t begin = 0;
    while (begin <= lower.size()) {
        size_t end = lower.find('\\', begin);
        if (end == std::string::npos) end = lower.size();
        if (end > begin) {
            if (name.back() != ':') name.push_back('\\');
            name.append(lower, begin, end - begin);
        }
        begin = end + 1;
    }
    return name;
}

// Shares its table with the registry, so an open key sees later SetValue calls on that key and
// stays usable after the registry is gone.
class MemoryKey : public RegistryKey {
public:
    explicit MemoryKey(std::shared_ptr<const MemoryRegistry::Values> values)
        : values_(std::move(values)) {}

    long QueryValue(std::string_view name, std::uint32_t* type, void* data,
                    std::uint32_t* size) override {
        auto it = values_->find(AsciiLower(name));
        if (it == values_->end()) return ERROR_FILE_NOT_FOUND;
        const MemoryRegistry::Value& value = it->second;
        // The type is given even when a size check below refuses the call.
        if (type) *type = value.type;
        std::uint32_t length = static_cast<std::uint32_t>(value.bytes.size());
        if (!data) {
            if (size) *size = length;
            return ERROR_SUCCESS;
        }
        if (!size) return ERROR_INVALID_PARAMETER;
        // "AB" stored by SetString takes 3 bytes, so a size of 2 comes back as 3 with nothing
        // copied.
        if (*size < length) {
            *size = length;
            return ERROR_MORE_DATA;
        }
        if (length) std::memcpy(data, value.bytes.data(), length);
        *size = length;
        return ERROR_SUCCESS;
    }

private:
    std::shared_ptr<const MemoryRegistry::Values> values_;
};

std::shared_ptr<Registry>& Replacement() {
    static std::shared_ptr<Registry> registry;
    return registry;
}

}  // namespace

void MemoryRegistry::AddKey(RegistryRoot root, std::string_view path) {
    std::shared_ptr<Values>& values = keys_[KeyName(root, path)];
    // An existing table is kept, so adding a key twice loses no values. SetValue relies on the
    // table being non-null after this.
    if (!values) values = std::make_shared<Values>();
}

void MemoryRegistry::SetValue(RegistryRoot root, std::string_view path, std::string_view name,
                              std::uint32_t type, std::string bytes) {
    AddKey(root, path);
    (*keys_[KeyName(root, path)])[AsciiLower(name)] = Value{type, std::move(bytes)};
}

void MemoryRegistry::SetString(RegistryRoot root, std::string_view path, std::string_view name,
                               std::string_view text) {
    std::string bytes(text);
    bytes.push_back('\0');
    SetValue(root, path, name, REG_SZ, std::move(bytes));
}

void MemoryRegistry::SetDword(RegistryRoot root, std::string_view path, std::string_view name,
                              std::uint32_t value) {
    // Stored little-endian, as the registry keeps numbers.
    std::string bytes(4, '\0');
    // 0x12345678 becomes the bytes 78 56 34 12, whatever the host's byte order.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    SetValue(root, path, name, REG_DWORD, std::move(bytes));
}

long MemoryRegistry::OpenKey(RegistryRoot root, std::string_view path,
                             std::unique_ptr<RegistryKey>* key) {
    if (!key) return ERROR_INVALID_PARAMETER;
    // Parent keys are not implied: adding a\b alone does not make a openable.
    auto it = keys_.find(KeyName(root, path));
    if (it == keys_.end()) return ERROR_FILE_NOT_FOUND;
    *key = std::make_unique<MemoryKey>(it->second);
    return ERROR_SUCCESS;
}

Registry& CurrentRegistry() {
    if (Replacement()) return *Replacement();
    // Initialised on the first call that finds no replacement, then kept for later calls.
    static std::shared_ptr<Registry> system = SystemRegistry();
    return *system;
}

void SetRegistry(std::shared_ptr<Registry> registry) { Replacement() = std::move(registry); }

}  // namespace platform
