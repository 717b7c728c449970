// platform/win32/make_resource_art.cpp - writes the host's pointing hand as
// a .cur file and its icon as an .ico file (16, 32 and 48 pixels) from the
// same pixels the Linux backends draw, for the Windows build's resources.
//   zynor-resource-art OUT_DIR   -> OUT_DIR/pointing_hand.cur, OUT_DIR/host.ico
// Runs on the build machine.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/soft/cursor_icon.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFFu);
    Put16(b, v >> 16);
}

struct Image {
    int size;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
    int hotX = 0;
    int hotY = 0;
};

// A 32-bit image as the icon format keeps it: a bitmap header of twice the
// height, the colour rows bottom up, then the mask rows (1: transparent).
Bytes IconImage(const Image& image) {
    const int n = image.size;
    Bytes b;
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(n));
    Put32(b, static_cast<uint32_t>(2 * n));
    Put16(b, 1);
    Put16(b, 32);
    for (int i = 0; i < 6; ++i) Put32(b, 0);  // BI_RGB, sizes and colours unused
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) Put32(b, image.pixels[static_cast<size_t>(y) * n + x]);
    }
    const int maskRow = (n + 31) / 32 * 4;
    for (int y = n - 1; y >= 0; --y) {
        Bytes row(static_cast<size_t>(maskRow), 0);
        for (int x = 0; x < n; ++x) {
            const bool clear = (image.pixels[static_cast<size_t>(y) * n + x] >> 24) == 0;
            if (clear) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// type 1: icon, 2: cursor (whose entries carry the hot spot).
Bytes Directory(const std::vector<Image>& images, int type) {
    Bytes out;
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(type));
    Put16(out, static_cast<uint32_t>(images.size()));
    std::vector<Bytes> data;
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const Image& image : images) {
        data.push_back(IconImage(image));
        out.push_back(static_cast<uint8_t>(image.size >= 256 ? 0 : image.size));
        out.push_back(static_cast<uint8_t>(image.size >= 256 ? 0 : image.size));
        out.push_back(0);
        out.push_back(0);
        Put16(out, type == 2 ? static_cast<uint32_t>(image.hotX) : 1);
        Put16(out, type == 2 ? static_cast<uint32_t>(image.hotY) : 32);
        Put32(out, static_cast<uint32_t>(data.back().size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(data.back().size());
    }
    for (const Bytes& d : data) out.insert(out.end(), d.begin(), d.end());
    return out;
}

bool Write(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zynor-resource-art OUT_DIR\n");
        return 2;
    }
    using namespace zyn::plat;
    const std::string dir = argv[1];
    const Image hand{kPointingHandSize, PointingHandPixels(), kPointingHandHotX, kPointingHandHotY};
    std::vector<Image> icon;
    for (int size : {16, 32, 48}) icon.push_back(Image{size, HostIconPixels(size)});
    if (!Write(dir + "/pointing_hand.cur", Directory({hand}, 2)) || !Write(dir + "/host.ico", Directory(icon, 1))) {
        std::fprintf(stderr, "zynor-resource-art: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
