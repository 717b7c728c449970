// host/host_interface.cpp - filling of the HostInterface table and the
// services Query, OpenFile, CloseFile, Quit and the mixer's log sink.
#include "host/host_interface.h"

#include <cstring>

#include "base/log.h"
#include "host/audio_slots.h"
#include "host/input.h"
#include "host/slots.h"

namespace zyn {

namespace {
HostCore core;
}

HostCore& GetHostCore() { return core; }

HostInterface* InitHostInterface() {
    HostInterface& t = core.table;
    t.version = HOST_INTERFACE_VERSION;
    t.Log = &Log;
    t.GetInputState = &GetInputState;
    t.GetInputValue = &GetInputValue;
    t.SetInputState = &SetInputState;
    t.SetInputValue = &SetInputValue;
    t.reserved60 = nullptr;
    t.SetMasterVolume = &SetMasterVolume;
    t.PlaySound = &PlaySound;
    t.StopSound = &StopSound;
    t.SetSoundVolume = &SetSoundVolume;
    t.SetSoundLooping = &SetSoundLooping;
    t.IsSoundActive = &IsSoundActive;
    t.Query = &Query;
    t.OpenFile = &OpenFile;
    t.CloseFile = &CloseFile;
    t.Quit = &Quit;
    FillSubsystemSlots(t);
    return &t;
}

intptr_t Query(const char* module, const char* key) {
    if (!module || !key) return 0;
    if (std::strcmp(module, "SOMX") == 0 && std::strcmp(key, "GetInterface") == 0)
        return reinterpret_cast<intptr_t>(core.audioInterface);
    return 0;
}

// A null path or mode is no file (the C library would crash on either).
FILE* OpenFile(const char* path, const char* mode) { return path && mode ? std::fopen(path, mode) : nullptr; }

int32_t CloseFile(FILE* stream) { return stream ? std::fclose(stream) : EOF; }

void Quit() { core.quitFlag = 1; }

int MixerLogSink(const char* text) {
    Log("%s", text);
    return 0;
}

}  // namespace zyn
