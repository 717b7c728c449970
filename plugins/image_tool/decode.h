// plugins/image_tool/decode.h - the plug-in's decoders: file bytes in, red,
// green, blue, alpha rows from the top out. Pure functions, any thread; every
// image is bounded per side and in total so a hostile header allocates little.
#pragma once

#include <cstddef>
#include <cstdint>

#include <zynor/image_tool.h>

namespace zyn::imagetool {

constexpr int32_t kMaxSide = 16384;              // pixels per side
constexpr int64_t kMaxPixels = int64_t{1} << 26; // 64 Mi pixels, 256 MiB decoded
constexpr size_t kMaxFileBytes = size_t{256} << 20;

// What a decoder hands back; pixels come from std::malloc.
struct Decoded {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    bool hasAlpha = false;
};

// Both sides in 1..kMaxSide and the product within kMaxPixels.
bool SizeAllowed(int64_t width, int64_t height);
// A store of width * height RGBA pixels, or null when the size is not allowed.
uint8_t* AllocatePixels(int64_t width, int64_t height);

bool LooksLikePng(const uint8_t* data, size_t size);
bool LooksLikeJpeg(const uint8_t* data, size_t size);
bool LooksLikeBmp(const uint8_t* data, size_t size);
bool LooksLikeTga(const uint8_t* data, size_t size);

// Each returns false with nothing allocated when the bytes do not decode.
bool DecodePng(const uint8_t* data, size_t size, Decoded* out);
bool DecodeJpeg(const uint8_t* data, size_t size, Decoded* out);
bool DecodeBmpOrTga(const uint8_t* data, size_t size, Decoded* out);

// The plug-in's work on bytes already in memory: picks the decoder by the
// bytes themselves and fills the record. ImageLoad reads the file and calls it.
bool DecodeImage(const uint8_t* data, size_t size, ImageRecord* record);
bool LoadImageFile(ImageRecord* record, const char* path);
void ReleaseImage(ImageRecord* record);

}  // namespace zyn::imagetool
