// tests/audio/sound_files.cpp - test sounds: synthesis, WAV and Ogg writing.
#include "tests/audio/sound_files.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

namespace zyn::test {

// Makes test sounds in memory and turns them into file contents. Tone and Ramp produce interleaved
// 16-bit samples, WavBytes puts a 44-byte header before them, and OggBytes runs them through the
// Vorbis encoder and collects the finished Ogg pages. WriteFileBytes stores either result on disk.
// A refused encoder setup or a file that cannot be opened is reported by an exception.
std::vector<int16_t> Tone(int32_t frames, int32_t channels, int32_t rate, double hz, int32_t amplitude) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    for (int32_t f = 0; f < frames; ++f) {
        // The phase is worked out afresh from the frame number, so rounding errors do not build up
        // over a long tone.
        const double v = amplitude * std::sin(2.0 * M_PI * hz * f / rate);
        for (int32_t c = 0; c < channels; ++c) out[static_cast<size_t>(f) * channels + c] = static_cast<int16_t>(v);
    }
    return out;
}

std::vector<int16_t> Ramp(int32_t frames, int32_t channels, int16_t first) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    int32_t v = first;
    for (auto& s : out) {
        // Checked before storing, so a start at 29999 gives 29999, 30000, 1, 2. The count runs
        // over samples, not frames: in stereo, left gets 1 and right gets 2.
        if (v == 0 || v > 30000) v = 1;
        s = static_cast<int16_t>(v);
        v += 1;
    }
    return out;
}

namespace {
// Low byte first, as WAV requires: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFFu);
    Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
}  // namespace

std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int32_t channels, int32_t rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: 100 mono samples are 200 data bytes, so
    // 236 is written for a 244-byte file.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    // Bytes per second: 44100 Hz in stereo gives 176400.
    Put32(b, static_cast<uint32_t>(rate * channels * 2));
    Put16(b, static_cast<uint32_t>(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
    return b;
}

std::vector<uint8_t> OggBytes(const std::vector<int16_t>& samples, int32_t channels, int32_t rate) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) throw std::runtime_error("vorbis_encode_init_vbr");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);

    std::vector<uint8_t> out;
    // A page points into memory the stream reuses, so its bytes are copied out at once.
    auto putPage = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing puts the three header packets on pages of their own, so that audio starts on a
    // fresh page as Ogg Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) putPage(page);

    // Takes whatever blocks the encoder has ready; there may be none after a given write, as it
    // holds samples back until it has enough.
    auto drain = [&]() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) putPage(page);
            }
        }
    };
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    constexpr size_t kBlock = 1024;
    for (size_t at = 0; at < frames; at += kBlock) {
        // The last block takes the remainder: 2500 frames go in as 1024, 1024 and 452.
        const size_t n = frames - at < kBlock ? frames - at : kBlock;
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        // The encoder wants one float array per channel, so the samples are separated and scaled
        // to the range from -1 up to just below 1.
        for (size_t f = 0; f < n; ++f)
            for (int32_t c = 0; c < channels; ++c)
                buffer[c][f] = samples[(at + f) * static_cast<size_t>(channels) + c] / 32768.0f;
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Writing zero frames marks the end of the input. The drain after it fetches the blocks still
    // held back, and the final flush emits a page that is not yet full.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page)) putPage(page);

    // The block and the encoder state depend on the info structure, so that one is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Binary mode keeps the bytes unchanged on platforms that translate line endings.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace zyn::test
