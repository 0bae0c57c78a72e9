#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "SaveFixtures.h"
#include "platform/system/FileSystem.h"

namespace {

namespace fs = std::filesystem;
using statetest::Game;
using statetest::GameFolder;

// The files of a save of a slot with its own thumbnail, in the order they
// reach the disk.
std::vector<std::string> SlotFiles(int slot) {
    char n[8];
    std::snprintf(n, sizeof(n), "%03d", slot);
    return {std::string("data/thumb") + n + ".dat", std::string("data/resume") + n + ".dat",
            "data/system.dat", std::string("data/SaveData") + n + ".dat", "data/comm.dat"};
}

class SaveSequence : public GameFolder {
protected:
    void TearDown() override { platform::SetReplaceHook({}); }

    // Every file below "data", by name.
    std::map<std::string, std::string> DataFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(Path() / "data")) {
            if (e.is_regular_file())
                files[e.path().filename()] = Read("data/" + e.path().filename().string());
        }
        return files;
    }

    Game game_;
};

TEST_F(SaveSequence, FirstQuickSaveMakesSlot999WithTheNotice) {
    EXPECT_FALSE(game_.saves.HasQuickSave());
    game_.routine.NewGame(0);
    game_.routine.GetSaveData().SetScenario(23);
    ASSERT_EQ(game_.saves.QuickSave(SJIS("雨の日")), 0);
    EXPECT_TRUE(game_.saves.HasQuickSave());
    EXPECT_EQ(game_.notices, std::vector<int>{1});
    for (const std::string& file : SlotFiles(999)) EXPECT_TRUE(Exists(file)) << file;

    const SaveIndexEntry& e = game_.index.GetEntry(999);
    EXPECT_EQ(e.episode, 2);
    EXPECT_EQ(e.date, "07/02/03 09:05");
    EXPECT_EQ(e.comment, SJIS("雨の日"));
    EXPECT_EQ(e.thumbnailNo, -1);
    // What is on disk is what is in memory.
    CSaveFileIndex onDisk;
    ASSERT_EQ(onDisk.Load(), 0);
    EXPECT_EQ(onDisk.GetEntries(), game_.index.GetEntries());
}

TEST_F(SaveSequence, SaveKeepsTheFlagsAndLoadStartsTheStory) {
    game_.index.SetFlags(3, 1);
    game_.routine.GetSaveData().SetScenario(41);
    game_.routine.GetSaveData().SetValue(31, 5);
    game_.systemData->SetStamp(2);
    ASSERT_EQ(game_.saves.Save(3, "c", -1), 0);
    EXPECT_EQ(game_.index.GetEntry(3).flags, 1);
    EXPECT_EQ(game_.index.GetEntry(3).episode, 4);

    Game fresh;
    ASSERT_EQ(fresh.index.Load(), 0);
    ASSERT_EQ(fresh.systemData->Load(), 0);
    EXPECT_TRUE(fresh.systemData->IsStamp(2));
    EXPECT_EQ(fresh.saves.Load(3), 0);
    EXPECT_EQ(fresh.routine.GetSaveData().GetScenario(), 41);
    EXPECT_EQ(fresh.routine.GetSaveData().GetValue(31), 5);
    ASSERT_EQ(fresh.starts.size(), 1u);
    EXPECT_EQ(fresh.starts[0].slot, 3);
    EXPECT_TRUE(fresh.starts[0].resume);
    EXPECT_EQ(Asserts(), 0);
}

// A slot saved with a cell of the scenario thumbnails has no files of its
// own but its save data: it starts at the scenario's beginning even when an
// old resume file of the slot lies there.
TEST_F(SaveSequence, SlotWithAThumbnailCellLoadsWithoutItsResumeFile) {
    Write("data/resume006.dat", "old resume");
    game_.routine.GetSaveData().SetScenario(30);
    ASSERT_EQ(game_.saves.Save(6, "", 3), 0);
    EXPECT_FALSE(Exists("data/thumb006.dat"));
    EXPECT_EQ(Read("data/resume006.dat"), "old resume");
    EXPECT_EQ(game_.saves.Load(6), 0);
    ASSERT_EQ(game_.starts.size(), 1u);
    EXPECT_FALSE(game_.starts[0].resume);
}

TEST_F(SaveSequence, QuickLoadShowsItsNoticeAndLoads999) {
    ASSERT_EQ(game_.saves.Save(999, "", -1), 0);
    EXPECT_EQ(game_.saves.QuickLoad(), 0);
    EXPECT_EQ(game_.notices, std::vector<int>{2});
    ASSERT_EQ(game_.starts.size(), 1u);
    EXPECT_EQ(game_.starts[0].slot, 999);
}

