#pragma once
// Sound files made for tests, benchmarks and seed corpora: PCM patterns,
// RIFF WAVE files and Ogg Vorbis files encoded with libvorbisenc. Header
// only, so that programs outside the tests can use it too.

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace qeltest {

// Interleaved 16-bit samples of a sine tone at `hz`, the same in every
// channel.
inline std::vector<std::int16_t> SineTone(int rate, int channels, int frames, double hz,
                                          double amplitude = 12000.0) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * channels);
    const double step = 2.0 * 3.14159265358979323846 * hz / rate;
    for (int i = 0; i < frames; ++i) {
        auto s = static_cast<std::int16_t>(std::lround(amplitude * std::sin(step * i)));
        for (int c = 0; c < channels; ++c) pcm[static_cast<std::size_t>(i) * channels + c] = s;
    }
    return pcm;
}

// Frame i holds i in its first channel (mod 30000) and -i in the second, so
// that every frame tells where it came from.
inline std::vector<std::int16_t> CountingFrames(int channels, int frames) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[static_cast<std::size_t>(i) * channels + c] =
                static_cast<std::int16_t>((c % 2 ? -1 : 1) * (i % 30000));
    return pcm;
}

inline void PutLe16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void PutLe32(std::string& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

// One RIFF chunk: id, size and data, padded to an even length.
inline std::string Chunk(const std::string& id, const std::string& data) {
    std::string out = id;
    PutLe32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    if (data.size() % 2) out += '\0';
    return out;
}

// The 16 bytes of a PCM "fmt " chunk's data.
inline std::string WaveFormatData(int rate, int bits, int channels) {
    std::string f;
    PutLe16(f, 1);
    PutLe16(f, static_cast<unsigned>(channels));
    PutLe32(f, static_cast<std::uint32_t>(rate));
    PutLe32(f, static_cast<std::uint32_t>(rate * channels * bits / 8));
    PutLe16(f, static_cast<unsigned>(channels * bits / 8));
    PutLe16(f, static_cast<unsigned>(bits));
    return f;
}

// "RIFF" size "WAVE" followed by the chunks given.
inline std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    PutLe32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

inline std::string PcmBytes(const std::vector<std::int16_t>& pcm) {
    return std::string(reinterpret_cast<const char*>(pcm.data()), pcm.size() * 2);
}

// A plain PCM WAVE file of 16-bit samples.
inline std::string MakeWave(int rate, int channels, const std::vector<std::int16_t>& pcm) {
    return Riff(Chunk("fmt ", WaveFormatData(rate, 16, channels)) + Chunk("data", PcmBytes(pcm)));
}

// An Ogg Vorbis file of the samples (quality 0.4, variable bit rate). Files
// with other serial numbers can be joined into one chained file.
inline std::string EncodeOgg(int rate, int channels, const std::vector<std::int16_t>& pcm,
                             float quality = 0.4f, int serial = 1) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string out;
    ogg_page page;
    auto drain = [&](bool flush) {
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.append(reinterpret_cast<const char*>(page.header), page.header_len);
            out.append(reinterpret_cast<const char*>(page.body), page.body_len);
        }
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    drain(true);

    auto blocksOut = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                drain(false);
            }
        }
    };
    const int frames = static_cast<int>(pcm.size() / channels);
    for (int at = 0; at < frames; at += 4096) {
        int n = std::min(4096, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = pcm[static_cast<std::size_t>(at + i) * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&dsp, n);
        blocksOut();
    }
    vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    blocksOut();
    drain(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The same Ogg Vorbis file with another rate stated in its identification
// header, as a damaged file may state one; the page's checksum is made
// again so that the library reads the header as it stands.
inline std::string WithStatedOggRate(std::string ogg, std::uint32_t rate) {
    auto* bytes = reinterpret_cast<unsigned char*>(ogg.data());
    ogg_page page;
    page.header = bytes;
    page.header_len = 27 + bytes[26];
    page.body = bytes + page.header_len;
    page.body_len = 0;
    for (int i = 0; i < bytes[26]; ++i) page.body_len += bytes[27 + i];
    // Packet type, "vorbis", the version and the channel count come first.
    for (int i = 0; i < 4; ++i) page.body[12 + i] = static_cast<unsigned char>(rate >> (8 * i));
    ogg_page_checksum_set(&page);
    return ogg;
}

// The same Ogg Vorbis file with its last page stating another end (the
// granule position, in frames), as a damaged file may; the page's checksum
// is made again.
inline std::string WithStatedOggEnd(std::string ogg, std::int64_t frames) {
    auto* bytes = reinterpret_cast<unsigned char*>(ogg.data());
    ogg_page page{};
    for (std::size_t at = 0; at + 27 <= ogg.size();) {
        page.header = bytes + at;
        page.header_len = 27 + bytes[at + 26];
        page.body = page.header + page.header_len;
        page.body_len = 0;
        for (int i = 0; i < bytes[at + 26]; ++i) page.body_len += bytes[at + 27 + i];
        at += static_cast<std::size_t>(page.header_len + page.body_len);
    }
    for (int i = 0; i < 8; ++i) page.header[6 + i] = static_cast<unsigned char>(frames >> (8 * i));
    ogg_page_checksum_set(&page);
    return ogg;
}

}  // namespace qeltest
