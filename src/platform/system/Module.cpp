/*
 * Keeps one process-wide table of loaded libraries behind a single mutex. LoadLibrary creates or
 * reuses a Module record and counts a reference, GetProcAddress searches the record's loader
 * handle or built-in entry list, and FreeLibrary erases the record with its last reference. A
 * handle is the record's own address, so it is looked up in the table before it is dereferenced.
 */
#include "platform/system/Module.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/text/AsciiCase.h"

namespace platform {

struct Module {
    std::string key;     // lower-cased name for built-ins, the name given otherwise
    void* dl = nullptr;  // dynamic-loader handle; null for built-ins and the program
    int references = 0;
};

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::vector<ModuleProc>> builtins;  // by lower-cased name
    std::map<ModuleHandle, std::unique_ptr<Module>> loaded;
    // Never enters `loaded`, so FreeLibrary answers false for the program's handle and this count
    // stays 1.
    Module program{"", nullptr, 1};
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

bool EndsWithDll(const std::string& lowerName) {
    return lowerName.size() >= 4 && lowerName.compare(lowerName.size() - 4, 4, ".dll") == 0;
}

Module* FindLoadedLocked(Registry& r, ModuleHandle handle) {
    auto it = r.loaded.find(handle);
    return it == r.loaded.end() ? nullptr : it->second.get();
}

// Both parts must match: one loader handle reached under two names gets two records, each holding
// its own loader reference.
Module* FindByKeyLocked(Registry& r, const std::string& key, void* dl) {
    for (auto& [handle, module] : r.loaded)
        if (module->key == key && module->dl == dl) return module.get();
    return nullptr;
}

}  // namespace

void RegisterBuiltinModule(const std::string& name, std::vector<ModuleProc> procs) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.builtins[AsciiLower(name)] = std::move(procs);
}

ModuleHandle LoadLibrary(const std::string& name) {
    Registry& r = TheRegistry();
    std::string lower = AsciiLower(name);
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.builtins.count(lower)) {
        Module* m = FindByKeyLocked(r, lower, nullptr);
        if (!m) {
            auto made = std::make_unique<Module>(Module{lower, nullptr, 0});
            // The address is taken before the move and stays valid as the handle, since the map
            // owns the record by pointer.
            m = made.get();
            r.loaded[m] = std::move(made);
        }
        ++m->references;
        return m;
    }
    // A Windows library that the program does not provide itself is missing;
    // a file of that name must not be loaded in its place.
    if (name.empty() || EndsWithDll(lower)) return nullptr;
    void* dl = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) return nullptr;
    // The loader counts its own references; one record per loader handle.
    Module* m = FindByKeyLocked(r, name, dl);
    // The record already holds one loader reference, so the one dlopen just added is given back.
    // After two loads references is 2, and only the second FreeLibrary reaches dlclose.
    if (m) {
        ::dlclose(dl);
    } else {
        auto made = std::make_unique<Module>(Module{name, dl, 0});
        m = made.get();
        r.loaded[m] = std::move(made);
    }
    ++m->references;
    return m;
}

void* GetProcAddress(ModuleHandle module, const std::string& procName) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (module == &r.program) return ::dlsym(RTLD_DEFAULT, procName.c_str());
    Module* m = FindLoadedLocked(r, module);
    if (!m) return nullptr;
    if (m->dl) return ::dlsym(m->dl, procName.c_str());
    // The list is looked up at call time, so handles loaded before a module was registered again
    // see the new entries.
    auto it = r.builtins.find(m->key);
    if (it == r.builtins.end()) return nullptr;
    for (const ModuleProc& proc : it->second)
        if (proc.name == procName) return proc.address;
    return nullptr;
}

bool FreeLibrary(ModuleHandle module) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    Module* m = FindLoadedLocked(r, module);
    if (!m) return false;
    if (--m->references > 0) return true;
    // The loader handle is read from the record, so this comes before the erase that destroys it.
    if (m->dl) ::dlclose(m->dl);
    r.loaded.erase(module);
    return true;
}

ModuleHandle GetModuleHandle(const char* name) {
    Registry& r = TheRegistry();
    if (!name) return &r.program;
    std::string given = name;
    std::string lower = AsciiLower(given);
    std::lock_guard<std::mutex> lock(r.mutex);
    // A built-in name that is registered but not loaded gives null here. File names below are
    // compared with their case.
    if (r.builtins.count(lower)) return FindByKeyLocked(r, lower, nullptr);
    for (auto& [handle, module] : r.loaded)
        if (module->dl && module->key == given) return handle;
    return nullptr;
}

}  // namespace platform
