// bench/sample_load_bench.cpp - loading an Ogg file to PCM through the
// mixer's loader, beside vorbisfile decoding the same bytes straight from
// memory into one buffer; both as times real time, and their ratio (the cost
// of the loader's file reading, allocation and bookkeeping).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "tools/sound_files/sound_files.h"

namespace {

// Times two ways of turning the same ten seconds of stereo Ogg into PCM: the mixer's loader
// reading a file, and vorbisfile reading from memory. OggBytes encodes the tone once and writes
// the file that the loader opens, so it has to run before the first load. Both benchmarks report
// their speed through Report, and RatioReporter divides their times after the last run. main
// deletes the file at the end.
constexpr int32_t kRate = 44100;
constexpr int32_t kSeconds = 10;
const char* const kFile = "sample_load_bench.ogg";

const std::vector<uint8_t>& OggBytes() {
    static const std::vector<uint8_t> bytes = [] {
        auto ogg = zyn::sound_files::EncodeOgg(zyn::sound_files::Tone(kRate * kSeconds, 2, kRate, 440), 2, kRate, 0.4f);
        zyn::sound_files::WriteFile(kFile, ogg);
        return ogg;
    }();
    return bytes;
}

void Report(benchmark::State& state) {
    // The library divides this total by the measured time: 100 iterations of 10 s in 2 s give 500
    // times real time.
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LoaderOggToPcm(benchmark::State& state) {
    // Called for its side effect of writing the file, outside the timed loop.
    OggBytes();
    zyn::SOMX_SetLogCallback(nullptr);
    for (auto _ : state) {
        Sample* sample = zyn::SOMX_LoadSample(kFile, 4);
        benchmark::DoNotOptimize(sample->data);
        // Freeing is inside the loop, so its cost counts towards the loader's time.
        zyn::FreeAllSamples();
    }
    Report(state);
}

struct Memory {
    const std::vector<uint8_t>* bytes;
    size_t at;
};
// Follows fread: the read is cut at the end of the bytes, the result counts whole items, and 0
// there tells vorbisfile that the data has ended.
size_t Read(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    const size_t n = std::min(size * count, m->bytes->size() - m->at);
    std::memcpy(out, m->bytes->data() + m->at, n);
    m->at += n;
    return size ? n / size : 0;
}

void BM_VorbisfileFromMemory(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = OggBytes();
    // 44100 frames x 10 s x 4 bytes (two 16-bit channels) = 1,764,000 bytes.
    std::vector<char> pcm(static_cast<size_t>(kRate) * kSeconds * 4);
    for (auto _ : state) {
        Memory m{&bytes, 0};
        OggVorbis_File vf;
        // With no seek callback vorbisfile treats the source as a plain stream; with no close
        // callback the bytes stay with their owner.
        ov_callbacks callbacks{Read, nullptr, nullptr, nullptr};
        if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) < 0) {
            state.SkipWithError("not an Ogg stream");
            return;
        }
        size_t done = 0;
        int bitstream = 0;
        // ov_read may return less than asked, so it is called until the buffer is full or it
        // returns 0 at the end. A negative result marks damaged data and adds nothing to the
        // count.
        for (long got; done < pcm.size() &&
                       (got = ov_read(&vf, pcm.data() + done, static_cast<int>(pcm.size() - done), 0, 2, 1, &bitstream)) != 0;)
            if (got > 0) done += static_cast<size_t>(got);
        ov_clear(&vf);
        benchmark::DoNotOptimize(pcm.data());
    }
    Report(state);
}

BENCHMARK(BM_LoaderOggToPcm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorbisfileFromMemory)->Unit(benchmark::kMillisecond);

// Keeps each run's time so that the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Time per iteration; both benchmarks use milliseconds, so the unit cancels in the ratio.
        // A repeated name keeps its last run.
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto ours = times_.find("BM_LoaderOggToPcm");
        const auto theirs = times_.find("BM_VorbisfileFromMemory");
        // A filter that leaves out either benchmark prints no ratio. 12 ms against 10 ms prints
        // 1.200.
        if (ours != times_.end() && theirs != times_.end() && ours->second > 0)
            std::printf("loader / plain vorbisfile time: %.3f (1.0 = no cost beyond decoding)\n",
                        ours->second / theirs->second);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::remove(kFile);
    return 0;
}
