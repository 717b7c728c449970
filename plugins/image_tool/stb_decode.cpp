// plugins/image_tool/stb_decode.cpp - BMP and TGA through stb_image. stb is
// not written for hostile files (it reads zeros past the end and leaves gaps
// of uninitialised pixels), so every header, pixel count and palette index
// stb would touch is checked here first against the bytes actually present.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <stb/stb_image.h>

#include "decode.h"

namespace zyn::imagetool {

namespace {

uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }

struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t headerBytes = 0;
    int64_t width = 0;
    int64_t height = 0;  // rows, whatever the storage order
    uint32_t bitsPerPixel = 0;
    uint32_t compression = 0;
};

bool ReadBmpHeader(const uint8_t* data, size_t size, BmpHeader* h) {
    if (size < 18) return false;
    h->dataOffset = U32(data + 10);
    h->headerBytes = U32(data + 14);
    if (size < 14 + static_cast<size_t>(h->headerBytes)) return false;
    if (h->headerBytes == 12) {
        h->width = U16(data + 18);
        h->height = U16(data + 20);
        h->bitsPerPixel = U16(data + 24);
        return h->bitsPerPixel == 24;  // the old core header only in true colour
    }
    if (h->headerBytes != 40 && h->headerBytes != 56 && h->headerBytes != 108 && h->headerBytes != 124)
        return false;
    h->width = static_cast<int32_t>(U32(data + 18));
    h->height = static_cast<int32_t>(U32(data + 22));
    if (h->height < 0) h->height = -h->height;  // top-down rows
    h->bitsPerPixel = U16(data + 28);
    h->compression = U32(data + 30);
    switch (h->bitsPerPixel) {
    case 1: case 4: case 8: case 24: return h->compression == 0;
    case 16: case 32: return h->compression == 0 || h->compression == 3;
    default: return false;
    }
}

uint32_t PaletteIndex(const uint8_t* row, uint32_t bits, int64_t x) {
    if (bits == 8) return row[x];
    if (bits == 4) return (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

bool BmpIsComplete(const uint8_t* data, size_t size) {
    BmpHeader h;
    if (!ReadBmpHeader(data, size, &h) || !SizeAllowed(h.width, h.height)) return false;
    const uint64_t rowBytes = (static_cast<uint64_t>(h.width) * h.bitsPerPixel + 31) / 32 * 4;
    if (h.dataOffset > size || rowBytes * h.height > size - h.dataOffset) return false;
    if (h.bitsPerPixel >= 16) return true;
    // stb keeps the palette in a 256-entry table that it fills only as far as
    // the file's palette goes; an index beyond it would read stale memory.
    if (h.dataOffset < 14 + h.headerBytes) return false;
    const int64_t paletteEntries = (h.dataOffset - 14 - h.headerBytes) / 4;
    if (paletteEntries < 1 || paletteEntries > 256) return false;
    for (int64_t y = 0; y < h.height; ++y) {
        const uint8_t* row = data + h.dataOffset + y * rowBytes;
        for (int64_t x = 0; x < h.width; ++x)
            if (PaletteIndex(row, h.bitsPerPixel, x) >= paletteEntries) return false;
    }
    return true;
}

struct TgaHeader {
    uint32_t idBytes, colorMapType, imageType, mapFirst, mapEntries, mapBits;
    uint32_t width, height, bitsPerPixel;
};

TgaHeader ReadTgaHeader(const uint8_t* d) {
    return {d[0], d[1], d[2], U16(d + 3), U16(d + 5), d[7], U16(d + 12), U16(d + 14), d[16]};
}

bool OneOf(uint32_t v, std::initializer_list<uint32_t> set) {
    for (uint32_t s : set)
        if (v == s) return true;
    return false;
}

// Bytes per stored pixel (or palette index) as stb reads them.
uint32_t TgaPixelBytes(const TgaHeader& h) { return (h.bitsPerPixel + 7) / 8; }

bool TgaIsComplete(const uint8_t* data, size_t size) {
    const TgaHeader h = ReadTgaHeader(data);
    if (!SizeAllowed(h.width, h.height)) return false;
    uint64_t offset = 18 + h.idBytes;
    if (h.colorMapType == 1) offset += uint64_t{h.mapEntries} * ((h.mapBits + 7) / 8);
    const uint64_t pixelBytes = TgaPixelBytes(h);
    uint64_t remaining = uint64_t{h.width} * h.height;
    if (h.imageType < 8) return offset + remaining * pixelBytes <= size;
    while (remaining > 0) {  // run-length packets may cross rows
        if (offset >= size) return false;
        const uint8_t packet = data[offset++];
        const uint64_t count = std::min<uint64_t>(1 + (packet & 127), remaining);
        offset += (packet & 128) ? pixelBytes : count * pixelBytes;
        if (offset > size) return false;
        remaining -= count;
    }
    return true;
}

int32_t BmpBitsPerPixel(const uint8_t* data, size_t size) {
    BmpHeader h;
    ReadBmpHeader(data, size, &h);
    return static_cast<int32_t>(h.bitsPerPixel);
}

}  // namespace

bool LooksLikeBmp(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

// TGA has no signature; a header with a known colour-map kind, image kind and
// pixel depth is taken as one. None of stb's other formats passes this test,
// so stb's format probe always ends in its TGA reader for these bytes.
bool LooksLikeTga(const uint8_t* data, size_t size) {
    if (size < 18) return false;
    const TgaHeader h = ReadTgaHeader(data);
    if (h.colorMapType == 1) {
        return OneOf(h.imageType, {1, 9}) && h.mapFirst == 0 && h.mapEntries >= 1 &&
               OneOf(h.mapBits, {8, 15, 16, 24, 32}) && OneOf(h.bitsPerPixel, {8, 16});
    }
    return h.colorMapType == 0 && OneOf(h.imageType, {2, 3, 10, 11}) &&
           OneOf(h.bitsPerPixel, {8, 15, 16, 24, 32});
}

bool DecodeBmpOrTga(const uint8_t* data, size_t size, Decoded* out) {
    const bool bmp = LooksLikeBmp(data, size);
    if (bmp ? !BmpIsComplete(data, size) : !(LooksLikeTga(data, size) && TgaIsComplete(data, size)))
        return false;
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!decoded) return false;
    // One allocator for every store the plug-in hands out: ImageRelease frees
    // them all alike.
    out->pixels = AllocatePixels(width, height);
    if (out->pixels) std::memcpy(out->pixels, decoded, static_cast<size_t>(width) * height * 4);
    stbi_image_free(decoded);
    if (!out->pixels) return false;
    out->width = width;
    out->height = height;
    out->bitsPerPixel = bmp ? BmpBitsPerPixel(data, size) : static_cast<int32_t>(ReadTgaHeader(data).bitsPerPixel);
    out->hasAlpha = channels == 2 || channels == 4;
    return true;
}

}  // namespace zyn::imagetool
