// host/slots.cpp - the renderer's, cache's, display's and window's services
// in the host table.
#include "host/slots.h"

#include "cache/cache.h"
#include "cache/fonts.h"
#include "display/display.h"
#include "host/host_interface.h"
#include "host/window_proc.h"
#include "render/render.h"
#include "render/text.h"

namespace zyn {

namespace {

bool RebuildDisplay() { return ReInitVideo(GetHostCore().table, HostWindowSetup()); }

}  // namespace

void FillSubsystemSlots(HostInterface& table) {
    table.ReInitVideo = &RebuildDisplay;
    table.SetMouseCursor = &SetMouseCursor;
    table.CreateSurface = &CreateSurface;
    table.CacheBitmap = &CacheBitmap;
    table.CacheSound = &CacheSound;
    table.CacheFont = &CacheFont;
    table.SelectFrame = &SelectFrame;
    table.SetRenderTarget = &SetRenderTarget;
    table.FillRect = &FillRect;
    table.SetBlendMode = &SetBlendMode;
    table.SetAlpha = &SetAlpha;
    table.SetColor = &SetColor;
    table.SetTextLayout = &SetTextLayout;
    table.DrawBitmap = &DrawBitmap;
    table.DrawBitmapRegion = &DrawBitmapRegion;
    table.DrawText = &DrawText;
    table.DrawLine = &DrawLine;
}

}  // namespace zyn
