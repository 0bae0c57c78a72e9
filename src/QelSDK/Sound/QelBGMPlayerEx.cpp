/*
 * Turns track numbers into files, start times and loop points for the base player, and moves the
 * current and stopped track numbers along with the base's file names. The table must be read
 * before a track can be played; LoadTrackTable does so before it starts the worker. The base
 * methods are not virtual, so calls through a CBGMPlayer reference bypass the track numbers and
 * the halving.
 */
#include "QelSDK/Sound/QelBGMPlayerEx.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

void ReadBGMTrackTable(CDataFileParser& parser, std::vector<BGMTRACK>& tracks) {
    while (std::shared_ptr<CDataTag> tag = parser.GetNextTag()) {
        int index = tag->GetInt(0, 0);
        // A damaged index must not grow the table without bound.
        if (index < 0 || index >= kMaxBGMTracks) {
            LogMessage(QEL_HERE, 0, SJIS("範囲外の値です %d"), index);
            continue;
        }
        BGMTRACK track{tag->GetInt(1, 0), tag->GetInt(2, 0), ""};
        tag->GetString(track.file, 3, "");
        // Index 5 in an empty table makes six entries; 0 to 4 have an empty file name until their
        // own tags come.
        if (static_cast<std::size_t>(index) >= tracks.size())
            tracks.resize(static_cast<std::size_t>(index) + 1, BGMTRACK{0, 0, ""});
        tracks[static_cast<std::size_t>(index)] = std::move(track);
    }
}

int CBGMPlayerEx::ReadTrackTable(const std::string& path) {
    CDataFileParser parser;
    if (parser.Load(path) != 0) return 1;
    tracks_.reserve(30);
    currentTrack_ = -1;
    ReadBGMTrackTable(parser, tracks_);
    return 0;
}

int CBGMPlayerEx::LoadTrackTable(const std::string& path) {
    if (ReadTrackTable(path) != 0) return 1;
    return Start();
}

// The pointer leads into tracks_, so it must not be kept across another reading of the table.
const BGMTRACK* CBGMPlayerEx::Track(unsigned track) const {
    bool exists = track < tracks_.size();
    AssertReport(QEL_HERE, !exists, SJIS("指定したトラックは存在しません %d"),
                 static_cast<int>(track));
    return exists ? &tracks_[track] : nullptr;
}

void CBGMPlayerEx::Play(unsigned track, int start, bool loop) {
    const BGMTRACK* entry = Track(track);
    if (!entry) return;
    int loopStart = loop ? entry->loopStart : -1;
    // 0 stands for the table's start: a track entered with 1500 begins at 1500 ms unless another
    // time is given.
    if (start == 0) start = entry->start;
    // The track plays already: its start and loop are not applied again.
    if (GetCurrentFile() == entry->file) return;
    CBGMPlayer::Play(entry->file, start, loopStart);
    currentTrack_ = static_cast<int>(track);
    stoppedTrack_ = -1;
}

void CBGMPlayerEx::FadePlay(int ticks, int track, int start, bool loop) {
    // Tested before the cast, which would turn -1 into a huge index that Track reports as missing.
    if (track < 0) {
        CBGMPlayer::FadePlay(ticks, "", 0, 0);
        currentTrack_ = -1;
        stoppedTrack_ = -1;
        return;
    }
    const BGMTRACK* entry = Track(static_cast<unsigned>(track));
    if (!entry) return;
    if (start == 0) start = entry->start;
    int loopStart = loop ? entry->loopStart : -1;
    CBGMPlayer::FadePlay(ticks, entry->file, start, loopStart);
    currentTrack_ = track;
    stoppedTrack_ = -1;
}

void CBGMPlayerEx::Stop() {
    if (currentTrack_ >= 0) stoppedTrack_ = currentTrack_;
    currentTrack_ = -1;
    CBGMPlayer::Stop();
}

void CBGMPlayerEx::Resume() {
    if (stoppedTrack_ >= 0) {
        currentTrack_ = stoppedTrack_;
        stoppedTrack_ = -1;
    }
    CBGMPlayer::Resume();
}

void CBGMPlayerEx::SetVolume(int volume) {
    volume_ = volume;
    // Given 10000, the worker gets 5000 while GetVolume answers 10000.
    CBGMPlayer::SetVolume(volume / 2);
}

}  // namespace QelSDK
