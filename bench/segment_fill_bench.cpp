// bench/segment_fill_bench.cpp - the longest a mixer call can wait on the
// lock behind one refill: the first fill of a channel, under the lock, for
// a list of 32 segments of one frame each (44,100 joins in one fill), PCM
// or Ogg streams, with a sink that writes each line to a file as the host's
// log does; beside it the first fill of one PCM sound and of one Ogg
// stream (a second of sound decoded), normal work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "platform/os.h"
#include "tests/audio/test_sounds.h"

namespace {

using namespace zyn;

constexpr int32_t kRate = 44100;

std::string Folder() {
    static std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zynor-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return folder;
}

FILE* sinkFile = nullptr;
int64_t sinkLines = 0;

int32_t FileSink(const char* text) {
    std::fputs(text, sinkFile);
    ++sinkLines;
    return 0;
}

enum Kind { kPlain, kPlainStream, kPcmList, kStreamList };

Sample* MakeSound(Kind kind) {
    const std::vector<int16_t> tone = test::Tone(kRate * 3, 1, kRate, 440.0);
    if (kind == kPlain) {
        const std::string name = Folder() + "/plain.wav";
        test::WriteFileBytes(name, test::WavBytes(tone, 1, kRate));
        return SOMX_LoadSample(name.c_str(), 4);
    }
    if (kind == kPlainStream) {
        const std::string name = Folder() + "/plain.ogg";
        test::WriteFileBytes(name, test::OggBytes(tone, 1, kRate));
        return SOMX_LoadSample(name.c_str(), 1);
    }
    Sample* list = SOMX_LoadSample((Folder() + (kind == kPcmList ? "/pcm-list" : "/stream-list")).c_str(), 8);
    list->channels = 1;
    list->rate = kRate;
    for (int i = 0; i < 32; ++i) {
        const std::vector<int16_t> frame(1, static_cast<int16_t>(1000 + i));
        const std::string name = Folder() + "/frame" + std::to_string(i) + (kind == kPcmList ? ".wav" : ".ogg");
        test::WriteFileBytes(name, kind == kPcmList ? test::WavBytes(frame, 1, kRate) : test::OggBytes(frame, 1, kRate));
        list->segments[i] = SOMX_LoadSample(name.c_str(), kind == kPcmList ? 4 : 1);
    }
    list->segmentCount = 32;
    list->kind = SAMPLE_DYNAMIC;
    return list;
}

void BM_FirstFill(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    plat::StartVirtualClock(1000);
    sinkFile = std::fopen((Folder() + "/zyn.log").c_str(), "w");
    SOMX_SetLogCallback(&FileSink);
    if (!SOMX_InitAudio(kRate, 32, 1)) std::abort();
    Sample* sound = MakeSound(kind);
    sinkLines = 0;
    for (auto _ : state) {
        const int32_t id = SOMX_Play(sound, 1.0f, 0.0f, 0);
        if (id == 0) std::abort();
        SOMX_Stop(id);
    }
    state.counters["lines_per_fill"] = static_cast<double>(sinkLines) / static_cast<double>(state.iterations());
    SOMX_SetLogCallback(nullptr);
    SOMX_ShutdownAudio();
    plat::StopVirtualClock();
    std::fclose(sinkFile);
    const char* labels[] = {"one PCM sound", "one Ogg stream", "32 one-frame PCM segments",
                            "32 one-frame Ogg stream segments"};
    state.SetLabel(labels[kind]);
}
BENCHMARK(BM_FirstFill)->Arg(kPlain)->Arg(kPlainStream)->Arg(kPcmList)->Arg(kStreamList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
