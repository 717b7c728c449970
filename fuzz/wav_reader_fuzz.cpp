// fuzz/wav_reader_fuzz.cpp - the sample loader on a file named .wav: the
// fixed 44-byte header and its data.
#include "sample_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = zyn::fuzz::InputFile(".wav");
    if (!zyn::fuzz::WriteInput(path, data, size)) return 0;
    static const int32_t kFlags[] = {0};
    zyn::fuzz::LoadWithFlags(path, kFlags);
    return 0;
}