// An indexed slot whose save data is missing or damaged: the load answers
// the failure and the story starts from the game as it was.
TEST_F(SaveSequence, LoadOfUnreadableSaveDataAnswersFailureAndGoesOn) {
    game_.routine.GetSaveData().SetScenario(12);
    ASSERT_EQ(game_.saves.Save(2, "", -1), 0);
    for (const std::string& content : {std::string("short"), std::string()}) {
        if (content.empty()) {
            fs::remove(Path() / "data/SaveData002.dat");
        } else {
            Write("data/SaveData002.dat", content);
        }
        game_.routine.GetSaveData().SetScenario(55);
        game_.starts.clear();
        EXPECT_EQ(game_.saves.Load(2), 1);
        EXPECT_EQ(game_.routine.GetSaveData().GetScenario(), 55);
        ASSERT_EQ(game_.starts.size(), 1u);
    }
}

TEST_F(SaveSequence, MarkCGSetsTheTablesBitOnly) {
    const CGFlagPair pairs[] = {{90000100, 32}, {90000101, 33}};
    LoadCGFlagPairs(game_.cgMap, pairs, 2);
    auto before = std::make_unique<CSystemData>(*game_.systemData);
    game_.saves.MarkCG(10000001);  // a background: not in the table
    EXPECT_EQ(
        std::memcmp(&before->GetRecord(), &game_.systemData->GetRecord(), sizeof(SystemDataRecord)),
        0);
    game_.saves.MarkCG(90000100);
    game_.saves.MarkCG(90000100);
    game_.saves.MarkCG(90000101);
    const std::uint8_t* cg = game_.systemData->GetRecord().cgFlags;
    EXPECT_EQ(cg[4], 0x03);  // bits 32 and 33: one group, two bits
    for (int i = 0; i < 1920; ++i) {
        if (i != 4) {
            ASSERT_EQ(cg[i], 0) << i;
        }
    }
}

// A replacement failing at each file in turn: the save answers the
// failure, and the index on disk stays as it was. In memory the entry
// changes only once the slot's own files are all in place, that is only
// when the index file itself is the one that failed.
TEST_F(SaveSequence, FileFailingInTurnAnswersFailureAndKeepsTheIndex) {
    ASSERT_EQ(game_.saves.Save(4, "old", -1), 0);
    const std::string oldIndex = Read("data/comm.dat");
    const SaveIndexEntry oldEntry = game_.index.GetEntry(4);
    const std::vector<std::string> files = SlotFiles(4);
    for (std::size_t failing = 0; failing < files.size(); ++failing) {
        SCOPED_TRACE(files[failing]);
        game_.index.SetEntry(4, oldEntry);
        std::size_t renames = 0;
        bool checkNames = true;
        platform::SetReplaceHook([&](const std::string&, const std::string& target) {
            if (checkNames) {
                EXPECT_NE(target.find(files[renames].substr(5)), std::string::npos) << target;
            }
            if (checkNames && renames == 0) {
                // Every new file is complete beside its target before the first rename.
                std::size_t temporaries = 0;
                for (const auto& [name, bytes] : DataFiles()) temporaries += name[0] == '.';
                EXPECT_EQ(temporaries, files.size());
            }
            return renames++ != failing;
        });
        EXPECT_EQ(game_.saves.Save(4, "new", -1), 1);
        EXPECT_EQ(renames, failing + 1);
        renames = 0;
        checkNames = false;
        game_.notices.clear();
        EXPECT_EQ(game_.saves.QuickSave("q"), 1);  // a failed quick save shows no notice
        EXPECT_TRUE(game_.notices.empty());
        platform::SetReplaceHook({});
        EXPECT_EQ(Read("data/comm.dat"), oldIndex);
        if (failing + 1 < files.size()) {
            EXPECT_EQ(game_.index.GetEntry(4), oldEntry);
            EXPECT_FALSE(game_.index.IsExist(999));
        } else {
            EXPECT_EQ(game_.index.GetEntry(4).comment, "new");
        }
        // No temporary is left behind.
        for (const auto& [name, bytes] : DataFiles()) EXPECT_NE(name[0], '.') << name;
    }
}

