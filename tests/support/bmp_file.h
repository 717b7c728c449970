// tests/support/bmp_file.h - an uncompressed 24-bit BMP of any size, black,
// for tests that need a picture of a known decoded size (4 x width x height).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace zyn::test {

inline void WriteBmp(const std::filesystem::path& path, int32_t width, int32_t height) {
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t dataBytes = rowBytes * static_cast<uint32_t>(height);
    std::string file(54 + dataBytes, '\0');
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<uint32_t>(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, dataBytes, 4);
    std::ofstream(path, std::ios::binary) << file;
}

}  // namespace zyn::test
