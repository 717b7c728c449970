// bench/mix_bench.cpp - the sound driver's software mix of 64 voices (60
// mono, 4 stereo) at assorted frequencies from 11025 to 48000 Hz, each with
// its own gain and pan, into 44100 Hz stereo, as times real time; beside it
// on the same sounds: SDL_mixer with 64 panned channels (on its own audio
// thread, driven as fast as it goes by SDL's disk driver into /dev/null),
// SDL_MixAudioFormat (volume only, no pan), and a plain scalar loop in
// floating point. Every figure is CPU time of the thread that mixes, per
// second of sound. SDL_mixer and SDL_MixAudioFormat cannot play a sound at
// its own rate: they get the sounds resampled to 44100 Hz beforehand, which
// is not timed. Run pinned to one core:  taskset -c 0 build/bench/mix_bench
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound.h"
#include "platform/soft/sound_mix.h"
#include "platform/soft/sound_system.h"
#include "platform/window.h"

namespace {

using namespace zyn::plat;

constexpr uint32_t kRate = 44100;
constexpr uint32_t kVoices = 64;
constexpr uint32_t kPull = 1024;   // frames per pull, as an audio callback asks

struct Voice {
    uint32_t channels;
    uint32_t frequency;
    int32_t volume;                // hundredths of a decibel
    int32_t pan;
    std::vector<int16_t> ring;     // one second at its own frequency
    std::vector<int16_t> at44100;  // the same, resampled to 44100 Hz stereo (theirs)
};

std::vector<Voice> voices;

void MakeVoices() {
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < kVoices; ++i) {
        Voice v;
        v.channels = i >= kVoices - 4 ? 2 : 1;
        // Spread over the range, with the common rates among them.
        const uint32_t common[] = {11025, 22050, 44100, 48000, 32000, 16000};
        v.frequency = i % 4 == 0 ? common[(i / 4) % 6] : 11025 + (i * 586903u) % (48000 - 11025);
        v.volume = -static_cast<int32_t>((i * 577) % 2500);
        v.pan = static_cast<int32_t>((i * 1237) % 16001) - 8000;
        v.ring.resize(static_cast<size_t>(v.frequency) * v.channels);
        const double hz = 110.0 + 17.0 * i;
        for (size_t f = 0; f < v.frequency; ++f) {
            for (uint32_t c = 0; c < v.channels; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const double tone = 6000.0 * std::sin(2 * M_PI * hz * static_cast<double>(f) / v.frequency);
                v.ring[f * v.channels + c] = static_cast<int16_t>(tone + static_cast<int32_t>(seed >> 22) - 512);
            }
        }
        SDL_AudioCVT cvt;
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(v.channels), static_cast<int>(v.frequency),
                          AUDIO_S16SYS, 2, kRate);
        const int bytes = static_cast<int>(v.ring.size() * 2);
        std::vector<uint8_t> buf(static_cast<size_t>(bytes) * std::max(cvt.len_mult, 1) + 64);
        memcpy(buf.data(), v.ring.data(), static_cast<size_t>(bytes));
        cvt.buf = buf.data();
        cvt.len = bytes;
        if (cvt.needed) SDL_ConvertAudio(&cvt);
        v.at44100.assign(reinterpret_cast<int16_t*>(buf.data()),
                         reinterpret_cast<int16_t*>(buf.data()) + (cvt.needed ? cvt.len_cvt : bytes) / 2);
        voices.push_back(std::move(v));
    }
}

// CPU time of the calling thread: what one core spent, whatever else the
// machine runs.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Level(int32_t hundredthsDb) { return hundredthsDb >= 10000 ? 0.0 : std::pow(10.0, -hundredthsDb / 2000.0); }
double LeftLevel(const Voice& v) { return Level(-v.volume + std::max(v.pan, 0)); }
double RightLevel(const Voice& v) { return Level(-v.volume + std::max(-v.pan, 0)); }

// ---- ours: the driver, as the mixer sets it up ----

struct Driver {
    SoundDevice* device = nullptr;
    std::vector<SoundBuffer*> buffers;

