// Writes the seed corpora of the sound fuzz targets below the folder given
// (the source tree's fuzz/corpus): a few small WAVE and Ogg Vorbis files and
// music track tables.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "../tests/common/SoundFixtures.h"

namespace fs = std::filesystem;
using namespace qeltest;

namespace {

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sound_seeds <fuzz/corpus folder>\n";
        return 2;
    }
    fs::path root = argv[1];
    Write(root / "wave_decoder" / "stereo16.wav", MakeWave(44100, 2, SineTone(44100, 2, 64, 440)));
    Write(root / "wave_decoder" / "mono8_list.wav",
          Riff(Chunk("LIST", "odd") + Chunk("fmt ", WaveFormatData(8000, 8, 1)) +
               Chunk("data", std::string(40, '\x90'))));
    Write(root / "ogg_decoder" / "mono.ogg", EncodeOgg(8000, 1, SineTone(8000, 1, 800, 300), 0.0f));
    Write(root / "ogg_decoder" / "stereo.ogg",
          EncodeOgg(11025, 2, SineTone(11025, 2, 1500, 500), 0.0f));
    // Chained: the second part has more channels than the first.
    Write(root / "ogg_decoder" / "chained.ogg",
          EncodeOgg(8000, 1, SineTone(8000, 1, 800, 300), 0.0f, 1) +
              EncodeOgg(8000, 2, SineTone(8000, 2, 4000, 300), 0.0f, 2));
    Write(root / "bgm_track_table" / "BGMDATA.txt",
          "; index, loop start, start, file\r\n"
          "#bgm 1, 12000, 0, \"bgm\\bgm01.ogg\"\r\n"
          "#bgm 2, 0, 1500, \"bgm\\bgm02.ogg\"\r\n"
          "#bgm 5, 3000, 0, \"bgm\\bgm05.ogg\"\r\n");
    Write(root / "bgm_track_table" / "odd.txt", "#a -1,0,0,\"x\"\n#b 2147483647\n#c 3,\"q\",7,9\n");
    return 0;
}
