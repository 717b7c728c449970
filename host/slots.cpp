// host/slots.cpp - the renderer's, cache's, display's and window's services
// in the host table.
#include "host/slots.h"

#include "render/render.h"
#include "render/text.h"

namespace zyn {

void FillSubsystemSlots(HostInterface& table) {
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
