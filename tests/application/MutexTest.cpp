/*
 * Checks a named mutex that is backed by lock files, both within one process and between
 * processes. Create answers 0 for success, 1 when the lock file can't be opened and 2 when the
 * name is already held and the caller asked to be told. Forked children ask from outside while the
 * parent holds or releases a name, and a scratch folder keeps the lock files apart from real ones.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "QelSDK/FrameWork/Windows/QelMutex.h"
#include "QelTestSupport.h"

using QelSDK::CMutex;

namespace {

// Lock files go to a runtime folder of the test's own.
class MutexTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_RUNTIME_DIR", dir_.Path().c_str(), 1); }

    // What CMutex::Create answers in another process.
    static int CreateInChild(const std::string& name) {
        // The answer travels back as the exit code, which is wide enough for 0 to 2. The child
        // leaves by _exit so that it doesn't run the parent's exit handlers or the test
        // framework's clean-up. A child that dies by a signal gives -1.
        pid_t child = fork();
        if (child == 0) {
            CMutex m;
            _exit(m.Create(name, true));
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    qeltest::ScratchDir dir_;
};

TEST_F(MutexTest, ASecondProcessFindsTheMutexTaken) {
    CMutex m;
    ASSERT_EQ(m.Create("game", true), 0);
    EXPECT_EQ(CreateInChild("game"), 2);
    EXPECT_EQ(CreateInChild("other"), 0);
    m.Close();
    EXPECT_EQ(CreateInChild("game"), 0);
}

TEST_F(MutexTest, ASecondMutexInTheSameProcessFindsItTaken) {
    CMutex first;
    CMutex second;
    ASSERT_EQ(first.Create("game", true), 0);
    EXPECT_EQ(second.Create("game", true), 2);
    EXPECT_EQ(second.Create("game", false), 0);  // not asked to report it
    // Closing a mutex that found the name taken must not release the real holder's lock.
    second.Close();
    EXPECT_EQ(CreateInChild("game"), 2);  // the first still holds it
    first.Close();
    EXPECT_EQ(second.Create("game", true), 0);
}

TEST_F(MutexTest, CreatingAgainLetsGoOfTheOldMutex) {
    CMutex m;
    ASSERT_EQ(m.Create("one", true), 0);
    ASSERT_EQ(m.Create("two", true), 0);
    EXPECT_EQ(CreateInChild("one"), 0);
    EXPECT_EQ(CreateInChild("two"), 2);
}

TEST_F(MutexTest, NamesStayInsideTheFolder) {
    CMutex m;
    // The name holds a parent step, slashes and a space; used as a path unchanged, it would lead
    // out of the runtime folder.
    ASSERT_EQ(m.Create("../up/and away", true), 0);
    EXPECT_EQ(CreateInChild("../up/and away"), 2);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_EQ(entry.path().filename().string().find('/'), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path().parent_path() / "up"));
}

TEST_F(MutexTest, WithoutARuntimeFolderTheTemporaryFolderServes) {
    // One folder for each pass, because a lock file left by the first would satisfy the second's
    // check that the folder isn't empty.
    qeltest::ScratchDir tmps[2];
    for (bool unset : {true, false}) {
        const qeltest::ScratchDir& tmp = tmps[unset ? 0 : 1];
        if (unset)
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", (dir_.Path() / "missing").c_str(), 1);
        setenv("TMPDIR", tmp.Path().c_str(), 1);
        CMutex m;
        ASSERT_EQ(m.Create("game", true), 0);
        EXPECT_EQ(CreateInChild("game"), 2);
        EXPECT_FALSE(std::filesystem::is_empty(tmp.Path()));
    }
    // The variable belongs to the whole process and names a folder that is about to go.
    // XDG_RUNTIME_DIR needs no such step, as SetUp sets it again for each test here.
    unsetenv("TMPDIR");
}

TEST_F(MutexTest, ALockFileThatCannotBeOpenedFails) {
    CMutex probe;
    ASSERT_EQ(probe.Create("blocked", true), 0);
    // The lock file stays behind after Close, which lets the loop below find it without knowing
    // how names map to files.
    probe.Close();
    // Put a folder where the lock file was.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        std::filesystem::remove(entry.path());
        // A directory can't be opened for writing even by root, whereas permission bits wouldn't
        // stop root.
        std::filesystem::create_directory(entry.path());
    }
    CMutex m;
    EXPECT_EQ(m.Create("blocked", true), 1);
}

}  // namespace
