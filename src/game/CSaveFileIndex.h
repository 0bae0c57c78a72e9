#pragma once
// The save index: one entry per used save slot, kept in memory and in
// "data/comm.dat" (a compressed tagged data file, one "savedataindex" tag
// per slot in ascending slot order). Slots 0 to 199 are the save screens',
// 999 the quick save.
//
// Typical use: CApp loads it at start-up; the save and load screens read
// entries and change flags and comments in memory; every save and the
// shutdown write it whole (Save).

#include <map>
#include <string>

// One slot of the save index.
struct SaveIndexEntry {
    int episode = 0;
    int flags = 0;  // bit 0: the protect mark (shown; overwrite and delete still ask)
    std::string date;
    std::string comment;
    // -1: the slot has its own thumbnail and resume files; 0 to 7: a cell
    // of the scenario thumbnail picture.
    int thumbnailNo = 0;

    bool operator==(const SaveIndexEntry&) const = default;
};

class CSaveFileIndex {
public:
    static constexpr const char* kFileName = "data/comm.dat";
    static constexpr int kQuickSaveSlot = 999;
    static constexpr int kSlotCount = 200;
    // A larger index file, or text, is damaged: 200 full entries fit well.
    static constexpr int kMaxFileBytes = 1 << 20;

    // 0 when the file is missing (the index is then empty) or was read;
    // 1 when it is damaged or cannot be read (the index stays as it was).
    // Only slots 0 to 199 and 999 are taken.
    int Load();
    // Writes the whole index. An index emptied by deletes removes the
    // file; one that is empty otherwise leaves the file alone. 0 written
    // (or nothing to do); else the writer's failure (logged).
    int Save();

    bool IsExist(int slot) const { return entries_.count(slot) != 0; }
    // The slot's entry; a missing slot is reported and an empty entry made.
    const SaveIndexEntry& GetEntry(int slot);
    // Each sets one field, making the entry (all fields 0 or empty) first.
    void SetEpisode(int slot, int episode) { entries_[slot].episode = episode; }
    void SetFlags(int slot, int flags) { entries_[slot].flags = flags; }
    void SetDate(int slot, const std::string& date) { entries_[slot].date = date; }
    void SetComment(int slot, const std::string& comment) { entries_[slot].comment = comment; }
    void SetThumbnailNo(int slot, int no) { entries_[slot].thumbnailNo = no; }
    // Puts a whole entry in place of the slot's.
    void SetEntry(int slot, const SaveIndexEntry& entry) { entries_[slot] = entry; }
    // Entries removed: 0 or 1.
    int Delete(int slot);
    // "data/thumb%03d.dat" of the slot.
    void GetThumbFileName(std::string& out, int slot) const;

    const std::map<int, SaveIndexEntry>& GetEntries() const { return entries_; }

    // The comment as stored: the data file's strings cannot hold '"', so
    // '"' and '\' are written as "\q" and "\\" (two-byte characters, whose
    // second byte may be '\', pass whole). Decode reverses it.
    static std::string EncodeComment(const std::string& comment);
    static std::string DecodeComment(const std::string& stored);

private:
    std::map<int, SaveIndexEntry> entries_;
    bool deletedSinceLoad_ = false;
};