// A file that cannot even be written beside its target: nothing of the
// save is replaced.
TEST_F(SaveSequence, FileThatCannotBeWrittenReplacesNothing) {
    ASSERT_EQ(game_.saves.Save(4, "old", -1), 0);
    const std::map<std::string, std::string> before = DataFiles();
    fs::remove(Path() / "data/SaveData004.dat");
    fs::create_directory(Path() / "data/SaveData004.dat");  // in the way of the save data
    game_.systemData->SetStamp(4);
    game_.resumeBytes = "new resume";
    EXPECT_EQ(game_.saves.Save(4, "new", -1), 1);
    EXPECT_EQ(game_.index.GetEntry(4).comment, "old");
    std::map<std::string, std::string> after = DataFiles();
    std::map<std::string, std::string> expected = before;
    expected.erase("SaveData004.dat");
    EXPECT_EQ(after, expected);
}

// A save ended by a kill just before each of its renames in turn. After
// every one the index loads, each slot it lists loads, the system data is
// whole, and the other slot is byte for byte as it was.
struct KillCase {
    const char* name;
    int slot;  // 3 is saved before; 8 is new
};

class SaveKill : public SaveSequence, public ::testing::WithParamInterface<KillCase> {};

TEST_P(SaveKill, EveryFileStaysWholeAndTheIndexNeverListsAHalfSave) {
    const int slot = GetParam().slot;
    game_.routine.GetSaveData().SetScenario(21);
    ASSERT_EQ(game_.saves.Save(3, "three", -1), 0);
    game_.routine.GetSaveData().SetScenario(45);
    ASSERT_EQ(game_.saves.Save(5, "five", -1), 0);
    fs::copy(Path() / "data", Path() / "before", fs::copy_options::recursive);
    const std::map<std::string, std::string> before = DataFiles();

    const std::size_t renames = SlotFiles(slot).size();
    for (std::size_t kill = 0; kill <= renames; ++kill) {
        SCOPED_TRACE("killed before rename " + std::to_string(kill));
        fs::remove_all(Path() / "data");
        fs::copy(Path() / "before", Path() / "data", fs::copy_options::recursive);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::size_t seen = 0;
            platform::SetReplaceHook([&](const std::string&, const std::string&) {
                if (seen++ == kill) ::_exit(0);
                return true;
            });
            game_.routine.GetSaveData().SetScenario(67);
            game_.routine.GetSaveData().SetValue(1, 99);
            game_.systemData->SetStamp(9);
            game_.resumeBytes = "the new resume, longer than the old one";
            int result = game_.saves.Save(slot, "new", -1);
            ::_exit(result == 0 ? 3 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kill == renames ? 3 : 0);

        Game after;
        ASSERT_EQ(after.index.Load(), 0);
        EXPECT_EQ(Read("data/system.dat").size(), 259584u);
        EXPECT_EQ(after.index.IsExist(slot), slot == 3 || kill == renames);
        for (const auto& [listed, entry] : after.index.GetEntries()) {
            after.starts.clear();
            EXPECT_EQ(after.saves.Load(listed), 0) << listed;
            ASSERT_EQ(after.starts.size(), 1u);
            if (after.starts[0].resume) {
                std::string thumb;
                after.index.GetThumbFileName(thumb, listed);
                EXPECT_TRUE(QelSDK::CFileRead::Exists(thumb));
                EXPECT_FALSE(Read(SlotFiles(listed)[1]).empty());
            }
        }
        // The other slot's files are untouched; every file is whole, old or new.
        for (const std::string& file : SlotFiles(5)) {
            if (file == "data/system.dat" || file == "data/comm.dat") continue;
            EXPECT_EQ(Read(file), before.at(file.substr(5))) << file;
        }
        const std::vector<std::string> files = SlotFiles(slot);
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::string name = files[i].substr(5);
            bool replaced = i < kill;
            if (!replaced && before.count(name)) {
                EXPECT_EQ(Read(files[i]), before.at(name)) << name;
            } else if (!replaced) {
                EXPECT_FALSE(Exists(files[i])) << name;
            } else if (i != 0) {  // every thumbnail of this stand-in looks alike
                EXPECT_TRUE(!before.count(name) || Read(files[i]) != before.at(name)) << name;
            }
        }
        if (kill == renames) {
            EXPECT_EQ(after.index.GetEntry(slot).comment, "new");
            EXPECT_EQ(after.saves.Load(slot), 0);
            EXPECT_EQ(after.routine.GetSaveData().GetScenario(), 67);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Slots, SaveKill,
                         ::testing::Values(KillCase{"Overwrite", 3}, KillCase{"NewSlot", 8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