    void Open() {
        DirectSoundCreate(&device);
        SetSoundCooperativeLevel(device, GetDesktopWindow(), DSSCL_PRIORITY);
        SoundBuffer* primary = nullptr;
        CreateSoundBuffer(device, SoundBufferDesc{20, DSBCAPS_PRIMARYBUFFER, 0, nullptr}, &primary);
        SetFormat(primary, WaveFormat{WAVE_FORMAT_PCM, 2, kRate, 4 * kRate, 4, 16});
        ReleaseSoundBuffer(primary);
        for (const Voice& v : voices) {
            const WaveFormat f{WAVE_FORMAT_PCM, static_cast<uint16_t>(v.channels), v.frequency, 2 * v.channels * v.frequency,
                               static_cast<uint16_t>(2 * v.channels), 16};
            SoundBuffer* b = nullptr;
            CreateSoundBuffer(device, SoundBufferDesc{20, 0x180E0, static_cast<uint32_t>(v.ring.size() * 2), &f}, &b);
            void* p = nullptr;
            uint32_t n = 0;
            LockSoundBuffer(b, 0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
            memcpy(p, v.ring.data(), n);
            UnlockSoundBuffer(b, p, n, nullptr, 0);
            SetVolume(b, v.volume);
            SetPan(b, v.pan);
            PlaySoundBuffer(b, 0, 0, DSBPLAY_LOOPING);
            buffers.push_back(b);
        }
    }
    void Close() {
        for (SoundBuffer* b : buffers) ReleaseSoundBuffer(b);
        buffers.clear();
        if (device) ReleaseSoundDevice(device);
        device = nullptr;
    }
};

Driver driver;

void OurMix(benchmark::State& state, const char* kernels) {
    if (!SelectMixKernels(kernels)) {
        state.SkipWithError("the processor lacks these kernels");
        return;
    }
    std::vector<int16_t> out(2 * kPull);
    for (auto _ : state) {
        const double start = ThreadSeconds();
        for (uint32_t done = 0; done < kRate; done += kPull) {
            MixSoundOutput(out.data(), std::min(kPull, kRate - done));
            benchmark::DoNotOptimize(out.data());
        }
        state.SetIterationTime(ThreadSeconds() - start);
    }
}

// ---- a plain scalar loop: floating point, one voice after the other ----

struct PlainVoice {
    double position = 0;
};

void PlainMix(benchmark::State& state) {
    std::vector<PlainVoice> pos(voices.size());
    std::vector<float> acc(2 * kPull);
    std::vector<int16_t> out(2 * kPull);
    for (auto _ : state) {
        const double start = ThreadSeconds();
        for (uint32_t done = 0; done < kRate; done += kPull) {
            const uint32_t n = std::min(kPull, kRate - done);
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (size_t i = 0; i < voices.size(); ++i) {
                const Voice& v = voices[i];
                const float gl = static_cast<float>(LeftLevel(v)), gr = static_cast<float>(RightLevel(v));
                const double step = static_cast<double>(v.frequency) / kRate;
                const size_t frames = v.ring.size() / v.channels;
                double p = pos[i].position;
                for (uint32_t j = 0; j < n; ++j) {
                    const size_t a = static_cast<size_t>(p), b = (a + 1) % frames;
                    const float t = static_cast<float>(p - static_cast<double>(a));
                    const int16_t* s0 = &v.ring[a * v.channels];
                    const int16_t* s1 = &v.ring[b * v.channels];
                    const float l = s0[0] + t * (s1[0] - s0[0]);
                    const float r = v.channels == 2 ? s0[1] + t * (s1[1] - s0[1]) : l;
                    acc[2 * j] += l * gl;
                    acc[2 * j + 1] += r * gr;
                    p += step;
                    if (p >= static_cast<double>(frames)) p -= static_cast<double>(frames);
                }
                pos[i].position = p;
            }
            for (uint32_t k = 0; k < 2 * n; ++k) out[k] = static_cast<int16_t>(std::clamp(acc[k], -32768.0f, 32767.0f));
            benchmark::DoNotOptimize(out.data());
        }
        state.SetIterationTime(ThreadSeconds() - start);
    }
}

// ---- SDL_MixAudioFormat: the 64 sounds at 44100 Hz, volume only ----

void SdlMixAudio(benchmark::State& state) {
    std::vector<int16_t> out(2 * kPull);
    std::vector<size_t> pos(voices.size(), 0);
    std::vector<int> volume;
    for (const Voice& v : voices) volume.push_back(static_cast<int>(std::lround(SDL_MIX_MAXVOLUME * Level(-v.volume))));
    for (auto _ : state) {
        const double start = ThreadSeconds();
        for (uint32_t done = 0; done < kRate; done += kPull) {
            const uint32_t n = std::min(kPull, kRate - done);
            std::fill(out.begin(), out.end(), 0);
            for (size_t i = 0; i < voices.size(); ++i) {
                const std::vector<int16_t>& s = voices[i].at44100;
                const size_t frames = s.size() / 2;
                for (uint32_t left = n, at = 0; left > 0;) {
                    const uint32_t run = static_cast<uint32_t>(std::min<size_t>(left, frames - pos[i]));
                    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data() + 2 * at),
                                       reinterpret_cast<const Uint8*>(s.data() + 2 * pos[i]), AUDIO_S16SYS, run * 4,
                                       volume[i]);
                    pos[i] = (pos[i] + run) % frames;
                    at += run;
                    left -= run;
                }
            }
            benchmark::DoNotOptimize(out.data());
        }
        state.SetIterationTime(ThreadSeconds() - start);
    }
}

// ---- SDL_mixer: 64 channels, each with its volume and panning ----

// Frames mixed so far and the mixing thread's CPU time when it had mixed them.
struct Mixed {
    std::mutex lock;
    uint64_t frames = 0;
    double seconds = 0;
} mixed;
std::vector<Mix_Chunk*> chunks;

