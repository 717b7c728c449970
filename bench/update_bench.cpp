// bench/update_bench.cpp - one pass of the feeding thread with 64 channels
// busy: 60 mono PCM loops and 4 stereo Ogg streams, at 44100 Hz. A pass is
// 52 ms of sound: the device's mix of those 52 ms plus SOMX_Update. Three
// runs split the cost: the whole pass; the same pass with the four streams
// replaced by stereo PCM (everything but decoding); and vorbisfile alone
// decoding what four streams need in 52 ms. Prints time per pass and the
// share of one core.
#include <benchmark/benchmark.h>

#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "platform/os.h"
#include "platform/soft/sound_system.h"
#include "tests/audio/test_sounds.h"

namespace {

using namespace zyn;

constexpr int32_t kRate = 44100;
// One pass in seconds: 52 ms gives 0.052. It sets the amount of sound to decode and is the base
// for the share of a core.
constexpr double kPassSeconds = kFeedingPeriodMs / 1000.0;

// mkdtemp fills in the X characters in place and creates the folder. The static runs that once per
// process, so callers share one folder, which main removes at the end.
std::string Folder() {
    static std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zynor-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return folder;
}

// Three seconds of stereo tone are encoded once and kept. The mixer run and the plain decoder both
// get these bytes, which is what makes their times comparable.
std::vector<uint8_t> StreamBytes() {
    static std::vector<uint8_t> bytes = test::OggBytes(test::Tone(kRate * 3, 2, kRate, 440.0), 2, kRate);
    return bytes;
}

// 64 channels: eight mono samples (the instance limit is 8) on 60 of them,
// and four stereo sounds, streamed or PCM.
void StartChannels(bool streams) {
    // The virtual clock starts before the mixer, so that sound time moves only when a pass
    // advances it.
    plat::StartVirtualClock(1000);
    SOMX_SetLogCallback(nullptr);
    if (!SOMX_InitAudio(kRate, 64, 1)) std::abort();
    SOMX_Update();
    std::vector<Sample*> mono;
    for (int i = 0; i < 8; ++i) {
        const std::string name = Folder() + "/mono" + std::to_string(i) + ".wav";
        test::WriteFileBytes(name, test::WavBytes(test::Tone(kRate * 3, 1, kRate, 200.0 + 50 * i), 1, kRate));
        mono.push_back(SOMX_LoadSample(name.c_str(), 4));
    }
    const std::string wide = Folder() + (streams ? "/wide.ogg" : "/wide.wav");
    test::WriteFileBytes(wide, streams ? StreamBytes()
                                       : test::WavBytes(test::Tone(kRate * 3, 2, kRate, 440.0), 2, kRate));
    Sample* stereo = SOMX_LoadSample(wide.c_str(), streams ? 1 : 4);
    // Going round the eight samples keeps within the instance limit: 60 = 7 * 8 + 4, so the first
    // four are played eight times and the others seven.
    for (int i = 0; i < 60; ++i)
        if (!SOMX_Play(mono[i % 8], 0.5f, 0.0f, 1)) std::abort();
    // Four plays of the one stereo sample bring the total to the 64 channels asked of
    // SOMX_InitAudio. A refused play aborts, since a pass with fewer channels would look too
    // cheap.
    for (int i = 0; i < 4; ++i)
        if (!SOMX_Play(stereo, 0.5f, 0.0f, 1)) std::abort();
}

void StopChannels() {
    SOMX_ShutdownAudio();
    plat::StopVirtualClock();
}

// The clock moves first, then the device consumes that time, and only then does the mixer refill
// what was used.
void Pass() {
    plat::AdvanceVirtualClock(kFeedingPeriodMs);
    plat::AdvanceSoundClock();
    SOMX_Update();
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Written by BM_UpdatePass and read by main after the runs. The library may call the benchmark
// several times while it looks for an iteration count; each call overwrites its row, so the last
// one stays.
double parts[2][2];  // [streams][mix, update] seconds per pass

void BM_UpdatePass(benchmark::State& state) {
    const bool streams = state.range(0) != 0;
    StartChannels(streams);
    // 100 passes are 5.2 s of sound, so the three-second loops have also wrapped once before
    // timing starts.
    for (int i = 0; i < 100; ++i) Pass();  // every ring past its first halves
    // The device's mix and the update timed apart as well, per pass.
    double mixSeconds = 0, updateSeconds = 0;
    for (auto _ : state) {
        const double t0 = Now();
        // The steps of Pass are written out here so that the clock can be read between the
        // device's mix and the update.
        plat::AdvanceVirtualClock(kFeedingPeriodMs);
        plat::AdvanceSoundClock();
        const double t1 = Now();
        SOMX_Update();
        const double t2 = Now();
        mixSeconds += t1 - t0;
        updateSeconds += t2 - t1;
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["mix_us"] = mixSeconds / passes * 1e6;
    state.counters["update_us"] = updateSeconds / passes * 1e6;
    parts[streams ? 1 : 0][0] = mixSeconds / passes;
    parts[streams ? 1 : 0][1] = updateSeconds / passes;
    StopChannels();
    state.SetLabel(streams ? "60 mono PCM + 4 stereo Ogg streams" : "60 mono PCM + 4 stereo PCM");
}
// The microsecond unit and the min_time suffix that MinTime adds to the name are both relied on by
// Collect.
BENCHMARK(BM_UpdatePass)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// A read position over bytes it does not own; the vector must outlive the decoder that reads
// through it.
struct Memory {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

// Returns a byte count, which equals fread's item count because vorbisfile asks for items of size
// 1. At the end of the data n is 0, which the decoder takes as end of file. SeekMemory keeps at
// within the size, so the subtraction cannot wrap.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    Memory* m = static_cast<Memory*>(source);
    size_t n = std::min(size * count, m->bytes->size() - m->at);
    std::memcpy(out, m->bytes->data() + m->at, n);
    m->at += n;
    return n;
}
int SeekMemory(void* source, ogg_int64_t offset, int origin) {
    Memory* m = static_cast<Memory*>(source);
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<int64_t>(m->at)
                                                                    : static_cast<int64_t>(m->bytes->size());
    const int64_t to = base + offset;
    // The position just past the last byte is allowed, because vorbisfile seeks to the end to
    // learn the length. A refused seek leaves the position as it was.
    if (to < 0 || to > static_cast<int64_t>(m->bytes->size())) return -1;
    m->at = static_cast<size_t>(to);
    return 0;
}
long TellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->at); }

// vorbisfile on its own: four stereo streams' worth of 52 ms per iteration.
void BM_VorbisfileDecode(benchmark::State& state) {
    const std::vector<uint8_t> bytes = StreamBytes();
    Memory memory[4];
    OggVorbis_File vf[4];
    // There is no close callback: the bytes belong to the local vector, so ov_clear has nothing to
    // close.
    const ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
    for (int i = 0; i < 4; ++i) {
        // The four decoders share the bytes, but each has its own position.
        memory[i] = Memory{&bytes, 0};
        if (ov_open_callbacks(&memory[i], &vf[i], nullptr, 0, callbacks) != 0) std::abort();
    }
    // The cast comes before the multiplication, so the count is in whole frames: 44100 * 0.052 =
    // 2293.2 becomes 2293, times 4 bytes per 16-bit stereo frame is 9172.
    const int passBytes = static_cast<int>(kRate * kPassSeconds) * 4;
    std::vector<char> out(static_cast<size_t>(passBytes));
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            int done = 0, bitstream = 0;
            // ov_read hands out only part of what is asked for per call, so the loop collects
            // until the pass is full. At the end of the stream it rewinds and goes on, as a
            // looping channel would.
            while (done < passBytes) {
                const long got = ov_read(&vf[i], out.data() + done, passBytes - done, 0, 2, 1, &bitstream);
                if (got <= 0) {
                    ov_pcm_seek(&vf[i], 0);
                    continue;
                }
                done += static_cast<int>(got);
            }
        }
        // Nothing else reads the decoded samples; this keeps the compiler from treating them as
        // unused.
        benchmark::DoNotOptimize(out.data());
    }
    for (auto& v : vf) ov_clear(&v);
    state.SetLabel("4 stereo streams x 52 ms");
}
BENCHMARK(BM_VorbisfileDecode)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Prints the usual console table and also keeps the time per iteration of each benchmark for
// main's summary.
class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Aggregate rows such as a mean are passed over; with repetitions, the last one is kept.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                // "BM_UpdatePass/1/min_time:3.000" -> "BM_UpdatePass/1"
                std::string name = r.benchmark_name();
                // Without the suffix find gives npos, and substr then keeps the whole name.
                name = name.substr(0, name.find("/min_time"));
                // The adjusted time is in the benchmark's own unit, microseconds for those
                // registered here, hence the factor to seconds.
                seconds[name] = r.GetAdjustedRealTime() * 1e-6;
            }
    }
    std::map<std::string, double> seconds;  // per iteration
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collect collect;
    benchmark::RunSpecifiedBenchmarks(&collect);
    // A benchmark left out by a command-line filter has no entry, so the lookup gives 0 and the
    // summary below is skipped.
    const double whole = collect.seconds["BM_UpdatePass/1"];
    const double pcm = collect.seconds["BM_UpdatePass/0"];
    const double decode = collect.seconds["BM_VorbisfileDecode"];
    if (whole > 0 && pcm > 0 && decode > 0) {
        // A pass has to be done once per 52 ms, so 260 us of work is 0.5 % of a core.
        auto share = [](double s) { return 100.0 * s / kPassSeconds; };
        std::printf("\nOne pass = %d ms of sound at %d Hz, 64 channels busy\n", kFeedingPeriodMs, kRate);
        std::printf("  %-44s %9.1f us  %6.3f %% of one core\n", "whole pass, 4 Ogg streams", whole * 1e6, share(whole));
        std::printf("  %-44s %9.1f us  %6.3f %% of one core\n", "vorbisfile decoding alone (same audio)", decode * 1e6,
                    share(decode));
        // An estimate from two separate runs: what remains is the mix, the update and the mixer's
        // own handling of streams.
        std::printf("  %-44s %9.1f us  %6.3f %% of one core\n", "whole pass less vorbisfile's decoding",
                    (whole - decode) * 1e6, share(whole - decode));
        std::printf("  %-44s %9.1f us  %6.3f %% of one core  (target < 0.5 %%)\n", "same pass, streams as PCM",
                    pcm * 1e6, share(pcm));
        for (int streams = 1; streams >= 0; --streams) {
            std::printf("  %s: the device's mix %.1f us (%.3f %%), SOMX_Update %.1f us (%.3f %%)\n",
                        streams ? "with streams" : "PCM only    ", parts[streams][0] * 1e6, share(parts[streams][0]),
                        parts[streams][1] * 1e6, share(parts[streams][1]));
        }
    }
    // Comes last, since the benchmarks write their sound files into this folder.
    std::filesystem::remove_all(Folder());
    return 0;
}
