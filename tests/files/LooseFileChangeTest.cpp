// The loose-file search keeps folder listings; a change made just before a
// lookup must be seen by it, whatever the listings held.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QelTestSupport.h"
#include "platform/system/Directory.h"
#include "platform/system/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// One lookup and its answer. The path may differ in case from the name on disk, and exists is also
// false for a folder, since only regular files count.
struct Expect {
    const char* path;
    bool exists;
};

// One change to the folder tree, run between two rounds of lookups. The first round fills the
// listings with the old state, so an answer in the second that still reflects that state means a
// stale listing was used.
struct ChangeCase {
    const char* what;
    std::vector<const char*> warm;  // looked up before the change
    std::function<void(const qeltest::ScratchDir&)> change;
    std::vector<Expect> after;
};

// Each case in a game folder of its own: the folders are listed by the
// lookups of `warm`, changed, and looked up again at once.
TEST(LooseFileChanges, AChangeJustBeforeALookupIsSeen) {
    const ChangeCase cases[] = {
        {"a file made in a listed folder",
         {"system/new.txt"},
         [](const auto& d) { d.WriteFile("system/new.txt", "n"); },
         {{"system/new.txt", true}, {"SYSTEM/NEW.TXT", true}}},
        {"a file made in another case than looked up",
         {"System/Other.Txt"},
         [](const auto& d) { d.WriteFile("system/other.txt", "o"); },
         {{"System/Other.Txt", true}}},
        {"a file renamed",
         {"system/bgmdata.txt", "system/bgm2.txt"},
         [](const auto& d) {
             // std::filesystem passes names to the system as they are, so the change uses the
             // spelling on disk while the lookups around it use another.
             fs::rename(d.Path() / "system/BGMDATA.txt", d.Path() / "system/bgm2.txt");
         },
         {{"system/bgmdata.txt", false}, {"system/BGM2.txt", true}}},
        {"a file deleted",
         {"script/script001.txt"},
         [](const auto& d) { fs::remove(d.Path() / "script/script001.txt"); },
         {{"script/script001.txt", false}, {"script/script002.txt", true}}},
        {"a file replaced by a rename over it",
         {"system/bgmdata.txt"},
         [](const auto& d) {
             // The folder ends with the same names it had when listed. The temporary name existed
             // only between these two steps and must not be found afterwards.
             d.WriteFile("system/.next", "new");
             fs::rename(d.Path() / "system/.next", d.Path() / "system/BGMDATA.txt");
         },
         {{"system/bgmdata.txt", true}, {"system/.next", false}}},
        {"a folder made with a file in it",
         {"newdir/a.txt"},
         [](const auto& d) { d.WriteFile("newdir/a.txt", "a"); },
         {{"NewDir/A.txt", true}}},
        {"a folder renamed",
         {"system/adv/parts02.png", "system/adv2/parts02.png"},
         [](const auto& d) { fs::rename(d.Path() / "System/Adv", d.Path() / "System/Adv2"); },
         {{"system/adv/parts02.png", false}, {"system/adv2/parts02.png", true}}},
        {"a folder removed and made again with other files",
         {"script/script001.txt"},
         [](const auto& d) {
             // The path stays the same but names a new folder, so what was listed for the removed
             // one must not answer for it.
             fs::remove_all(d.Path() / "script");
             d.WriteFile("script/script900.txt", "9");
         },
         {{"script/script001.txt", false}, {"script/script900.txt", true}}},
        {"two folders swapped by renames",
         {"script/script001.txt", "system/bgmdata.txt"},
         [](const auto& d) {
             // The swap changes which folder each path names but not the entries inside either
             // one. A listing kept by path alone would go on finding script001.txt under script.
             // The third name is needed because a rename onto a folder that still holds files
             // fails.
             fs::rename(d.Path() / "script", d.Path() / "swap");
             fs::rename(d.Path() / "system", d.Path() / "script");
             fs::rename(d.Path() / "swap", d.Path() / "system");
         },
         {{"script/bgmdata.txt", true},
          {"system/script001.txt", true},
          {"script/script001.txt", false},
          {"system/bgmdata.txt", false}}},
        {"a file turned into a folder",
         {"script/script002.txt"},
         [](const auto& d) {
             // The name is still in the folder afterwards and only its kind has changed, so a
             // lookup that compares names alone would wrongly answer true.
             fs::remove(d.Path() / "script/script002.txt");
             fs::create_directories(d.Path() / "script/script002.txt");
         },
         {{"script/script002.txt", false}}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew in each round, so no case sees the changes of another. It also becomes the
        // current game folder, which the relative paths in the lookups depend on.
        qeltest::ScratchDir dir;
        dir.WriteFile("system/BGMDATA.txt", "bgm");
        dir.WriteFile("System/Adv/Parts02.PNG", "png");
        dir.WriteFile("script/script001.txt", "s1");
        dir.WriteFile("script/script002.txt", "s2");
        // The results are ignored because some of these paths do not exist yet, such as
        // system/new.txt. Looking them up still matters: a remembered "not found" must not outlast
        // the change either.
        for (const char* path : c.warm) platform::FileExists(path);
        c.change(dir);
        // Follows the change with no pause, so a listing that is refreshed only after some time,
        // or by a coarse time stamp, could fail here.
        for (const Expect& e : c.after) EXPECT_EQ(platform::FileExists(e.path), e.exists) << e.path;
    }
}

// The listings belong to the game folder: another folder made current
// answers for its own files, and the first again for its own.
TEST(LooseFileChanges, AnotherGameFolderAnswersForItsOwnFiles) {
    qeltest::ScratchDir first;
    first.WriteFile("data/one.txt", "1");
    // Besides checking the file, this lookup lists the data folder of the first game folder. Both
    // folders have a data folder, so a listing kept under the relative name would make the next
    // lookup of one.txt succeed wrongly.
    ASSERT_TRUE(platform::FileExists("data/one.txt"));
    qeltest::ScratchDir second;  // now current
    second.WriteFile("data/two.txt", "2");
    EXPECT_FALSE(platform::FileExists("data/one.txt"));
    EXPECT_TRUE(platform::FileExists("DATA/two.txt"));
    ASSERT_TRUE(platform::SetCurrentDirectory(first.Path().string()));
    EXPECT_TRUE(platform::FileExists("data/one.txt"));
    EXPECT_FALSE(platform::FileExists("data/two.txt"));
    // Also when the change goes around the platform layer.
    std::error_code ec;
    // The process's folder moves without SetCurrentDirectory being told, so the lookup can't rely
    // on a folder remembered from that call. The error_code form reports failure through ec
    // instead of throwing.
    fs::current_path(second.Path(), ec);
    ASSERT_FALSE(ec);
    EXPECT_FALSE(platform::FileExists("data/one.txt"));
    EXPECT_TRUE(platform::FileExists("data/two.txt"));
}

}  // namespace
