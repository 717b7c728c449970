// plugins/image_tool/jpeg_decode.cpp - JPEG through libjpeg-turbo, straight
// to RGBA. Errors arrive by longjmp, so the decoding function holds no C++
// objects with destructors. A premature end of data counts as an error, and
// progressive files are held to a bounded number of scans and of memory.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

#include "decode.h"

namespace zyn::imagetool {

namespace {

constexpr int kMaxScans = 256;  // legitimate files use a dozen or so
constexpr long kMaxDecoderMemory = 256L << 20;

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings are silent, except where scan data ended early: libjpeg pads
// the rest with grey and calls that a warning, whether the bytes ran out or
// a marker (the end of image, say) came before the data did. Here either
// fails the load; stray bytes and other harmless warnings do not.
void OnMessage(j_common_ptr cinfo, int level) {
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) OnError(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decoder->input_scan_number > kMaxScans) OnError(cinfo);
}

}  // namespace

bool LooksLikeJpeg(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodeJpeg(const uint8_t* data, size_t size, Decoded* out) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    uint8_t* volatile pixels = nullptr;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(pixels);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = OnProgress;
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) OnError(reinterpret_cast<j_common_ptr>(&cinfo));
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) OnError(reinterpret_cast<j_common_ptr>(&cinfo));
    // CMYK needs a colour conversion libjpeg does not offer; refused.
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK)
        OnError(reinterpret_cast<j_common_ptr>(&cinfo));
    out->bitsPerPixel = 8 * cinfo.num_components;
    out->hasAlpha = false;
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4 || cinfo.output_width != cinfo.image_width ||
        cinfo.output_height != cinfo.image_height)
        OnError(reinterpret_cast<j_common_ptr>(&cinfo));

    pixels = AllocatePixels(cinfo.output_width, cinfo.output_height);
    if (!pixels) OnError(reinterpret_cast<j_common_ptr>(&cinfo));
    const size_t rowBytes = static_cast<size_t>(cinfo.output_width) * 4;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels + cinfo.output_scanline * rowBytes;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) OnError(reinterpret_cast<j_common_ptr>(&cinfo));
    }
    jpeg_finish_decompress(&cinfo);
    out->width = static_cast<int32_t>(cinfo.output_width);
    out->height = static_cast<int32_t>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    out->pixels = pixels;
    return true;
}

}  // namespace zyn::imagetool
