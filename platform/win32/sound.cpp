// platform/win32/sound.cpp - sound.h on the system's DirectSound, loaded at
// run time from "DSOUND.DLL". Each handle is one reference to the system's
// object; Release takes it back. Result codes are the system's own. Buffers
// may be called from any thread (the caller serialises calls on one buffer).
#include "platform/sound.h"

#include "platform/win32/same_values.h"

namespace zyn::plat {
namespace {

// The layer's codes and flags, read once before the system's header names
// them again as macros and once after: each must be the system's own value.
#define ZYN_SOUND_CODES \
    DS_OK, DSERR_UNSUPPORTED, DSERR_NOINTERFACE, DSERR_GENERIC, DSERR_OUTOFMEMORY, DSERR_INVALIDPARAM, \
    DSERR_ALLOCATED, DSERR_CONTROLUNAVAIL, DSERR_INVALIDCALL, DSERR_PRIOLEVELNEEDED, DSERR_BADFORMAT, \
    DSERR_NODRIVER, DSERR_BUFFERLOST,
#define ZYN_SOUND_FLAGS \
    DSSCL_NORMAL, DSSCL_PRIORITY, DSBCAPS_PRIMARYBUFFER, DSBCAPS_CTRLFREQUENCY, DSBCAPS_CTRLPAN, \
    DSBCAPS_CTRLVOLUME, DSBCAPS_GETCURRENTPOSITION2, DSBCAPS_GLOBALFOCUS, DSBPLAY_LOOPING, DSBLOCK_ENTIREBUFFER, \
    DSBSTATUS_PLAYING, DSBSTATUS_BUFFERLOST, DSBSTATUS_LOOPING, DSBVOLUME_MIN, DSBVOLUME_MAX, DSBPAN_LEFT, \
    DSBPAN_RIGHT, DSBFREQUENCY_MIN, WAVE_FORMAT_PCM,
constexpr SoundResult kLayerCodes[] = {ZYN_SOUND_CODES};
constexpr int64_t kLayerFlags[] = {ZYN_SOUND_FLAGS};
// DSBFREQUENCY_MAX is left out: 100000 Hz up to DirectX 8, the layer's
// limit; the toolchain's header, written for DirectX 9, says 200000.

}  // namespace
}  // namespace zyn::plat

#include "platform/win32/win32_names.h"
#include "platform/win32/com_handle.h"

#include <mmreg.h>
#include <dsound.h>

namespace zyn::plat {
namespace {

// The same lists, now read as the system's macros.
constexpr HRESULT kSystemCodes[] = {ZYN_SOUND_CODES};
constexpr int64_t kSystemFlags[] = {ZYN_SOUND_FLAGS};
#undef ZYN_SOUND_CODES
#undef ZYN_SOUND_FLAGS

static_assert(SameValues(kLayerCodes, kSystemCodes) && SameValues(kLayerFlags, kSystemFlags),
              "platform/sound.h must name the system's own codes and flags");

}  // namespace
}  // namespace zyn::plat

namespace zyn::plat {

struct SoundDevice {
    IDirectSound* com = nullptr;
};

struct SoundBuffer {
    IDirectSoundBuffer* com = nullptr;
};

namespace {

using CreateFn = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);

struct Library {
    HMODULE module = nullptr;
    CreateFn create = nullptr;
};
Library library;

WAVEFORMATEX ToSystem(const WaveFormat& f) {
    WAVEFORMATEX w{};
    w.wFormatTag = f.formatTag;
    w.nChannels = f.channels;
    w.nSamplesPerSec = f.samplesPerSec;
    w.nAvgBytesPerSec = f.avgBytesPerSec;
    w.nBlockAlign = f.blockAlign;
    w.wBitsPerSample = f.bitsPerSample;
    w.cbSize = 0;
    return w;
}

}  // namespace

bool LoadSoundLibrary() {
    if (library.module) return true;
    library.module = LoadLibraryA("DSOUND.DLL");
    if (!library.module) return false;
    library.create =
        reinterpret_cast<CreateFn>(reinterpret_cast<void*>(GetProcAddress(library.module, "DirectSoundCreate")));
    return true;
}

bool SoundLibraryHasEntry() { return library.create != nullptr; }

void FreeSoundLibrary() {
    if (library.module) FreeLibrary(library.module);
    library = Library{};
}

SoundResult DirectSoundCreate(SoundDevice** out) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (!library.create && !(LoadSoundLibrary() && library.create)) return DSERR_NODRIVER;
    IDirectSound* ds = nullptr;
    const HRESULT r = library.create(nullptr, &ds, nullptr);
    return AdoptReference(r, ds, out, DSERR_GENERIC, DSERR_OUTOFMEMORY);
}

