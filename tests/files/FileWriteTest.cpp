/*
 * Checks that CFileWrite replaces a file as a whole or not at all, both through the one-call
 * WriteFile and through Open, Write and Close. New bytes gather in a temporary file that takes the
 * target's name at the end, so a failure on the way must leave the old file and no leftovers. The
 * tests cause such failures with a replace hook or a file-size limit, then compare the folder's
 * names, the contents and the captured log. Append mode, path rules and permissions are covered as
 * well.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "LogCapture.h"
#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"
#include "platform/system/FileSystem.h"

using namespace QelSDK;
namespace fs = std::filesystem;

namespace {

class FileWrite : public ::testing::Test {
protected:
    // The hook would outlive the test, and its lambda refers to the test's locals, so one left in
    // place could be called later with dead references.
    void TearDown() override { platform::SetReplaceHook({}); }
    // Only the files the test means are left: no temporary file remains.
    std::vector<std::string> Names(const fs::path& folder = {}) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.Path() / folder)) {
            names.push_back(e.path().filename().string());
        }
        // directory_iterator gives no fixed order. The sort is by byte, so the expected lists put
        // capitals first: System.dat before comm.dat.
        std::sort(names.begin(), names.end());
        return names;
    }
    qeltest::ScratchDir dir_;
    qeltest::LogCapture log_;
};

TEST_F(FileWrite, WriteFileReplacesTheWholeFile) {
    // Longer than the new bytes: written over in place, the file would read "new contents that are
    // longer".
    dir_.WriteFile("save.dat", "old contents that are longer");
    ASSERT_EQ(CFileWrite::WriteFile("save.dat", "new", 3), 0);
    EXPECT_EQ(dir_.ReadFile("save.dat"), "new");
    EXPECT_EQ(CFileWrite::WriteFile("empty.dat", "", 0), 0);
    EXPECT_TRUE(fs::exists(dir_.Path() / "empty.dat"));
    EXPECT_EQ(dir_.ReadFile("empty.dat"), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"empty.dat", "save.dat"}));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(FileWrite, PathsFollowTheGameFolderRules) {
    fs::create_directories(dir_.Path() / "Data");
    dir_.WriteFile("Data/System.dat", "old");
    // '\' separates, existing folders and files match in any case.
    ASSERT_EQ(CFileWrite::WriteFile("data\\system.dat", "abc", 3), 0);
    EXPECT_EQ(dir_.ReadFile("Data/System.dat"), "abc");
    // Only the folder exists so far, so DATA resolves to Data while the new file keeps the
    // spelling it was given.
    ASSERT_EQ(CFileWrite::WriteFile("DATA/comm.dat", "x", 1), 0);
    EXPECT_EQ(dir_.ReadFile("Data/comm.dat"), "x");
    EXPECT_EQ(Names("Data"), (std::vector<std::string>{"System.dat", "comm.dat"}));
}

TEST_F(FileWrite, RefusedPathsFailWithOneLogLine) {
    fs::create_directories(dir_.Path() / "folder");
    // Covers a missing folder, which is not created, climbs with '..', absolute forms with '/',
    // '\' and a drive letter, an existing folder and the empty path.
    const char* refused[] = {"missing/a.dat", "../escape.dat", "data/../../x.dat", "/tmp/abs.dat",
                             "\\abs.dat",     "folder",        "C:\\x.dat",        ""};
    for (const char* path : refused) {
        log_.Clear();
        EXPECT_EQ(CFileWrite::WriteFile(path, "x", 1), 1) << path;
        EXPECT_EQ(log_.Count(SJIS("ファイルのオープンに失敗 ") + std::string(path)), 1) << path;
        EXPECT_EQ(log_.Lines().size(), 1u) << path;
    }
    EXPECT_FALSE(fs::exists(dir_.Path().parent_path() / "escape.dat"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder"}));
}

TEST_F(FileWrite, CP932NamesBecomeUtf8OnDisk) {
    // The second byte of 表 in CP932 is 0x5C, the code of '\', so the name must be split by
    // characters and not by bytes.
    std::string name = SJIS("セーブ表.dat");
    ASSERT_EQ(CFileWrite::WriteFile(name, "z", 1), 0);
    EXPECT_EQ(dir_.ReadFile("セーブ表.dat"), "z");
}

TEST_F(FileWrite, AFailureBeforeTheRenameLeavesTheOldFile) {
    dir_.WriteFile("system.dat", "precious");
    std::string seenTemporary;
    std::string expected = "replacement";
    // Runs before the temporary file takes the target's name; returning false makes that step
    // fail. expected is captured by reference, so assigning to it later changes what the streaming
    // part is checked against.
    platform::SetReplaceHook([&](const std::string& temporary, const std::string&) {
        seenTemporary = temporary;
        // The new bytes are complete in the temporary file at this point.
        EXPECT_EQ(dir_.ReadFile(temporary), expected);
        return false;
    });
    EXPECT_EQ(CFileWrite::WriteFile("system.dat", "replacement", 11), 1);
    EXPECT_FALSE(seenTemporary.empty());
    EXPECT_EQ(dir_.ReadFile("system.dat"), "precious");
    EXPECT_EQ(Names(), (std::vector<std::string>{"system.dat"}));
    EXPECT_EQ(log_.Lines().size(), 1u);

    // The streaming writer is the same: nothing changes until Close.
    expected = "streamed";
    CFileWrite file;
    ASSERT_EQ(file.Open("system.dat", 0), 0);
    EXPECT_EQ(file.Write("streamed", 8), 8);
    EXPECT_EQ(dir_.ReadFile("system.dat"), "precious");
    // Write accepted all 8 bytes, so Close is the call that tells whether the file was replaced.
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(dir_.ReadFile("system.dat"), "precious");
    platform::SetReplaceHook({});
    ASSERT_EQ(file.Open("system.dat", 0), 0);
    EXPECT_EQ(file.Write("streamed", 8), 8);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(dir_.ReadFile("system.dat"), "streamed");
    EXPECT_EQ(Names(), (std::vector<std::string>{"system.dat"}));
}

TEST_F(FileWrite, AFailedWriteAbandonsTheReplacement) {
    dir_.WriteFile("big.dat", "old");
    // The file-size limit makes the write itself fail (with EFBIG, not a
    // signal). Only the soft limit is lowered, and both it and the signal
    // are put back afterwards, for the tests that run after this one.
    struct FileSizeLimit {
        struct rlimit before = {};
        void (*handler)(int) = SIG_DFL;
        bool set = false;
        // The signal is ignored before the limit drops, as SIGXFSZ by default ends the process.
        // The destructor goes the other way, restoring the limit before the handler.
        FileSizeLimit() {
            handler = std::signal(SIGXFSZ, SIG_IGN);
            if (getrlimit(RLIMIT_FSIZE, &before) != 0) return;
            // The hard limit stays as it was, since a process without privileges could not raise
            // it again.
            struct rlimit limit = {4096, before.rlim_max};
            set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        ~FileSizeLimit() {
            if (set) setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, handler);
        }
    } limit;
    ASSERT_TRUE(limit.set);
    std::string big(100000, 'b');
    EXPECT_EQ(CFileWrite::WriteFile("big.dat", big.data(), static_cast<int>(big.size())), 1);
    EXPECT_EQ(dir_.ReadFile("big.dat"), "old");
    // Either message may report the failure; the sum demands exactly one line in one of the two
    // wordings.
    EXPECT_EQ(log_.Count(SJIS("書き込んだ項目数が違います 戻り値 0 ")) +
                  log_.Count(SJIS("ファイルの書き込みに失敗")),
              1);

    CFileWrite file;
    ASSERT_EQ(file.Open("big.dat", 0), 0);
    file.Write(big.data(), static_cast<int>(big.size()));
    EXPECT_EQ(file.Write("tail", 4), 4);  // buffered; the failure is remembered
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(dir_.ReadFile("big.dat"), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"big.dat"}));
}

TEST_F(FileWrite, WriteOfNothingNeedsNoFileAndOthersAssert) {
    qeltest::MessageBoxAnswer no(7);
    CFileWrite file;
    EXPECT_EQ(file.Write("x", 0), 0);
    EXPECT_EQ(no.Count(), 0);
    // The result is 0 as for the empty write above; the box is what tells a closed writer from
    // nothing to write.
    EXPECT_EQ(file.Write("x", 1), 0);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(no.LastText().find(SJIS("ファイルが開かれていません")), std::string::npos);
    EXPECT_EQ(file.Open("any.dat", 2), 1);
    EXPECT_EQ(log_.Count(SJIS("ファイルのオープンに失敗 any.dat")), 1);
    EXPECT_FALSE(fs::exists(dir_.Path() / "any.dat"));
}

TEST_F(FileWrite, AppendModeStoresLineFeedsAsCrLf) {
    dir_.WriteFile("log.txt", "first\r\n");
    {
        CFileWrite file;
        ASSERT_EQ(file.Open("LOG.txt", 1), 0);
        // The result counts the 6 bytes passed in, not the 9 stored once each of the three line
        // feeds has gained a CR.
        EXPECT_EQ(file.Write("a\nb\n\nc", 6), 6);
    }  // destruction closes
    EXPECT_EQ(dir_.ReadFile("log.txt"), "first\r\na\r\nb\r\n\r\nc");
}

TEST_F(FileWrite, DestructionCommitsAndReopeningClosesFirst) {
    {
        CFileWrite file;
        ASSERT_EQ(file.Open("one.dat", 0), 0);
        file.Write("1", 1);
        ASSERT_EQ(file.Open("two.dat", 0), 0);  // one.dat is finished here
        EXPECT_EQ(dir_.ReadFile("one.dat"), "1");
        file.Write("2", 1);
    }
    EXPECT_EQ(dir_.ReadFile("two.dat"), "2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"one.dat", "two.dat"}));
}

TEST_F(FileWrite, ReplacementKeepsTheOldFilesPermissions) {
    dir_.WriteFile("script.sh", "old");
    // Differs from the 0644 a new file gets under the common umask of 022, so a replacement that
    // did not carry over the old mode would show.
    fs::permissions(dir_.Path() / "script.sh", fs::perms(0640));
    ASSERT_EQ(CFileWrite::WriteFile("script.sh", "new", 3), 0);
    EXPECT_EQ(fs::status(dir_.Path() / "script.sh").permissions(), fs::perms(0640));
}

}  // namespace