void CountMixed(void*, Uint8*, int len) {
    const double now = ThreadSeconds();
    std::lock_guard<std::mutex> hold(mixed.lock);
    mixed.frames += static_cast<uint64_t>(len) / 4;
    mixed.seconds = now;
}

std::pair<uint64_t, double> MixedSoFar() {
    std::lock_guard<std::mutex> hold(mixed.lock);
    return {mixed.frames, mixed.seconds};
}

// SDL_mixer's audio thread starts mixing at once; it only runs while its
// benchmark does.
bool OpenSdlMixer() {
    // The disk driver with no delay mixes as fast as the thread can go.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kPull) != 0) {
        fprintf(stderr, "SDL_mixer did not open: %s\n", SDL_GetError());
        return false;
    }
    Mix_AllocateChannels(kVoices);
    for (uint32_t i = 0; i < kVoices; ++i) {
        const Voice& v = voices[i];
        Mix_Chunk* c = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(v.at44100.data())),
                                         static_cast<Uint32>(v.at44100.size() * 2));
        chunks.push_back(c);
        Mix_Volume(static_cast<int>(i), static_cast<int>(std::lround(MIX_MAX_VOLUME * Level(-v.volume))));
        // Panning carries the pan law; the volume carries the gain.
        Mix_SetPanning(static_cast<int>(i), static_cast<Uint8>(std::lround(255 * Level(std::max(v.pan, 0)))),
                       static_cast<Uint8>(std::lround(255 * Level(std::max(-v.pan, 0)))));
        Mix_PlayChannel(static_cast<int>(i), c, -1);
    }
    {
        // A new audio thread: its CPU clock starts again.
        std::lock_guard<std::mutex> hold(mixed.lock);
        mixed.frames = 0;
        mixed.seconds = 0;
    }
    Mix_SetPostMix(CountMixed, nullptr);
    return true;
}

void CloseSdlMixer() {
    Mix_CloseAudio();
    for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
    chunks.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixer(benchmark::State& state) {
    if (!OpenSdlMixer()) {
        state.SkipWithError("SDL_mixer did not open");
        return;
    }
    for (auto _ : state) {
        // From one finished pull to the one that completes a second of sound.
        std::pair<uint64_t, double> from = MixedSoFar();
        while (from.first == 0) from = MixedSoFar();
        std::pair<uint64_t, double> to = from;
        while (to.first < from.first + kRate) {
            std::this_thread::yield();
            to = MixedSoFar();
        }
        state.SetIterationTime((to.second - from.second) * kRate / static_cast<double>(to.first - from.first));
    }
    CloseSdlMixer();
}

// ---- the table ----

std::map<std::string, double> seconds;  // benchmark name -> median seconds per second of sound

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if ((median || single) && !run.error_occurred)
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / 1000.0;  // manual time, ms -> s
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintTable(const char* best) {
    std::printf("\n64 voices (60 mono, 4 stereo) into %u Hz stereo, one core; x real time (median)\n", kRate);
    const char* names[] = {"mix/zynor_avx2", "mix/zynor_sse2", "mix/zynor_scalar", "mix/plain_scalar_loop",
                           "mix/SDL_MixAudioFormat", "mix/SDL_mixer_panning"};
    const std::string ours = std::string("mix/zynor_") + best;
    if (!seconds.count(ours)) return;
    for (const char* name : names) {
        if (!seconds.count(name)) continue;
        std::printf("%-26s %9.0f x real time   zynor (%s) / this: %6.2f\n", name, 1.0 / seconds[name], best,
                    seconds[name] / seconds[ours]);
    }
    const double x = 1.0 / seconds[ours];
    std::printf("target >= 300 x real time: %s (%.0f)\n", x >= 300 ? "met" : "NOT met", x);
    if (seconds.count("mix/SDL_mixer_panning")) {
        const double ratio = seconds["mix/SDL_mixer_panning"] / seconds[ours];
        std::printf("target >= 10 x SDL_mixer with panning: %s (%.2f)\n", ratio >= 10 ? "met" : "NOT met", ratio);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
    std::string reps = "--benchmark_repetitions=5", aggregates = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        args.push_back(reps.data());
        args.push_back(aggregates.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    MakeVoices();
    driver.Open();
    const char* best = ActiveMixKernels().name;
    for (const char* k : {"avx2", "sse2", "scalar"}) {
        benchmark::RegisterBenchmark((std::string("mix/zynor_") + k).c_str(), OurMix, k)
            ->Unit(benchmark::kMillisecond)->UseManualTime();
    }
    benchmark::RegisterBenchmark("mix/plain_scalar_loop", PlainMix)->Unit(benchmark::kMillisecond)->UseManualTime();
    benchmark::RegisterBenchmark("mix/SDL_MixAudioFormat", SdlMixAudio)->Unit(benchmark::kMillisecond)->UseManualTime();
    benchmark::RegisterBenchmark("mix/SDL_mixer_panning", SdlMixer)->Unit(benchmark::kMillisecond)->UseManualTime();

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(best);
    driver.Close();
    benchmark::Shutdown();
    return 0;
}
