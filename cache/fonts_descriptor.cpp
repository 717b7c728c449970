// cache/fonts_descriptor.cpp - ReadFontDescriptor: a three-line text file
// naming an image whose bottom row marks the glyph cells. Codes outside
// 0..255 consume their cell and store nothing; line ends are CR LF or LF.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <zynor/image_tool.h>

#include "base/log.h"
#include "base/text_line.h"
#include "cache/cache.h"
#include "cache/fault_lines.h"
#include "cache/fonts.h"
#include "cache/plugin.h"
#include "cache/storage.h"
#include "platform/resource_file.h"

namespace zyn {

namespace {

constexpr uint8_t kMarkerAlpha = 250;

// Drops a trailing LF and then a trailing CR, whichever are there.
void StripLineEnd(char* line) {
    size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
}

// The decimal number at the start of the next line, read as atoi reads it
// but clamped to int32; a missing line gives 0. False for a line too long.
bool ReadNumberLine(FILE* file, int64_t* number) {
    char line[kDescriptorLineBytes];
    bool tooLong = false;
    *number = 0;
    if (!ReadTextLine(line, kDescriptorLineChars, file, &tooLong)) return true;
    if (tooLong) return false;
    const long long value = std::strtoll(line, nullptr, 10);
    *number = value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value;
    return true;
}

void LogLineTooLong() { Log("(line too long) "); }

// Copies columns [left, left + width) of every image row into the glyph and
// prepares it; false when the glyph could not be made ready.
bool CutGlyph(const ImageRecord& image, int32_t left, int32_t width, Glyph* glyph) {
    Surface& s = glyph->surface;
    s.width = width;
    s.height = image.height;
    s.hasAlpha = 1;
    glyph->advance = static_cast<int16_t>(width);
    glyph->xOffset = 0;
    glyph->yOffset = 0;
    bool stored = true;
    if (width > 0) {
        bool overBudget = false;
        s.pixels = NewBudgetedPixelStore(width, image.height, &overBudget);
        stored = s.pixels != nullptr;
        auto* out = reinterpret_cast<uint8_t*>(s.pixels);
        for (int32_t y = 0; stored && y < image.height; ++y) {
            const uint8_t* row = image.pixels + (size_t(y) * size_t(image.width) + size_t(left)) * 4;
            std::memcpy(out + size_t(y) * size_t(width) * 4, row, size_t(width) * 4);
        }
    }
    const PrepareHookFn prepare = PrepareHook();
    const bool prepared = prepare && prepare(&s);
    return stored && prepared;
}

}  // namespace

bool ReadFontDescriptor(BitmapFont* font, const char* path, std::string* fault) {
    return ReadFontDescriptorWith(ImageTool(), font, path, fault);
}

bool ReadFontDescriptorWith(const ImageToolInterface* tool, BitmapFont* font, const char* path,
                            std::string* fault) {
    std::string unused;
    if (!fault) fault = &unused;
    FILE* file = plat::OpenResourceFile(path);
    if (!file) {
        *fault = OpenFault(path);
        return false;
    }
    char imagePath[kDescriptorLineBytes];
    ImageRecord image{};
    bool tooLong = false;
    if (!ReadTextLine(imagePath, kDescriptorLineChars, file, &tooLong) || !tool || tooLong) {
        // The first 510 characters of a longer path may name another file.
        if (tooLong) LogLineTooLong();
        std::fclose(file);
        return false;
    }
    StripLineEnd(imagePath);
    // The image is opened from the game folder, like every resource.
    const std::string imageFault = "the image named by '" + std::string(path) + "' (line 1), " ;
    if (!tool->ImageLoad(&image, imagePath)) {
        *fault = imageFault + ImageFileFault(imagePath);
        std::fclose(file);
        return false;
    }
    int64_t first = 0, last = 0;
    const bool numbersRead = ReadNumberLine(file, &first) && ReadNumberLine(file, &last);
    std::fclose(file);
    if (!numbersRead) {
        LogLineTooLong();
        if (image.pixels) tool->ImageRelease(&image);
        return false;
    }
    if (!image.pixels || image.width < 1 || image.height < 1) {
        // A decoder that claims success without pixels gives nothing to cut.
        if (image.pixels) tool->ImageRelease(&image);
        *fault = imageFault + "'" + imagePath + "', has no pixels";
        return false;
    }

    ClearFontRecord(font);
    const int32_t width = image.width;
    const int32_t height = image.height;
    font->height = height;
    font->lineStep = height;
    font->baseline = height - 2;
    for (int i = 0; i < 256; ++i) font->charMap[i] = static_cast<uint8_t>(i);

    const uint8_t* bottom = image.pixels + size_t(height - 1) * size_t(width) * 4;
    int64_t code = first - 1;
    int32_t segmentStart = 0;
    bool haveGlyph = false;
    bool failed = false;
    for (int32_t m = 0; m < width; ++m) {
        if (bottom[size_t(m) * 4 + 3] <= kMarkerAlpha) continue;
        if (haveGlyph && code >= 0 && code <= 255)
            failed |= !CutGlyph(image, segmentStart, m - segmentStart, &font->glyphs[code]);
        segmentStart = m + 1;
        ++code;
        haveGlyph = true;
        if (code > last || code > 255) break;
    }
    if (failed) Log("(something failed) ");

    ImageRecord release{};
    release.pixels = image.pixels;
    tool->ImageRelease(&release);
    return true;
}

}  // namespace zyn
