#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/FrameWork/Windows/QelMutex.h"
#include "QelTestSupport.h"

namespace {

using namespace std::chrono_literals;

// The game's single-instance mutex.
constexpr const char* kGameMutex = "Morvane-QelSDK-SingleInstance";

// Runs the game headless, with its lock file in a folder of the test's own.
class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy of the game folder: the executable and its archives.
        const std::filesystem::path build(QEL_TEST_BINARY_DIR);
        folder_ = dir_.Path() / "game";
        std::filesystem::create_directories(folder_);
        ASSERT_TRUE(std::filesystem::exists(build / "morvane"));
        for (const auto& entry : std::filesystem::directory_iterator(build))
            if (entry.path().extension() == ".dat" || entry.path().filename() == "morvane")
                std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename());
        game_ = folder_ / "morvane";
        setenv("XDG_RUNTIME_DIR", dir_.Path().c_str(), 1);
    }
    void TearDown() override {
        for (pid_t p : started_) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
    }

    pid_t Start() {
        pid_t child = fork();
        if (child == 0) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(game_.c_str(), game_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        started_.push_back(child);
        return child;
    }

    // The exit code within `limit`; -1 when it is still running, -2 when it
    // ended by a signal.
    int WaitExit(pid_t p, std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        do {
            int status = 0;
            if (waitpid(p, &status, WNOHANG) == p) {
                std::erase(started_, p);
                if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < end);
        return -1;
    }

    // What a failure needs to be read: the signal that ended the game, if
    // any, and the lines the game logged.
    std::string Diagnosis() const {
        std::ifstream info(folder_ / "systeminfo.txt", std::ios::binary);
        std::string log, line;
        while (std::getline(info, line))
            if (line.rfind("Level ", 0) == 0) log += QelSDK::FromSjis(line) + "\n";
        return "\nsignal: " + std::to_string(signal_) + "\nlog:\n" + log;
    }

    bool GameHoldsTheMutex() {
        QelSDK::CMutex probe;
        return probe.Create(kGameMutex, true) == 2;
    }

    // Whether `p` holds a whole-file lock, from the kernel's lock table. The
    // game takes its mutex before anything else, so that lock is the mutex.
    // Probing by taking the mutex could make a starting game find it taken.
    static bool HoldsAFileLock(pid_t p) {
        std::ifstream table("/proc/locks");
        for (std::string line; std::getline(table, line);) {
            std::istringstream fields(line);
            std::string number, kind, mode, access;
            long owner = 0;
            if (fields >> number >> kind >> mode >> access >> owner && kind == "FLOCK" &&
                owner == p)
                return true;
        }
        return false;
    }

    qeltest::ScratchDir dir_;
    std::filesystem::path folder_;
    std::filesystem::path game_;
    std::vector<pid_t> started_;
    int signal_ = 0;
};

TEST_F(GameRun, RunsAsOneInstanceAndEndsNormallyOnTermination) {
    pid_t first = Start();
    auto end = std::chrono::steady_clock::now() + 30s;
    while (!HoldsAFileLock(first) && std::chrono::steady_clock::now() < end) {
        ASSERT_EQ(WaitExit(first, 10ms), -1) << "the game ended at start-up";
    }
    ASSERT_TRUE(GameHoldsTheMutex()) << "no lock within 30 s" << Diagnosis();

    // A second copy returns 0 at once.
    pid_t second = Start();
    EXPECT_EQ(WaitExit(second, 30s), 0) << "the second copy" << Diagnosis();

    // The first keeps running its loop until it is asked to end, and then
    // goes through its normal shutdown.
    EXPECT_EQ(WaitExit(first, 300ms), -1) << "the game ended by itself" << Diagnosis();
    ASSERT_EQ(kill(first, SIGTERM), 0);
    EXPECT_EQ(WaitExit(first, 30s), 0) << "after SIGTERM (-1: still running)" << Diagnosis();
    EXPECT_FALSE(GameHoldsTheMutex());

    // The shutdown saved, and the support report heads the log.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "data/system.dat")) << Diagnosis();
    std::ifstream info(folder_ / "systeminfo.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Config Caps"), std::string::npos);
    EXPECT_EQ(text.find(SJIS("アーカイブデータの展開に失敗")), std::string::npos) << Diagnosis();
}

}  // namespace
