// games/demo/demo_sounds.cpp - synthesis of the demo's sounds at 44100 Hz.
// Effects are single decaying tones; the ambience is filtered noise and a
// drone whose every period fits its length, its tail cross-faded into its
// head so the loop has no seam; each music segment is two bars at 120 beats
// a minute whose notes all begin and end inside it, so segments join
// without a click in any order.
#include "games/demo/demo_sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/sound_files/sound_files.h"

namespace zyn::demo {

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kBeat = 0.5;  // seconds
constexpr double kSegmentSeconds = 8 * kBeat;
constexpr double kAmbienceSeconds = 6.0;

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double operator()() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Float frames, left and right (mono sounds use left only).
struct Mix {
    int channels;
    std::vector<double> left, right;
    Mix(int channelCount, double seconds)
        : channels(channelCount),
          left(static_cast<size_t>(seconds * kRate)),
          right(channelCount == 2 ? left.size() : 0) {}
    size_t Frames() const { return left.size(); }
};

enum class Voice { Pad, Bell, Pluck, Bass, Kick };

struct Note {
    double start, length;  // seconds
    int midi;
    double gain, pan;      // pan -1..1
    Voice voice;
};

// One voice's wave at time t into a note of the given length and frequency.
double VoiceSample(Voice voice, double t, double length, double f) {
    const double w = 2 * kPi * f;
    switch (voice) {
    case Voice::Pad: {
        const double env = std::min({1.0, t / 0.08, (length - t) / 0.25});
        return env * (std::sin(w * t) + 0.3 * std::sin(2 * w * t) + 0.12 * std::sin(3 * w * t)) / 1.4;
    }
    case Voice::Bell:
        return std::min(1.0, t / 0.003) * std::exp(-t / 0.6) *
               (std::sin(w * t) + 0.35 * std::exp(-t / 0.12) * std::sin(2.76 * w * t));
    case Voice::Pluck:
        return std::min(1.0, t / 0.002) * std::exp(-t / 0.14) *
               (std::sin(w * t) + std::sin(3 * w * t) / 3 + std::sin(5 * w * t) / 5);
    case Voice::Bass:
        return std::min(1.0, t / 0.005) * std::exp(-t / 0.4) * (std::sin(w * t) + 0.4 * std::sin(2 * w * t));
    case Voice::Kick: {
        // The pitch falls from 3f to f; the phase is its integral.
        const double phase = 2 * kPi * (f * t + 2 * f * 0.03 * (1 - std::exp(-t / 0.03)));
        return std::min(1.0, t / 0.001) * std::exp(-t / 0.12) * std::sin(phase);
    }
    }
    return 0;
}

// Notes cut at the end of the mix, each ending in 10 ms of release.
void Render(Mix* mix, const std::vector<Note>& notes) {
    const double total = static_cast<double>(mix->Frames()) / kRate;
    for (const Note& n : notes) {
        const double length = std::min(n.length, total - n.start);
        const double f = n.voice == Voice::Kick ? 50.0 : Midi(n.midi);
        const double gl = std::cos((n.pan + 1) * kPi / 4), gr = std::sin((n.pan + 1) * kPi / 4);
        const size_t first = static_cast<size_t>(n.start * kRate);
        const size_t count = static_cast<size_t>(length * kRate);
        for (size_t i = 0; i < count && first + i < mix->Frames(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double v = n.gain * VoiceSample(n.voice, t, length, f) * std::min(1.0, (length - t) / 0.01);
            if (mix->channels == 2) {
                mix->left[first + i] += v * gl;
                mix->right[first + i] += v * gr;
            } else {
                mix->left[first + i] += v;
            }
        }
    }
}

// Scales every mix by one factor, so the loudest sample is at `peak`.
void Normalize(std::vector<Mix*> mixes, double peak) {
    double loudest = 0;
    for (const Mix* m : mixes) {
        for (double v : m->left) loudest = std::max(loudest, std::fabs(v));
        for (double v : m->right) loudest = std::max(loudest, std::fabs(v));
    }
    if (loudest == 0) return;
    for (Mix* m : mixes) {
        for (double& v : m->left) v *= peak / loudest;
        for (double& v : m->right) v *= peak / loudest;
    }
}

Pcm ToPcm(const Mix& mix) {
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = mix.channels;
    pcm.samples.reserve(mix.Frames() * static_cast<size_t>(mix.channels));
    auto quantize = [](double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)); };
    for (size_t i = 0; i < mix.Frames(); ++i) {
        pcm.samples.push_back(quantize(mix.left[i]));
        if (mix.channels == 2) pcm.samples.push_back(quantize(mix.right[i]));
    }
    return pcm;
}

