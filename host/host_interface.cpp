// host/host_interface.cpp - the one HostInterface table, every slot filled
// here in the order of the record, and the services of no subsystem: Query,
// OpenFile, CloseFile, Quit and the mixer's log sink.
#include <cstring>

#include "base/log.h"
#include "cache/cache.h"
#include "cache/fonts.h"
#include "display/display.h"
#include "host/audio_slots.h"
#include "host/host.h"
#include "host/input.h"
#include "host/window_proc.h"
#include "render/render.h"
#include "render/text.h"

namespace zyn {

namespace {

HostCore core;

bool RebuildDisplay() { return ReInitVideo(core.table, HostWindowSetup()); }

}  // namespace

HostCore& GetHostCore() { return core; }

HostInterface* InitHostInterface() {
    HostInterface& t = core.table;
    t.version = HOST_INTERFACE_VERSION;
    t.Log = &Log;
    t.ReInitVideo = &RebuildDisplay;
    t.SetMouseCursor = &SetMouseCursor;
    t.GetInputState = &GetInputState;
    t.GetInputValue = &GetInputValue;
    t.SetInputState = &SetInputState;
    t.SetInputValue = &SetInputValue;
    t.reserved60 = nullptr;
    t.CreateSurface = &CreateSurface;
    t.CacheBitmap = &CacheBitmap;
    t.CacheSound = &CacheSound;
    t.CacheFont = &CacheFont;
    t.SelectFrame = &SelectFrame;
    t.SetMasterVolume = &SetMasterVolume;
    t.PlaySound = &PlaySound;
    t.StopSound = &StopSound;
    t.SetSoundVolume = &SetSoundVolume;
    t.SetSoundLooping = &SetSoundLooping;
    t.IsSoundActive = &IsSoundActive;
    t.SetRenderTarget = &SetRenderTarget;
    t.FillRect = &FillRect;
    t.SetBlendMode = &SetBlendMode;
    t.SetAlpha = &SetAlpha;
    t.SetColor = &SetColor;
    t.SetTextLayout = &SetTextLayout;
    t.DrawBitmap = &DrawBitmap;
    t.DrawBitmapRegion = &DrawBitmapRegion;
    t.DrawText = &DrawText;
    t.DrawLine = &DrawLine;
    t.Query = &Query;
    t.OpenFile = &OpenFile;
    t.CloseFile = &CloseFile;
    t.Quit = &Quit;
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
