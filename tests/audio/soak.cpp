// tests/audio/soak.cpp - the random play of the soak and its bookkeeping.
#include "tests/audio/soak.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "audio/mixer.h"
#include "platform/os.h"
#include "platform/soft/sound_system.h"
#include "tests/audio/test_sounds.h"

namespace zyn::test {

namespace {

// Plays sounds at random through the mixer for a set time, then gathers what is left over: busy
// channels, sample instances, unexpected log lines, memory growth and the pass count of one long
// loop. RunSoak sets up clock, log callback, mixer and sounds, then calls RandomPlay once per step
// while another thread refills. On the virtual clock that thread is Feeder or the mixer's own, on
// the real clock the mixer's own. Log lines reach globals through KeepRunLine, and Finish copies
// them out before the mixer shuts down, so two runs must not overlap.
constexpr int32_t kRate = 44100;

bool Expected(const std::string& line);

// Only unexpected lines are kept, each with the lines before it, so that
// the run's own memory does not grow with its log.
std::mutex linesLock;
std::vector<std::string> unexpected;
std::string recent[6];
uint64_t lineCount = 0;
std::atomic<bool> keeping{false};

int32_t KeepRunLine(const char* text) {
    if (!keeping.load()) return 0;
    std::lock_guard<std::mutex> hold(linesLock);
    const std::string line(text);
    if (!Expected(line) && unexpected.size() < 10) {
        std::string context;
        // Oldest first: with lineCount 8 this reads i = 2 to 7, slots 2, 3, 4, 5, 0, 1. The line
        // itself is stored afterwards, so it does not appear in its own context.
        for (uint64_t i = lineCount > 6 ? lineCount - 6 : 0; i < lineCount; ++i) context += "  " + recent[i % 6];
        unexpected.push_back(line + "  after:\n" + context);
    }
    recent[lineCount++ % 6] = line;
    return 0;
}

// Lines random play may give; anything else means something went wrong.
bool Expected(const std::string& line) {
    static const char* prefixes[] = {"Next segment: '", "#", "SOMX CHANNEL changed ", "new SAMPLE ", "dynSAMPLE ",
                                     "SOMX No free mixing channels available for "};
    for (const char* p : prefixes)
        if (line.rfind(p, 0) == 0) return true;
    return false;
}

// The second field of statm is resident pages: 2560 pages of 4096 bytes give 10240 KB. An
// unreadable file gives 0.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Sample* MakeWav(const std::string& name, const std::vector<int16_t>& pcm, int32_t channels) {
    WriteFileBytes(name, WavBytes(pcm, channels, kRate));
    return SOMX_LoadSample(name.c_str(), 4);
}

Sample* MakeStream(const std::string& name, const std::vector<int16_t>& pcm, int32_t channels) {
    WriteFileBytes(name, OggBytes(pcm, channels, kRate));
    return SOMX_LoadSample(name.c_str(), 1);
}

// Fills the record by hand. Both callers pass two mono segments, which is why channels is 1.
Sample* MakeList(const char* name, std::initializer_list<Sample*> segments) {
    Sample* list = SOMX_LoadSample(name, 8);
    list->channels = 1;
    list->rate = kRate;
    int32_t n = 0;
    for (Sample* s : segments) list->segments[n++] = s;
    list->segmentCount = n;
    list->kind = SAMPLE_DYNAMIC;
    return list;
}

struct Sounds {
    std::vector<Sample*> effects;   // mono PCM
    std::vector<Sample*> wide;      // stereo PCM and stereo stream
    Sample* lists[2] = {};
    Sample* loop = nullptr;         // stereo, looped for the whole run
};

Sounds MakeSounds() {
    Sounds s;
    const double seconds[] = {0.05, 0.12, 0.3, 0.7, 1.1, 1.6};
    for (int i = 0; i < 6; ++i)
        s.effects.push_back(MakeWav("fx" + std::to_string(i) + ".wav",
                                    Tone(static_cast<int32_t>(kRate * seconds[i]), 1, kRate, 300.0 + 110 * i), 1));
    s.effects.push_back(MakeStream("fx.ogg", Tone(kRate * 9 / 10, 1, kRate, 880.0), 1));
    s.wide.push_back(MakeWav("wide.wav", Tone(kRate * 8 / 10, 2, kRate, 520.0), 2));
    s.wide.push_back(MakeStream("wide.ogg", Tone(kRate * 2, 2, kRate, 660.0), 2));
    // Multiplying before dividing keeps the fraction in integers: 44100 * 17 / 10 is 74970 frames,
    // or 1.7 s. List A thus lasts 2.9 s and list B 3.0 s.
    Sample* a0 = MakeWav("a0.wav", Ramp(kRate * 17 / 10, 1, 1), 1);
    Sample* a1 = MakeStream("a1.ogg", Tone(kRate * 12 / 10, 1, kRate, 440.0), 1);
    Sample* b0 = MakeWav("b0.wav", Ramp(kRate * 9 / 10, 1, 3000), 1);
    Sample* b1 = MakeWav("b1.wav", Ramp(kRate * 21 / 10, 1, 9000), 1);
    s.lists[0] = MakeList("musicA", {a0, a1});
    s.lists[1] = MakeList("musicB", {b0, b1});
    s.loop = MakeWav("loop.wav", Tone(kRate * 13 / 10, 2, kRate, 220.0), 2);
    return s;
}

// Holds a reference to the Sounds, which must outlive it. How many random numbers are drawn does
// not depend on the mixer's answers, but the order of draws inside one call's arguments is the
// compiler's choice, so a seed may play differently in another build.
class RandomPlay {
public:
    RandomPlay(const Sounds& sounds, uint32_t seed, int32_t loopId) : s_(sounds), rng_(seed), loopId_(loopId) {
        musicId_ = SOMX_Play(s_.lists[0], 0.8f, 0.0f, 0);
    }

