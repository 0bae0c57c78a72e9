#pragma once
// The state of the game in progress that a save slot keeps: the script
// variables 100 to 309 (saved values 0 to 209) and the scenario being
// played. Stored raw as "data/SaveData%03d.dat" of the slot, 848 bytes.
//
// Typical use: the game routine resets it at a new game, the adventure
// scene copies its variables in at its end, and the save and load entry
// points write and read it with the rest of the slot.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

struct SaveDataRecord {
    std::int32_t reserved;  // 0
    std::int32_t values[210];
    std::int32_t scenario;  // -1 after a reset
};

static_assert(std::endian::native == std::endian::little, "the record is stored as laid out");
static_assert(sizeof(SaveDataRecord) == 848);
static_assert(offsetof(SaveDataRecord, values) == 4);
static_assert(offsetof(SaveDataRecord, scenario) == 844);

class CSaveData {
public:
    static constexpr int kValueCount = 210;
    static constexpr int kFileSize = static_cast<int>(sizeof(SaveDataRecord));

    CSaveData() { Clear(); }

    // Every byte 0.
    void Clear();
    // Every byte 0, then scenario -1.
    void Reset();

    // i from 0 to 209; outside it reports, reads 0 and writes nothing.
    int GetValue(int i) const;
    void SetValue(int i, int value);
    int GetValueCount() const { return kValueCount; }
    int GetScenario() const { return r_.scenario; }
    void SetScenario(int scenario) { r_.scenario = scenario; }

    // Reads the slot's file. 0 read; 1 when it is missing, unreadable or
    // not exactly 848 bytes (logged): the record then stays as it was.
    int Load(int slot);
    // Replaces the slot's file whole. 0 written; 1 failed (logged).
    int Save(int slot);

    // "data/SaveData%03d.dat" of the slot.
    static std::string GetFileName(int slot);

    const SaveDataRecord& GetRecord() const { return r_; }

private:
    SaveDataRecord r_;
};
