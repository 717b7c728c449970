// platform/common/shown_picture.cpp - screen pixels decoded by their masks.
#include "platform/shown_picture.h"

namespace zyn::plat {

namespace {

int CountBits(uint32_t v) {
    int n = 0;
    for (; v; v &= v - 1) ++n;
    return n;
}

int LowestBit(uint32_t v) {
    int n = 0;
    for (; !(v & 1u); v >>= 1) ++n;
    return n;
}

}  // namespace

uint32_t DecodeScreenPixel(uint32_t bytesPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                           const uint8_t* p) {
    uint32_t v = 0;
    switch (bytesPerPixel) {
    case 1: return 0xFF000000u | p[0] * 0x010101u;  // no palette: grey levels
    case 2: v = p[0] | p[1] << 8; break;
    case 3: v = p[0] | p[1] << 8 | p[2] << 16; break;
    default: v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; break;
    }
    auto channel = [v](uint32_t mask) -> uint32_t {
        if (!mask) return 0;
        const int bits = CountBits(mask);
        const uint32_t c = (v & mask) >> LowestBit(mask);
        if (bits >= 8) return (c >> (bits - 8)) & 0xFF;
        uint32_t out = 0;
        int have = 0;
        for (; have < 8; have += bits) out = (out << bits) | c;
        return (out >> (have - 8)) & 0xFF;
    };
    return 0xFF000000u | channel(redMask) << 16 | channel(greenMask) << 8 | channel(blueMask);
}

}  // namespace zyn::plat
