// The decoder factory and the WAVE and Ogg Vorbis decoders.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "LogCapture.h"
#include "QelSDK/Auxiliary/FileIO/QelFileReadMemory.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderFactory.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderOggVorbis.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderWave.h"
#include "QelTestSupport.h"
#include "SoundFixtures.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using namespace qeltest;

namespace {

// Exercises decoder selection, opening, reading and seeking on small files built in memory and
// written to a scratch folder. The factory is asked for a decoder by name, and the result is told
// apart by its dynamic type before one is opened. The other tests drive the WAVE and Ogg decoders
// directly, through a file name or a reader object. Lengths, positions and read counts are in
// frames, so a stereo buffer needs two samples for each. Each test gets its own folder and log
// capture.
class Decoders : public ::testing::Test {
protected:
    ScratchDir folder;
    LogCapture log;
};

enum class Kind { None, Wave, Ogg };

// A null pointer fails both casts and gives None, so "no decoder" and "some other decoder" look
// the same here.
Kind KindOf(const std::shared_ptr<ISoundDecoder>& d) {
    if (std::dynamic_pointer_cast<CSoundDecoderWave>(d)) return Kind::Wave;
    if (std::dynamic_pointer_cast<CSoundDecoderOggVorbis>(d)) return Kind::Ogg;
    return Kind::None;
}

TEST_F(Decoders, TheOggProbeRunsFirstAndWaveGoesByTheNameAlone) {
    std::string ogg = EncodeOgg(22050, 1, SineTone(22050, 1, 2205, 440));
    folder.WriteFile("voice.OGG", ogg);
    folder.WriteFile("fake.wav", ogg);
    folder.WriteFile("real.wav", MakeWave(22050, 1, SineTone(22050, 1, 100, 440)));
    folder.WriteFile("note.txt", "just text");
    folder.WriteFile("tiny.ogg", "Og");
    struct Case {
        const char* name;
        Kind kind;
    };
    // missing.WAV gets a decoder because its suffix decides, in either case of letters;
    // missing.ogg has no content to probe and gets none. tiny.ogg holds two bytes, fewer than the
    // four of the "OggS" mark.
    const Case cases[] = {
        {"voice.OGG", Kind::Ogg},    {"fake.wav", Kind::Ogg},  {"real.wav", Kind::Wave},
        {"missing.WAV", Kind::Wave}, {"note.txt", Kind::None}, {"missing.ogg", Kind::None},
        {"tiny.ogg", Kind::None},
    };
    CSoundDecoderFactory factory;
    for (const Case& c : cases) {
        // Starts null in each round, so a decoder from the case before cannot pass for this one's.
        std::shared_ptr<ISoundDecoder> d;
        int result = factory.CreateDecoder(c.name, d);
        EXPECT_EQ(result, c.kind == Kind::None ? 1 : 0) << c.name;
        EXPECT_EQ(KindOf(d), c.kind) << c.name;
    }
    std::shared_ptr<ISoundDecoder> d;
    ASSERT_EQ(factory.CreateDecoder("fake.wav", d), 0);
    EXPECT_EQ(d->Open("fake.wav"), 0) << "decoded as Ogg";
    EXPECT_EQ(d->GetTotal(), 2205);
}

// --- WAVE ---

std::string Fmt(int rate, int bits, int channels) {
    return Chunk("fmt ", WaveFormatData(rate, bits, channels));
}

// Frame counts follow from the size alone: 400 bytes of 16-bit stereo are 400 / 4 = 100 frames.
std::string Data(int bytes) {
    return Chunk("data", std::string(static_cast<std::size_t>(bytes), '\x11'));
}

// Takes the stated size apart from the data, so that a chunk can claim more bytes than follow it.
std::string RawChunk(const std::string& id, std::uint32_t size, const std::string& data) {
    std::string out = id;
    PutLe32(out, size);
    return out + data;
}

TEST_F(Decoders, WaveFilesAreCheckedBeforeTheyAreDecoded) {
    struct Case {
        const char* what;
        std::string bytes;
        // 2 when the file is not marked as RIFF and WAVE, 3 when its chunks yield no usable format
        // or data.
        int result;
        int frames;
    };
    // States 4000 bytes but holds 400: the frames are counted from what is there, 400 / 4 = 100.
    std::string cutData = Riff(Fmt(44100, 16, 2) + RawChunk("data", 4000, std::string(400, 'x')));
    // The size near 2^32 is odd: 0xFFFFFFF7 plus one pad byte plus the 8-byte chunk header is
    // exactly 2^32. A 32-bit sum would wrap to 0 and a chunk walk would stay on the same chunk.
    const Case cases[] = {
        {"16-bit stereo", Riff(Fmt(44100, 16, 2) + Data(400)), 0, 100},
        {"8-bit mono", Riff(Fmt(8000, 8, 1) + Data(33)), 0, 33},
        {"odd LIST chunk first", Riff(Chunk("LIST", "abc") + Fmt(22050, 16, 1) + Data(20)), 0, 10},
        {"data before fmt", Riff(Data(8) + Fmt(22050, 16, 2)), 0, 2},
        {"data cut by the end of the file", cutData, 0, 100},
        {"no RIFF", "RIFX" + Riff(Fmt(44100, 16, 2) + Data(4)).substr(4), 2, 0},
        {"not WAVE", Riff(Fmt(44100, 16, 2)).replace(8, 4, "AVI "), 2, 0},
        {"three bytes", "RIF", 2, 0},
        {"no fmt", Riff(Data(400)), 3, 0},
        {"no data", Riff(Fmt(44100, 16, 2)), 3, 0},
        {"short fmt", Riff(Chunk("fmt ", "\x01\x00\x02\x00") + Data(4)), 3, 0},
        {"rate 99", Riff(Fmt(99, 16, 2) + Data(4)), 3, 0},
        {"rate 200001", Riff(Fmt(200001, 16, 2) + Data(4)), 3, 0},
        {"24 bits", Riff(Fmt(44100, 24, 2) + Data(6)), 3, 0},
        {"no channels", Riff(Fmt(44100, 16, 0) + Data(4)), 3, 0},
        {"chunk size near 2^32",
         Riff(Fmt(44100, 16, 2) + RawChunk("junk", 0xFFFFFFF7u, "") + Data(4)), 3, 0},
        {"data past the first 2048 bytes",
         Riff(Fmt(44100, 16, 2) + Chunk("LIST", std::string(3000, 'z')) + Data(4)), 3, 0},
    };
    for (const Case& c : cases) {
        folder.WriteFile("case.wav", c.bytes);
        CSoundDecoderWave wave;
        EXPECT_EQ(wave.Open("case.wav"), c.result) << c.what;
        // Checked after refusals too: a failed Open must leave a length of 0.
        EXPECT_EQ(wave.GetTotal(), c.frames) << c.what;
    }
    // Twelve of the cases above are refused, each with at least one such line.
    EXPECT_GE(log.Count(SJIS("case.wav はwaveファイルでありません")), 12);
}

TEST_F(Decoders, AMissingWaveFileIsLogged) {
    CSoundDecoderWave wave;
    EXPECT_EQ(wave.Open("gone.wav"), 1);
    EXPECT_EQ(log.Count(SJIS("gone.wav の読み込みに失敗")), 1);
}

TEST_F(Decoders, WaveReadsStopAtTheEndOfTheSamples) {
    auto pcm = CountingFrames(2, 1300);
    // The chunk after the samples makes the end of the data differ from the end of the file; a
    // read bounded by the file alone would return its bytes as sound.
    folder.WriteFile("count.wav", Riff(Fmt(44100, 16, 2) + Chunk("data", PcmBytes(pcm)) +
                                       Chunk("LIST", "trailing chunk")));
    CSoundDecoderWave wave;
    ASSERT_EQ(wave.Open("count.wav"), 0);
    EXPECT_EQ(wave.GetRate(), 44100);
    EXPECT_EQ(wave.GetChannels(), 2);
    EXPECT_EQ(wave.GetBits(), 16);
    std::vector<std::int16_t> out(2 * 1000);
    EXPECT_EQ(wave.Read(out.data(), 1000), 1000u);
    EXPECT_EQ(out[2 * 999], 999);
    EXPECT_EQ(wave.Tell(), 1000);
    EXPECT_EQ(wave.Read(out.data(), 1000), 300u) << "300 were left";
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], -1000);
    EXPECT_EQ(wave.Read(out.data(), 1000), 0u);

    EXPECT_EQ(wave.Seek(5, kSoundSeekBegin), 0);
    EXPECT_EQ(wave.Read(out.data(), 1), 1u);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(wave.Seek(-10, kSoundSeekEnd), 0);
    EXPECT_EQ(wave.Tell(), 1290);
    // A seek past the 1300 frames is accepted and shows up as an empty read, while one before the
    // start is refused.
    EXPECT_EQ(wave.Seek(5000, kSoundSeekBegin), 0);
    EXPECT_EQ(wave.Read(out.data(), 10), 0u) << "nothing after a seek past the samples";
    EXPECT_NE(wave.Seek(-1, kSoundSeekBegin), 0);
}

