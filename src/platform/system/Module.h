#pragma once
// Run-time libraries: shared objects opened with the dynamic loader, and
// built-in modules that the program registers under a library's name (for
// example the sound layer under "dsound.dll"), so that code written against
// a Windows library finds its entry points without anything being loaded
// from disk. Built-in modules are looked up first, by name without regard
// to case.

#include <string>
#include <vector>

namespace platform {

// A loaded library. Handles are only compared and passed back here; one
// that was freed is refused by every operation.
struct Module;
using ModuleHandle = Module*;

// One entry point of a built-in module.
struct ModuleProc {
    std::string name;
    void* address;
};

// Registers (or replaces) the built-in module `name` with its entry points.
// Any thread may call it; registration normally happens once at start-up.
void RegisterBuiltinModule(const std::string& name, std::vector<ModuleProc> procs);

// Loads a library and answers its handle, or null when it cannot be found.
// Loading the same library again answers the same handle and counts one
// more reference. A name ending in ".dll" that is not built in is never
// looked for on disk.
ModuleHandle LoadLibrary(const std::string& name);

// The address of an entry point, or null when the library has none or the
// handle is not a loaded library.
void* GetProcAddress(ModuleHandle module, const std::string& procName);

// Drops one reference; the library is unloaded with the last one. False
// when the handle is not a loaded library.
bool FreeLibrary(ModuleHandle module);

// The handle of a library that LoadLibrary has loaded under this name and
// that is still loaded, without counting a reference; null otherwise. Null as name gives the
// program itself, whose handle also serves as the program's instance handle.
ModuleHandle GetModuleHandle(const char* name);

}  // namespace platform
