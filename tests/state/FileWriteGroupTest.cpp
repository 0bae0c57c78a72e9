/*
 * Checks how a CFileWriteGroup holds back files written through CFileWrite while the group lives.
 * WriteFile is not handed the group, so the tests depend on construction and scope: the innermost
 * living group takes the file, Commit puts the waiting files in place in the order written, and
 * destruction drops what still waits. A replace hook watches the renames or makes one fail.
 */
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Auxiliary/FileIO/QelFileWriteGroup.h"
#include "StateFixtures.h"
#include "platform/system/FileSystem.h"

namespace {

using statetest::GameFolder;

class FileWriteGroup : public GameFolder {
protected:
    // The hook stays set after the test body ends and may refer to its locals, so it is cleared
    // here before a later write can call it.
    void TearDown() override { platform::SetReplaceHook({}); }
    static int Put(const std::string& path, const std::string& bytes) {
        return QelSDK::CFileWrite::WriteFile(path, bytes.data(), static_cast<int>(bytes.size()));
    }
};

TEST_F(FileWriteGroup, FilesWaitUntilCommittedThenReplaceInOrder) {
    Write("data/a", "old a");
    std::vector<std::string> renamed;
    // Answering true lets the real replace go on, as the reads after each Commit show.
    platform::SetReplaceHook([&](const std::string&, const std::string& target) {
        renamed.push_back(target.substr(target.rfind('/') + 1));
        return true;
    });
    QelSDK::CFileWriteGroup group;
    ASSERT_EQ(Put("data/b", "new b"), 0);
    ASSERT_EQ(Put("data/a", "new a"), 0);
    EXPECT_EQ(group.GetPending(), 2u);
    EXPECT_EQ(Read("data/a"), "old a");
    EXPECT_FALSE(Exists("data/b"));
    // One of the two waiting files is put in place: b, which was written first.
    EXPECT_EQ(group.Commit(1), 0);
    EXPECT_EQ(Read("data/b"), "new b");
    EXPECT_EQ(Read("data/a"), "old a");
    EXPECT_EQ(group.Commit(), 0);
    EXPECT_EQ(Read("data/a"), "new a");
    EXPECT_EQ(renamed, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(group.GetPending(), 0u);
}

TEST_F(FileWriteGroup, FailedRenameDropsItAndTheRestAndDestructionDropsWaitingFiles) {
    Write("data/a", "old a");
    Write("data/b", "old b");
    {
        QelSDK::CFileWriteGroup group;
        Put("data/a", "new a");
        Put("data/b", "new b");
        // Refuses a alone, yet b must stay old as well, since the first failure drops the files
        // behind it.
        platform::SetReplaceHook([](const std::string&, const std::string& target) {
            return target.find("/a") == std::string::npos;
        });
        EXPECT_EQ(group.Commit(), 1);
        EXPECT_EQ(group.GetPending(), 0u);
        platform::SetReplaceHook({});
        Put("data/b", "newer b");  // waits, and is dropped with the group
    }
    EXPECT_EQ(Read("data/a"), "old a");
    EXPECT_EQ(Read("data/b"), "old b");
    // Outside a group a file is replaced at once; no temporary is left.
    EXPECT_EQ(Put("data/b", "direct"), 0);
    EXPECT_EQ(Read("data/b"), "direct");
    for (const auto& e : std::filesystem::directory_iterator(Path() / "data"))
        EXPECT_NE(e.path().filename().string()[0], '.');
}

TEST_F(FileWriteGroup, InnerGroupTakesTheFilesWrittenWhileItLives) {
    QelSDK::CFileWriteGroup outer;
    Put("data/o", "outer");
    {
        QelSDK::CFileWriteGroup inner;
        Put("data/i", "inner");
        EXPECT_EQ(inner.GetPending(), 1u);
        EXPECT_EQ(inner.Commit(), 0);
    }
    EXPECT_EQ(Read("data/i"), "inner");
    EXPECT_EQ(outer.GetPending(), 1u);
    EXPECT_FALSE(Exists("data/o"));
}

}  // namespace