    void Once() {
        // Out of 100: 25 effects, 4 wide sounds, 15 stops, 10 pauses, 10 changes of volume, pan
        // and pitch, 5 loop switches, 3 music switches, 2 master volumes, 1 suspend. The other 25
        // do nothing but still count as operations.
        const uint32_t r = static_cast<uint32_t>(rng_() % 100);
        if (r < 25) {
            // One effect in ten loops. Once its id has been overwritten in ids_, no stop drawn
            // here can name it, and it is left to the stop of everything in Finish.
            Remember(SOMX_Play(Pick(s_.effects), Uniform(0.0f, 1.2f), Uniform(-1.0f, 1.0f), rng_() % 10 == 0 ? 1 : 0));
        } else if (r < 29) {
            Remember(SOMX_Play(Pick(s_.wide), Uniform(0.0f, 1.0f), Uniform(-1.0f, 1.0f), 0));
        } else if (r < 44) {
            SOMX_Stop(AnyId());
        } else if (r < 54) {
            const int32_t id = AnyId();
            SOMX_SetPaused(id, static_cast<int32_t>(rng_() % 2));
            // Read beside the feeding thread, which may be finishing it: for
            // the thread checker.
            sampleReads_ += SOMX_GetSample(id) != nullptr;
        } else if (r < 64) {
            const int32_t id = AnyId();
            SOMX_SetVolume(id, Uniform(0.0f, 1.5f));
            SOMX_SetPan(id, Uniform(-1.5f, 1.5f));
            SOMX_SetPitch(id, Uniform(0.5f, 2.0f));
        } else if (r < 69) {
            SOMX_SetLooping(AnyId(), static_cast<int32_t>(rng_() % 2));
        } else if (r < 72) {
            static const int32_t transitions[] = {0, 4, 8, 8 | 128, 32};
            // The music is played without looping and may have ended, so it is started again to
            // give the switch a live channel.
            if (SOMX_GetState(musicId_) == 0) musicId_ = SOMX_Play(s_.lists[0], 0.8f, 0.0f, 0);
            SOMX_DynSwitchSample(musicId_, s_.lists[rng_() % 2], 0, transitions[rng_() % 5]);
        } else if (r < 74) {
            SOMX_SetMasterVolume(Uniform(0.0f, 1.0f));
        } else if (r < 75) {
            // Suspended and resumed at once: no time passes in between.
            SOMX_SetActive(false);
            SOMX_SetActive(true);
        }
        operations_ += 1;
    }

    uint64_t Operations() const { return operations_; }

private:
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng_); }
    Sample* Pick(const std::vector<Sample*>& v) { return v[rng_() % v.size()]; }
    // Id 0 means the play got no channel. The 49th id kept overwrites the first.
    void Remember(int32_t id) {
        if (id == 0) return;
        ids_[next_++ % kIds] = id;
    }
    // One of the ids handed out lately (most have finished by now), never
    // the long loop's or the music's.
    int32_t AnyId() {
        // Gives 0, which matches no channel, for a slot not yet filled.
        const int32_t id = ids_[rng_() % kIds];
        return id == loopId_ || id == musicId_ ? 0 : id;
    }

    static constexpr size_t kIds = 48;
    const Sounds& s_;
    std::mt19937 rng_;
    int32_t loopId_;
    int32_t musicId_ = 0;
    int32_t ids_[kIds] = {};
    size_t next_ = 0;
    uint64_t operations_ = 0;
    uint64_t sampleReads_ = 0;
};