// A mono effect from a wave function of time, faded out over its last 5 ms.
Pcm Effect(double seconds, const std::function<double(double)>& wave) {
    Mix mix(1, seconds);
    for (size_t i = 0; i < mix.Frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        mix.left[i] = wave(t) * std::min(1.0, (seconds - t) / 0.005);
    }
    Normalize({&mix}, 0.7);
    return ToPcm(mix);
}

// A falling blip, for clicks.
Pcm Click() {
    Noise noise(7);
    return Effect(0.15, [&](double t) {
        const double phase = 2 * kPi * (500 * t + 1400 * 0.03 * (1 - std::exp(-t / 0.03)));
        return std::min(1.0, t / 0.001) * std::exp(-t / 0.035) * std::sin(phase) + 0.3 * std::exp(-t / 0.004) * noise();
    });
}

// Six rising pings and a hiss, for a burst of sparks.
Pcm Spark() {
    Noise noise(11);
    return Effect(0.5, [&](double t) {
        double v = 0.08 * std::exp(-t / 0.1) * noise();
        for (int k = 0; k < 6; ++k) {
            const double tk = t - 0.06 * k;
            if (tk < 0) continue;
            v += (0.35 - 0.04 * k) * std::min(1.0, tk / 0.001) * std::exp(-tk / 0.05) * std::sin(2 * kPi * (2000 + 650 * k) * tk);
        }
        return v;
    });
}

// A short high tick, for keys.
Pcm Tick() {
    return Effect(0.04, [](double t) { return std::min(1.0, t / 0.0005) * std::exp(-t / 0.006) * std::sin(2 * kPi * 2500 * t); });
}

// Wind (noise through a low-pass filter whose cut-off swells once a loop)
// and a drone of 110 and 165 Hz, both periodic in the loop's length.
Pcm Ambience() {
    const double overlap = 0.5;
    Mix loop(2, kAmbienceSeconds);
    const size_t n = loop.Frames();
    const size_t fade = static_cast<size_t>(overlap * kRate);
    for (int c = 0; c < 2; ++c) {
        Noise noise(c == 0 ? 101u : 202u);
        std::vector<double> wind(n + fade);
        double low = 0, lower = 0;
        for (size_t i = 0; i < wind.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double cutoff = 350 + 250 * std::cos(2 * kPi * t / kAmbienceSeconds + c * 2.0);
            const double a = std::exp(-2 * kPi * cutoff / kRate);
            low = a * low + (1 - a) * noise();
            lower = 0.995 * lower + 0.005 * low;  // what is left under about 35 Hz is taken out
            wind[i] = low - lower;
        }
        std::vector<double>& out = c == 0 ? loop.left : loop.right;
        for (size_t i = 0; i < n; ++i) {
            // The head is the tail's continuation: sample n - 1 runs on into sample 0.
            double v = wind[i];
            if (i < fade) {
                const double x = static_cast<double>(i) / static_cast<double>(fade);
                v = wind[i] * std::sin(x * kPi / 2) + wind[n + i] * std::cos(x * kPi / 2);
            }
            const double t = static_cast<double>(i) / kRate;
            const double swell = 0.6 + 0.4 * std::cos(2 * kPi * t / kAmbienceSeconds + c);
            out[i] = 3.0 * v + 0.05 * swell * (std::sin(2 * kPi * 110 * t) + 0.6 * std::sin(2 * kPi * 165 * t + c));
        }
    }
    Normalize({&loop}, 0.3);
    return ToPcm(loop);
}

