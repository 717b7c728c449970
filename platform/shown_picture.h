// platform/shown_picture.h - the picture the screen shows of the host's
// window (the whole screen in full screen), read back after a presentation
// as the user sees it, and written as a PNG file. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::plat {

struct ShownPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xFFRRGGBB, rows without gaps
};

// The next presentation keeps what it shows, for ReadShownPicture (a
// backend that presents through a renderer reads back only when asked).
void KeepNextShownPicture();
// What the last presentation showed of the window; false when nothing was
// shown or it cannot be read.
bool ReadShownPicture(ShownPicture* out);

// One pixel of a screen format to 0xFFRRGGBB: its bytes (least significant
// first) and where red, green and blue sit; each channel widened to 8 bits
// by repeating its bits. One byte per pixel reads as grey levels.
uint32_t DecodeScreenPixel(uint32_t bytesPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                           const uint8_t* pixel);

// Writes the picture as an RGB PNG; false, with the reason in *error, when
// the file cannot be written.
bool WritePngFile(const std::string& path, const ShownPicture& picture, std::string* error);

}  // namespace zyn::plat
