#pragma once
// The music player of the game: tracks by number from the track table
// "system\BGMDATA.txt", every volume halved.

#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Sound/QelBGMPlayer.h"

namespace QelSDK {

struct BGMTRACK {
    int loopStart;  // ms
    int start;      // ms
    std::string file;
};

// Every tag, whatever its name, is one track: index, loop start, start and
// file. The table grows to the highest index + 1; a later tag with the same
// index replaces the earlier. Indexes below 0 or from kMaxBGMTracks on are
// logged and left out.
inline constexpr int kMaxBGMTracks = 4096;
void ReadBGMTrackTable(CDataFileParser& parser, std::vector<BGMTRACK>& tracks);

class CBGMPlayerEx : public CBGMPlayer {
public:
    CBGMPlayerEx() = default;
    ~CBGMPlayerEx() override = default;

    // Reads the table and starts the worker: 0, or 1 when the file cannot
    // be read (the worker is not started then).
    int LoadTrackTable(const std::string& path);
    // Nothing when the track's file is what plays already.
    void Play(unsigned track, int start, bool loop);
    // A negative track fades the music out.
    void FadePlay(int ticks, int track, int start, bool loop);
    // No current track until Resume or new music.
    void Stop();
    // The stopped track is current again unless other music was asked for.
    void Resume();
    // The music always plays at half the volume it is given.
    void SetVolume(int volume);
    // The volume last given to SetVolume (before the halving).
    int GetVolume() const { return volume_; }
    int GetTrack() const { return currentTrack_; }

protected:
    // The first step of LoadTrackTable: the table alone, 0 or 1.
    int ReadTrackTable(const std::string& path);

private:
    // The entry of a track; null (after reporting) when there is none.
    const BGMTRACK* Track(unsigned track) const;

    int currentTrack_ = -1;
    int stoppedTrack_ = -1;  // the current track at the last Stop, until new music
    int volume_ = 10000;
    std::vector<BGMTRACK> tracks_;
};

}  // namespace QelSDK
