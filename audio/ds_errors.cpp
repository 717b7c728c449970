// audio/ds_errors.cpp - the texts of the sound driver's result codes, as the
// mixer logs them. Any thread.
#include <cstdio>

#include "audio/mixer.h"

namespace zyn {

namespace {

struct DsError {
    plat::SoundResult code;
    const char* text;
};

constexpr DsError kDsErrors[] = {
    {plat::DSERR_UNSUPPORTED, "Function not supported"},
    {plat::DSERR_NOINTERFACE, "Unsupported interface\n-- Is DirectX 5.0 or later installed?"},
    {plat::DSERR_OUTOFMEMORY, "Out of memory"},
    {plat::DSERR_INVALIDPARAM, "Invalid parameter"},
    {plat::DSERR_ALLOCATED, "Audio device in use"},
    {plat::DSERR_CONTROLUNAVAIL, "Control requested is not available"},
    {plat::DSERR_INVALIDCALL, "Invalid call for the current state"},
    {plat::DSERR_PRIOLEVELNEEDED, "Caller doesn't have priority"},
    {plat::DSERR_BADFORMAT, "Unsupported audio format"},
    {plat::DSERR_NODRIVER, "No audio device found"},
    {plat::DSERR_BUFFERLOST, "Mixing buffer was lost"},
};

}  // namespace

const char* DsErrorText(plat::SoundResult code) {
    for (const DsError& error : kDsErrors)
        if (error.code == code) return error.text;
    return nullptr;
}

void ReportDsError(const char* operation, plat::SoundResult code) {
    char text[1024];
    if (const char* known = DsErrorText(code))
        std::snprintf(text, sizeof text, "%s: %s", operation, known);
    else
        std::snprintf(text, sizeof text, "%s: Unknown DirectSound error: 0x%x", operation, static_cast<unsigned>(code));
    MixerLog("SOMX DirectSound error: '%s'\n", text);
}

}  // namespace zyn
