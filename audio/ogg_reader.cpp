// audio/ogg_reader.cpp - Ogg Vorbis files through vorbisfile: decoded to
// 16-bit PCM at once, or kept whole in memory as a stream for the channels to
// decode while they play. The decoder is opened on the loader's FILE and
// closes it on release.
#include "audio/mixer.h"
#include "audio/sample_readers.h"

namespace zyn {

namespace {

constexpr int kMaxDecodeErrors = 32;  // consecutive errors tolerated before giving up

bool StreamChosen(int32_t flags, int64_t fileBytes) {
    return (flags & SAMPLE_LOAD_STREAM) != 0 || (flags == 0 && fileBytes > kStreamFileBytes);
}

// Keeps the whole file as the stream's source; the decoder is released
// afterwards by the caller.
bool KeepFile(FILE* file, long start, Sample& sample, int64_t fileBytes) {
    if (fileBytes > INT32_MAX) {
        MixerLog(" file of %lld bytes too large to keep", static_cast<long long>(fileBytes));
        return false;
    }
    if (!NewSampleData(sample, fileBytes)) return false;
    size_t got = 0;
    if (std::fseek(file, start, SEEK_SET) == 0) got = std::fread(sample.data, 1, static_cast<size_t>(fileBytes), file);
    // A file that shrank since its size was taken keeps what it still holds.
    sample.length = static_cast<int32_t>(got);
    return true;
}

void DecodeAll(OggVorbis_File& decoder, Sample& sample) {
    int64_t produced = 0;
    int errors = 0;
    for (;;) {
        int bitstream = 0;
        const int64_t free = sample.length - produced;
        // A stream holding more than its last page claims would fail every
        // further read (no room for a frame) and log each failure.
        if (free <= 0) break;
        const long got = ov_read(&decoder, reinterpret_cast<char*>(sample.data) + produced, static_cast<int>(free),
                                 0, 2, 1, &bitstream);
        if (got == 0) break;
        if (got < 0) {
            MixerLog("\nError Decoding Ogg Vorbis stream\n");
            if (errors > kMaxDecodeErrors) break;
            ++errors;
            continue;
        }
        produced += got;
        errors = 0;
    }
}

// The decoder closes the file; the record is left named and silent.
ReadResult Refused(OggVorbis_File& decoder, Sample& sample) {
    ov_clear(&decoder);
    MakeSilent(sample);
    return ReadResult::kFailedFileClosed;
}

}  // namespace

ReadResult ReadOggSample(FILE* file, Sample& sample, int64_t fileBytes) {
    const long start = std::ftell(file);
    OggVorbis_File decoder;
    if (ov_open(file, &decoder, nullptr, 0) < 0) {
        MixerLog("Input does not appear to be an Ogg bitstream.\n");
        return ReadResult::kFailed;
    }
    const vorbis_info* info = ov_info(&decoder, -1);
    const ogg_int64_t frames = ov_pcm_total(&decoder, -1);
    const int32_t channels = info ? info->channels : 0;
    // Saturates instead of passing 64 bits; the bounds below refuse it.
    const int64_t frameBytes = int64_t{16} / 8 * (channels > 0 ? channels : 1);
    const int64_t decodedBytes = frames > INT64_MAX / frameBytes ? INT64_MAX : frames * frameBytes;
    if (!info || channels < 1 || info->rate < 1) {
        MixerLog(" Ogg stream without channels or rate");
        return Refused(decoder, sample);
    }
    // Refused before anything is decoded or kept: a few kilobytes with 255
    // channels in the header decode to hundreds of megabytes no channel plays.
    if (channels > 2) {
        MixerLog(" Ogg stream of %d channels: only 1 or 2 can play", channels);
        return Refused(decoder, sample);
    }
    if (!PlayableRate(info->rate)) return Refused(decoder, sample);
    if (frames < 0) {
        MixerLog(" Ogg stream of unknown length (error %lld)", static_cast<long long>(frames));
        return Refused(decoder, sample);
    }
    const bool stream = StreamChosen(sample.flags, fileBytes);
    // A stream's decoded size only counts bytes; a decode allocates it.
    const int64_t bound = stream ? int64_t{INT32_MAX} : kMaxDecodedBytes;
    if (decodedBytes > bound) {
        MixerLog(" Ogg stream decoding to %lld bytes, more than %lld", static_cast<long long>(decodedBytes),
                 static_cast<long long>(bound));
        return Refused(decoder, sample);
    }
    sample.channels = channels;
    sample.rate = static_cast<int32_t>(info->rate);
    sample.bits = 16;
    MixerLog(" %d/%d/%d Ogg (%.2fs)", sample.rate, 16, sample.channels,
             static_cast<double>(decodedBytes) / (static_cast<double>(sample.rate) * sample.channels * 2));

    if (stream) {
        MixerLog(" streamed");
        sample.decodedLength = static_cast<int32_t>(decodedBytes);
        sample.kind = SAMPLE_STREAM;
        if (!KeepFile(file, start, sample, fileBytes)) return Refused(decoder, sample);
        ov_clear(&decoder);
        return ReadResult::kOkFileClosed;
    }

    MixerLog(" decoded to PCM");
    sample.kind = SAMPLE_PCM;
    if (!NewSampleData(sample, decodedBytes)) return Refused(decoder, sample);
    sample.length = static_cast<int32_t>(decodedBytes);
    DecodeAll(decoder, sample);
    ov_clear(&decoder);
    return ReadResult::kOkFileClosed;
}

}  // namespace zyn
