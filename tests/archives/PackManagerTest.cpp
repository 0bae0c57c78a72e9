/*
 * Builds small archives in a scratch directory, mounts them in the process-wide pack file manager
 * and checks what file reads then return. An archive is written under a name relative to the
 * scratch directory and mounted by that same name, so the writing has to come before AddArchive.
 * Most reads go through CFileRead, which picks between loose files and mounted archives; the last
 * test opens an archive directly to check the packer tool's output. Mounts build up within a test,
 * and their order is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "LogCapture.h"
#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelPackFileManager2.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"

using namespace QelSDK;
using namespace archivetest;
namespace fs = std::filesystem;

namespace {

// Each test has its own process, so the process-wide manager starts empty.
class PackManager : public ::testing::Test {
protected:
    void Pack(const std::string& file, const std::vector<qaf::Entry>& entries) {
        dir_.WriteFile(file, qaf::BuildArchive(entries));
    }
    std::string Read(const std::string& path) {
        CFileRead file;
        if (file.Open(path) != 0) return "<none>";
        std::string s(file.GetSize(), '\0');
        s.resize(file.Read(s.data(), static_cast<int>(s.size())));
        return s;
    }
    CPackFileManager2& manager_ = GetPackFileManager();
    qeltest::ScratchDir dir_;
    qeltest::LogCapture log_;
};

TEST_F(PackManager, NormalizePathPutsOneBackslashInFront) {
    EXPECT_EQ(CPackFileManager2::NormalizePath("system/adv/parts02.png"),
              "\\system\\adv\\parts02.png");
    // An empty path still gets its leading backslash.
    EXPECT_EQ(CPackFileManager2::NormalizePath(""), "\\");
    EXPECT_EQ(CPackFileManager2::NormalizePath("\\a\\b"), "\\a\\b");
    std::string so = SJIS("ソ");  // 0x83 0x5C
    EXPECT_EQ(CPackFileManager2::NormalizePath(so + "/x"), so + "\\x");
}

TEST_F(PackManager, ArchivesMountUnderTheirNameWithoutExtension) {
    Pack("script.dat", {{"script001.txt", "s1"}});
    Pack("System.DAT", {{"adv\\parts02.png", "parts"}, {"mouse.txt", "cursor"}});
    fs::create_directories(dir_.Path() / "data");
    Pack("data/pack.dat", {{"x.txt", "packed"}});
    ASSERT_EQ(manager_.AddArchive("script.dat", ""), 0);
    ASSERT_EQ(manager_.AddArchive("System.DAT", ""), 0);
    ASSERT_EQ(manager_.AddArchive("data/pack.dat", ""), 0);
    struct Case {
        const char* path;
        const char* content;
    };
    // The mount point is the archive's path without its extension, compared without regard to
    // case: data/pack.dat mounts at data\pack, so its entry x.txt is read as data\pack\x.txt. The
    // last path names a directory inside an archive, which is not an entry.
    const Case cases[] = {
        {"script/script001.txt", "s1"},  // '/' becomes '\'
        {"script\\script001.txt", "s1"},
        {"SYSTEM/Adv/Parts02.PNG", "parts"},
        {"system\\mouse.txt", "cursor"},
        {"\\system\\mouse.txt", "cursor"},
        {"data\\pack\\x.txt", "packed"},
        {"mouse.txt", "<none>"},  // no directory part: never in an archive
        {"script001.txt", "<none>"},
        {"adv\\parts02.png", "<none>"},
        {"system\\adv", "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.path), c.content) << c.path;
        EXPECT_EQ(CFileRead::Exists(c.path), std::string(c.content) != "<none>") << c.path;
    }
}

TEST_F(PackManager, TheDeepestDirectoryAndTheLatestArchiveWin) {
    Pack("adv.dat", {{"a.txt", "adv"}, {"only.txt", "adv only"}});
    Pack("patch.dat", {{"a.txt", "patch"}});
    Pack("system.dat", {{"adv\\b.png", "system"}, {"adv\\c.png", "system c"}});
    Pack("sysadv.dat", {{"b.png", "deeper"}});
    ASSERT_EQ(manager_.AddArchive("adv.dat", ""), 0);
    // The second argument replaces the mount directory taken from the name, so patch.dat covers
    // the same directory as adv.dat. An entry missing from the later archive, such as only.txt, is
    // still found in the earlier one.
    ASSERT_EQ(manager_.AddArchive("patch.dat", "adv"), 0);
    ASSERT_EQ(manager_.AddArchive("system.dat", ""), 0);
    ASSERT_EQ(manager_.AddArchive("sysadv.dat", "System\\Adv"), 0);
    EXPECT_EQ(Read("adv\\a.txt"), "patch");
    EXPECT_EQ(Read("adv\\only.txt"), "adv only");
    // The file is adv\b.png in system.dat and b.png in sysadv.dat, whose mount lies one level
    // deeper. c.png is missing from the deeper archive, so the search goes on to system.dat.
    EXPECT_EQ(Read("system\\adv\\b.png"), "deeper");
    EXPECT_EQ(Read("system\\adv\\c.png"), "system c");
}

TEST_F(PackManager, ALooseFileBeatsTheArchive) {
    Pack("system.dat", {{"mouse.txt", "from archive"}, {"other.txt", "archived"}});
    ASSERT_EQ(manager_.AddArchive("system.dat", ""), 0);
    // The name on disk differs in case and separator from the path read below, so the loose file
    // has to be matched as loosely as an entry.
    dir_.WriteFile("System/Mouse.txt", "from disk");
    EXPECT_EQ(Read("system\\mouse.txt"), "from disk");
    EXPECT_EQ(Read("system/other.txt"), "archived");
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(ReadWholeFile("system\\mouse.txt", bytes), 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "from disk");
}

TEST_F(PackManager, AFailingEntryFallsBackToTheEarlierArchive) {
    qeltest::MessageBoxAnswer no(7);
    std::vector<qaf::Entry> entries = {{"t.txt", Compressible(3000)}};
    Pack("adv.dat", entries);
    std::string bad = qaf::BuildArchive(entries, {true, false});
    // The data still inflates to 3000 bytes, so the mismatch appears when the entry is opened or
    // read, not when patch.dat is mounted.
    SetRecordField(bad, 0, fmt::kSizeAt, 3001);  // inflates to another size
    dir_.WriteFile("patch.dat", bad);
    ASSERT_EQ(manager_.AddArchive("adv.dat", ""), 0);
    ASSERT_EQ(manager_.AddArchive("patch.dat", "adv"), 0);
    EXPECT_EQ(Read("adv\\t.txt"), Compressible(3000));
    EXPECT_EQ(no.Count(), 1);  // the damaged entry was reported
}

TEST_F(PackManager, ArchivesThatDoNotOpenAreNotMounted) {
    dir_.WriteFile("adv.dat", "QAF1 not an archive at all, long enough for a header......");
    EXPECT_EQ(manager_.AddArchive("adv.dat", ""), 1);
    EXPECT_EQ(manager_.AddArchive("missing.dat", ""), 1);
    // Each failure is logged once under its own archive name, whether the file is damaged or
    // missing.
    EXPECT_EQ(log_.Count(SJIS("アーカイブデータの展開に失敗 adv.dat")), 1);
    EXPECT_EQ(log_.Count(SJIS("アーカイブデータの展開に失敗 missing.dat")), 1);
    EXPECT_FALSE(manager_.Exists("adv\\x"));
}

TEST_F(PackManager, ATruncatedArchiveGivesAShortWholeFileRead) {
    Pack("se.dat", {{"hit.wav", Incompressible(5000)}});
    ASSERT_EQ(manager_.AddArchive("se.dat", ""), 0);
    // The cut comes after mounting, so the entry's size is still known as 5000. Its data ends the
    // file, which leaves 5000 - 100 = 4900 good bytes.
    fs::resize_file(dir_.Path() / "se.dat", fs::file_size(dir_.Path() / "se.dat") - 100);
    std::vector<std::uint8_t> bytes;
    // A short read gives 2 instead of 0, and the vector keeps the full entry size.
    EXPECT_EQ(ReadWholeFile("se\\hit.wav", bytes), 2);
    ASSERT_EQ(bytes.size(), 5000u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4900),
              Incompressible(5000).substr(0, 4900));
    EXPECT_EQ(bytes.back(), 0);
}

TEST_F(PackManager, ThePackerToolWritesWhatTheReaderReads) {
    fs::path in = dir_.Path() / "in";
    dir_.WriteFile("in/Script001.TXT", "script one");
    dir_.WriteFile("in/adv/Parts02.png", Incompressible(2000));
    dir_.WriteFile("in/効果音/ソ.txt", Compressible(4000));
    std::string tool = std::string(QEL_TEST_BINARY_DIR) + "/tools/qafpack";
    // Both modes write the same pack.dat, so the second pass reads the archive that replaced the
    // first.
    for (const char* mode : {"--store", "--deflate"}) {
        std::string command = tool + " in pack.dat " + mode + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        CPackFile2 archive;
        ASSERT_EQ(archive.Open("pack.dat"), 0);
        std::shared_ptr<IFileRead> reader;
        EXPECT_EQ(archive.OpenEntry("script001.txt", reader, true), 0) << mode;
        EXPECT_EQ(archive.OpenEntry("adv\\parts02.png", reader, true), 0) << mode;
        // In Shift_JIS the second byte of ソ equals a backslash, so the tool must not treat it as a
        // separator. The size check below applies to this entry, the last one opened.
        EXPECT_EQ(archive.OpenEntry(SJIS("効果音\\ソ.txt"), reader, true), 0) << mode;
        EXPECT_EQ(reader->GetSize(), 4000);
    }
    // Names that differ only in case cannot share an archive.
    dir_.WriteFile("in/script001.txt", "clash");
    // The two names can exist side by side in the input directory just where the file system is
    // case-sensitive.
    EXPECT_NE(std::system((tool + " in clash.dat 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((tool + " 2>/dev/null").c_str()), 0);
}

}  // namespace
