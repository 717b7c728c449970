// platform/soft/display_system.h - the objects behind display.h and the run's
// display set-up: modes, pitch padding, failures to inject. Backends fill
// the set-up at start and show what reaches the primary surface. Main thread.
#pragma once

#include <string>
#include <vector>

#include "platform/display.h"

namespace zyn::plat {

// Calls that can be told to fail, by the names the run options use.
enum class DisplayCall {
    Load, Entry, Create, Query2, CooperativeLevel, EnumModes, SetMode, RestoreMode,
    CreatePrimary, CreateSurface, QuerySurface3, CreateClipper, SetClipperWindow, SetClipper,
    Lock, Unlock, Restore, Blt, BltFast, Count,
};
bool DisplayCallFromName(const std::string& name, DisplayCall* out);

struct DisplayFailure {
    DisplayCall call = DisplayCall::Count;
    DisplayResult code = DDERR_GENERIC;
    int nth = 0;                 // fail only the nth call of its kind (1-based); 0: every call
};

struct PixelFormat {
    uint32_t bitsPerPixel = 32;
    uint32_t redMask = 0x00FF0000u;
    uint32_t greenMask = 0x0000FF00u;
    uint32_t blueMask = 0x000000FFu;
    int BytesPerPixel() const { return static_cast<int>((bitsPerPixel + 7) / 8); }
};
// The format of a display depth; 15 means 16 bits in 5-5-5.
PixelFormat FormatForDepth(int depth);

struct SurfaceObject {
    int refs = 1;
    DisplayDevice* device = nullptr;
    bool primary = false;
    int width = 0;
    int height = 0;
    PixelFormat format;
    int pitchBytes = 0;
    std::vector<uint8_t> store;
    bool lost = false;
    bool locked = false;
    DisplayClipper* clipper = nullptr;
};

struct DisplaySetup {
    std::vector<DisplayMode> modes;   // in enumeration order
    int pitchPadBytes = 0;            // added to every row
    std::vector<DisplayFailure> failures;
    bool hasDriver = true;            // false: the library is not there
};

// Set by the backend at start; cleared when the backend stops.
void ConfigureDisplay(const DisplaySetup& setup);
// The modes the driver lists in this run.
const std::vector<DisplayMode>& ConfiguredDisplayModes();
void ResetDisplaySystem();
// Marks every surface of a kind lost, as a mode switch elsewhere would.
void LoseSurfaces(bool primary, bool offscreen);
// The primary surface while one exists, and how many copies reached it.
const SurfaceObject* PrimarySurface();
int PresentCount();
// Decodes one pixel of a surface format to 0xFFRRGGBB.
uint32_t DecodePixel(const PixelFormat& format, const uint8_t* pixel);
PixelFormat DisplayFormat();  // the pixel format of the screen now

}  // namespace zyn::plat
