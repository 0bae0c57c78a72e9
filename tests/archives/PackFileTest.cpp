/*
 * Checks how pack archives are opened and read. Archives are built in memory by the packer's
 * writer, often changed in single header or record words, written to a scratch folder and then
 * opened through CPackFile2. Open judges the header and the directory, with every record's range,
 * while OpenEntry deals with an entry's content: its digest, its inflation and the archive file
 * still being there. The two calls number their failures separately, so a 5 from Open means a
 * damaged archive and a 5 from OpenEntry an archive file that is gone.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "LogCapture.h"
#include "QelSDK/Auxiliary/FileIO/QelFileReadFileRange.h"
#include "QelSDK/Auxiliary/FileIO/QelPackFile2.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"

using namespace QelSDK;
using namespace archivetest;
namespace fs = std::filesystem;

namespace {

// Reads from the reader's current position, so it wants a fresh reader, and leaves it at the end.
// The string shrinks to what Read delivered, so a short read shows as missing bytes instead of
// trailing zeros.
std::string ReadAll(IFileRead& reader) {
    std::string s(reader.GetSize(), '\0');
    s.resize(reader.Read(s.data(), static_cast<int>(s.size())));
    return s;
}

class PackFile : public ::testing::Test {
protected:
    // Two stored entries (one empty-named folder level) and two that
    // compress; the entry "empty" has no content.
    std::vector<qaf::Entry> Entries() {
        // The order matters: tests address records by index, with 0 the stored plain.bin and 1 the
        // compressible text. The names mix case and both separators on purpose, and the Japanese
        // one checks that Shift-JIS bytes survive lower-casing and separator handling.
        return {{"plain.bin", Incompressible(300)},
                {"Folder\\Text.TXT", Compressible(5000)},
                {"folder/more.txt", Compressible(20000, 7)},
                {SJIS("表\\ソ.ogg"), Incompressible(64, 9)},
                {"empty", ""}};
    }
    void Write(const std::string& name, const std::string& bytes) { dir_.WriteFile(name, bytes); }
    // Folds the result code into the text, so one comparison covers both outcomes: a missing name
    // gives "<2>", which matches no content used here.
    std::string Entry(CPackFile2& archive, const std::string& name, bool verify = false) {
        std::shared_ptr<IFileRead> reader;
        int result = archive.OpenEntry(name, reader, verify);
        if (result != 0) return std::string(1, '<').append(std::to_string(result)).append(">");
        return ReadAll(*reader);
    }

    qeltest::ScratchDir dir_;
    // Collects log lines from the fixture's construction on, so an empty list shows that nothing
    // was reported.
    qeltest::LogCapture log_;
};

TEST_F(PackFile, StoredAndCompressedFormsReadTheSameEntries) {
    // The two options switch compression of the entries and of the directory, in that order; the
    // last field is the value the header must then carry.
    struct Form {
        const char* what;
        qaf::Options options;
        std::uint32_t directoryCompression;
    };
    const Form forms[] = {
        {"all stored", {false, false}, 0},
        {"entries deflated", {true, false}, 0},
        {"directory deflated", {false, true}, 1},
        {"both deflated", {true, true}, 1},
    };
    for (const Form& form : forms) {
        std::string bytes = qaf::BuildArchive(Entries(), form.options);
        EXPECT_EQ(HeaderField(bytes, fmt::kDirectoryCompressionAt), form.directoryCompression);
        Write("test.dat", bytes);
        CPackFile2 archive;
        ASSERT_EQ(archive.Open("test.dat"), 0) << form.what;
        for (const qaf::Entry& e : Entries()) {
            // The writer stores names in lower case with backslashes, and a lookup has to bring
            // that form itself.
            std::string name = ToLower(ToBackslashes(e.name));
            EXPECT_TRUE(archive.Exists(name)) << form.what << " " << name;
            EXPECT_EQ(Entry(archive, name), e.content) << form.what << " " << name;
            EXPECT_EQ(Entry(archive, name, true), e.content) << form.what << " " << name;
        }
        // Names are compared byte for byte with lower-case names.
        EXPECT_FALSE(archive.Exists("Folder\\Text.TXT"));
        // The reader converts neither case nor separators, so a forward slash alone is enough to
        // miss the entry.
        EXPECT_EQ(Entry(archive, "folder/text.txt"), "<2>");
    }
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PackFile, EntryReadersSeekWithinTheirContent) {
    Write("test.dat", qaf::BuildArchive(Entries()));
    CPackFile2 archive;
    ASSERT_EQ(archive.Open("test.dat"), 0);
    for (const char* name : {"plain.bin", "folder\\text.txt"}) {
        std::shared_ptr<IFileRead> reader;
        ASSERT_EQ(archive.OpenEntry(name, reader, false), 0);
        std::string whole = ReadAll(*reader);
        // ReadAll has left the reader at its end, so stepping back ten leaves ten. Asking for 20
        // must stop there and not run on into whatever follows the entry in the archive.
        reader->Seek(-10, 1);
        char tail[20];
        EXPECT_EQ(reader->Read(tail, 20), 10) << name;
        EXPECT_EQ(std::string(tail, 10), whole.substr(whole.size() - 10)) << name;
    }
}

TEST_F(PackFile, TheDigestIsCheckedOnlyWhenAsked) {
    std::string bytes = qaf::BuildArchive(Entries(), {false, false});
    // One byte of the stored entry's content changes; its digest does not.
    std::size_t dataStart = fmt::kHeaderSize + HeaderField(bytes, fmt::kDirectoryStoredSizeAt);
    // Data offsets count from the end of the stored directory, not from the start of the file.
    // Flipping one bit keeps every size right, so only the digest can tell.
    bytes[dataStart + RecordField(bytes, 0, fmt::kDataOffsetAt) + 17] ^= 1;
    Write("test.dat", bytes);
    CPackFile2 archive;
    ASSERT_EQ(archive.Open("test.dat"), 0);
    // Without the check the damaged bytes are handed out in full and nothing is logged.
    EXPECT_EQ(Entry(archive, "plain.bin", false).size(), 300u);
    EXPECT_TRUE(log_.Lines().empty());
    std::shared_ptr<IFileRead> reader;
    EXPECT_EQ(archive.OpenEntry("plain.bin", reader, true), 3);
    EXPECT_EQ(log_.Count(SJIS("ファイルが破損しています plain.bin")), 1);
    ASSERT_TRUE(reader);  // the reader is kept, back at the start
    EXPECT_EQ(reader->GetPosition(), 0);
    EXPECT_EQ(Entry(archive, "folder\\text.txt", true), Compressible(5000));
}

TEST_F(PackFile, DigestOfAShortReaderIsEmpty) {
    Write("short.bin", "abc");
    CFileReadFileRange range;
    // The range claims 10 bytes of a 3-byte file. Opening it still succeeds; the shortage shows
    // only on reading, and then the digest is an empty string instead of one over the bytes that
    // were there.
    ASSERT_EQ(range.Open("short.bin", 0, 10), 0);
    EXPECT_EQ(CPackFile2::GetMD5String(range), "");
    ASSERT_EQ(range.Open("short.bin", 0, 3), 0);
    EXPECT_EQ(CPackFile2::GetMD5String(range), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(PackFile, TheFirstRecordOfANameWins) {
    // Both names become a.txt in the directory, so the archive really holds the same name twice.
    Write("dup.dat", qaf::BuildArchive({{"a.txt", "first"}, {"A.TXT", "second"}}));
    CPackFile2 archive;
    ASSERT_EQ(archive.Open("dup.dat"), 0);
    EXPECT_EQ(Entry(archive, "a.txt"), "first");
}

TEST_F(PackFile, AnEmptyArchiveOpensAndFindsNothing) {
    qeltest::MessageBoxAnswer no(7);
    Write("empty.dat", qaf::BuildArchive({}));
    CPackFile2 archive;
    ASSERT_EQ(archive.Open("empty.dat"), 0);
    EXPECT_FALSE(archive.Exists("a.txt"));
    // An archive without entries answers 1, as if nothing were loaded, while a name missing from a
    // filled archive gives 2.
    EXPECT_EQ(Entry(archive, "a.txt"), "<1>");
    EXPECT_EQ(no.Count(), 2);
    EXPECT_NE(no.LastText().find(SJIS("ファイルを読み込んでいません")), std::string::npos);
}

TEST_F(PackFile, AnotherVersionIsReportedAndReadAllTheSame) {
    qeltest::MessageBoxAnswer no(7);
    std::string bytes = qaf::BuildArchive(Entries());
    // The message shows the version in hexadecimal, so 0x200 appears as 200. It is a warning only:
    // Open still returns 0.
    SetHeaderField(bytes, fmt::kVersionAt, 0x200);
    Write("v2.dat", bytes);
    CPackFile2 archive;
    ASSERT_EQ(archive.Open("v2.dat"), 0);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(no.LastText().find(SJIS("バージョンがおかしいです 200")), std::string::npos);
    EXPECT_EQ(Entry(archive, "plain.bin"), Incompressible(300));
}

TEST_F(PackFile, HostileHeadersAndRecordsAreRefusedBeforeAllocating) {
    qeltest::MessageBoxAnswer no(7);
    const std::string valid = qaf::BuildArchive(Entries(), {true, false});
    // The file's full size serves as a value that is just too large: the header comes first, so
    // any part of that length must run past the end.
    const std::uint32_t fileSize = static_cast<std::uint32_t>(valid.size());
    const std::uint32_t directorySize = HeaderField(valid, fmt::kDirectoryStoredSizeAt);
    // Record 1 is compressed (folder\text.txt), record 0 stored.
    ASSERT_EQ(RecordField(valid, 1, fmt::kMethodAt), fmt::kMethodZlib);
    // With header set, at is an offset in the header and record is ignored; otherwise at is a
    // field within that record.
    struct Case {
        const char* what;
        bool header;
        int record;
        std::size_t at;
        std::uint32_t value;
        int result;
        bool storedToo = false;  // set the stored size to the same value
    };
    // Each row breaks one rule of an otherwise valid archive. Five records exist, so a count of 6
    // is one too many, and plain.bin has 300 bytes, so 301 contradicts its stored size. An offset
    // of 0xfffffff0 plus the entry's size would wrap to a small number in 32 bits, so the range
    // check must not be fooled by the sum. The name-table hint may be absurd and the archive still
    // opens.
    const Case cases[] = {
        {"magic", true, 0, fmt::kMagicAt, 0x32464151 ^ 1, 2},
        {"directory past the file", true, 0, fmt::kDirectoryStoredSizeAt, fileSize, 5},
        {"directory of 4 GiB", true, 0, fmt::kDirectoryStoredSizeAt, 0xffffffff, 5},
        {"entry count of 4 G", true, 0, fmt::kEntryCountAt, 0xffffffff, 5},
        {"one entry too many", true, 0, fmt::kEntryCountAt, 6, 5},
        {"stored directory said to be zlib", true, 0, fmt::kDirectoryCompressionAt, 1, 4},
        {"huge name-table hint is only a hint", true, 0, fmt::kNameHintAt, 0xffffffff, 0},
        {"record length 0", false, 1, fmt::kRecordLengthAt, 0, 5},
        {"record past the directory", false, 1, fmt::kRecordLengthAt, directorySize, 5},
        {"name without its zero", false, 1, fmt::kRecordLengthAt, fmt::kMinRecordSize, 5},
        {"data offset past the file", false, 0, fmt::kDataOffsetAt, fileSize, 5},
        {"data offset of 4 GiB", false, 1, fmt::kDataOffsetAt, 0xfffffff0, 5},
        {"stored size past the file", false, 1, fmt::kStoredSizeAt, fileSize, 5},
        {"unknown method", false, 0, fmt::kMethodAt, 2, 5},
        {"stored entry of another size", false, 0, fmt::kSizeAt, 301, 5},
        {"inflated size beyond zlib's reach", false, 1, fmt::kSizeAt, 0x7fffffff, 5},
        {"size beyond an int", false, 0, fmt::kSizeAt, 0x80000000, 5, true},
    };
    for (const Case& c : cases) {
        std::string bytes = valid;
        if (c.header) {
            SetHeaderField(bytes, c.at, c.value);
        } else {
            SetRecordField(bytes, c.record, c.at, c.value);
            // Both sizes change together, so that a mismatch between them can't be the reason for
            // the refusal.
            if (c.storedToo) SetRecordField(bytes, c.record, fmt::kStoredSizeAt, c.value);
        }
        Write("hostile.dat", bytes);
        // Cleared for each case, so that a count of 1 belongs to this case alone.
        log_.Clear();
        CPackFile2 archive;
        EXPECT_EQ(archive.Open("hostile.dat"), c.result) << c.what;
        if (c.result == 5) {
            EXPECT_EQ(log_.Count(SJIS("ファイルが破損しています hostile.dat")), 1) << c.what;
        }
        if (c.result == 4) {
            EXPECT_EQ(log_.Count(SJIS("アーカイブの展開に失敗")), 1) << c.what;
        }
    }
}

TEST_F(PackFile, AHugeStoredDirectoryIsRefusedBeforeItIsRead) {
    // A sparse file of 1.5 GiB whose header claims a stored directory of
    // 1 GiB: the claim fits the file, but no directory is that large, so
    // the archive is refused without reading (or allocating) any of it.
    std::string bytes = qaf::BuildArchive(Entries(), {false, false});
    SetHeaderField(bytes, fmt::kDirectoryStoredSizeAt, 1u << 30);
    {
        std::ofstream out(dir_.Path() / "huge.dat", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // 3 << 29 is 1.5 GiB. Writing only the last byte leaves a hole before it that takes up
        // next to no disk space.
        out.seekp((3ll << 29) - 1);
        out.put('\0');
        ASSERT_TRUE(out.good());
    }
    CPackFile2 archive;
    EXPECT_EQ(archive.Open("huge.dat"), 5);
    EXPECT_EQ(log_.Count(SJIS("ファイルが破損しています huge.dat")), 1);
    struct rusage usage = {};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    // ru_maxrss is the peak of the whole process so far, earlier tests included. The limit of 512
    // MiB lies well below the claimed 1 GiB, so reading the directory into memory would exceed it.
    EXPECT_LT(usage.ru_maxrss, 512l << 10);  // in KiB
}

TEST_F(PackFile, ACompressedDirectoryMustInflateToItsSize) {
    std::string valid = qaf::BuildArchive(Entries(), {true, true});
    ASSERT_EQ(HeaderField(valid, fmt::kDirectoryCompressionAt), 1u);
    std::uint32_t size = HeaderField(valid, fmt::kDirectorySizeAt);
    struct Case {
        std::uint32_t claimed;
        int result;
    };
    // One byte too few passes the size checks and fails on inflating, hence 4. Two thousand times
    // the size is more than deflate can yield, which is about 1032 to 1, so it is refused with 5
    // from the numbers alone.
    for (Case c : {Case{size - 1, 4}, Case{size * 2000, 5}, Case{0xffffffff, 5}}) {
        std::string bytes = valid;
        SetHeaderField(bytes, fmt::kDirectorySizeAt, c.claimed);
        Write("dir.dat", bytes);
        CPackFile2 archive;
        EXPECT_EQ(archive.Open("dir.dat"), c.result) << c.claimed;
    }
    // A damaged stream does not inflate.
    std::string bytes = valid;
    bytes[fmt::kHeaderSize + 10] ^= 0x5a;
    Write("dir.dat", bytes);
    CPackFile2 archive;
    // Only a failure is asked for, not a particular code.
    EXPECT_NE(archive.Open("dir.dat"), 0);
}

TEST_F(PackFile, EveryTruncationIsRefused) {
    const std::vector<qaf::Entry> entries = {
        {"a.bin", Incompressible(40)}, {"d\\b.txt", Compressible(600)}, {"c", "x"}};
    for (bool deflate : {false, true}) {
        std::string whole = qaf::BuildArchive(entries, {deflate, deflate});
        for (std::size_t length = 0; length < whole.size(); ++length) {
            Write("cut.dat", whole.substr(0, length));
            CPackFile2 archive;
            int result = archive.Open("cut.dat");
            if (length < fmt::kHeaderSize) {
                EXPECT_EQ(result, 2) << length;
            } else {
                // Longer cuts leave the header and even the directory whole, yet Open must still
                // fail, because it compares each entry's range with the file's length instead of
                // waiting for a read.
                EXPECT_NE(result, 0) << length;
            }
        }
    }
}

TEST_F(PackFile, ACorruptCompressedEntryFailsWithItsOwnCode) {
    qeltest::MessageBoxAnswer no(7);
    std::string bytes = qaf::BuildArchive(Entries(), {true, false});
    std::size_t dataStart = fmt::kHeaderSize + HeaderField(bytes, fmt::kDirectoryStoredSizeAt);
    std::size_t at = dataStart + RecordField(bytes, 1, fmt::kDataOffsetAt);
    std::string damaged = bytes;
    damaged[at + RecordField(bytes, 1, fmt::kStoredSizeAt) / 2] ^= 0x77;
    // The stream is intact here, but the record claims 5001 bytes where it yields 5000.
    std::string shorter = bytes;
    SetRecordField(shorter, 1, fmt::kSizeAt, RecordField(bytes, 1, fmt::kSizeAt) + 1);
    for (const std::string& variant : {damaged, shorter}) {
        Write("bad.dat", variant);
        CPackFile2 archive;
        // Opening doesn't inflate entries, so both faults stay unnoticed until the entry is asked
        // for.
        ASSERT_EQ(archive.Open("bad.dat"), 0);
        int before = no.Count();
        std::shared_ptr<IFileRead> reader;
        EXPECT_EQ(archive.OpenEntry("folder\\text.txt", reader, false), 4);
        // No reader comes back here, unlike after a digest mismatch, where the caller keeps it.
        EXPECT_FALSE(reader);
        EXPECT_EQ(no.Count(), before + 1);
        EXPECT_NE(no.LastText().find(SJIS("展開サイズが違います")), std::string::npos);
        // The other entries are unharmed.
        EXPECT_EQ(Entry(archive, "plain.bin"), Incompressible(300));
    }
}

// The peak resident memory of this process since the last reset, in KiB;
// -1 where the kernel cannot reset it.
long ResetPeakMemory() {
    std::ofstream reset("/proc/self/clear_refs");
    // On Linux, writing 5 to this file sets the process's peak back to its current resident size.
    reset << "5";
    // The stream buffers, so a refused write shows in its state only after the flush.
    reset.flush();
    return reset.good() ? 0 : -1;
}

long PeakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The label is six characters long; stol then skips the blanks and stops before the unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

TEST_F(PackFile, ACompressedEntryClaimingTooMuchCostsOnlyWhatItDelivers) {
    // 512 KiB of half-random bytes deflate to about 300 KiB; the record then
    // claims 256 MiB (within zlib's reach for that many bytes). Inflation
    // shows the claim false: memory for it is never touched.
    qeltest::MessageBoxAnswer no(7);
    std::string content(512 << 10, '\0');
    std::uint32_t seed = 5;
    for (char& c : content) {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits give 16 different letters, so each byte carries four bits of chance
        // and deflate can at best halve the content.
        c = static_cast<char>('a' + (seed >> 28));
    }
    std::string bytes = qaf::BuildArchive({{"big.bin", content}}, {true, false});
    ASSERT_EQ(RecordField(bytes, 0, fmt::kMethodAt), fmt::kMethodZlib);
    // Makes sure that the claim is believable: at 1000 to 1, at least 268,436 stored bytes are
    // needed for 256 MiB. Otherwise Open would refuse the record and inflation would never be
    // tried.
    ASSERT_GT(std::uint64_t{RecordField(bytes, 0, fmt::kStoredSizeAt)} * 1000, 256u << 20);
    SetRecordField(bytes, 0, fmt::kSizeAt, 256u << 20);
    Write("claim.dat", bytes);
    CPackFile2 archive;
    ASSERT_EQ(archive.Open("claim.dat"), 0);
    // Reset after Open, so that the figure below covers only the opening of the entry.
    if (ResetPeakMemory() != 0) GTEST_SKIP() << "the peak memory cannot be reset here";
    const long before = PeakMemoryKiB();
    std::shared_ptr<IFileRead> reader;
    EXPECT_EQ(archive.OpenEntry("big.bin", reader, false), 4);
    EXPECT_FALSE(reader);
    // The limit is 16 MiB, ample for half a MiB of content and its compressed form but far below
    // the 256 MiB claimed.
    EXPECT_LT(PeakMemoryKiB() - before, 16l << 10);
    // The true size still reads.
    SetRecordField(bytes, 0, fmt::kSizeAt, static_cast<std::uint32_t>(content.size()));
    Write("claim.dat", bytes);
    // A new object is needed, since the first one took its directory from the file with the false
    // size.
    CPackFile2 fixed;
    ASSERT_EQ(fixed.Open("claim.dat"), 0);
    EXPECT_EQ(Entry(fixed, "big.bin", true), content);
}

TEST_F(PackFile, AnArchiveFileThatWentAwayFailsEntryOpens) {
    qeltest::MessageBoxAnswer no(7);
    Write("gone.dat", qaf::BuildArchive(Entries()));
    CPackFile2 archive;
    ASSERT_EQ(archive.Open("gone.dat"), 0);
    // Linux keeps a removed file readable through a handle that is already open, so the failures
    // below show that the path itself is looked at again.
    fs::remove(dir_.Path() / "gone.dat");
    EXPECT_EQ(Entry(archive, "plain.bin"), "<5>");
    EXPECT_EQ(Entry(archive, "folder\\text.txt"), "<5>");
    EXPECT_EQ(archive.Open("gone.dat"), 1);
}

// The open archive file is kept for the entries only while it stays at
// its path: entries read what is there now, as if each opened the path.
TEST_F(PackFile, EntriesReadTheFileThatIsAtThePathNow) {
    qeltest::MessageBoxAnswer no(7);
    // Same names and sizes, other bytes: the directory fits both files.
    const std::vector<qaf::Entry> first = {{"plain.bin", Incompressible(300, 1)},
                                           {"text.txt", Compressible(5000, 1)}};
    // Equal sizes, all stored, put every entry at the same offset in both files. The directory
    // already in memory therefore fits the new file, and only plain.bin's bytes tell which file
    // was read.
    const std::vector<qaf::Entry> second = {{"plain.bin", Incompressible(300, 2)},
                                            {"text.txt", Compressible(5000, 1)}};
    Write("swap.dat", qaf::BuildArchive(first, {false, false}));
    CPackFile2 archive;
    ASSERT_EQ(archive.Open("swap.dat"), 0);
    EXPECT_EQ(Entry(archive, "plain.bin"), first[0].content);
    EXPECT_EQ(Entry(archive, "plain.bin"), first[0].content) << "read again, nothing changed";
    // Written beside it and renamed over it, the way files are replaced.
    Write("swap.new", qaf::BuildArchive(second, {false, false}));
    // The rename puts another file at the path, while a handle opened earlier would go on showing
    // the first one's bytes.
    fs::rename(dir_.Path() / "swap.new", dir_.Path() / "swap.dat");
    EXPECT_EQ(Entry(archive, "plain.bin"), second[0].content);
    EXPECT_EQ(Entry(archive, "text.txt"), second[1].content);
    // A change beside it leaves it as it is.
    Write("other.txt", "x");
    EXPECT_EQ(Entry(archive, "plain.bin"), second[0].content);
    fs::remove(dir_.Path() / "swap.dat");
    EXPECT_EQ(Entry(archive, "plain.bin"), "<5>");
}

TEST_F(PackFile, RangesStartPastTwoGigabytes) {
    // A sparse file: the directory says the entries lie 3 GiB into the data
    // area; only their bytes are written there.
    std::string stored = Incompressible(1000, 3);
    std::string text = Compressible(40000);
    std::string bytes = qaf::BuildArchive({{"far.bin", stored}, {"far.txt", text}}, {true, false});
    std::size_t dataStart = fmt::kHeaderSize + HeaderField(bytes, fmt::kDirectoryStoredSizeAt);
    ASSERT_EQ(RecordField(bytes, 1, fmt::kMethodAt), fmt::kMethodZlib);
    std::uint32_t zlibSize = RecordField(bytes, 1, fmt::kStoredSizeAt);
    // The compressed bytes are copied out first, because the record's real offset is overwritten
    // below.
    std::string zlibBytes =
        bytes.substr(dataStart + RecordField(bytes, 1, fmt::kDataOffsetAt), zlibSize);
    // 3 GiB fits an unsigned 32-bit word but not a signed one, so a signed offset anywhere on the
    // way would turn negative.
    const std::uint32_t farOffset = 3u << 30;
    SetRecordField(bytes, 0, fmt::kDataOffsetAt, farOffset);
    // far.bin's 1000 stored bytes come first, and the compressed stream follows directly, in the
    // order of the writes below.
    SetRecordField(bytes, 1, fmt::kDataOffsetAt, farOffset + 1000);
    {
        std::ofstream out(dir_.Path() / "big.dat", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(dataStart));
        // Skipping ahead leaves a hole that reads as zeros, so an offset gone wrong would deliver
        // other bytes.
        out.seekp(static_cast<std::streamoff>(dataStart) + farOffset);
        out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
        out.write(zlibBytes.data(), static_cast<std::streamsize>(zlibBytes.size()));
        ASSERT_TRUE(out.good());
    }
    ASSERT_GT(fs::file_size(dir_.Path() / "big.dat"), 3ull << 30);
    CPackFile2 archive;
    ASSERT_EQ(archive.Open("big.dat"), 0);
    // Asking for the digest check as well ties the bytes to the record's own digest, which the
    // moved offsets leave unchanged.
    EXPECT_EQ(Entry(archive, "far.bin", true), stored);
    EXPECT_EQ(Entry(archive, "far.txt", true), text);
}

}  // namespace
