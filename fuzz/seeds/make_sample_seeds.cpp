// fuzz/seeds/make_sample_seeds.cpp - writes the seeds of the two sample
// reader targets: small WAV and Ogg files of synthesized sound, a few of them
// with the header faults the readers refuse. Usage: make_sample_seeds DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/sound_files/sound_files.h"

namespace sf = zyn::sound_files;

// Synthesizes tones in memory, wraps them as WAV or Ogg bytes and writes them into two folders
// under DIR, which it creates first. The write helper and the granule edits fold their results
// into one ok flag. The odd seeds are ordinary files with a header field or the last granule
// changed. The exit code is 0 when all of it succeeds, 1 when a step fails and 2 for a wrong
// argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path wav = root / "wav_reader_fuzz";
    const std::filesystem::path ogg = root / "ogg_reader_fuzz";
    std::filesystem::create_directories(wav);
    std::filesystem::create_directories(ogg);
    bool ok = true;
    auto write = [&](const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        // WriteFile stands to the left of && so that it still runs once ok is false; the other way
        // round, one failure would skip the remaining seeds.
        ok = sf::WriteFile(path.string(), bytes) && ok;
    };

    auto header = [](uint16_t channels, uint32_t rate, uint16_t bits) {
        sf::WavHeader h;
        h.channels = channels;
        h.rate = rate;
        h.bits = bits;
        return h;
    };
    const auto mono = sf::PcmBytes(sf::Tone(200, 1, 22050, 440));
    const auto stereo = sf::PcmBytes(sf::Tone(200, 2, 44100, 440));
    write(wav / "mono16.wav", sf::WavBytes(header(1, 22050, 16), mono));
    write(wav / "stereo16.wav", sf::WavBytes(header(2, 44100, 16), stereo));
    // 8-bit WAV samples are unsigned with their midpoint at 0x80, so this is silence.
    write(wav / "mono8.wav", sf::WavBytes(header(1, 11025, 8), std::vector<uint8_t>(300, 0x80)));
    sf::WavHeader format18 = header(1, 22050, 16);
    format18.formatBytes = 18;
    write(wav / "format18.wav", sf::WavBytes(format18, mono));
    write(wav / "nochannels.wav", sf::WavBytes(header(0, 22050, 16), mono));
    sf::WavHeader beyond = header(1, 22050, 16);
    beyond.dataBytes = 100000;
    write(wav / "beyond.wav", sf::WavBytes(beyond, mono));

    write(ogg / "mono.ogg", sf::EncodeOgg(sf::Tone(2000, 1, 22050, 440), 1, 22050));
    std::vector<uint8_t> twoPages = sf::EncodeOgg(sf::Tone(60000, 2, 22050, 440), 2, 22050, 0.0f);
    write(ogg / "stereo.ogg", twoPages);
    std::vector<uint8_t> longClaim = twoPages;
    // The cast makes this a 64-bit shift, as 1 << 40 does not fit an int. The edit works on a
    // copy, so twoPages stays intact for the short claim.
    ok = sf::SetLastGranule(longClaim, int64_t{1} << 40) && ok;
    write(ogg / "long_claim.ogg", longClaim);
    std::vector<uint8_t> shortClaim = twoPages;
    ok = sf::SetLastGranule(shortClaim, 100) && ok;
    write(ogg / "short_claim.ogg", shortClaim);
    if (!ok) std::fprintf(stderr, "make_sample_seeds: could not write every seed into %s\n", argv[1]);
    return ok ? 0 : 1;
}
