// tools/sound_files/sound_files.cpp - WAV writing and Ogg Vorbis encoding of
// synthesized sound. The encoder runs with a fixed serial number, so the same
// PCM gives the same bytes on every build.
#include "tools/sound_files/sound_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <vorbis/vorbisenc.h>

namespace zyn::sound_files {

namespace {

// Builds sound files in memory and writes them to disk. Samples are 16-bit and interleaved by
// channel: Tone makes them, PcmBytes turns them into the bytes WavBytes puts behind a header, and
// EncodeOgg takes them directly. SetLastGranule changes a finished Ogg buffer in place and renews
// the page checksum. No state is kept between calls.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// Channel 0 plays hz and the others 1.5 times hz, so swapped channels can be told apart. At rate
// 8000 and hz 2000, frame 1 is 16000 on channel 0 and 11314 on channel 1.
std::vector<int16_t> Tone(int32_t frames, int32_t channels, int32_t rate, double hz) {
    std::vector<int16_t> out;
    out.reserve(static_cast<size_t>(frames) * channels);
    const double pi = 3.14159265358979323846;
    for (int32_t i = 0; i < frames; ++i)
        for (int32_t c = 0; c < channels; ++c) {
            const double f = hz * (c == 0 ? 1.0 : 1.5);
            out.push_back(static_cast<int16_t>(std::lround(16000.0 * std::sin(2 * pi * f * i / rate))));
        }
    return out;
}

std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<uint8_t> WavBytes(const WavHeader& h, const std::vector<uint8_t>& pcm) {
    // A negative dataBytes means the real size. Any other value is written as given, so the header
    // can disagree with the bytes that follow.
    const uint32_t dataBytes = h.dataBytes < 0 ? static_cast<uint32_t>(pcm.size()) : static_cast<uint32_t>(h.dataBytes);
    // Zero asks for the computed rate: 44100 Hz, 2 channels and 16 bits give 176400.
    const uint32_t bytesPerSec = h.bytesPerSec ? h.bytesPerSec : h.rate * h.channels * h.bits / 8;
    std::vector<uint8_t> out;
    out.reserve(44 + pcm.size());
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, h.formatBytes);
    Put16(out, 1);
    Put16(out, h.channels);
    Put32(out, h.rate);
    Put32(out, bytesPerSec);
    Put16(out, static_cast<uint16_t>(h.channels * h.bits / 8));
    Put16(out, h.bits);
    PutTag(out, "data");
    Put32(out, dataBytes);
    out.insert(out.end(), pcm.begin(), pcm.end());
    return out;
}

// Returns an empty vector when the encoder refuses the channels, rate or quality.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int32_t channels, int32_t rate, float quality) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5a594e52);

    ogg_packet header, headerComment, headerCode;
    // The three header packets must come first, and the flush after them ends their page so that
    // audio starts on a new one.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    // Samples that do not fill a last frame are dropped: 5 stereo samples make 2 frames.
    const int32_t frames = static_cast<int32_t>(samples.size() / channels);
    constexpr int32_t kChunk = 1024;
    // 2500 frames go in as 1024, 1024 and 452. One more pass with n == 0 tells the encoder that
    // the input has ended, which lets it release its last blocks and mark the end of the stream.
    for (int32_t done = 0;; ) {
        const int32_t n = std::min(kChunk, frames - done);
        if (n > 0) {
            // The encoder wants one float array per channel, so the interleaved samples are split
            // and scaled to -1..1.
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int32_t i = 0; i < n; ++i)
                for (int32_t c = 0; c < channels; ++c)
                    buffer[c][i] = samples[static_cast<size_t>(done + i) * channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, n > 0 ? n : 0);
        done += n > 0 ? n : 0;
        bool ended = false;
        // A chunk may complete no block or several, so all ready ones are drained before more
        // input is added.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n <= 0 || ended) break;
    }
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    // Teardown runs in reverse order of setup, as the block and the dsp state depend on what was
    // set up before them.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

namespace {

// The page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, zero start.
uint32_t PageCrc(const uint8_t* data, size_t bytes) {
    uint32_t crc = 0;
    for (size_t i = 0; i < bytes; ++i) {
        // Each byte enters at the top of the register, as the unreflected form needs.
        crc ^= uint32_t{data[i]} << 24;
        for (int b = 0; b < 8; ++b) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

}  // namespace

bool SetLastGranule(std::vector<uint8_t>& ogg, int64_t granule) {
    size_t last = std::string::npos;
    // The last match wins, and 27 is the fixed part of a page header, so the reads of page[26]
    // below stay inside the buffer.
    for (size_t i = 0; i + 27 <= ogg.size(); ++i)
        if (ogg[i] == 'O' && ogg[i + 1] == 'g' && ogg[i + 2] == 'g' && ogg[i + 3] == 'S') last = i;
    if (last == std::string::npos) return false;
    uint8_t* page = ogg.data() + last;
    const size_t segments = page[26];
    if (last + 27 + segments > ogg.size()) return false;
    size_t bytes = 27 + segments;
    // The segment table lists the body's piece lengths: entries 255 and 10 give 27 + 2 + 265 = 294
    // bytes for the page.
    for (size_t i = 0; i < segments; ++i) bytes += page[27 + i];
    if (last + bytes > ogg.size()) return false;
    for (int i = 0; i < 8; ++i) page[6 + i] = static_cast<uint8_t>(static_cast<uint64_t>(granule) >> (8 * i));
    // The checksum covers the whole page with its own field as zero, so the old value must go
    // before the new one is computed.
    for (int i = 0; i < 4; ++i) page[22 + i] = 0;
    const uint32_t crc = PageCrc(page, bytes);
    for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is called before ok is looked at, so the file is closed after a short write too.
    return std::fclose(file) == 0 && ok;
}

}  // namespace zyn::sound_files
