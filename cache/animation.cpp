// cache/animation.cpp - ".zan" animation descriptors: "zyn anim", a frame
// count, then one image path per line (relative to the working folder).
// Main thread only. Frames are kept in an array owned by the record.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/log.h"
#include "base/text_line.h"
#include "cache/cache.h"

namespace zyn {

namespace {

// atoi's reading (blanks, sign, digits; nothing gives 0) without its
// undefined overflow: out-of-range counts are clamped.
int32_t LeadingNumber(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The frame array grows with the lines actually present, so an announced
// count of millions costs nothing until the lines are there.
bool AppendFrame(Surface** frames, int32_t* capacity, int32_t used) {
    if (used < *capacity) return true;
    const int32_t grown = *capacity ? *capacity * 2 : 8;
    auto* bigger = static_cast<Surface*>(std::realloc(*frames, sizeof(Surface) * static_cast<size_t>(grown)));
    if (!bigger) return false;
    std::memset(bigger + *capacity, 0, sizeof(Surface) * static_cast<size_t>(grown - *capacity));
    *frames = bigger;
    *capacity = grown;
    return true;
}

}  // namespace

bool ReadDescriptorLine(char* buffer, FILE* file, bool* tooLong) {
    bool longer = false;
    const bool read = ReadTextLine(buffer, kDescriptorLineChars, file, &longer);
    if (tooLong) *tooLong = longer;
    if (!read) return false;
    // A carriage return ends the line where there is one, else a line feed.
    char* end = std::strchr(buffer, '\r');
    if (!end) end = std::strchr(buffer, '\n');
    if (end) *end = '\0';
    return true;
}

void ReadAnimation(Surface* record, FILE* file) {
    char line[kDescriptorLineBytes] = {};
    if (!ReadDescriptorLine(line, file)) {
        Log("failed, bad format (1).\n");
        return;
    }
    if (std::strcmp(line, "zyn anim") != 0) {
        Log("failed, bad format (2).\n");
        return;
    }
    bool tooLong = false;
    ReadDescriptorLine(line, file, &tooLong);  // at the end of the file line 1 stays: 0 frames
    if (tooLong) {
        Log("failed: line too long\n");
        return;
    }
    const int32_t announced = LeadingNumber(line);
    Log("(%d frames) ", announced);

    Surface* frames = nullptr;
    int32_t capacity = 0;
    int32_t read = 0;
    while (read < announced) {
        if (!ReadDescriptorLine(line, file, &tooLong)) {
            Log("(-> %d frames) ", read);
            break;
        }
        if (!AppendFrame(&frames, &capacity, read)) {
            Log("(-> %d frames) ", read);  // out of memory: keep the frames read
            break;
        }
        if (tooLong) {
            // Its first 510 characters may name another file: not loaded.
            Log("failed: line too long\n");
        } else {
            // Frame i is the descriptor's line i + 3.
            const std::string which = "frame " + std::to_string(read) + " (line " + std::to_string(read + 3) +
                                      ") of '" + (record->name ? record->name : "") + "' is ";
            LoadBitmapInto(&frames[read], line, true, which.c_str());
        }
        ++read;
    }
    if (read == 0) {
        // Nothing to show: the record keeps its name only.
        std::free(frames);
        return;
    }
    record->animFrames = frames;
    record->animFrameCount = read;
    record->decoderOwned = 1;
    SelectFrame(record, 0);
}

}  // namespace zyn
