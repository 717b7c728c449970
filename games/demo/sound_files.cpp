// games/demo/sound_files.cpp - WAV and Ogg Vorbis writers for the demo's
// synthesized sounds. The Ogg path is libvorbisenc's analysis loop: headers
// first, then blocks of float frames, each finished packet paged out at once.
#include "games/demo/sound_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

namespace zyn::demo {

namespace {

// The low byte goes first, the order WAV files use, and bits above the sixteenth are dropped:
// 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}

// Low half before high half keeps all four bytes little-endian: 44100, or 0xAC44, is written as 44
// AC 00 00.
void Put32(std::vector<uint8_t>* out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The array reference accepts only four-letter literals: a tag of another length does not compile.
// The terminating zero is left out.
void PutTag(std::vector<uint8_t>* out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(tag[i]));
}

// The result of fclose is dropped here, so a writer must flush and check before it reports
// success.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool WriteAll(FILE* f, const void* data, size_t n) { return n == 0 || std::fwrite(data, 1, n, f) == n; }

// libvorbisenc's objects, cleared in reverse order of their set-up.
struct OggEncoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // The destructor reads these to know how far set-up came, since WriteOgg can return before
    // either object exists.
    bool dspReady = false, streamReady = false;
    OggEncoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~OggEncoder() {
        // The dsp state points into info, so info has to outlive it and is cleared last.
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would share the libraries' heap memory and clear it twice.
    OggEncoder(const OggEncoder&) = delete;
    OggEncoder& operator=(const OggEncoder&) = delete;
};

// Without flush, only pages libogg considers full come out; with it, a partly filled page does
// too. A page points into the stream's own buffers, so it is written before the next call on the
// stream.
bool WritePages(FILE* f, ogg_stream_state* stream, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
        if (!WriteAll(f, page.header, static_cast<size_t>(page.header_len)) ||
            !WriteAll(f, page.body, static_cast<size_t>(page.body_len)))
            return false;
    }
    return true;
}

// Every block the analysis has ready, as packets, as pages.
bool Drain(FILE* f, OggEncoder* e) {
    while (vorbis_analysis_blockout(&e->dsp, &e->block) == 1) {
        // No packet is taken here: the block goes through the bitrate manager, which hands packets
        // out below.
        vorbis_analysis(&e->block, nullptr);
        vorbis_bitrate_addblock(&e->block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&e->dsp, &packet)) {
            ogg_stream_packetin(&e->stream, &packet);
            if (!WritePages(f, &e->stream, false)) return false;
        }
    }
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Pcm& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    const uint32_t channels = static_cast<uint32_t>(pcm.channels);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(&out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes of the 44-byte header, hence
    // 36.
    Put32(&out, 36 + dataBytes);
    PutTag(&out, "WAVE");
    PutTag(&out, "fmt ");
    Put32(&out, 16);
    Put16(&out, 1);  // PCM
    Put16(&out, channels);
    Put32(&out, static_cast<uint32_t>(pcm.rate));
    // Bytes per second, then bytes per frame: mono at 44100 gives 88200 and 2.
    Put32(&out, static_cast<uint32_t>(pcm.rate) * channels * 2);
    Put16(&out, channels * 2);
    Put16(&out, 16);
    PutTag(&out, "data");
    Put32(&out, dataBytes);
    for (int16_t s : pcm.samples) Put16(&out, static_cast<uint16_t>(s));
    return out;
}

bool WriteWav(const std::string& path, const Pcm& pcm, std::string* error) {
    const std::vector<uint8_t> bytes = EncodeWav(pcm);
    File f(std::fopen(path.c_str(), "wb"));
    // Buffered bytes may fail only when they reach the disk, so the flush is part of the test.
    if (!f || !WriteAll(f.get(), bytes.data(), bytes.size()) || std::fflush(f.get()) != 0) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WriteOgg(const std::string& path, const Pcm& pcm, float quality, std::string* error) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0) {
        *error = path + ": unsupported format";
        return false;
    }
    OggEncoder e;
    if (vorbis_encode_init_vbr(&e.info, pcm.channels, pcm.rate, quality) != 0) {
        *error = path + ": the encoder refuses the format";
        return false;
    }
    vorbis_comment_add_tag(&e.comment, "ENCODER", "ZYNOR make_demo_assets");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    // Set only once both dsp and block exist, as the destructor clears the two together.
    e.dspReady = true;
    // A serial number from the file's size keeps builds identical.
    ogg_stream_init(&e.stream, static_cast<int>(0x5A590000u | (pcm.samples.size() & 0xFFFF)));
    e.streamReady = true;

    File f(std::fopen(path.c_str(), "wb"));
    // A failed open does not return at once; the header packets are still made, but ok keeps every
    // write from the null file.
    bool ok = f != nullptr;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    // The audio begins on a page of its own.
    ok = ok && WritePages(f.get(), &e.stream, true);

    const size_t frames = pcm.Frames();
    constexpr size_t kChunk = 1024;
    // 2500 frames go in as 1024, 1024 and 452.
    for (size_t done = 0; ok && done < frames; done += kChunk) {
        const size_t n = std::min(kChunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        // Interleaved samples are split into one array per channel and scaled to -1 up to just
        // under 1: in stereo, frame 3 comes from samples 6 and 7.
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < pcm.channels; ++c)
                buffer[c][i] = static_cast<float>(pcm.samples[(done + i) * static_cast<size_t>(pcm.channels) + static_cast<size_t>(c)]) / 32768.0f;
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        ok = Drain(f.get(), &e);
    }
    if (ok) {
        // A count of zero marks the end, which releases the last blocks; the flush then writes the
        // page they leave unfilled.
        vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
        ok = Drain(f.get(), &e) && WritePages(f.get(), &e.stream, true) && std::fflush(f.get()) == 0;
    }
    if (!ok) *error = "cannot write " + path;
    return ok;
}

}  // namespace zyn::demo
