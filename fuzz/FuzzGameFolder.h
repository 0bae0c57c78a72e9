#pragma once
// Targets that read the game's own files: a scratch game folder (with its
// "data" folder) becomes the current folder once, and each input is written
// to the file its reader opens.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/system/Directory.h"

inline std::filesystem::path& FuzzGameFolderPath() {
    static std::filesystem::path folder;
    return folder;
}

inline void EnterFuzzGameFolder() {
    static const bool entered = [] {
        std::random_device random;
        std::filesystem::path& folder = FuzzGameFolderPath();
        folder = std::filesystem::temp_directory_path() /
                 ("qelfuzz-game-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(folder / "data");
        platform::SetCurrentDirectory(folder.string());
        // The folder goes when the fuzzer ends normally.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(FuzzGameFolderPath(), ec);
        });
        return true;
    }();
    (void)entered;
}

inline void PutFuzzFile(const char* path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