TEST_F(Decoders, AWaveDecoderReadsABlockInMemory) {
    std::string bytes = MakeWave(11025, 1, CountingFrames(1, 50));
    auto reader = std::make_shared<CFileReadMemory>();
    reader->Open(bytes.data(), static_cast<int>(bytes.size()));
    CSoundDecoderWave wave;
    ASSERT_EQ(wave.OpenReader(reader, "memory"), 0);
    EXPECT_EQ(wave.GetTotal(), 50);
    std::int16_t s[50];
    // Asks for ten frames more than the array holds, so the decoder's own limit of 50 is what
    // keeps the write inside it.
    EXPECT_EQ(wave.Read(s, 60), 50u);
    EXPECT_EQ(s[49], 49);
}

// --- Ogg Vorbis ---

// Correlation of a decoded channel with the tone it was made from.
double Likeness(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b,
                std::size_t count) {
    // Sums in double: the third square of a full-scale sample would already overflow an int.
    // Dividing by both energies makes the result independent of loudness, so a copy at half volume
    // still gives 1.
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < count; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

TEST_F(Decoders, OggDecodesToSixteenBitFramesAndSeeksByFrame) {
    auto tone = SineTone(44100, 2, 44100, 441);
    folder.WriteFile("music.ogg", EncodeOgg(44100, 2, tone));
    CSoundDecoderOggVorbis ogg;
    ASSERT_EQ(ogg.Open("music.ogg"), 0);
    EXPECT_EQ(ogg.GetRate(), 44100);
    EXPECT_EQ(ogg.GetChannels(), 2);
    EXPECT_EQ(ogg.GetBits(), 16);
    EXPECT_EQ(ogg.GetTotal(), 44100);
    // The first read fills 2000 samples, so the second starts there and gets the remaining 44100 -
    // 1000 = 43100 frames.
    std::vector<std::int16_t> out(2 * 44100 + 200);
    EXPECT_EQ(ogg.Read(out.data(), 1000), 1000u) << "4000 bytes in as many calls as needed";
    EXPECT_EQ(ogg.Tell(), 1000);
    EXPECT_EQ(ogg.Read(out.data() + 2000, 44100), 43100u);
    // This read must leave the buffer alone, as the comparison below still needs its start.
    EXPECT_EQ(ogg.Read(out.data(), 10), 0u);
    // The codec is lossy, so the samples are compared by shape and not for equality.
    EXPECT_GT(Likeness(out, tone, tone.size()), 0.99);

    EXPECT_EQ(ogg.Seek(22050, kSoundSeekBegin), 0);
    EXPECT_EQ(ogg.Tell(), 22050);
    EXPECT_EQ(ogg.Seek(-100, kSoundSeekEnd), 0);
    EXPECT_EQ(ogg.Tell(), 44000);
    EXPECT_EQ(ogg.Seek(50, kSoundSeekCurrent), 0);
    EXPECT_EQ(ogg.Tell(), 44050);
    EXPECT_LT(ogg.Seek(100000, kSoundSeekBegin), 0) << "the library's own failure";
}

TEST_F(Decoders, OggReadsNeverPassTheFramesOfTheFormatOpened) {
    // A chained file whose second part has more channels than the first.
    std::string chained = EncodeOgg(22050, 1, SineTone(22050, 1, 4000, 440), 0.4f, 1) +
                          EncodeOgg(22050, 2, SineTone(22050, 2, 4000, 440), 0.4f, 2);
    folder.WriteFile("chained.ogg", chained);
    CSoundDecoderOggVorbis ogg;
    ASSERT_EQ(ogg.Open("chained.ogg"), 0);
    ASSERT_EQ(ogg.GetChannels(), 1);
    constexpr std::int16_t kGuard = 0x7A7A;
    // The bound only keeps a decoder that never reports its end from hanging the test: both parts
    // together hold 8000 frames, or 16 rounds of 500.
    for (int round = 0; round < 100; ++round) {
        // 500 mono frames, then as much again that must stay untouched.
        std::vector<std::int16_t> out(1000, kGuard);
        // If the stereo part were written as it is, 500 frames would take all 1000 samples and
        // overwrite the guard half.
        unsigned got = ogg.Read(out.data(), 500);
        ASSERT_LE(got, 500u);
        for (std::size_t i = 500; i < out.size(); ++i)
            ASSERT_EQ(out[i], kGuard) << "written past the frames asked for, round " << round;
        if (got == 0) break;
    }
}

TEST_F(Decoders, OggOpenTellsAMissingFileFromAStreamThatIsNotVorbis) {
    // The page mark is right and the rest is filler, so the file is found and read but no stream
    // can be set up from it.
    folder.WriteFile("bad.ogg", "OggS" + std::string(200, '\x07'));
    CSoundDecoderOggVorbis ogg;
    EXPECT_EQ(ogg.Open("missing.ogg"), 1);
    EXPECT_EQ(ogg.Open("bad.ogg"), 2);
    // Installed after both failed opens, so the single box counted below comes from GetTotal
    // alone.
    MessageBoxAnswer answer(platform::IDNO);
    EXPECT_EQ(ogg.GetTotal(), 0);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_NE(answer.LastText().find(SJIS("まだ開いていません")), std::string::npos);
}

// A reader that cannot move backwards, as a pipe would be.
class ForwardOnlyReader : public CFileReadMemory {
public:
    // Refuses each move, forward ones too; reading in sequence still works through the base class.
    int Seek(int, int) override { return -1; }
};

TEST_F(Decoders, AnOggStreamThatCannotSeekIsRefusedAndCleared) {
    std::string bytes = EncodeOgg(22050, 1, SineTone(22050, 1, 22050, 300));
    auto reader = std::make_shared<ForwardOnlyReader>();
    reader->Open(bytes.data(), static_cast<int>(bytes.size()));
    CSoundDecoderOggVorbis ogg;
    // After the refusal the decoder must count as closed: Tell then answers 0 and raises the same
    // kind of report as one never opened.
    EXPECT_EQ(ogg.OpenReader(reader), 3);
    MessageBoxAnswer answer(platform::IDNO);
    EXPECT_EQ(ogg.Tell(), 0);
    EXPECT_EQ(answer.Count(), 1) << "no longer open";
}

}  // namespace
