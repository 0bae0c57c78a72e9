/*
 * Keeps the slot entries in a map and converts that map to and from one tagged data file. Load
 * fills a separate map and moves it in at the end, so a failure leaves the present entries alone.
 * Comments go through EncodeComment on the way out and DecodeComment on the way in, so a change to
 * one needs the matching change to the other. Delete sets a flag that lets Save tell an index
 * emptied by deletes from one that never held anything.
 */
#include "CSaveFileIndex.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "platform/system/FileSystem.h"

namespace {

constexpr const char* kTagName = "savedataindex";

// Applied when reading only: the setters accept any number, but Load drops a tag whose slot lies
// outside these.
bool IsKeptSlot(int slot) {
    return (slot >= 0 && slot < CSaveFileIndex::kSlotCount) ||
           slot == CSaveFileIndex::kQuickSaveSlot;
}

// The text size that a compressed file's header claims, or 0 for text.
std::uint32_t ClaimedTextSize(const std::vector<std::uint8_t>& bytes) {
    constexpr std::size_t kHeader = 128;
    // The size is tested first, so neither the comparisons nor the read of bytes 8 to 11 can pass
    // the end of a short file.
    bool compressed = bytes.size() > kHeader && (std::memcmp(bytes.data(), "DFPF", 4) == 0 ||
                                                 std::memcmp(bytes.data() + 4, "ile", 4) == 0);
    if (!compressed) return 0;
    const std::uint8_t* p = bytes.data() + 8;
    // Lowest byte first: 00 10 00 00 gives 4096.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

}  // namespace

// For example, a"b\c is stored as a\qb\\c.
std::string CSaveFileIndex::EncodeComment(const std::string& comment) {
    std::string out;
    for (std::size_t i = 0; i < comment.size(); ++i) {
        std::size_t width = QelSDK::GetCharWidth(comment, i);
        if (width == 2) {
            out.append(comment, i, 2);
            ++i;
        } else if (comment[i] == '\\') {
            out += "\\\\";
        } else if (comment[i] == '"') {
            out += "\\q";
        } else {
            out += comment[i];
        }
    }
    return out;
}

// Both characters of an escape are consumed together, so a stored \\q becomes \q: the first two
// make one '\', and the q then stands for itself.
std::string CSaveFileIndex::DecodeComment(const std::string& stored) {
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        std::size_t width = QelSDK::GetCharWidth(stored, i);
        if (width == 2) {
            out.append(stored, i, 2);
            ++i;
        } else if (stored[i] == '\\' && i + 1 < stored.size() &&
                   (stored[i + 1] == '\\' || stored[i + 1] == 'q')) {
            out += stored[i + 1] == 'q' ? '"' : '\\';
            ++i;
        } else {
            out += stored[i];  // any other byte, or a '\' that escapes nothing
        }
    }
    return out;
}

int CSaveFileIndex::Load() {
    if (!QelSDK::CFileRead::Exists(kFileName)) {
        entries_.clear();
        deletedSinceLoad_ = false;
        return 0;
    }
    QelSDK::CFileRead file;
    if (file.Open(kFileName) != 0) return 1;
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (file.GetSize() > kMaxFileBytes) {
        QelSDK::LogMessage(QEL_HERE, 0, SJIS("セーブデータの目次が壊れています %s"), kFileName);
        return 1;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.GetSize()));
    if (file.Read(bytes.data(), static_cast<int>(bytes.size())) != file.GetSize()) return 1;
    auto parser = std::make_unique<QelSDK::CDataFileParser>();
    // The claimed size is tested before the parser runs, so a small file that promises a huge text
    // is refused without being unpacked.
    if (ClaimedTextSize(bytes) > static_cast<std::uint32_t>(kMaxFileBytes) ||
        parser->LoadFromMemory(bytes) != 0) {
        QelSDK::LogMessage(QEL_HERE, 0, SJIS("セーブデータの目次が壊れています %s"), kFileName);
        return 1;
    }
    // A file without tags is an empty index (asking such a parser for its
    // first tag would report it).
    std::vector<std::uint8_t> probe;
    parser->Serialize(probe, false);
    std::map<int, SaveIndexEntry> read;
    if (!probe.empty()) {
        while (auto tag = parser->GetNextTag()) {
            if (tag->GetName() != kTagName) continue;
            int slot = tag->GetInt(0, 0);
            if (!IsKeptSlot(slot)) continue;
            SaveIndexEntry entry;
            entry.episode = tag->GetInt(1, 0);
            entry.flags = tag->GetInt(2, 0);
            tag->GetString(entry.date, 3, "");
            std::string comment;
            tag->GetString(comment, 4, "");
            entry.comment = DecodeComment(comment);
            entry.thumbnailNo = tag->GetInt(5, 0);
            // When a slot occurs twice, the later tag wins.
            read[slot] = std::move(entry);
        }
    }
    entries_ = std::move(read);
    deletedSinceLoad_ = false;
    return 0;
}

int CSaveFileIndex::Save() {
    if (entries_.empty()) {
        // Writing no tags would leave the old file, and the deleted slots
        // with it.
        if (!deletedSinceLoad_ || !QelSDK::CFileRead::Exists(kFileName)) return 0;
        if (!platform::RemoveFile(kFileName)) {
            QelSDK::LogMessage(QEL_HERE, 0, SJIS("ファイルの削除に失敗 %s"), kFileName);
            return 1;
        }
        // Cleared only after the file is gone, so a failed removal is tried again by the next Save
        // of the empty index.
        deletedSinceLoad_ = false;
        return 0;
    }
    QelSDK::CDataFileParser parser;
    for (const auto& [slot, entry] : entries_) {
        auto tag = std::make_shared<QelSDK::CDataTag>();
        tag->SetName(kTagName);
        // The order of these six values is the file format: Load reads them back by position, 0
        // for the slot to 5 for thumbnailNo.
        tag->AddInt(slot);
        tag->AddInt(entry.episode);
        tag->AddInt(entry.flags);
        tag->AddString(entry.date);
        tag->AddString(EncodeComment(entry.comment));
        tag->AddInt(entry.thumbnailNo);
        parser.AddTag(tag);
    }
    return parser.Save(kFileName, true);
}

const SaveIndexEntry& CSaveFileIndex::GetEntry(int slot) {
    auto found = entries_.find(slot);
    // The condition names the fault: true reports, the reverse of a plain assert.
    QelSDK::AssertReport(QEL_HERE, found == entries_.end(),
                         SJIS("ファイルが存在していないようです"));
    if (found != entries_.end()) return found->second;
    // The new entry is real: IsExist is true for the slot from now on and the next Save writes it.
    // The reference stays valid until the slot is deleted or Load replaces the map.
    return entries_[slot];
}

int CSaveFileIndex::Delete(int slot) {
    int removed = static_cast<int>(entries_.erase(slot));
    if (removed) deletedSinceLoad_ = true;
    return removed;
}

void CSaveFileIndex::GetThumbFileName(std::string& out, int slot) const {
    char name[32];
    // Pads to three digits: slot 7 gives data/thumb007.dat.
    std::snprintf(name, sizeof(name), "data/thumb%03d.dat", slot);
    out = name;
}
