#pragma once
// Shared support of the persistent-state tests: a scratch game folder with
// its "data" folder, and a record of the assertion boxes raised.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

namespace statetest {

// A fresh game folder holding an empty "data" folder; assertion boxes are
// answered "No" (go on) and counted.
class GameFolder : public ::testing::Test {
protected:
    GameFolder() { std::filesystem::create_directory(dir_.Path() / "data"); }

    int Asserts() const { return boxes_.Count(); }
    // Whether the last box's message holds `utf8` (converted to CP932).
    bool LastAssertHas(const std::string& utf8) const {
        return boxes_.LastText().find(QelSDK::ToSjis(utf8)) != std::string::npos;
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        dir_.WriteFile(relative, bytes);
    }
    std::string Read(const std::string& relative) const { return dir_.ReadFile(relative); }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(dir_.Path() / relative);
    }
    const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    qeltest::ScratchDir dir_;
    qeltest::MessageBoxAnswer boxes_{platform::IDNO};
};

}  // namespace statetest
