// fuzz/image_load_fuzz.cpp - the plug-in's ImageLoad on arbitrary bytes: the
// same decoding ImageLoad runs once it has read the file, without the file.
// A decoded image must be within the bounds, hold its whole store and go
// back through ImageRelease; leaks show up as findings.
#include <cstdint>

#include "decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zyn::imagetool;
    ImageRecord record;
    if (!DecodeImage(data, size, &record)) {
        if (record.pixels) __builtin_trap();  // a failure hands out nothing
        return 0;
    }
    if (!record.pixels || !SizeAllowed(record.width, record.height)) __builtin_trap();
    const size_t bytes = size_t(record.width) * size_t(record.height) * 4;
    volatile uint8_t touch = record.pixels[0];
    touch = record.pixels[bytes - 1];
    (void)touch;
    ReleaseImage(&record);
    return 0;
}
