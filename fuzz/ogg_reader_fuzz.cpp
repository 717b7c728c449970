// fuzz/ogg_reader_fuzz.cpp - the sample loader on a file named .ogg, decoded
// to PCM (flags 4) and kept as a stream (flags 1).
#include "sample_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = zyn::fuzz::InputFile(".ogg");
    if (!zyn::fuzz::WriteInput(path, data, size)) return 0;
    static const int32_t kFlags[] = {4, 1};
    zyn::fuzz::LoadWithFlags(path, kFlags);
    return 0;
}
