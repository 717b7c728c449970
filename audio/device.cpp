// audio/device.cpp - opening and closing the sound device: output format,
// one ring buffer per channel, the silent keep-alive buffer and the feeding
// thread. Any thread but the feeding thread, one opening or closing at a
// time; SOMX_ShutdownAudio waits for the feeding thread to end before it
// frees anything the thread could reach.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "audio/mixer.h"

namespace zyn {

namespace {

thread_local bool onFeedingThread = false;

constexpr uint32_t kChannelBufferFlags = plat::DSBCAPS_CTRLFREQUENCY | plat::DSBCAPS_CTRLPAN |
                                         plat::DSBCAPS_CTRLVOLUME | plat::DSBCAPS_GLOBALFOCUS |
                                         plat::DSBCAPS_GETCURRENTPOSITION2;
static_assert(kChannelBufferFlags == 0x180E0);

plat::WaveFormat PcmFormat(int32_t channels, int32_t rate) {
    plat::WaveFormat format;
    format.formatTag = plat::WAVE_FORMAT_PCM;
    format.channels = static_cast<uint16_t>(channels);
    format.samplesPerSec = static_cast<uint32_t>(rate);
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<uint16_t>(2 * channels);
    format.avgBytesPerSec = static_cast<uint32_t>(2 * channels * rate);
    return format;
}

// Counts the records cannot hold (below 4 the stereo records would start
// before record 0, above 64 past the table) and rates whose ring of 4 x rate
// bytes the driver cannot make are brought into range, with one line.
int32_t Clamped(const char* what, int32_t value, int32_t low, int32_t high, const char* unit) {
    const int32_t valid = std::clamp(value, low, high);
    if (valid != value) MixerLog("SOMX %s %d outside %d..%d%s, using %d\n", what, value, low, high, unit, valid);
    return valid;
}

void ClearChannel(Channel& channel) {
    if (channel.decoderOpen) ov_clear(&channel.decoder);
    channel.id = 0;
    channel.bufferChannels = 0;
    channel.buffer = nullptr;
    channel.bufferBytes = 0;
    channel.nextHalf = 0;
    channel.lastPlayPos = 0;
    channel.started = false;
    channel.sample = nullptr;
    channel.looping = 0;
    channel.paused = 0;
    channel.volume = 0.0f;
    channel.pan = 0.0f;
    channel.pitch = 0.0f;
    channel.fadeSpeed = 0.0f;
    channel.fadeLevel = 0.0f;
    channel.remaining = 0;
    channel.played = 0;
    channel.readPos = 0;
    channel.decoder = OggVorbis_File{};
    channel.decoderOpen = false;
    channel.currentSegment = nullptr;
    channel.segmentIndex = 0;
}

void FeedingThreadEntry(void*) { FeedingThread(); }

// One SOMX_InitAudio or SOMX_ShutdownAudio at a time; recursive, as the one
// runs the other. Never taken by the feeding thread.
std::recursive_mutex& Lifecycle() {
    static std::recursive_mutex lock;
    return lock;
}

// The feeding thread reaches the slots only from a log sink. It cannot open
// or close the device it belongs to: it would wait for itself to end, or
// start its own successor.
bool RefusedOnFeedingThread(const char* slot) {
    if (!onFeedingThread) return false;
    MixerLog("SOMX %s () refused on the feeding thread\n", slot);
    return true;
}

bool StartKeepAlive() {
    MixerState& mixer = Mixer();
    mixer.keepAlive = CreateChannelBuffer(1);
    if (!mixer.keepAlive) return false;  // logged by CreateChannelBuffer
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0;
    uint32_t secondBytes = 0;
    const plat::SoundResult locked = plat::LockSoundBuffer(mixer.keepAlive, 0, static_cast<uint32_t>(mixer.ringBytes),
                                                           &first, &firstBytes, &second, &secondBytes,
                                                           plat::DSBLOCK_ENTIREBUFFER);
    if (locked < 0) {
        ReportDsError("Lock", locked);
        return false;
    }
    if (first) std::memset(first, 0, firstBytes);
    if (second) std::memset(second, 0, secondBytes);
    plat::UnlockSoundBuffer(mixer.keepAlive, first, firstBytes, second, secondBytes);
    plat::PlaySoundBuffer(mixer.keepAlive, 0, 0, plat::DSBPLAY_LOOPING);
    return true;
}

}  // namespace

bool OnFeedingThread() { return onFeedingThread; }

plat::SoundBuffer* CreateChannelBuffer(int32_t channelCount) {
    MixerState& mixer = Mixer();
    if (!mixer.device) return nullptr;
    const plat::WaveFormat format = PcmFormat(channelCount, mixer.outputRate);
    plat::SoundBufferDesc desc;
    desc.size = 20;
    desc.flags = kChannelBufferFlags;
    desc.bufferBytes = static_cast<uint32_t>(mixer.ringBytes);
    desc.format = &format;
    plat::SoundBuffer* buffer = nullptr;
    const plat::SoundResult result = plat::CreateSoundBuffer(mixer.device, desc, &buffer);
    if (result < 0) {
        ReportDsError("CreateSoundBuffer", result);
        return nullptr;
    }
    return buffer;
}

bool SOMX_InitAudio(int32_t rate, int32_t channelCount, int32_t noFeedingThread) {
    MixerState& mixer = Mixer();
    if (RefusedOnFeedingThread("SOMX_InitAudio")) return false;
    const std::lock_guard<std::recursive_mutex> lifecycle(Lifecycle());
    {
        MixerGuard guard;
        MixerLog("SOMX_InitAudio ()\n");
        mixer.outputRate = Clamped("output rate", rate, static_cast<int32_t>(plat::DSBFREQUENCY_MIN),
                                   static_cast<int32_t>(plat::DSBFREQUENCY_MAX), " Hz");
        mixer.channelCount = Clamped("channel count", channelCount, kMinChannelCount, kMixerChannels, "");
        mixer.noFeedingThread = noFeedingThread;
        mixer.masterVolume = 1.0f;
        mixer.outputChannels = 2;
        mixer.outputBits = 16;
        mixer.playingCount = 0;
        mixer.active = false;
        mixer.ringBytes = 4 * mixer.outputRate;
    }

    SOMX_ShutdownAudio();
    mixer.stopRequested = false;

    if (!plat::LoadSoundLibrary()) {
        SOMX_ShutdownAudio();
        return false;
    }
    mixer.libraryLoaded = true;
    if (!plat::SoundLibraryHasEntry()) {
        SOMX_ShutdownAudio();
        return false;
    }
    plat::SoundResult result = plat::DirectSoundCreate(&mixer.device);
    if (result != plat::DS_OK) {
        mixer.device = nullptr;
        ReportDsError("DirectSoundCreate", result);
        return false;
    }
    result = plat::SetSoundCooperativeLevel(mixer.device, plat::GetDesktopWindow(), plat::DSSCL_PRIORITY);
    if (result < 0) {
        ReportDsError("SetCooperativeLevel", result);
        return false;
    }
    plat::SoundBufferDesc primaryDesc;
    primaryDesc.size = 20;
    primaryDesc.flags = plat::DSBCAPS_PRIMARYBUFFER;
    plat::SoundBuffer* primary = nullptr;
    result = plat::CreateSoundBuffer(mixer.device, primaryDesc, &primary);
    if (result < 0) {
        ReportDsError("CreateSoundBuffer", result);
        return false;
    }
    result = plat::SetFormat(primary, PcmFormat(mixer.outputChannels, mixer.outputRate));
    if (result < 0) {
        plat::ReleaseSoundBuffer(primary);
        ReportDsError("SetFormat", result);
        return false;
    }
    plat::ReleaseSoundBuffer(primary);

    {
        MixerGuard guard;
        const int32_t firstStereo = mixer.channelCount - kStereoChannels;
        for (int32_t i = 0; i < kMixerChannels; ++i) ClearChannel(mixer.channels[i]);
        for (int32_t i = 0; i < mixer.channelCount; ++i) {
            Channel& channel = mixer.channels[i];
            channel.bufferChannels = i < firstStereo ? 1 : 2;
            channel.buffer = CreateChannelBuffer(channel.bufferChannels);
            channel.bufferBytes = mixer.ringBytes;
        }
    }

    // The keep-alive buffer before the thread: a start that fails leaves
    // no thread running behind a host that then never shuts the mixer down.
    {
        // Channels started by another thread meanwhile stop and start it.
        MixerGuard guard;
        if (!StartKeepAlive()) return false;
    }

    if (!mixer.noFeedingThread) {
        // Set before the start, so that a shutdown right after it waits.
        mixer.threadRunning = true;
        mixer.threadGreeted = false;
        // Clocked: on a virtual clock every pass then lands at an exact
        // virtual time, so a run's sound is the same on every run.
        mixer.thread = plat::StartClockedThread(&FeedingThreadEntry, nullptr);
        if (mixer.thread) {
            // Its first line then never lands inside a line the caller is
            // still building from several calls.
            mixer.threadGreeted.wait(false);
        } else {
            mixer.threadRunning = false;
            MixerLog("SOMX could not start the feeding thread\n");
        }
    }
    MixerGuard guard;
    mixer.active = true;
    return true;
}

void SOMX_ShutdownAudio() {
    MixerState& mixer = Mixer();
    if (RefusedOnFeedingThread("SOMX_ShutdownAudio")) return;
    const std::lock_guard<std::recursive_mutex> lifecycle(Lifecycle());
    {
        MixerGuard guard;
        mixer.active = false;
    }
    MixerLog("SOMX_ShutdownAudio ()\n");
    mixer.stopRequested = true;
    while (mixer.threadRunning) plat::SleepMs(10);
    // The thread's last line is logged after its flag clears: wait for it
    // to end, so nothing it reaches is freed under it.
    plat::JoinThread(mixer.thread);
    mixer.thread = nullptr;

    {
        // Before the samples go: a channel started by another thread may be
        // reading one.
        MixerGuard guard;
        if (mixer.keepAlive) plat::ReleaseSoundBuffer(mixer.keepAlive);
        mixer.keepAlive = nullptr;
        for (Channel& channel : mixer.channels) {
            if (channel.buffer) plat::ReleaseSoundBuffer(channel.buffer);
            ClearChannel(channel);
        }
        mixer.playingCount = 0;
    }

    FreeAllSamples();

    if (mixer.device) plat::ReleaseSoundDevice(mixer.device);
    mixer.device = nullptr;
    if (mixer.libraryLoaded) plat::FreeSoundLibrary();
    mixer.libraryLoaded = false;
}

void FeedingThread() {
    MixerState& mixer = Mixer();
    onFeedingThread = true;
    mixer.threadRunning = true;
    MixerLog("SOMX spawned feeding thread\n");
    mixer.threadGreeted = true;
    mixer.threadGreeted.notify_all();
    while (!mixer.stopRequested) {
        SOMX_Update();
        if (mixer.stopRequested) break;
        plat::SleepMs(kFeedingPeriodMs);
        if (mixer.stopRequested) break;
    }
    mixer.threadRunning = false;
    MixerLog("SOMX killed feeding thread\n");
}

}  // namespace zyn
