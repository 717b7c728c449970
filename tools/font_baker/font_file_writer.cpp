// tools/font_baker/font_file_writer.cpp - font file encoding: little-endian
// fields, the description with its 0 byte, 256 glyph entries in code order.
#include "tools/font_baker/font_file_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cache/fonts_format.h"

namespace zyn::baker {

namespace {

// Turns a FontFileContents into the bytes of a font file and puts them on disk. WriteFontFile runs
// CheckFontFile, then EncodeFontFile, and opens the path only after both, so rejected contents
// leave an existing file untouched. The encoder itself checks nothing. Multi-byte fields go low
// byte first on any machine, so 0x1234 becomes 0x34, 0x12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

std::array<uint8_t, 256> IdentityCharMap() {
    std::array<uint8_t, 256> map{};
    for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i);
    return map;
}

bool CheckFontFile(const FontFileContents& font, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    // The encoder gives every version but 1 the version 2 magic, yet writes xOffset only for
    // exactly 2, so any other number would produce a mixed layout.
    if (font.version != 1 && font.version != 2) return fail("font file version must be 1 or 2");
    if (font.description.size() > fontfile::kMaxDescriptionBytes)
        return fail("description longer than 511 bytes");
    // A std::string can hold 0 bytes, but in the file the first one ends the description, and what
    // follows would be read as the baseline.
    if (font.description.find('\0') != std::string::npos)
        return fail("description contains a 0 byte");
    for (int code = 0; code < fontfile::kGlyphCount; ++code) {
        const GlyphEntry& g = font.glyphs[code];
        if (g.width > fontfile::kMaxGlyphSide || g.height > fontfile::kMaxGlyphSide)
            return fail("glyph " + std::to_string(code) + " is larger than " +
                        std::to_string(fontfile::kMaxGlyphSide) + " pixels");
        // A glyph with one side 0 may keep the other but must have no pixels: 7x0 expects 0, 7x9
        // expects 63.
        const size_t expected = (g.width && g.height) ? size_t{g.width} * g.height : 0;
        if (g.pixels.size() != expected)
            return fail("glyph " + std::to_string(code) + " has " + std::to_string(g.pixels.size()) +
                        " pixels for a size of " + std::to_string(g.width) + "x" +
                        std::to_string(g.height));
    }
    return true;
}

std::vector<uint8_t> EncodeFontFile(const FontFileContents& font) {
    const char* magic = font.version == 1 ? fontfile::kMagicV1 : fontfile::kMagicV2;
    std::vector<uint8_t> out(magic, magic + fontfile::kMagicBytes);
    out.push_back(0);
    out.insert(out.end(), font.description.begin(), font.description.end());
    out.push_back(0);
    Put32(out, static_cast<uint32_t>(font.baseline));
    Put32(out, static_cast<uint32_t>(font.height));
    Put32(out, static_cast<uint32_t>(font.lineStep));
    out.insert(out.end(), font.charMap.begin(), font.charMap.end());
    for (const GlyphEntry& g : font.glyphs) {
        Put16(out, static_cast<uint16_t>(g.yOffset));
        // Version 2 has this one extra field, so the fields before a glyph's pixels take 10 bytes
        // instead of 8.
        if (font.version == 2) Put16(out, static_cast<uint16_t>(g.xOffset));
        Put16(out, static_cast<uint16_t>(g.advanceHint));
        Put16(out, g.width);
        Put16(out, g.height);
        for (uint32_t pixel : g.pixels) Put32(out, pixel);
    }
    return out;
}

bool WriteFontFile(const FontFileContents& font, const std::string& path, std::string* error) {
    if (!CheckFontFile(font, error)) return false;
    const std::vector<uint8_t> bytes = EncodeFontFile(font);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = "cannot create '" + path + "': " + std::strerror(errno);
        return false;
    }
    // Both results count, because buffered bytes may reach the disk only in fclose. The file is
    // closed even after a short write, and a failed write can leave a partial file behind.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        if (error) *error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace zyn::baker
