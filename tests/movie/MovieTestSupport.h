#pragma once
// What the movie tests share: movie files written into a scratch game
// folder, a framework window whose messages are pumped as the main loop
// would, and waiting for a condition while pumping.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "../framework/FrameworkFixture.h"
#include "MovieFixtures.h"
#include "QelSDK/FrameWork/Windows/QelApplicationWindows.h"
#include "QelSDK/FrameWork/Windows/QelWindow.h"
#include "QelTestSupport.h"
#include "platform/system/Directory.h"

namespace movietest {

// 20 pictures at 25 per second: 0.8 s.
inline constexpr int kFrames = 20;
inline constexpr std::chrono::milliseconds kPatience{15000};

class App : public QelSDK::CApplicationWindows {
public:
    int Run() override { return 0; }
};

// A game folder holding "movie1.ampg" (with sound) and "silent.ampg",
// and a window of the framework.
class MovieWindowTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The framework made the executable's folder current; the game
        // folder of these tests is the scratch folder.
        platform::SetCurrentDirectory(scratch_.Path().string());
        ASSERT_EQ(window_.Create(0, "movie", 64, 48), 0);
        qeltest::MovieRecipe recipe;
        recipe.frames = kFrames;
        std::string movie = qeltest::MakeMovie(recipe);
        ASSERT_FALSE(movie.empty());
        scratch_.WriteFile("movie1.ampg", movie);
        recipe.sound = false;
        std::string silent = qeltest::MakeMovie(recipe);
        ASSERT_FALSE(silent.empty());
        scratch_.WriteFile("silent.ampg", silent);
    }

    platform::WindowHandle Hwnd() const { return window_.GetHandle(); }

    // Pumps the window's messages until `done` holds; false on timeout.
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds patience = kPatience) {
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            app_.DoEvents(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Pumps for a while, calling `each` after every round.
    void PumpFor(std::chrono::milliseconds time, const std::function<void()>& each = {}) {
        const auto until = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < until) {
            app_.DoEvents(false);
            if (each) each();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    qeltest::ScratchDir scratch_;
    QelSDK::CWindow window_;
    App app_;
};

}  // namespace movietest
