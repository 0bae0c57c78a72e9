/*
 * Runs the same seeks and reads on three readers behind IFileRead, over a memory block, a range
 * inside a file and a whole file, to show where they agree and where they differ. The fixture
 * opens each on the same 100 bytes, so one table of expected positions and values serves them
 * together. Open gives 0 on success, and calls on a closed reader are seen through the message
 * boxes they raise. The tests outside the fixture build their own readers, and the last one covers
 * ReadWholeFile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelFileReadFileRange.h"
#include "QelSDK/Auxiliary/FileIO/QelFileReadMemory.h"
#include "QelSDK/Auxiliary/FileIO/QelFileReadNormal.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"

using namespace QelSDK;

namespace {

// Byte i holds the value i, so a byte read back tells its position. That is one to one up to 256
// bytes; after that the values repeat.
std::string Bytes(int n) {
    std::string s(n, '\0');
    for (int i = 0; i < n; ++i) s[i] = static_cast<char>(i);
    return s;
}

// A reader of 100 bytes of each kind: memory, a range in the middle of a
// larger file, and a whole file.
class Readers : public ::testing::Test {
protected:
    void SetUp() override {
        content_ = Bytes(100);
        dir_.WriteFile("whole.bin", content_);
        // The range begins at file offset 37. A reader that lost its base or ran past its end
        // would return 'x' (120) or 'y' (121), values the content of 0 to 99 does not hold.
        dir_.WriteFile("range.bin", std::string(37, 'x') + content_ + std::string(20, 'y'));
        ASSERT_EQ(memory_.Open(content_.data(), 100), 0);
        ASSERT_EQ(range_.Open("range.bin", 37, 100), 0);
        ASSERT_EQ(normal_.Open("whole.bin"), 0);
    }
    std::vector<IFileRead*> All() { return {&memory_, &range_, &normal_}; }

    qeltest::ScratchDir dir_;
    std::string content_;
    CFileReadMemory memory_;
    CFileReadFileRange range_;
    CFileReadNormal normal_;
};

TEST_F(Readers, OriginsAreBeginEndCurrent) {
    // Origin 0 counts from the start, 1 from the end and 2 from the current position; 1 and 2 are
    // the other way round from SEEK_CUR and SEEK_END.
    struct Step {
        int offset, origin, position;
    };
    const Step steps[] = {
        {10, 0, 10}, {5, 2, 15}, {-5, 1, 95}, {-3, 2, 92}, {0, 0, 0}, {-10, 1, 90},
    };
    for (IFileRead* r : All()) {
        for (const Step& s : steps) {
            EXPECT_EQ(r->Seek(s.offset, s.origin), 0);
            EXPECT_EQ(r->GetPosition(), s.position) << s.offset << "," << s.origin;
            unsigned char byte = 0;
            if (s.position < 100) {
                ASSERT_EQ(r->Read(&byte, 1), 1);
                EXPECT_EQ(byte, s.position);
                // The read moved the position on by one. Without this step back, the seek of 5
                // from position 10 would start at 11 and end at 16.
                r->Seek(-1, 2);
            }
        }
    }
}

TEST_F(Readers, BlockReadersClipSeeksToTheirContent) {
    // The memory and range readers clip from-end and from-current seeks to
    // the content and allow a from-start seek past the end.
    for (IFileRead* r : {static_cast<IFileRead*>(&memory_), static_cast<IFileRead*>(&range_)}) {
        r->Seek(5, 1);
        EXPECT_EQ(r->GetPosition(), 100);
        r->Seek(-200, 2);
        EXPECT_EQ(r->GetPosition(), 0);
        r->Seek(-200, 1);
        EXPECT_EQ(r->GetPosition(), 0);
        r->Seek(50, 0);
        r->Seek(1000, 2);
        EXPECT_EQ(r->GetPosition(), 100);
        // A from-start offset is clipped below at 0, though not above at the size.
        r->Seek(-4, 0);
        EXPECT_EQ(r->GetPosition(), 0);
        r->Seek(200, 0);
        EXPECT_EQ(r->GetPosition(), 200);
        char buffer[8];
        EXPECT_EQ(r->Read(buffer, 8), 0);
        EXPECT_EQ(r->GetPosition(), 200);
    }
    // Extreme offsets do not overflow.
    memory_.Seek(0x7fffffff, 2);
    // The loop left the position at 200, and 200 + 0x7fffffff does not fit in an int, yet the
    // result must still be the clipped 100.
    EXPECT_EQ(memory_.GetPosition(), 100);
    memory_.Seek(-0x7fffffff - 1, 1);
    EXPECT_EQ(memory_.GetPosition(), 0);
}

TEST_F(Readers, TheDiskReaderFollowsTheStream) {
    // The whole-file reader is not clipped to the size; a seek before the
    // start is refused and leaves the position.
    normal_.Seek(5, 1);
    EXPECT_EQ(normal_.GetPosition(), 105);
    char buffer[4];
    EXPECT_EQ(normal_.Read(buffer, 4), 0);
    normal_.Seek(30, 0);
    // 30 - 200 lies before the start: the block readers would go to 0 here, this one stays at 30.
    normal_.Seek(-200, 2);
    EXPECT_EQ(normal_.GetPosition(), 30);
}

TEST_F(Readers, ReadsAreClippedToWhatIsLeft) {
    for (IFileRead* r : All()) {
        std::vector<char> buffer(1000);
        r->Seek(90, 0);
        EXPECT_EQ(r->Read(buffer.data(), 1000), 10);
        EXPECT_EQ(std::string(buffer.data(), 10), content_.substr(90));
        EXPECT_EQ(r->GetPosition(), 100);
        EXPECT_EQ(r->Read(buffer.data(), 1000), 0);
        // Back at the start there are 100 bytes to read, so the 0 below comes from the negative
        // count and not from being at the end.
        r->Seek(0, 0);
        EXPECT_EQ(r->Read(buffer.data(), -5), 0);
        EXPECT_EQ(r->GetSize(), 100);
    }
}

TEST_F(Readers, AShortReadIsReportedAsItIs) {
    // The file loses its tail after the readers opened it.
    std::filesystem::resize_file(dir_.Path() / "whole.bin", 60);
    // The prefix of 37 bytes and 70 of the 100 content bytes remain. The position must advance by
    // the bytes received, not by the 100 asked for.
    std::filesystem::resize_file(dir_.Path() / "range.bin", 37 + 70);
    std::vector<char> buffer(100);
    EXPECT_EQ(normal_.Read(buffer.data(), 100), 60);
    EXPECT_EQ(normal_.GetPosition(), 60);
    EXPECT_EQ(range_.Read(buffer.data(), 100), 70);
    EXPECT_EQ(range_.GetPosition(), 70);
}

TEST_F(Readers, ClosedReadersAssertAndAnswerNothing) {
    qeltest::MessageBoxAnswer no(7);
    std::vector<std::function<void(IFileRead&)>> operations = {
        [](IFileRead& r) {
            char b;
            EXPECT_EQ(r.Read(&b, 1), 0);
        },
        [](IFileRead& r) { EXPECT_EQ(r.GetSize(), 0); },
        [](IFileRead& r) { EXPECT_EQ(r.GetPosition(), 0); },
        [](IFileRead& r) { EXPECT_EQ(r.Seek(1, 0), 0); },
    };
    CFileRead never;
    std::vector<IFileRead*> readers = All();
    readers.push_back(&never);
    int expected = 0;
    for (IFileRead* r : readers) {
        r->Close();
        for (auto& op : operations) {
            op(*r);
            ++expected;
        }
    }
    // Four readers times four operations make 16 boxes. The count matters because Seek gives 0 on
    // success too, so its result alone can't show that the reader was closed.
    EXPECT_EQ(no.Count(), expected);
    EXPECT_NE(no.LastText().find(SJIS("ファイルが開かれていません")), std::string::npos);
}

TEST_F(Readers, ReopeningClosesFirst) {
    dir_.WriteFile("other.bin", "xyz");
    ASSERT_EQ(normal_.Open("other.bin"), 0);
    EXPECT_EQ(normal_.GetSize(), 3);
    EXPECT_EQ(normal_.GetPosition(), 0);
    EXPECT_EQ(normal_.Open("missing.bin"), 1);
    EXPECT_EQ(range_.Open("missing.bin", 0, 10), 1);
}

TEST(RangeReader, AFileShorterThanTheRangeIsLoggedAndKept) {
    qeltest::ScratchDir dir;
    qeltest::LogCapture log;
    dir.WriteFile("short.bin", "0123456789");
    CFileReadFileRange range;
    // The range 4-24 passes the end of a 10-byte file. Open still succeeds and GetSize keeps the
    // asked 20, but a read delivers only 10 - 4 = 6 bytes, so the count from Read is the one to go
    // by.
    ASSERT_EQ(range.Open("short.bin", 4, 20), 0);
    EXPECT_EQ(log.Count(SJIS("指定されたファイルサイズが不正です 4-24")), 1);
    EXPECT_EQ(range.GetSize(), 20);
    char buffer[32];
    EXPECT_EQ(range.Read(buffer, 32), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
}

TEST(MemoryReader, OwnsASharedBlock) {
    // Observes the block without keeping it alive, so expired() tells whether the reader still
    // holds it.
    std::weak_ptr<std::uint8_t[]> watch;
    {
        CFileReadMemory reader;
        {
            std::shared_ptr<std::uint8_t[]> block(new std::uint8_t[4]{1, 2, 3, 4});
            watch = block;
            reader.Open(std::move(block), 4);
        }
        EXPECT_FALSE(watch.expired());
        std::uint8_t out[4];
        EXPECT_EQ(reader.Read(out, 4), 4);
        EXPECT_EQ(out[3], 4);
        // Opening over a caller's buffer drops the block.
        std::uint8_t other[2] = {9, 8};
        reader.Open(other, 2);
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(reader.Read(out, 4), 2);
        EXPECT_EQ(out[0], 9);
    }
}

TEST(MemoryReader, ANullBlockAssertsAndStaysClosed) {
    qeltest::MessageBoxAnswer no(7);
    CFileReadMemory reader;
    // Open gives 0 here too, so the refusal shows in the box and in the size of 0 afterwards.
    EXPECT_EQ(reader.Open(nullptr, 10), 0);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(no.LastText().find(SJIS("引数の指定が不正です")), std::string::npos);
    EXPECT_EQ(reader.GetSize(), 0);  // closed: one more assertion
    EXPECT_EQ(no.Count(), 2);
}

TEST(ReadWholeFile, ReadsEveryByteOrSaysWhy) {
    qeltest::ScratchDir dir;
    qeltest::LogCapture log;
    dir.WriteFile("empty.txt", "");
    dir.WriteFile("data/Table.TXT", "#a 1\n");
    // Not empty, to show that reading an empty file clears old contents, whereas the failed open
    // further down must leave the vector as it was.
    std::vector<std::uint8_t> out = {7};
    EXPECT_EQ(ReadWholeFile("empty.txt", out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ReadWholeFile("DATA\\table.txt", out), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "#a 1\n");
    out = {1, 2};
    EXPECT_EQ(ReadWholeFile("missing.txt", out), 1);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(log.Count(SJIS("ファイルのオープンに失敗 missing.txt")), 1);
    // A folder is no file.
    EXPECT_EQ(ReadWholeFile("data", out), 1);
}

}  // namespace
