// platform/sound.h - the sound driver: a device with its cooperative level,
// the primary buffer that sets the output format, and secondary buffers of
// 16-bit PCM that the device plays as rings at their own frequency, volume
// and pan. Every call returns a SoundResult: negative is a failure, DS_OK (0)
// success. Buffers may be called from any thread; the caller serialises its
// own calls on one buffer (the mixer holds its lock), while the device reads
// the rings on its own thread.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace zyn::plat {

using SoundResult = int32_t;
constexpr SoundResult SoundCode(uint32_t code) { return static_cast<SoundResult>(code); }

constexpr SoundResult DS_OK = 0;
constexpr SoundResult DSERR_UNSUPPORTED = SoundCode(0x80004001u);
constexpr SoundResult DSERR_NOINTERFACE = SoundCode(0x80004002u);
constexpr SoundResult DSERR_GENERIC = SoundCode(0x80004005u);
constexpr SoundResult DSERR_OUTOFMEMORY = SoundCode(0x8007000Eu);
constexpr SoundResult DSERR_INVALIDPARAM = SoundCode(0x80070057u);
constexpr SoundResult DSERR_ALLOCATED = SoundCode(0x8878000Au);
constexpr SoundResult DSERR_CONTROLUNAVAIL = SoundCode(0x8878001Eu);
constexpr SoundResult DSERR_INVALIDCALL = SoundCode(0x88780032u);
constexpr SoundResult DSERR_PRIOLEVELNEEDED = SoundCode(0x88780046u);
constexpr SoundResult DSERR_BADFORMAT = SoundCode(0x88780064u);
constexpr SoundResult DSERR_NODRIVER = SoundCode(0x88780078u);
constexpr SoundResult DSERR_BUFFERLOST = SoundCode(0x88780096u);

// Cooperative levels.
enum : uint32_t { DSSCL_NORMAL = 1, DSSCL_PRIORITY = 2 };
// SoundBufferDesc::flags.
enum : uint32_t {
    DSBCAPS_PRIMARYBUFFER = 0x01,
    DSBCAPS_CTRLFREQUENCY = 0x20,
    DSBCAPS_CTRLPAN = 0x40,
    DSBCAPS_CTRLVOLUME = 0x80,
    DSBCAPS_GETCURRENTPOSITION2 = 0x10000,
    DSBCAPS_GLOBALFOCUS = 0x8000,
};
// Play flags, lock flags, buffer status.
enum : uint32_t { DSBPLAY_LOOPING = 0x01 };
enum : uint32_t { DSBLOCK_ENTIREBUFFER = 0x02 };
enum : uint32_t { DSBSTATUS_PLAYING = 0x01, DSBSTATUS_BUFFERLOST = 0x02, DSBSTATUS_LOOPING = 0x04 };
// Ranges of the buffer controls.
constexpr int32_t DSBVOLUME_MIN = -10000;   // hundredths of a decibel: silence
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr uint32_t DSBFREQUENCY_MIN = 100;  // Hz
constexpr uint32_t DSBFREQUENCY_MAX = 100000;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    uint16_t formatTag = WAVE_FORMAT_PCM;
    uint16_t channels = 0;        // 1 or 2
    uint32_t samplesPerSec = 0;   // Hz
    uint32_t avgBytesPerSec = 0;  // blockAlign x samplesPerSec
    uint16_t blockAlign = 0;      // channels x bitsPerSample / 8
    uint16_t bitsPerSample = 0;   // 16
};

// What CreateSoundBuffer is asked for. size is the description's own size
// (20 where the caller follows the old layout); the primary buffer has no
// bufferBytes and no format.
struct SoundBufferDesc {
    uint32_t size = 20;
    uint32_t flags = 0;           // DSBCAPS_*
    uint32_t bufferBytes = 0;
    const WaveFormat* format = nullptr;
};

struct SoundDevice;
struct SoundBuffer;

// ---- the driver library ("DSOUND.DLL"; loaded at run time where the real one exists) ----

bool LoadSoundLibrary();        // false: no sound driver here
bool SoundLibraryHasEntry();    // the creation entry point is there
void FreeSoundLibrary();

// ---- device ----

// The default output device. DSERR_NODRIVER where there is none.
SoundResult DirectSoundCreate(SoundDevice** out);
uint32_t ReleaseSoundDevice(SoundDevice* device);   // references left
SoundResult SetSoundCooperativeLevel(SoundDevice* device, Window window, uint32_t level);
// The primary buffer (DSBCAPS_PRIMARYBUFFER) or a secondary buffer of
// 16-bit PCM with bufferBytes bytes, a whole number of frames.
SoundResult CreateSoundBuffer(SoundDevice* device, const SoundBufferDesc& desc, SoundBuffer** out);

// ---- buffers ----

uint32_t ReleaseSoundBuffer(SoundBuffer* buffer);   // references left
// Primary buffer only: the format the device mixes into; it stays with the
// device after the primary buffer is released.
SoundResult SetFormat(SoundBuffer* primary, const WaveFormat& format);
// offset and bytes within the buffer; DSBLOCK_ENTIREBUFFER takes all of it.
// The second region is used when the locked span wraps past the end.
SoundResult LockSoundBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes,
                            void** second, uint32_t* secondBytes, uint32_t flags);
SoundResult UnlockSoundBuffer(SoundBuffer* buffer, void* first, uint32_t firstBytes, void* second,
                              uint32_t secondBytes);
SoundResult PlaySoundBuffer(SoundBuffer* buffer, uint32_t reserved, uint32_t priority, uint32_t flags);
// Once this returns the device no longer reads the ring until the next Play.
SoundResult StopSoundBuffer(SoundBuffer* buffer);
SoundResult GetSoundBufferStatus(SoundBuffer* buffer, uint32_t* status);
// Byte offsets in the ring: the device reads at the play cursor; the write
// cursor runs a little ahead of it, and the bytes between the two must not
// be changed any more.
SoundResult GetCurrentPosition(SoundBuffer* buffer, uint32_t* playCursor, uint32_t* writeCursor);
SoundResult SetCurrentPosition(SoundBuffer* buffer, uint32_t playCursor);
SoundResult SetFrequency(SoundBuffer* buffer, uint32_t hz);     // DSBFREQUENCY_MIN..MAX
SoundResult SetVolume(SoundBuffer* buffer, int32_t volume);     // DSBVOLUME_MIN..MAX
SoundResult SetPan(SoundBuffer* buffer, int32_t pan);           // DSBPAN_LEFT..RIGHT
SoundResult RestoreSoundBuffer(SoundBuffer* buffer);

}  // namespace zyn::plat
