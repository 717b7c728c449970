// audio/wav_reader.cpp - WAV files with the fixed 44-byte header: format
// chunk size at 16, channels at 22, bytes per second at 28, bits at 34, data
// size at 40, PCM from 44. No other chunk is looked at.
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/mixer.h"
#include "audio/sample_readers.h"

namespace zyn {

namespace {

constexpr int32_t kHeaderBytes = 44;

uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// What a refused format chunk holds, and what the loader reads.
std::string FormatChunkFault(const uint8_t* header) {
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return "not a WAV file (it does not begin with RIFF and WAVE); a name not ending in .ogg is read as WAV";
    char text[200];
    std::snprintf(text, sizeof text,
                  "a format chunk of %u bytes (format 0x%04X, %d bits, %d channels); only the 16-byte chunk of "
                  "plain PCM is read: save it as a 16-bit PCM WAV",
                  Le32(header + 16), Le16(header + 20), Le16(header + 34), Le16(header + 22));
    return text;
}

}  // namespace

ReadResult ReadWavSample(FILE* file, Sample& sample, int64_t fileBytes) {
    sample.kind = SAMPLE_PCM;
    uint8_t header[kHeaderBytes] = {};
    const size_t got = std::fread(header, 1, sizeof header, file);
    // The record keeps its name even so: freed, it would be taken by the
    // next load while its caller still holds it.
    if (got == sizeof header && Le32(header + 16) != 16) {
        MixerLog(" Unsupported or BAD sample format");
        NoteSampleFault(FormatChunkFault(header));
        MakeSilent(sample);
        return ReadResult::kFailed;
    }
    if (got != sizeof header) {
        MixerLog(" WAV header cut short (%d of 44 bytes)", static_cast<int>(got));
        MakeSilent(sample);
        return ReadResult::kFailed;
    }
    const int32_t channels = Le16(header + 22);
    const int32_t bits = Le16(header + 34);
    const uint32_t bytesPerSec = Le32(header + 28);
    const uint32_t dataBytes = Le32(header + 40);
    // The rate divides by bits / 8 and by channels; a channel plays one or two.
    if (bits / 8 == 0 || channels == 0 || channels > 2) {
        MixerLog(" Unsupported WAV format: %d bits, %d channels", bits, channels);
        MakeSilent(sample);
        return ReadResult::kFailed;
    }
    const uint32_t rate = bytesPerSec / static_cast<uint32_t>(bits / 8) / static_cast<uint32_t>(channels);
    if (!PlayableRate(rate)) {
        MakeSilent(sample);
        return ReadResult::kFailed;
    }
    const int64_t available = fileBytes - kHeaderBytes;
    if (dataBytes > available || dataBytes > INT32_MAX) {
        MixerLog(" WAV data of %u bytes beyond the end of the file (%lld bytes after the header)", dataBytes,
                 static_cast<long long>(available < 0 ? 0 : available));
        MakeSilent(sample);
        return ReadResult::kFailed;
    }
    // Loaded as the header says, but the channels' buffers are 16-bit.
    if (bits != 16)
        NoteSampleFault(std::to_string(bits) + "-bit samples do not play as recorded: only 16-bit PCM does");
    sample.channels = channels;
    sample.bits = bits;
    sample.rate = static_cast<int32_t>(rate);
    sample.length = static_cast<int32_t>(dataBytes);
    const double bytesPerSecond = static_cast<double>(sample.rate) * channels * bits / 8;
    MixerLog(" %d/%d/%d WAV (%.2fs)", sample.rate, sample.bits, sample.channels,
             bytesPerSecond > 0 ? sample.length / bytesPerSecond : 0.0);
    if (!NewSampleData(sample, dataBytes)) {
        MakeSilent(sample);
        return ReadResult::kFailed;
    }
    if (std::fseek(file, kHeaderBytes, SEEK_SET) == 0) std::fread(sample.data, 1, dataBytes, file);
    return ReadResult::kOk;
}

}  // namespace zyn