uint32_t ReleaseSoundDevice(SoundDevice* device) { return ReleaseHandle(device); }

SoundResult SetSoundCooperativeLevel(SoundDevice* device, Window window, uint32_t level) {
    if (!device) return DSERR_INVALIDPARAM;
    return device->com->SetCooperativeLevel(ToHwnd(window), level);
}

SoundResult CreateSoundBuffer(SoundDevice* device, const SoundBufferDesc& desc, SoundBuffer** out) {
    if (!device || !out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    WAVEFORMATEX format{};
    if (desc.format) format = ToSystem(*desc.format);
    DSBUFFERDESC d{};
    // 20 is the first layout (no 3D algorithm); both are the system's own.
    d.dwSize = desc.size == 20 ? 20 : sizeof d;
    d.dwFlags = desc.flags;
    d.dwBufferBytes = desc.bufferBytes;
    d.lpwfxFormat = desc.format ? &format : nullptr;
    IDirectSoundBuffer* buffer = nullptr;
    const HRESULT r = device->com->CreateSoundBuffer(&d, &buffer, nullptr);
    return AdoptReference(r, buffer, out, DSERR_GENERIC, DSERR_OUTOFMEMORY);
}

uint32_t ReleaseSoundBuffer(SoundBuffer* buffer) { return ReleaseHandle(buffer); }

SoundResult SetFormat(SoundBuffer* primary, const WaveFormat& format) {
    if (!primary) return DSERR_INVALIDPARAM;
    const WAVEFORMATEX w = ToSystem(format);
    return primary->com->SetFormat(&w);
}

SoundResult LockSoundBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes,
                            void** second, uint32_t* secondBytes, uint32_t flags) {
    if (!buffer) return DSERR_INVALIDPARAM;
    DWORD n1 = 0, n2 = 0;
    void* p1 = nullptr;
    void* p2 = nullptr;
    const HRESULT r = buffer->com->Lock(offset, bytes, &p1, &n1, second ? &p2 : nullptr, second ? &n2 : nullptr, flags);
    if (first) *first = p1;
    if (firstBytes) *firstBytes = n1;
    if (second) *second = p2;
    if (secondBytes) *secondBytes = n2;
    return r;
}

SoundResult UnlockSoundBuffer(SoundBuffer* buffer, void* first, uint32_t firstBytes, void* second,
                              uint32_t secondBytes) {
    if (!buffer) return DSERR_INVALIDPARAM;
    return buffer->com->Unlock(first, firstBytes, second, secondBytes);
}

SoundResult PlaySoundBuffer(SoundBuffer* buffer, uint32_t reserved, uint32_t priority, uint32_t flags) {
    if (!buffer) return DSERR_INVALIDPARAM;
    return buffer->com->Play(reserved, priority, flags);
}

SoundResult StopSoundBuffer(SoundBuffer* buffer) {
    if (!buffer) return DSERR_INVALIDPARAM;
    return buffer->com->Stop();
}

SoundResult GetSoundBufferStatus(SoundBuffer* buffer, uint32_t* status) {
    if (!buffer || !status) return DSERR_INVALIDPARAM;
    DWORD s = 0;
    const HRESULT r = buffer->com->GetStatus(&s);
    *status = s;
    return r;
}

SoundResult GetCurrentPosition(SoundBuffer* buffer, uint32_t* playCursor, uint32_t* writeCursor) {
    if (!buffer) return DSERR_INVALIDPARAM;
    DWORD play = 0, write = 0;
    const HRESULT r = buffer->com->GetCurrentPosition(&play, &write);
    if (playCursor) *playCursor = play;
    if (writeCursor) *writeCursor = write;
    return r;
}

SoundResult SetCurrentPosition(SoundBuffer* buffer, uint32_t playCursor) {
    if (!buffer) return DSERR_INVALIDPARAM;
    return buffer->com->SetCurrentPosition(playCursor);
}

SoundResult SetFrequency(SoundBuffer* buffer, uint32_t hz) {
    if (!buffer) return DSERR_INVALIDPARAM;
    return buffer->com->SetFrequency(hz);
}

SoundResult SetVolume(SoundBuffer* buffer, int32_t volume) {
    if (!buffer) return DSERR_INVALIDPARAM;
    return buffer->com->SetVolume(volume);
}

SoundResult SetPan(SoundBuffer* buffer, int32_t pan) {
    if (!buffer) return DSERR_INVALIDPARAM;
    return buffer->com->SetPan(pan);
}

SoundResult RestoreSoundBuffer(SoundBuffer* buffer) {
    if (!buffer) return DSERR_INVALIDPARAM;
    return buffer->com->Restore();
}

}  // namespace zyn::plat
