// games/demo/make_demo_assets.cpp - draws the demo's pictures and fonts at
// build time and writes its animation descriptor, so that no asset is
// committed and none is a third party's:
//   make_demo_assets OUT_DIR
// writes ship.png (per-pixel alpha), glow.png (for additive sparks),
// tiles.png (opaque), spin_0.png .. spin_7.png and spin.zan, and the demo's
// own typeface as demo.zft (a font file) and small.fnt with small.png (a
// descriptor and its marker sheet), and the sounds of demo_sounds.cpp.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "games/demo/demo_sounds.h"
#include "games/demo/stroke_font.h"
#include "tools/font_baker/font_layout.h"
#include "tools/font_baker/png_writer.h"

namespace {

struct Rgba {
    float r, g, b, a;  // 0..1
};

using Shader = std::function<Rgba(float x, float y)>;

// Each pixel sampled at 4 x 4 points, so that edges come out smooth.
bool Draw(const std::string& path, int width, int height, const Shader& shade) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const Rgba c = shade(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4,
                                         static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Colour without premultiplication: the blend weights it by alpha.
            p[0] = static_cast<uint8_t>(a > 0 ? std::lround(255 * r / a) : 0);
            p[1] = static_cast<uint8_t>(a > 0 ? std::lround(255 * g / a) : 0);
            p[2] = static_cast<uint8_t>(a > 0 ? std::lround(255 * b / a) : 0);
            p[3] = static_cast<uint8_t>(std::lround(255 * a / 16));
        }
    std::string error;
    if (!zyn::baker::WritePng(path, width, height, rgba, &error)) {
        std::fprintf(stderr, "make_demo_assets: %s\n", error.c_str());
        return false;
    }
    return true;
}

// A ship pointing right: a triangle with a cockpit, 48 x 32.
Rgba Ship(float x, float y) {
    const float u = x / 48, v = (y - 16) / 16;  // v in -1..1
    const bool hull = u >= 0.05f && u <= 0.95f && std::fabs(v) <= 1.0f - u;
    if (!hull) return {0, 0, 0, 0};
    const float dx = u - 0.45f, dy = v * 0.5f;
    if (dx * dx + dy * dy < 0.012f) return {0.6f, 0.9f, 1.0f, 1.0f};   // cockpit
    if (u < 0.18f) return {1.0f, 0.6f, 0.1f, 0.75f};                   // exhaust, half seen through
    return {0.75f + 0.25f * u, 0.78f, 0.85f - 0.3f * std::fabs(v), 1.0f};
}

// A soft round glow: white at the centre, fading to nothing, 32 x 32.
Rgba Glow(float x, float y) {
    const float d = std::hypot(x - 16, y - 16) / 16;
    const float a = d >= 1 ? 0 : (1 - d) * (1 - d);
    return {1.0f, 0.85f - 0.4f * d, 0.4f - 0.3f * d, a};
}

// Opaque checker in two greys with a thin border, 64 x 32.
Rgba Tiles(float x, float y) {
    const bool dark = (static_cast<int>(x) / 8 + static_cast<int>(y) / 8) % 2 != 0;
    const float g = dark ? 0.35f : 0.6f;
    return {g, g, g + 0.05f, 1.0f};
}

// Frame `frame` of 8 of a spinner: a ring with a bright head and a fading tail.
Shader Spinner(int frame) {
    return [frame](float x, float y) -> Rgba {
        const float dx = x - 16, dy = y - 16;
        const float d = std::hypot(dx, dy);
        if (d < 9 || d > 15) return {0, 0, 0, 0};
        const float pi = 3.14159265f;
        float angle = std::atan2(dy, dx) - static_cast<float>(frame) * (2 * pi / 8);
        while (angle < 0) angle += 2 * pi;
        const float tail = angle / (2 * pi);  // 0 at the head
        return {0.3f + 0.7f * (1 - tail), 1.0f - 0.5f * tail, 0.4f, 1.0f - tail};
    };
}

// The demo's typeface at two sizes: the font file for headings (and the
// console, which takes the first font cached), the descriptor for the rest.
bool WriteFonts(const std::string& dir) {
    using namespace zyn;
    std::vector<demo::GlyphShape> shapes;
    std::string error;
    baker::RasterFont large, small;
    bool ok = demo::DemoGlyphShapes(&shapes, &error) &&
              demo::RasterizeStrokeFont(shapes, {16, 1.5f, 1}, &large, &error) &&
              demo::RasterizeStrokeFont(shapes, {11, 1.15f, 0}, &small, &error);
    if (ok) {
        const baker::FontFileContents file = baker::LayoutFontFile(large, "ZYNOR demo stroke 16px", nullptr);
        ok = baker::CheckFontFile(file, &error) && baker::WriteFontFile(file, dir + "demo.zft", &error);
    }
    if (ok) {
        const baker::MarkerSheet sheet = baker::LayoutMarkerSheet(small, nullptr);
        ok = baker::WritePng(dir + "small.png", sheet.width, sheet.height, sheet.rgba, &error);
        std::ofstream descriptor(dir + "small.fnt", std::ios::binary);
        descriptor << baker::DescriptorText("small.png", sheet);
        if (ok && !descriptor) error = "cannot write " + dir + "small.fnt";
        ok = ok && descriptor.good();
    }
    if (!ok) std::fprintf(stderr, "make_demo_assets: %s\n", error.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_demo_assets OUT_DIR\n", stderr);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = Draw(dir + "ship.png", 48, 32, Ship) && Draw(dir + "glow.png", 32, 32, Glow) &&
              Draw(dir + "tiles.png", 64, 32, Tiles);
    std::ofstream zan(dir + "spin.zan", std::ios::binary);
    zan << "zyn anim\n8\n";
    for (int i = 0; i < 8 && ok; ++i) {
        const std::string name = "spin_" + std::to_string(i) + ".png";
        ok = Draw(dir + name, 32, 32, Spinner(i));
        zan << name << "\n";
    }
    zan.close();
    ok = ok && WriteFonts(dir);
    std::string error;
    if (ok && !zyn::demo::WriteDemoSounds(dir, &error)) {
        std::fprintf(stderr, "make_demo_assets: %s\n", error.c_str());
        ok = false;
    }
    if (!ok || !zan) {
        std::fputs("make_demo_assets: could not write the assets\n", stderr);
        return 1;
    }
    return 0;
}