// Calm: a pad chord, a bell tune and a soft bass, over A minor, F and G.
std::vector<Note> CalmSegment(int index) {
    static const int kChords[3][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    static const int kBass[3] = {45, 41, 43};
    static const int kTune[3][8] = {{76, 0, 74, 72, 0, 0, 69, 0}, {72, 0, 69, 0, 72, 74, 76, 0}, {74, 0, 71, 67, 0, 0, 71, 0}};
    std::vector<Note> notes;
    for (int i = 0; i < 3; ++i)
        notes.push_back({0.0, kSegmentSeconds, kChords[index][i], 0.18, -0.5 + 0.5 * i, Voice::Pad});
    for (int beat = 0; beat < 8; beat += 4) notes.push_back({beat * kBeat, 4 * kBeat, kBass[index], 0.35, 0.0, Voice::Bass});
    for (int beat = 0; beat < 8; ++beat)
        if (kTune[index][beat]) notes.push_back({beat * kBeat, 2 * kBeat, kTune[index][beat], 0.3, 0.3, Voice::Bell});
    return notes;
}

// Lively: sixteenth-note arpeggios, a pulsing bass and a kick, over C and G.
std::vector<Note> LivelySegment(int index) {
    static const int kArp[2][4] = {{60, 64, 67, 72}, {55, 59, 62, 67}};
    static const int kBass[2] = {36, 31};
    std::vector<Note> notes;
    for (int i = 0; i < 32; ++i) {
        const int octaveUp = (i / 8) % 2 == 1 ? 12 : 0;
        notes.push_back({i * kBeat / 4, kBeat / 4, kArp[index][i % 4] + octaveUp, 0.22, i % 2 ? 0.45 : -0.45, Voice::Pluck});
    }
    for (int i = 0; i < 16; ++i) notes.push_back({i * kBeat / 2, kBeat / 2, kBass[index], 0.3, 0.0, Voice::Bass});
    for (int beat = 0; beat < 8; ++beat) notes.push_back({beat * kBeat, kBeat, 0, 0.6, 0.0, Voice::Kick});
    return notes;
}

// A list's segments, scaled together so that they are equally loud.
std::vector<Pcm> Segments(int count, std::vector<Note> (*segment)(int)) {
    std::vector<Mix> mixes;
    for (int i = 0; i < count; ++i) {
        mixes.emplace_back(2, kSegmentSeconds);
        Render(&mixes.back(), segment(i));
    }
    std::vector<Mix*> all;
    for (Mix& m : mixes) all.push_back(&m);
    Normalize(all, 0.6);
    std::vector<Pcm> out;
    for (const Mix& m : mixes) out.push_back(ToPcm(m));
    return out;
}

}  // namespace

std::vector<DemoSound> SynthesizeDemoSounds() {
    std::vector<DemoSound> sounds;
    sounds.push_back({"click.wav", Click()});
    sounds.push_back({"spark.wav", Spark()});
    sounds.push_back({"tick.wav", Tick()});
    sounds.push_back({"ambience.ogg", Ambience()});
    std::vector<Pcm> calm = Segments(3, CalmSegment);
    for (size_t i = 0; i < calm.size(); ++i) sounds.push_back({"calm_" + std::to_string(i) + ".ogg", std::move(calm[i])});
    std::vector<Pcm> lively = Segments(2, LivelySegment);
    for (size_t i = 0; i < lively.size(); ++i)
        sounds.push_back({"lively_" + std::to_string(i) + ".ogg", std::move(lively[i])});
    return sounds;
}

std::vector<uint8_t> DemoSoundFile(const DemoSound& sound) {
    const Pcm& pcm = sound.pcm;
    const bool ogg = sound.file.size() > 4 && sound.file.compare(sound.file.size() - 4, 4, ".ogg") == 0;
    if (ogg) return sound_files::EncodeOgg(pcm.samples, pcm.channels, pcm.rate, kOggQuality);
    sound_files::WavHeader header;
    header.channels = static_cast<uint16_t>(pcm.channels);
    header.rate = static_cast<uint32_t>(pcm.rate);
    return sound_files::WavBytes(header, sound_files::PcmBytes(pcm.samples));
}

bool WriteDemoSounds(const std::string& dir, std::string* error) {
    for (const DemoSound& s : SynthesizeDemoSounds()) {
        const std::vector<uint8_t> bytes = DemoSoundFile(s);
        if (bytes.empty() || !sound_files::WriteFile(dir + s.file, bytes)) {
            *error = "cannot write " + dir + s.file;
            return false;
        }
    }
    return true;
}

}  // namespace zyn::demo
