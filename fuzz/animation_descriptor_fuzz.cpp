// fuzz/animation_descriptor_fuzz.cpp - the ".zan" reader on arbitrary bytes,
// with the real image plug-in beside the executable decoding the frames the
// lines name (the seeds name frames/*, the image seeds: scripts/fuzz.sh links
// them into the working folder). The record is read
// outside the cache, a frame is selected by the input's last byte, and the
// record is released again, so leaks show up as findings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cache/cache.h"
#include "cache/plugin.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!zyn::LoadImageTool()) {
        std::fprintf(stderr, "image_tool.so not found beside the fuzz target\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input is a run of its own: the pixel budget starts empty, else
    // after a few hundred inputs every frame would be refused for it.
    zyn::ResetPixelBytesHeld();
    FILE* file = std::tmpfile();
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::rewind(file);
    Surface record{};
    record.name = zyn::CopyName("fuzz.zan");
    zyn::ReadAnimation(&record, file);
    std::fclose(file);

    if ((record.animFrames == nullptr) != (record.animFrameCount == 0)) __builtin_trap();
    for (int32_t i = 0; i < record.animFrameCount; ++i) {
        const Surface& frame = record.animFrames[i];
        if (!frame.pixels) continue;
        if (frame.width < 1 || frame.height < 1) __builtin_trap();
        volatile uint32_t last = frame.pixels[size_t(frame.width) * frame.height - 1];
        (void)last;
    }
    zyn::SelectFrame(&record, size ? static_cast<int8_t>(data[size - 1]) : 0);
    zyn::ReleaseBitmapRecord(&record);
    return 0;
}
