// Test entry: every test runs headless (no display, no sound card) and no
// message box is ever shown; boxes answer their default button unless a
// test installs its own answer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window/MessageBox.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SetMessageBoxHook([](const std::string&, const std::string&, unsigned flags) {
        return platform::MessageBoxDefaultAnswer(flags);
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
