// tests/audio/sample_load_test.cpp - SOMX_LoadSample on files written here:
// the exact log line, the record it fills and which reader a name selects.
#include <cstring>
#include <filesystem>

#include "mixer_fixture.h"

namespace zyn::test {
namespace {

using sound_files::WavHeader;

std::vector<uint8_t> Pcm(size_t bytes) {
    std::vector<uint8_t> pcm(bytes);
    for (size_t i = 0; i < bytes; ++i) pcm[i] = static_cast<uint8_t>(i * 7 + 3);
    return pcm;
}

struct WavCase {
    const char* name;
    WavHeader header;
    size_t pcmBytes;
    const char* logAfterName;  // after "SOMX sample <- '<name>'"
    int32_t kind, channels, bits, rate, length;
};

WavHeader Header(uint16_t channels, uint32_t rate, uint16_t bits) {
    WavHeader h;
    h.channels = channels;
    h.rate = rate;
    h.bits = bits;
    return h;
}
WavHeader With(WavHeader h, uint32_t formatBytes, int64_t dataBytes = -1) {
    h.formatBytes = formatBytes;
    h.dataBytes = dataBytes;
    return h;
}
WavHeader PerSecond(WavHeader h, uint32_t bytesPerSec) {
    h.bytesPerSec = bytesPerSec;
    return h;
}

const WavCase kWavCases[] = {
    {"mono16.wav", Header(1, 22050, 16), 4410, " 22050/16/1 WAV (0.10s) ok\n", 1, 1, 16, 22050, 4410},
    {"stereo16.wav", Header(2, 44100, 16), 17640, " 44100/16/2 WAV (0.10s) ok\n", 1, 2, 16, 44100, 17640},
    {"mono8.wav", Header(1, 11025, 8), 11025,
     " 11025/8/1 WAV (1.00s) ok\nSOMX   'mono8.wav': 8-bit samples do not play as recorded: only 16-bit PCM does\n", 1, 1,
     8, 11025, 11025},
    {"empty.wav", Header(1, 22050, 16), 0, " 22050/16/1 WAV (0.00s) ok\n", 1, 1, 16, 22050, 0},
    // Mended: a rejected format keeps its name as a silent record, so that no
    // later load takes a record its caller still holds.
    {"format18.wav", With(Header(1, 22050, 16), 18), 100,
     " Unsupported or BAD sample format FAILED\nSOMX   'format18.wav': a format chunk of 18 bytes (format 0x0001, 16 "
     "bits, 1 channels); only the 16-byte chunk of plain PCM is read: save it as a 16-bit PCM WAV\n",
     0, 0, 0, 0, 0},
    // Mended: the rate's divisors and the data size are checked.
    {"nochannels.wav", Header(0, 22050, 16), 100, " Unsupported WAV format: 16 bits, 0 channels FAILED\n", 0, 0, 0, 0, 0},
    {"bits4.wav", Header(1, 22050, 4), 100, " Unsupported WAV format: 4 bits, 1 channels FAILED\n", 0, 0, 0, 0, 0},
    {"beyond.wav", With(Header(1, 22050, 16), 16, 101), 100,
     " WAV data of 101 bytes beyond the end of the file (100 bytes after the header) FAILED\n", 0, 0, 0, 0, 0},
    {"huge.wav", With(Header(2, 44100, 16), 16, 0xFFFFFFF0), 8,
     " WAV data of 4294967280 bytes beyond the end of the file (8 bytes after the header) FAILED\n", 0, 0, 0, 0, 0},
    // Mended: only what a channel can play is loaded: one or two channels,
    // a rate the sound driver takes (100..100000 Hz).
    {"three.wav", Header(3, 22050, 16), 120, " Unsupported WAV format: 16 bits, 3 channels FAILED\n", 0, 0, 0, 0, 0},
    {"wide.wav", Header(255, 22050, 16), 510, " Unsupported WAV format: 16 bits, 255 channels FAILED\n", 0, 0, 0, 0, 0},
    {"rate_max.wav", PerSecond(Header(1, 22050, 8), 0xFFFFFFFF), 100,
     " sample rate 4294967295 Hz outside 100..100000 FAILED\n", 0, 0, 0, 0, 0},
    {"rate0.wav", PerSecond(Header(1, 22050, 16), 1), 100, " sample rate 0 Hz outside 100..100000 FAILED\n", 0, 0, 0, 0, 0},
    {"rate99.wav", PerSecond(Header(2, 99, 16), 396), 100, " sample rate 99 Hz outside 100..100000 FAILED\n", 0, 0, 0, 0, 0},
    {"rate100.wav", PerSecond(Header(2, 100, 16), 400), 400, " 100/16/2 WAV (1.00s) ok\n", 1, 2, 16, 100, 400},
    {"rate100k.wav", PerSecond(Header(1, 100000, 16), 200000), 2000, " 100000/16/1 WAV (0.01s) ok\n", 1, 1, 16, 100000, 2000},
    {"rate100k1.wav", PerSecond(Header(1, 100001, 16), 200002), 2000,
     " sample rate 100001 Hz outside 100..100000 FAILED\n", 0, 0, 0, 0, 0},
};

TEST_F(MixerTest, WavFilesLoadOrFailWithTheirLogLine) {
    for (const WavCase& c : kWavCases) {
        const std::vector<uint8_t> pcm = Pcm(c.pcmBytes);
        Write(c.name, sound_files::WavBytes(c.header, pcm));
        Sample* s = SOMX_LoadSample(c.name, 4);
        EXPECT_EQ(TakeLog(), std::string("SOMX sample <- '") + c.name + "'" + c.logAfterName) << c.name;
        EXPECT_STREQ(s->name, c.name);
        EXPECT_EQ(s->flags, 4) << c.name;
        EXPECT_EQ(s->kind, c.kind) << c.name;
        EXPECT_EQ(s->channels, c.channels) << c.name;
        EXPECT_EQ(s->bits, c.bits) << c.name;
        EXPECT_EQ(s->rate, c.rate) << c.name;
        ASSERT_EQ(s->length, c.length) << c.name;
        if (c.kind == 1 && c.length > 0) {
            EXPECT_EQ(std::memcmp(s->data, pcm.data(), pcm.size()), 0) << c.name;
        }
        if (c.kind == 0) {
            EXPECT_EQ(s->data, nullptr) << c.name;
        }
    }
}

TEST_F(MixerTest, ShortWavHeaderGivesANamedSilentRecord) {
    std::vector<uint8_t> bytes = ToneWav(100, 1, 22050);
    bytes.resize(30);
    Write("short.wav", bytes);
    Sample* s = SOMX_LoadSample("short.wav", 0);
    EXPECT_EQ(TakeLog(), "SOMX sample <- 'short.wav' WAV header cut short (30 of 44 bytes) FAILED\n");
    EXPECT_STREQ(s->name, "short.wav");
    EXPECT_EQ(s->kind, 0);
    EXPECT_EQ(s->channels, 0);
}

// Mended: a rejected header once freed its record, and the next file loaded
// took it, so that whoever held the rejected one played the other file.
TEST_F(MixerTest, ARejectedWavKeepsItsRecordSilentAndNamed) {
    Write("fmt.wav", sound_files::WavBytes(With(Header(1, 22050, 16), 18), Pcm(10)));
    Sample* rejected = SOMX_LoadSample("fmt.wav", 0);
    Write("next.wav", ToneWav(100, 1, 22050));
    Sample* next = SOMX_LoadSample("next.wav", 0);
    EXPECT_NE(next, rejected);
    EXPECT_STREQ(rejected->name, "fmt.wav");
    EXPECT_EQ(rejected->kind, 0);
    EXPECT_EQ(rejected->channels, 0);
    EXPECT_EQ(rejected->data, nullptr);
    EXPECT_EQ(next->kind, 1);
    TakeLog();
    // Like any failed load, the name is not tried again.
    Write("fmt.wav", ToneWav(100, 1, 22050));
    EXPECT_EQ(SOMX_LoadSample("fmt.wav", 0), rejected);
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(rejected->kind, 0);
}

TEST_F(MixerTest, ALoadedNameIsReturnedWithoutOpeningTheFileAgain) {
    Write("a.wav", ToneWav(100, 1, 22050));
    Sample* first = SOMX_LoadSample("a.wav", 0);
    TakeLog();
    Write("a.wav", ToneWav(300, 2, 44100));  // a reload would see this
    EXPECT_EQ(SOMX_LoadSample("a.wav", 1), first);
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(first->length, 200);
    EXPECT_EQ(first->flags, 0);
    // Letter case counts: another name, another record.
    Sample* upper = SOMX_LoadSample("A.wav", 0);
    EXPECT_NE(upper, first);
}

TEST_F(MixerTest, AMissingFileIsNotRetried) {
    Sample* s = SOMX_LoadSample("missing.wav", 0);
    EXPECT_EQ(TakeLog(), "SOMX sample <- 'missing.wav' File not found: FAILED\nSOMX   'missing.wav': no such file in "
                         "the game folder '" + std::filesystem::current_path().generic_string() + "'\n");
    EXPECT_STREQ(s->name, "missing.wav");
    EXPECT_EQ(s->kind, 0);
    Write("missing.wav", ToneWav(100, 1, 22050));
    EXPECT_EQ(SOMX_LoadSample("missing.wav", 0), s);
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(s->kind, 0);
}

TEST_F(MixerTest, NullSamplesAreCreatedOnceWithoutAFile) {
    Sample* s = SOMX_LoadSample("music.list", 8);
    EXPECT_EQ(TakeLog(), "SOMX sample <- 'music.list' NULL created ok\n");
    EXPECT_EQ(s->kind, 0);
    EXPECT_EQ(s->flags, 8);
    EXPECT_EQ(SOMX_LoadSample("music.list", 0), s);
    EXPECT_EQ(SOMX_LoadSample("music.list", 4), s);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(MixerTest, TheNameWithoutARecordGetsTheSpare) {
    std::vector<Sample*> records;
    for (int i = 0; i < 512; ++i) records.push_back(SOMX_LoadSample(("n" + std::to_string(i)).c_str(), 8));
    TakeLog();
    Sample* spare = SOMX_LoadSample("n512", 8);
    EXPECT_EQ(TakeLog(), "SOMX Out of free samples.\n");
    for (Sample* r : records) EXPECT_NE(spare, r);
    const Sample zero{};
    EXPECT_EQ(std::memcmp(spare, &zero, sizeof zero), 0);
    EXPECT_EQ(SOMX_LoadSample("n511", 0), records[511]);  // known names still found
    EXPECT_EQ(SOMX_LoadSample("n600", 0), spare);
}

TEST_F(MixerTest, ANullNameGetsTheSpareRecord) {
    Sample* s = SOMX_LoadSample(nullptr, 8);
    EXPECT_EQ(TakeLog(), "SOMX sample without a file name.\n");
    EXPECT_EQ(s->name, nullptr);
    // The next load does not get that record handed out again as a free one.
    Sample* next = SOMX_LoadSample("x", 8);
    EXPECT_NE(next, s);
}

// Which reader a name selects: an Ogg file read as WAV is a bad format; a
// WAV file read as Ogg is not an Ogg bitstream.
struct NameCase {
    const char* name;
    bool oggReader;
};
const NameCase kNameCases[] = {
    {"a.ogg", true}, {"b.OGG", true}, {"c.oGg", true}, {"d.og", false},
    {"ogg", false},  {"xogg", false}, {"e.ogg.wav", false}, {".ogg", true},
};

TEST_F(MixerTest, TheLastFourCharactersChooseTheReader) {
    const std::vector<uint8_t> ogg = ToneOgg(2205, 1, 22050);
    const std::vector<uint8_t> wav = ToneWav(2205, 1, 22050);
    for (const NameCase& c : kNameCases) {
        const std::string prefix = std::string("SOMX sample <- '") + c.name + "'";
        Write(c.name, ogg);
        Write(std::string("w") + c.name, wav);
        SOMX_LoadSample(c.name, 4);
        SOMX_LoadSample((std::string("w") + c.name).c_str(), 4);
        const std::string asOgg = prefix + " 22050/16/1 Ogg (0.10s) decoded to PCM ok\n";
        const std::string asWav = prefix + " Unsupported or BAD sample format FAILED\nSOMX   '" + c.name +
                                  "': not a WAV file (it does not begin with RIFF and WAVE); a name not ending in "
                                  ".ogg is read as WAV\n";
        const std::string wPrefix = std::string("SOMX sample <- 'w") + c.name + "'";
        const std::string wAsOgg = wPrefix + "Input does not appear to be an Ogg bitstream.\n FAILED\n";
        const std::string wAsWav = wPrefix + " 22050/16/1 WAV (0.10s) ok\n";
        EXPECT_EQ(TakeLog(), c.oggReader ? asOgg + wAsOgg : asWav + wAsWav) << c.name;
    }
}

TEST_F(MixerTest, OggDecodesToTheWholeLengthOfPcm) {
    const int32_t frames = 22050;
    for (int32_t channels : {1, 2}) {
        const std::string name = "tone" + std::to_string(channels) + ".ogg";
        Write(name, ToneOgg(frames, channels, 22050));
        Sample* s = SOMX_LoadSample(name.c_str(), 4);
        EXPECT_EQ(TakeLog(), "SOMX sample <- '" + name + "' 22050/16/" + std::to_string(channels) +
                                 " Ogg (1.00s) decoded to PCM ok\n");
        EXPECT_EQ(s->kind, 1);
        EXPECT_EQ(s->bits, 16);
        EXPECT_EQ(s->rate, 22050);
        EXPECT_EQ(s->channels, channels);
        ASSERT_EQ(s->length, frames * channels * 2);
        // The decoded sound is the tone: compare against the PCM encoded.
        const std::vector<int16_t> tone = sound_files::Tone(frames, channels, 22050, 440);
        const int16_t* pcm = reinterpret_cast<const int16_t*>(s->data);
        double error = 0, power = 0;
        for (size_t i = 0; i < tone.size(); ++i) {
            error += (double(pcm[i]) - tone[i]) * (double(pcm[i]) - tone[i]);
            power += double(tone[i]) * tone[i];
        }
        EXPECT_LT(error / power, 0.05) << name;
    }
}

// Pads an encoded file to an exact size; the decoder skips what follows the last page.
std::vector<uint8_t> OggOfSize(std::vector<uint8_t> ogg, size_t bytes) {
    ogg.resize(bytes, 0);
    return ogg;
}

struct StreamCase {
    int32_t flags;
    size_t fileBytes;
    bool streamed;
};
const StreamCase kStreamCases[] = {
    {0, 1440000, false}, {0, 1440001, true},
    {4, 1440000, false}, {4, 1440001, false},
    {1, 1440000, true},  {1, 1440001, true},
    {1, 8000, true},     {0, 8000, false},
};

TEST_F(MixerTest, StreamingFollowsTheFlagsAndTheFileSize) {
    const std::vector<uint8_t> ogg = ToneOgg(11025, 2, 22050);
    ASSERT_LT(ogg.size(), 8000u);
    int n = 0;
    for (const StreamCase& c : kStreamCases) {
        const std::string name = "s" + std::to_string(n++) + ".ogg";
        const std::vector<uint8_t> bytes = OggOfSize(ogg, c.fileBytes);
        Write(name, bytes);
        Sample* s = SOMX_LoadSample(name.c_str(), c.flags);
        const std::string how = c.streamed ? " streamed" : " decoded to PCM";
        EXPECT_EQ(TakeLog(), "SOMX sample <- '" + name + "' 22050/16/2 Ogg (0.50s)" + how + " ok\n")
            << c.flags << " " << c.fileBytes;
        EXPECT_EQ(s->kind, c.streamed ? 2 : 1);
        if (c.streamed) {
            ASSERT_EQ(s->length, int32_t(c.fileBytes));
            EXPECT_EQ(std::memcmp(s->data, bytes.data(), bytes.size()), 0);
            EXPECT_EQ(s->decodedLength, 11025 * 4);
        } else {
            EXPECT_EQ(s->length, 11025 * 4);
            EXPECT_EQ(s->decodedLength, 0);
        }
    }
}

TEST_F(MixerTest, NotAnOggStreamFailsNamed) {
    Write("noise.ogg", Pcm(5000));
    Sample* s = SOMX_LoadSample("noise.ogg", 0);
    EXPECT_EQ(TakeLog(), "SOMX sample <- 'noise.ogg'Input does not appear to be an Ogg bitstream.\n FAILED\n");
    EXPECT_STREQ(s->name, "noise.ogg");
    EXPECT_EQ(s->kind, 0);
    EXPECT_EQ(s->data, nullptr);
}

// Mended: the length the last page claims is checked before anything is
// allocated for it. A decode may not pass 256 MiB; a stream's size must fit
// the record's 32 bits.
struct ClaimCase {
    int64_t granule;
    int32_t flags;
    const char* logAfterName;
    int32_t kind;
};
const ClaimCase kClaimCases[] = {
    {int64_t{1} << 40, 4,
     " Ogg stream decoding to 2199023255552 bytes, more than 268435456 FAILED\n", 0},
    {int64_t{1} << 40, 1,
     " Ogg stream decoding to 2199023255552 bytes, more than 2147483647 FAILED\n", 0},
    // 2^30 frames of mono: 2 GiB, one byte past what 32 bits hold.
    {int64_t{1} << 30, 1,
     " Ogg stream decoding to 2147483648 bytes, more than 2147483647 FAILED\n", 0},
    {(int64_t{1} << 27) + 1, 4, " Ogg stream decoding to 268435458 bytes, more than 268435456 FAILED\n", 0},
    {(int64_t{1} << 27) + 1, 1, " 22050/16/1 Ogg (6086.97s) streamed ok\n", 2},
    {int64_t{INT64_MAX}, 1,
     " Ogg stream decoding to 9223372036854775807 bytes, more than 2147483647 FAILED\n", 0},
    // Fewer frames claimed than the pages hold: the decode stops at the end
    // of the record (ASan watches it).
    {100, 4, " 22050/16/1 Ogg (0.00s) decoded to PCM ok\n", 1},
    {-5, 4, " 22050/16/1 Ogg (0.00s) decoded to PCM ok\n", 1},
};

TEST_F(MixerTest, AClaimedLengthBeyondTheBoundsIsRefused) {
    int n = 0;
    for (const ClaimCase& c : kClaimCases) {
        // Two pages of sound: the decoder believes the last page's position.
        std::vector<uint8_t> ogg = ToneOgg(88200, 1, 22050);
        ASSERT_TRUE(sound_files::SetLastGranule(ogg, c.granule));
        const std::string name = "claim" + std::to_string(n++) + ".ogg";
        Write(name, ogg);
        Sample* s = SOMX_LoadSample(name.c_str(), c.flags);
        EXPECT_EQ(TakeLog(), "SOMX sample <- '" + name + "'" + c.logAfterName) << c.granule << " " << c.flags;
        EXPECT_EQ(s->kind, c.kind);
        EXPECT_STREQ(s->name, name.c_str());
        if (c.kind == 0) {
            EXPECT_EQ(s->data, nullptr);
            EXPECT_EQ(s->channels, 0);
        }
    }
}

// Mended: a few kilobytes of Ogg with 255 channels in its header decoded to
// 247 MB that no channel could play. Only what a channel plays is loaded:
// one or two channels at a rate the sound driver takes; the rest is refused
// before anything is decoded or kept.
struct OggFormatCase {
    int32_t channels, rate;
    int64_t granule;  // claimed length in frames; 0: as encoded
    int32_t flags;
    const char* logAfterName;
    int32_t kind;
};
const OggFormatCase kOggFormatCases[] = {
    // 485100 frames of 255 channels: 247401000 bytes, under the bound of one decode.
    {255, 44100, 485100, 4, " Ogg stream of 255 channels: only 1 or 2 can play FAILED\n", 0},
    {255, 44100, 485100, 1, " Ogg stream of 255 channels: only 1 or 2 can play FAILED\n", 0},
    {3, 22050, 0, 4, " Ogg stream of 3 channels: only 1 or 2 can play FAILED\n", 0},
    {1, 99, 0, 4, " sample rate 99 Hz outside 100..100000 FAILED\n", 0},
    {2, 100001, 0, 1, " sample rate 100001 Hz outside 100..100000 FAILED\n", 0},
    {1, 192000, 0, 4, " sample rate 192000 Hz outside 100..100000 FAILED\n", 0},
    {1, 100, 0, 4, " 100/16/1 Ogg (10.00s) decoded to PCM ok\n", 1},
    {2, 100000, 0, 4, " 100000/16/2 Ogg (0.01s) decoded to PCM ok\n", 1},
};

TEST_F(MixerTest, OggFilesNoChannelCanPlayAreRefusedUndecoded) {
    int n = 0;
    for (const OggFormatCase& c : kOggFormatCases) {
        // A claim needs two pages of sound: the decoder believes the last one.
        const int32_t frames = c.granule ? 4410 : 1000;
        std::vector<uint8_t> ogg = sound_files::EncodeOgg(sound_files::Tone(frames, c.channels, c.rate, 440), c.channels, c.rate);
        ASSERT_FALSE(ogg.empty()) << c.channels << " " << c.rate;
        if (c.granule) {
            ASSERT_TRUE(sound_files::SetLastGranule(ogg, c.granule));
        }
        const std::string name = "format" + std::to_string(n++) + ".ogg";
        Write(name, ogg);
        Sample* s = SOMX_LoadSample(name.c_str(), c.flags);
        EXPECT_EQ(TakeLog(), "SOMX sample <- '" + name + "'" + c.logAfterName) << c.channels << " " << c.rate;
        EXPECT_STREQ(s->name, name.c_str());
        EXPECT_EQ(s->kind, c.kind);
        if (c.kind == 0) {
            EXPECT_EQ(s->data, nullptr);
            EXPECT_EQ(s->channels, 0);
            EXPECT_EQ(s->rate, 0);
        } else {
            EXPECT_EQ(s->rate, c.rate);
            EXPECT_EQ(s->length, 1000 * c.channels * 2);
        }
    }
}

// Mended: each load was bounded, the whole was not; eight names of one file
// took eight times its memory. All sample data held counts against one
// budget, and a load that would pass it gets a named silent record.
struct BudgetOf1MiB {
    BudgetOf1MiB() { SetSoundBudgetBytes(uint64_t{1} << 20); }
    ~BudgetOf1MiB() { SetSoundBudgetBytes(kDefaultSoundBudgetBytes); }
};

TEST_F(MixerTest, SampleDataStopsAtTheSoundBudget) {
    BudgetOf1MiB budget;
    const std::vector<uint8_t> wav = ToneWav(150000, 2, 22050);  // 600000 bytes of PCM
    Write("a.wav", wav);
    Sample* a = SOMX_LoadSample("a.wav", 0);
    EXPECT_EQ(a->kind, 1);
    EXPECT_EQ(SoundBytesHeld(), 600000u);
    TakeLog();
    for (int i = 0; i < 8; ++i) {
        const std::string name = "copy" + std::to_string(i) + ".wav";
        Write(name, wav);
        Sample* copy = SOMX_LoadSample(name.c_str(), 0);
        EXPECT_EQ(TakeLog(), "SOMX sample <- '" + name + "' 22050/16/2 WAV (6.80s) '" + name +
                                 "' is over the sound budget (1 MiB) FAILED\n");
        EXPECT_STREQ(copy->name, name.c_str());
        EXPECT_EQ(copy->kind, 0);
        EXPECT_EQ(copy->data, nullptr);
    }
    EXPECT_EQ(SoundBytesHeld(), 600000u);
    // A decode and a kept stream count; a decode that would pass is refused.
    Write("c.ogg", ToneOgg(100000, 1, 22050));
    EXPECT_EQ(SOMX_LoadSample("c.ogg", 4)->kind, 1);
    const std::vector<uint8_t> streamed = ToneOgg(22050, 1, 22050);
    Write("d.ogg", streamed);
    EXPECT_EQ(SOMX_LoadSample("d.ogg", 1)->kind, 2);
    EXPECT_EQ(SoundBytesHeld(), 600000u + 200000u + streamed.size());
    TakeLog();
    Write("e.ogg", ToneOgg(150000, 1, 22050));
    Sample* e = SOMX_LoadSample("e.ogg", 4);
    EXPECT_EQ(TakeLog(), "SOMX sample <- 'e.ogg' 22050/16/1 Ogg (6.80s) decoded to PCM 'e.ogg' is over the sound "
                         "budget (1 MiB) FAILED\n");
    EXPECT_EQ(e->kind, 0);
    EXPECT_EQ(SoundBytesHeld(), 600000u + 200000u + streamed.size());
    // Shutdown gives everything back.
    SOMX_ShutdownAudio();
    EXPECT_EQ(SoundBytesHeld(), 0u);
    EXPECT_EQ(SOMX_LoadSample("copy0.wav", 0)->kind, 1);
    EXPECT_EQ(SoundBytesHeld(), 600000u);
}

// Mended: the loader hands out its spare record when the table is full; a
// game that filled it as a list made every later overflow come back as that
// list.
TEST_F(MixerTest, TheSpareIsHandedOutCleanEveryTime) {
    for (int i = 0; i < 512; ++i) SOMX_LoadSample(("n" + std::to_string(i)).c_str(), 8);
    Sample* spare = SOMX_LoadSample("list", 8);
    ASSERT_EQ(spare->name, nullptr);
    // Filled the documented way, as a list of two segments.
    spare->kind = SAMPLE_DYNAMIC;
    spare->channels = 2;
    spare->rate = 44100;
    spare->segments[0] = &Mixer().samples[0];
    spare->segments[1] = &Mixer().samples[1];
    spare->segmentCount = 2;
    const Sample zero{};
    for (const char* name : {"next", "list", static_cast<const char*>(nullptr)}) {
        Sample* again = SOMX_LoadSample(name, 0);
        EXPECT_EQ(again, spare);
        EXPECT_EQ(std::memcmp(again, &zero, sizeof zero), 0) << (name ? name : "null name");
        again->kind = SAMPLE_DYNAMIC;
        again->segmentCount = 1;
    }
}

TEST_F(MixerTest, ADamagedPageIsOneDecodeErrorAndDecodingGoesOn) {
    std::vector<uint8_t> ogg = ToneOgg(176400, 1, 22050);
    // Spoil a byte of the second page of sound (the fourth page): its checksum fails.
    size_t page = 0;
    for (int n = 0; n < 4; ++n) page = std::string(ogg.begin(), ogg.end()).find("OggS", n ? page + 1 : 0);
    ASSERT_LT(page + 200, ogg.size());
    ogg[page + 200] ^= 0x55;
    Write("damaged.ogg", ogg);
    Sample* s = SOMX_LoadSample("damaged.ogg", 4);
    EXPECT_EQ(TakeLog(),
              "SOMX sample <- 'damaged.ogg' 22050/16/1 Ogg (8.00s) decoded to PCM"
              "\nError Decoding Ogg Vorbis stream\n ok\n");
    EXPECT_EQ(s->kind, 1);
    EXPECT_EQ(s->length, 176400 * 2);
}

TEST_F(MixerTest, SamplesAreFreeAfterShutdownAndLoadAgain) {
    Write("a.wav", ToneWav(100, 1, 22050));
    Sample* first = SOMX_LoadSample("a.wav", 0);
    SOMX_LoadSample("b.list", 8);
    SOMX_ShutdownAudio();
    for (const Sample& s : Mixer().samples) EXPECT_EQ(s.name, nullptr);
    EXPECT_EQ(first->data, nullptr);
    TakeLog();
    Write("a.wav", ToneWav(300, 1, 22050));
    Sample* again = SOMX_LoadSample("a.wav", 0);
    EXPECT_EQ(TakeLog(), "SOMX sample <- 'a.wav' 22050/16/1 WAV (0.01s) ok\n");
    EXPECT_EQ(again->length, 600);
}

}  // namespace
}  // namespace zyn::test
