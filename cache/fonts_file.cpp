// cache/fonts_file.cpp - ReadFontFile: the binary font file, versions 1 and
// 2. Every length is checked against the bytes the file still holds before
// anything is allocated, so a short or hostile file fails with nothing kept.
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "cache/cache.h"
#include "cache/fonts.h"
#include "cache/fonts_format.h"
#include "platform/resource_file.h"

namespace zyn {

namespace {

// Sequential little-endian reads with the file's remaining length known.
class ByteReader {
public:
    // Finds the length by seeking to the end, then rewinds so that reading starts at the first
    // byte. When the seek or the tell fails, remaining_ keeps SIZE_MAX and a short fread reports
    // the end instead.
    explicit ByteReader(FILE* file) : file_(file) {
        if (std::fseek(file, 0, SEEK_END) == 0) {
            const long end = std::ftell(file);
            if (end >= 0) remaining_ = static_cast<size_t>(end);
        }
        std::rewind(file);
    }

    size_t Remaining() const { return remaining_; }

    // A count beyond the remaining length is refused without moving the file position. A short
    // fread also gives false, but may have filled part of the output.
    bool Bytes(void* out, size_t count) {
        if (count > remaining_) return false;
        const size_t got = std::fread(out, 1, count, file_);
        remaining_ -= got;
        return got == count;
    }

    bool U16(uint16_t* v) {
        uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        *v = static_cast<uint16_t>(b[0] | b[1] << 8);
        return true;
    }

    bool I16(int16_t* v) {
        uint16_t u;
        // The same 16 bits taken as signed: 0xFFFE becomes -2.
        if (!U16(&u)) return false;
        *v = static_cast<int16_t>(u);
        return true;
    }

    bool I32(int32_t* v) {
        uint8_t b[4];
        // Each byte is widened to unsigned first, since a top byte of 128 or more shifted by 24
        // would not fit a signed int.
        if (!Bytes(b, 4)) return false;
        *v = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                  uint32_t{b[3]} << 24);
        return true;
    }

private:
    FILE* file_;
    size_t remaining_ = SIZE_MAX;  // unknown length: reads find the end
};

enum class Fault { none, truncated, badDescription, badGlyphSize, noMemory, overBudget };

const char* FaultText(Fault fault) {
    switch (fault) {
    case Fault::truncated: return "(truncated)";
    case Fault::badDescription: return "(bad description)";
    case Fault::badGlyphSize: return "(bad glyph size)";
    case Fault::noMemory: return "(out of memory)";
    case Fault::overBudget: return "(over the pixel budget)";
    case Fault::none: break;
    }
    return "";
}

// Description: bytes up to its 0 byte, at most 511 before it.
Fault ReadDescription(ByteReader& in, BitmapFont* font) {
    // Room for 511 characters and the 0 byte; 512 bytes without a 0 end the loop as a bad
    // description.
    char text[fontfile::kMaxDescriptionBytes + 1];
    for (size_t i = 0; i < sizeof text; ++i) {
        if (!in.Bytes(&text[i], 1)) return Fault::truncated;
        if (text[i] != '\0') continue;
        // An empty description allocates nothing and leaves the field null.
        if (i > 0) {
            font->description = CopyName(text);
            if (!font->description) return Fault::noMemory;
        }
        return Fault::none;
    }
    return Fault::badDescription;
}

Fault ReadGlyph(ByteReader& in, int version, Glyph* glyph) {
    int16_t yOffset = 0, xOffset = 0, ignored = 0;
    uint16_t width = 0, height = 0;
    // Version 1 has no x offset, so the short circuit skips that read and xOffset stays 0: the
    // glyph header takes 8 bytes there and 10 in version 2.
    if (!in.I16(&yOffset) || (version == 2 && !in.I16(&xOffset)) || !in.I16(&ignored) ||
        !in.U16(&width) || !in.U16(&height))
        return Fault::truncated;
    // This bound also keeps width + 1 within int16_t and the pixel bytes at 4096 x 4096 x 4, or 64
    // MiB, so the size sums below cannot wrap.
    if (width > fontfile::kMaxGlyphSide || height > fontfile::kMaxGlyphSide) return Fault::badGlyphSize;
    glyph->yOffset = yOffset;
    glyph->xOffset = xOffset;
    glyph->advance = static_cast<int16_t>(width + 1);
    glyph->surface.width = width;
    glyph->surface.height = height;
    // No pixel words follow a glyph with an empty side, but its advance stands: width 5 and height
    // 0 still move the pen by 6.
    if (width == 0 || height == 0) return Fault::none;

    const size_t words = size_t{width} * height;
    // Checked before the store is taken, so a false size costs neither memory nor budget.
    if (words * 4 > in.Remaining()) return Fault::truncated;
    bool overBudget = false;
    uint32_t* store = NewBudgetedPixelStore(width, height, &overBudget);
    if (!store) return overBudget ? Fault::overBudget : Fault::noMemory;
    // Handed over before the read, so that if it falls short ClearFontRecord finds the store, and
    // the size set above, to release it.
    glyph->surface.pixels = store;  // owned by the record from here on
    glyph->surface.hasAlpha = 1;
    if (!in.Bytes(store, words * 4)) return Fault::truncated;
    // Words are stored little-endian; this makes them native.
    auto* bytes = reinterpret_cast<const uint8_t*>(store);
    // Converting in place works because a word's four bytes are all read before that word is
    // written.
    for (size_t i = 0; i < words; ++i, bytes += 4)
        store[i] = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                   uint32_t{bytes[3]} << 24;
    return Fault::none;
}

// Reads the fields in file order and stops at the first fault, leaving the record partly filled
// for ReadFontFile to clear.
Fault ReadBody(ByteReader& in, int version, BitmapFont* font) {
    uint8_t skipped;
    if (!in.Bytes(&skipped, 1)) return Fault::truncated;
    if (Fault fault = ReadDescription(in, font); fault != Fault::none) return fault;
    if (!in.I32(&font->baseline) || !in.I32(&font->height) || !in.I32(&font->lineStep) ||
        !in.Bytes(font->charMap, sizeof font->charMap))
        return Fault::truncated;
    for (Glyph& glyph : font->glyphs)
        if (Fault fault = ReadGlyph(in, version, &glyph); fault != Fault::none) return fault;
    return Fault::none;
}

}  // namespace

bool ReadFontFile(BitmapFont* font) {
    // The path comes from the record, so the name must be set before the call, as CacheFont does.
    FILE* file = plat::OpenResourceFile(font->name);
    if (!file) {
        Log("(not found)");
        return false;
    }
    ByteReader in(file);
    char magic[fontfile::kMagicBytes];
    int version = 0;
    // The magic is compared by length because the file's 11 bytes have no closing 0. A shorter
    // file leaves version at 0 and counts as a bad header.
    if (in.Bytes(magic, sizeof magic)) {
        if (std::memcmp(magic, fontfile::kMagicV1, sizeof magic) == 0) version = 1;
        if (std::memcmp(magic, fontfile::kMagicV2, sizeof magic) == 0) version = 2;
    }
    if (version == 0) {
        Log("(bad header)");
        std::fclose(file);
        return false;
    }
    const Fault fault = ReadBody(in, version, font);
    std::fclose(file);
    if (fault != Fault::none) {
        Log("%s", FaultText(fault));
        // Drops the glyphs and description read before the fault but keeps the name, by which
        // CacheFont finds the failed font again without another read.
        ClearFontRecord(font);
        return false;
    }
    return true;
}

}  // namespace zyn
