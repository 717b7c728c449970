// plugins/image_tool/image_load.cpp - ImageLoad and ImageRelease: reads the
// whole file (bounded), picks the decoder by the bytes and fills the caller's
// record. Any thread; no state of its own.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "decode.h"
#include "platform/resource_file.h"

namespace zyn::imagetool {

namespace {

// Regular files only (a pipe could block for ever, a device never end); read
// in chunks, and a file larger than the bound is refused before it is held.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    FILE* file = plat::OpenResourceFile(path);
    if (!file) return false;
    constexpr size_t kChunk = 64 * 1024;
    bool ok = true;
    for (;;) {
        size_t used = bytes->size();
        if (used >= kMaxFileBytes) {
            ok = false;
            break;
        }
        bytes->resize(used + kChunk);
        size_t got = std::fread(bytes->data() + used, 1, kChunk, file);
        bytes->resize(used + got);
        if (got < kChunk) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    return ok;
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, ImageRecord* record) {
    if (!record) return false;
    std::memset(record, 0, sizeof *record);
    if (!data) return false;
    Decoded image;
    bool ok = false;
    if (LooksLikePng(data, size)) {
        ok = DecodePng(data, size, &image);
    } else if (LooksLikeJpeg(data, size)) {
        ok = DecodeJpeg(data, size, &image);
    } else if (LooksLikeBmp(data, size) || LooksLikeTga(data, size)) {
        ok = DecodeBmpOrTga(data, size, &image);
    }
    if (!ok) return false;
    record->bitsPerPixel = image.bitsPerPixel;
    record->width = image.width;
    record->height = image.height;
    record->flags = image.hasAlpha ? IMAGE_HAS_ALPHA : 0u;
    record->pixels = image.pixels;
    return true;
}

bool LoadImageFile(ImageRecord* record, const char* path) {
    if (!record) return false;
    std::memset(record, 0, sizeof *record);
    std::vector<uint8_t> bytes;
    if (!path || !ReadWholeFile(path, &bytes)) return false;
    return DecodeImage(bytes.data(), bytes.size(), record);
}

void ReleaseImage(ImageRecord* record) {
    if (!record) return;
    std::free(record->pixels);
    record->pixels = nullptr;
}

}  // namespace zyn::imagetool
