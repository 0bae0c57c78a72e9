/*
 * Checks the save data, the index of saves and the date text, the first two against real files in
 * the game folder. A save is a fixed binary record, while the index is a tagged file written in
 * compressed form and also readable as plain text. The tests write through one object and load
 * through a fresh one, or plant a file by hand and load that. The main rule under test is which
 * failures leave the object in memory as it was, and which files count as an empty index.
 */
#include <cstring>
#include <string>
#include <vector>

#include "CAppSaveLoad.h"
#include "CSaveFileIndex.h"
#include "GameRoutine/CSaveData.h"
#include "LogCapture.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "StateFixtures.h"

namespace {

using statetest::GameFolder;

constexpr const char* kIndexFile = "data/comm.dat";

std::int32_t IntAt(const std::string& bytes, std::size_t offset) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// ---- save data

class SaveData : public GameFolder {};

// Four leading bytes, 210 values of four bytes and the scenario make 4 + 840 + 4 = 848. Value i
// lies at 4 + 4 * i, so value 209 is at 840 and the scenario at 844.
TEST_F(SaveData, RecordIs848BytesWithTheScenarioLast) {
    CSaveData data;
    data.SetValue(0, 7);
    data.SetValue(209, 9);
    data.SetScenario(42);
    ASSERT_EQ(data.Save(3), 0);
    std::string bytes = Read("data/SaveData003.dat");
    ASSERT_EQ(bytes.size(), 848u);
    EXPECT_EQ(IntAt(bytes, 0), 0);
    EXPECT_EQ(IntAt(bytes, 4), 7);
    EXPECT_EQ(IntAt(bytes, 840), 9);
    EXPECT_EQ(IntAt(bytes, 844), 42);

    CSaveData loaded;
    EXPECT_EQ(loaded.Load(3), 0);
    EXPECT_EQ(std::memcmp(&loaded.GetRecord(), &data.GetRecord(), 848), 0);
}

// Reset leaves the scenario at -1 and Clear at 0, so the two are not interchangeable.
TEST_F(SaveData, ResetAndClear) {
    CSaveData data;
    data.SetValue(5, 1);
    data.Reset();
    EXPECT_EQ(data.GetScenario(), -1);
    EXPECT_EQ(data.GetValue(5), 0);
    data.Clear();
    EXPECT_EQ(data.GetScenario(), 0);
    EXPECT_EQ(data.GetValueCount(), 210);
}

TEST_F(SaveData, ValueOutsideItsRangeReportsAndReadsZero) {
    CSaveData data;
    EXPECT_EQ(data.GetValue(209), 0);
    EXPECT_EQ(Asserts(), 0);
    for (int i : {210, -1}) {
        // A copy of the whole record, so that a write outside the range landing in another field
        // is noticed: index 210 would fall exactly on the scenario, and -1 on the leading four
        // bytes.
        SaveDataRecord before = data.GetRecord();
        EXPECT_EQ(data.GetValue(i), 0);
        EXPECT_TRUE(LastAssertHas("変数の範囲が適切ではありません " + std::to_string(i)));
        data.SetValue(i, 5);
        EXPECT_EQ(std::memcmp(&before, &data.GetRecord(), sizeof(before)), 0);
    }
    EXPECT_EQ(Asserts(), 4);
}

// Only a file of exactly one record is taken; otherwise the game in memory
// stays and the failure is logged.
TEST_F(SaveData, FileOfAnotherSizeLeavesTheRecord) {
    // One byte short and one byte long are both refused. The filler 0x11 would show up in value 0
    // if part of a file were taken in.
    for (int size : {0, 4, 847, 849}) {
        Write("data/SaveData007.dat", std::string(size, '\x11'));
        CSaveData data;
        data.SetScenario(23);
        qeltest::LogCapture log;
        EXPECT_EQ(data.Load(7), 1) << size;
        EXPECT_EQ(data.GetScenario(), 23);
        EXPECT_EQ(data.GetValue(0), 0);
        EXPECT_EQ(log.Count(SJIS("セーブデータのサイズが違います")), 1);
    }
    CSaveData missing;
    missing.SetScenario(23);
    EXPECT_EQ(missing.Load(8), 1);
    EXPECT_EQ(missing.GetScenario(), 23);
}

// ---- save index

class SaveIndex : public GameFolder {
protected:
    // Entry of every slot: distinct fields, a comment of awkward bytes.
    static SaveIndexEntry EntryOf(int slot) {
        SaveIndexEntry e;
        e.episode = slot % 7;
        e.flags = slot % 2;
        e.date = "07/02/03 09:05";
        e.comment = "comment " + std::to_string(slot);
        e.thumbnailNo = slot % 3 == 0 ? -1 : slot % 8;
        return e;
    }
};

TEST_F(SaveIndex, SavesCompressedInAscendingSlotOrderAndLoadsBack) {
    CSaveFileIndex index;
    // Out of order, with both ends of the normal range, 0 and 199, and the quick save's 999.
    std::vector<int> slots = {999, 150, 3, 0, 199, 42, 17, 8, 120, 77, 64, 12};
    for (int slot : slots) index.SetEntry(slot, EntryOf(slot));
    ASSERT_EQ(index.Save(), 0);
    std::string bytes = Read(kIndexFile);
    ASSERT_GT(bytes.size(), 128u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("DFPFile\0", 8));

    QelSDK::CDataFileParser parser;
    ASSERT_EQ(parser.Load(kIndexFile), 0);
    std::vector<int> order;
    while (auto tag = parser.GetNextTag()) {
        EXPECT_EQ(tag->GetName(), "savedataindex");
        EXPECT_EQ(tag->GetValueCount(), 6u);
        order.push_back(tag->GetInt(0, -5));
    }
    EXPECT_EQ(order, (std::vector<int>{0, 3, 8, 12, 17, 42, 64, 77, 120, 150, 199, 999}));

    CSaveFileIndex loaded;
    EXPECT_EQ(loaded.Load(), 0);
    EXPECT_EQ(loaded.GetEntries(), index.GetEntries());
}

TEST_F(SaveIndex, CommentsRoundTripWhateverTheyHold) {
    std::string so = SJIS("ソ");  // its second byte is 0x5C, the backslash
    ASSERT_EQ(so.size(), 2u);
    ASSERT_EQ(so[1], '\\');
    const std::string comments[] = {
        "say \"hi\"",
        "#tag, and, commas",
        so + "\"" + so,
        so + "q",
        "back\\slash",
        "\\q literal",
        "; not a comment",
        "",
        so,
        "\\",
        "end\\",
    };
    CSaveFileIndex index;
    int slot = 0;
    for (const std::string& c : comments) index.SetComment(slot++, c);
    ASSERT_EQ(index.Save(), 0);
    CSaveFileIndex loaded;
    ASSERT_EQ(loaded.Load(), 0);
    slot = 0;
    for (const std::string& c : comments) {
        ASSERT_TRUE(loaded.IsExist(slot));
        EXPECT_EQ(loaded.GetEntry(slot).comment, c) << slot;
        ++slot;
    }
}

TEST_F(SaveIndex, MissingFileIsAnEmptyIndex) {
    CSaveFileIndex index;
    // An entry to be lost: a missing file is a success that empties the index.
    index.SetFlags(4, 1);
    EXPECT_EQ(index.Load(), 0);
    EXPECT_TRUE(index.GetEntries().empty());
}

// Damaged files answer 1 and leave the index as it was.
TEST_F(SaveIndex, DamagedFilesAnswerOneAndKeepTheIndex) {
    std::string header(128, '\0');
    std::memcpy(header.data(), "DFPFile", 7);
    std::string huge = header;
    // 1048577, one above 1 MiB, goes in at offset 8 as the claimed size, though only 64 bytes
    // follow the header.
    std::uint32_t claimed = (1u << 20) + 1;
    std::memcpy(huge.data() + 8, &claimed, 4);
    huge += std::string(64, 'x');
    std::string badBody = header;
    std::uint32_t small = 40;
    // Here the claimed 40 is modest, so it is the body that must be refused.
    std::memcpy(badBody.data() + 8, &small, 4);
    badBody += "not zlib at all, not at all";
    const std::string files[] = {
        huge, badBody, std::string((1 << 20) + 1, ' '),  // above 1 MiB however plain
        "1,2,3 #savedataindex 1",                        // values before the first tag
    };
    for (const std::string& file : files) {
        Write(kIndexFile, file);
        CSaveFileIndex index;
        index.SetComment(5, "kept");
        EXPECT_EQ(index.Load(), 1) << file.size();
        ASSERT_TRUE(index.IsExist(5));
        EXPECT_EQ(index.GetEntry(5).comment, "kept");
    }
}

// Having no tags is not damage: unlike the files of the test above, these answer 0 and take the
// old entry away.
TEST_F(SaveIndex, FileWithoutTagsIsEmptyWithoutAReport) {
    for (const std::string& file :
         {std::string(), std::string("; only a comment\n"), std::string("   \r\n\t")}) {
        Write(kIndexFile, file);
        CSaveFileIndex index;
        index.SetComment(5, "gone");
        EXPECT_EQ(index.Load(), 0);
        EXPECT_TRUE(index.GetEntries().empty());
    }
    EXPECT_EQ(Asserts(), 0);
}

TEST_F(SaveIndex, KeepsOnlyTheSaveAndQuickSaveSlotsAndTheIndexTags) {
    // Slots -1, 200, 998 and 1000 lie just outside the range that ends at 199 and the single slot
    // 999, and are dropped. A tag's name must match in full, so savedataindexx is passed over.
    Write(kIndexFile,
          "#savedataindex 0,1,0,\"a\",\"b\",-1\n"
          "#savedataindex 199,2\n"
          "#savedataindex 999,3,1,\"d\",\"q\",-1\n"
          "#savedataindex 200,1\n#savedataindex -1,1\n#savedataindex 998,1\n"
          "#savedataindex 1000,1\n#other 5,1\n#savedataindexx 6,1\n");
    CSaveFileIndex index;
    ASSERT_EQ(index.Load(), 0);
    std::vector<int> slots;
    for (const auto& [slot, entry] : index.GetEntries()) slots.push_back(slot);
    EXPECT_EQ(slots, (std::vector<int>{0, 199, 999}));
    // Missing values read as 0 or empty.
    const SaveIndexEntry& short199 = index.GetEntry(199);
    EXPECT_EQ(short199.episode, 2);
    EXPECT_EQ(short199.flags, 0);
    EXPECT_EQ(short199.date, "");
    EXPECT_EQ(short199.thumbnailNo, 0);
    EXPECT_EQ(index.GetEntry(999).thumbnailNo, -1);
}

TEST_F(SaveIndex, MissingEntryIsReportedAndMade) {
    CSaveFileIndex index;
    EXPECT_FALSE(index.IsExist(12));
    // Asking for an absent slot is not a plain read: it reports and leaves an empty entry behind,
    // so a caller who wants neither asks IsExist first.
    const SaveIndexEntry& e = index.GetEntry(12);
    EXPECT_EQ(Asserts(), 1);
    EXPECT_TRUE(LastAssertHas("ファイルが存在していないようです"));
    EXPECT_EQ(e, SaveIndexEntry{});
    EXPECT_TRUE(index.IsExist(12));
}

TEST_F(SaveIndex, SettersMakeTheEntryAndDeleteCountsIt) {
    CSaveFileIndex index;
    // A setter makes the missing entry without a report, unlike GetEntry, and the episode of the
    // new entry starts at 0.
    index.SetThumbnailNo(9, 4);
    EXPECT_EQ(index.GetEntry(9).thumbnailNo, 4);
    EXPECT_EQ(index.GetEntry(9).episode, 0);
    EXPECT_EQ(index.Delete(9), 1);
    EXPECT_EQ(index.Delete(9), 0);
    std::string name;
    index.GetThumbFileName(name, 7);
    EXPECT_EQ(name, "data/thumb007.dat");
    EXPECT_EQ(Asserts(), 0);
}

// Deleting the last slot must reach the disk: an empty index would leave
// the old file, so the file goes.
TEST_F(SaveIndex, DeletingTheLastSlotRemovesTheFile) {
    CSaveFileIndex index;
    index.SetComment(4, "only");
    ASSERT_EQ(index.Save(), 0);
    ASSERT_TRUE(Exists(kIndexFile));
    index.Delete(4);
    EXPECT_EQ(index.Save(), 0);
    EXPECT_FALSE(Exists(kIndexFile));
    CSaveFileIndex loaded;
    EXPECT_EQ(loaded.Load(), 0);
    EXPECT_TRUE(loaded.GetEntries().empty());
}

TEST_F(SaveIndex, IndexThatDidNotLoadLeavesTheFileAlone) {
    Write(kIndexFile, "1,2 #savedataindex 1");
    CSaveFileIndex index;
    EXPECT_EQ(index.Load(), 1);
    // Save answers 0 without writing. The index is empty after the failed Load, and saving it like
    // an ordinary empty index would remove the file.
    EXPECT_EQ(index.Save(), 0);
    EXPECT_EQ(Read(kIndexFile), "1,2 #savedataindex 1");
}

TEST(SaveDate, TwoDigitsEachOfYearMonthDayHourMinute) {
    // The third field is the day of the week and is skipped: 6 does not appear, and 3 is the day.
    // The year keeps its last two digits, so 2100 gives 00.
    EXPECT_EQ(CAppSaveLoad::FormatDate({2007, 2, 6, 3, 9, 5, 41, 0}), "07/02/03 09:05");
    EXPECT_EQ(CAppSaveLoad::FormatDate({2100, 12, 0, 31, 23, 59, 59, 999}), "00/12/31 23:59");
}

}  // namespace
