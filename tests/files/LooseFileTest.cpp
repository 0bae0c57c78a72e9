#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LogCapture.h"
#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Auxiliary/Windows/QelGetCurrentDir.h"
#include "QelSDK/Auxiliary/Windows/QelWindowsVersion.h"
#include "QelTestSupport.h"
#include "platform/system/Directory.h"
#include "platform/system/FileSystem.h"

using namespace QelSDK;
namespace fs = std::filesystem;

namespace {

class LooseFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.WriteFile("system/BGMDATA.txt", "bgm");
        dir_.WriteFile("System/Adv/Parts02.PNG", "png");
        dir_.WriteFile("script/script001.txt", "s1");
        dir_.WriteFile("効果音/ソ表.ogg", "ogg");
        // A folder with a file's name, to show that the kind of entry decides and not the
        // extension.
        fs::create_directories(dir_.Path() / "folder.txt");
        fs::create_directories(dir_.Path() / "inside");
    }
    std::string Read(const std::string& path) {
        CFileRead file;
        if (file.Open(path) != 0) return "<none>";
        std::string s(file.GetSize(), '\0');
        file.Read(s.data(), file.GetSize());
        return s;
    }

    qeltest::ScratchDir dir_;
    qeltest::LogCapture log_;
};

TEST_F(LooseFiles, PathsMatchWithoutRegardToCaseAndSeparator) {
    struct Case {
        std::string path, content;
    };
    const Case cases[] = {
        {"system\\BGMDATA.txt", "bgm"},
        {"SYSTEM/bgmdata.TXT", "bgm"},
        {"system\\adv\\parts02.png", "png"},
        {"./script//script001.txt", "s1"},
        {SJIS("効果音\\ソ表.ogg"), "ogg"},  // trail byte 0x5C inside the names
        {"system\\missing.txt", "<none>"},
        {"folder.txt", "<none>"},  // only regular files count
        {"system", "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.path), c.content) << c.path;
        EXPECT_EQ(CFileRead::Exists(c.path), c.content != "<none>") << c.path;
    }
}

TEST_F(LooseFiles, NothingResolvesOutsideTheGameFolder) {
    // A file beside the game folder that no path may reach.
    std::string name = dir_.Path().filename().string() + ".x";
    std::ofstream(dir_.Path().parent_path() / name) << "secret";
    // A '..' is refused even where the path would stay inside, as in system/../system, and so is
    // the full path of a file that is in the folder. The length 20 keeps the zero byte and the x
    // after it; cut at the zero, the path would name an existing file.
    const std::string refused[] = {
        "../" + name,
        "inside\\..\\..\\" + name,
        "system/../system/BGMDATA.txt",
        (dir_.Path() / "system/BGMDATA.txt").string(),
        "\\system\\BGMDATA.txt",
        "C:\\system\\BGMDATA.txt",
        "",
        std::string("system\\BGMDATA.txt\0x", 20),
        "\x81",  // not CP932: no name on disk can match it
    };
    for (const std::string& path : refused) {
        EXPECT_EQ(Read(path), "<none>") << path;
        EXPECT_FALSE(platform::FileExists(path)) << path;
        std::string resolved;
        EXPECT_FALSE(platform::ResolveFileToWrite(path, resolved)) << path;
    }
    // This file lies beside the scratch folder, not in it, so the test removes it itself.
    fs::remove(dir_.Path().parent_path() / name);
}

TEST_F(LooseFiles, AnExactNameWinsOverOtherCases) {
    dir_.WriteFile("Same.txt", "upper");
    dir_.WriteFile("same.txt", "lower");
    EXPECT_EQ(Read("same.txt"), "lower");
    EXPECT_EQ(Read("Same.txt"), "upper");
    // Neither name matches exactly, and 'S' (0x53) comes before 's' (0x73), so Same.txt is chosen.
    EXPECT_EQ(Read("SAME.TXT"), "upper");  // otherwise the first in byte order
}

TEST_F(LooseFiles, FailedOpensAreLoggedWithThePathAsGiven) {
    CFileRead file;
    EXPECT_NE(file.Open("System/Nothing.png"), 0);
    EXPECT_EQ(log_.Count(SJIS("ファイルのオープンに失敗 System/Nothing.png")), 1);
}

TEST(WindowsVersion, ThisSystemIsANewerNtClassSystem) {
    EXPECT_EQ(GetWindowsVersion(), 255);
    EXPECT_TRUE(IsWindowsNT());
}

TEST(WindowsVersion, CurrentDirIsTheGameFolderInCp932) {
    qeltest::ScratchDir dir;
    // The name is not ASCII, so its UTF-8 and CP932 bytes differ and a missing conversion would
    // show.
    fs::create_directories(dir.Path() / "ゲーム");
    platform::SetCurrentDirectory((dir.Path() / "ゲーム").string());
    EXPECT_EQ(GetCurrentDir(), ToSjis((dir.Path() / "ゲーム").string()));
}

}  // namespace
