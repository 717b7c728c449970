// fuzz/sample_fuzz_support.h - runs the mixer's sample loader on fuzz input
// written to a file of this process's own (the targets run side by side in
// one folder), then frees every sample so each input starts from an empty table.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/mixer.h"

namespace zyn::fuzz {

// The input's file, removed when the process ends.
inline const std::string& InputFile(const char* extension) {
    static const std::string path = "sample_fuzz_input." + std::to_string(getpid()) + extension;
    static const int removed = std::atexit([] { std::remove(path.c_str()); });
    (void)removed;
    return path;
}

inline bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

// Loads the file with each of the flags in turn, a fresh table each time.
template <size_t N>
void LoadWithFlags(const std::string& path, const int32_t (&flags)[N]) {
    SOMX_SetLogCallback(nullptr);
    for (int32_t f : flags) {
        Sample* sample = SOMX_LoadSample(path.c_str(), f);
        // Touch every byte the record claims, so that a length past the
        // allocation shows up under the address checker.
        volatile uint8_t sum = 0;
        if (sample->data)
            for (int32_t i = 0; i < sample->length; ++i) sum = static_cast<uint8_t>(sum + sample->data[i]);
        FreeAllSamples();
    }
}

}  // namespace zyn::fuzz