// SOMX_Update on its own thread, one pass each time the clock has moved.
class Feeder {
public:
    Feeder() : thread_([this] { Run(); }) {}
    ~Feeder() {
        quit_.store(true);
        thread_.join();
    }
    void Request() { requested_.fetch_add(1); }
    // Returns once the requested pass has finished, because completed_ rises after SOMX_Update
    // returns.
    void Wait() {
        while (completed_.load() != requested_.load()) std::this_thread::yield();
    }

private:
    void Run() {
        while (!quit_.load()) {
            if (completed_.load() == requested_.load()) {
                std::this_thread::yield();
                continue;
            }
            SOMX_Update();
            completed_.fetch_add(1);
        }
    }
    std::atomic<bool> quit_{false};
    std::atomic<uint64_t> requested_{0};
    std::atomic<uint64_t> completed_{0};
    // Declared last because members are initialised in this order and Run reads the atomics as
    // soon as the thread starts.
    std::thread thread_;
};

void Finish(SoakResult& result) {
    SOMX_Stop(-1);
    MixerState& mixer = Mixer();
    {
        MixerGuard guard;
        for (int32_t i = 0; i < mixer.channelCount; ++i)
            if (mixer.channels[i].id != 0 || mixer.channels[i].sample) result.busyChannels += 1;
        result.playingCount = mixer.playingCount;
        // Absolute values, so that counts of 2 and -2 add up to 4 instead of hiding each other.
        for (const Sample& s : mixer.samples)
            if (s.name) result.instancesLeft += s.instances < 0 ? -s.instances : s.instances;
    }
    keeping.store(false);
    std::lock_guard<std::mutex> hold(linesLock);
    result.unexpectedLines = unexpected;
}

}  // namespace

SoakResult RunSoak(const SoakOptions& options) {
    SoakResult result;
    const bool realThread = options.realThreadSeconds > 0;
    {
        std::lock_guard<std::mutex> hold(linesLock);
        unexpected.clear();
        lineCount = 0;
    }
    if (!realThread) plat::StartVirtualClock(1000);
    SOMX_SetLogCallback(&KeepRunLine);
    // With 1 the mixer starts no feeding thread and Feeder does the refilling.
    if (!SOMX_InitAudio(kRate, 32, realThread || options.clockedThread ? 0 : 1)) {
        result.unexpectedLines.push_back("SOMX_InitAudio failed\n");
        return result;
    }
    const Sounds sounds = MakeSounds();
    // Set after loading, since the loader's "SOMX sample <-" lines match no expected prefix.
    keeping.store(true);
    const auto wallStart = std::chrono::steady_clock::now();

    const int32_t loopId = SOMX_Play(sounds.loop, 0.5f, 0.0f, 1);
    const uint32_t loopStartMs = plat::TickMs();
    {
        MixerGuard guard;
        FindChannel(loopId)->played = options.loopHeadStartBytes;
    }
    RandomPlay play(sounds, options.seed, loopId);

    if (realThread) {
        const auto end = wallStart + std::chrono::seconds(options.realThreadSeconds);
        while (std::chrono::steady_clock::now() < end) {
            play.Once();
            plat::AdvanceSoundClock();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        result.loopExpectedPasses = -1;
        result.loopPasses = SOMX_SetLooping(loopId, 0);
    } else {
        // The mixer's own thread takes its turns with the clock by itself.
        std::optional<Feeder> feeder;
        // Leaving this block joins the thread, so it is gone before Finish and the shutdown.
        if (!options.clockedThread) feeder.emplace();
        const uint64_t steps = static_cast<uint64_t>(options.audioMinutes) * 60000u / kFeedingPeriodMs;
        long warmKb = 0;
        for (uint64_t step = 0; step < steps; ++step) {
            // The previous pass must end before the clocks move. Once then runs beside the newly
            // requested pass on purpose.
            if (feeder) feeder->Wait();
            plat::AdvanceVirtualClock(kFeedingPeriodMs);
            plat::AdvanceSoundClock();
            if (feeder) feeder->Request();
            play.Once();
            // Growth during the first eighth of the run counts as warm-up.
            if (step == steps / 8) warmKb = ResidentKb();
        }
        if (feeder) feeder->Wait();
        result.residentGrowthKb = ResidentKb() - warmKb;
        // The device consumed rate x elapsed ms frames of 4 bytes since the
        // loop started, at the loop's own rate.
        const uint64_t elapsedMs = plat::TickMs() - loopStartMs;
        // Twenty minutes are 1200000 ms, so 52920000 frames or 211680000 bytes on top of the head
        // start.
        const int64_t heard = options.loopHeadStartBytes + static_cast<int64_t>(elapsedMs * kRate / 1000) * 4;
        {
            MixerGuard guard;
            // Read before looping is switched off, while the channel is sure to exist.
            result.loopPlayedBytes = FindChannel(loopId)->played;
        }
        result.loopExpectedPasses = heard / SampleByteLength(sounds.loop);
        result.loopPasses = SOMX_SetLooping(loopId, 0);
    }
    result.operations = play.Operations();
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    Finish(result);
    SOMX_ShutdownAudio();
    if (!realThread) plat::StopVirtualClock();
    return result;
}

}  // namespace zyn::test
