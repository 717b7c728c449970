// platform/soft/resources.cpp - the art of the host's own cursor and icon, drawn
// from simple shapes so that every size comes out crisp. Pure functions.
#include <cmath>

#include "platform/soft/cursor_icon.h"

namespace zyn::plat {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct Box {
    int left, top, right, bottom;  // inclusive
};

// Index finger up; the others curled, the thumb to the left.
constexpr Box kHandShapes[] = {
    {12, 10, 14, 22},  // index finger
    {16, 15, 18, 22},  // middle
    {20, 16, 22, 22},  // ring
    {24, 18, 25, 22},  // little
    {10, 21, 25, 28},  // palm
    {6, 19, 9, 23},    // thumb
    {8, 22, 10, 25},   // thumb root
};
// Corners cut to round the fingertips and the wrist.
constexpr int kHandCuts[][2] = {{12, 10}, {14, 10}, {16, 15}, {18, 15}, {20, 16},
                                {22, 16}, {10, 28}, {25, 28}, {6, 19}, {6, 23}};

}  // namespace

std::vector<uint32_t> PointingHandPixels() {
    constexpr int n = kPointingHandSize;
    bool inside[n][n] = {};
    for (const Box& b : kHandShapes) {
        for (int y = b.top; y <= b.bottom; ++y) {
            for (int x = b.left; x <= b.right; ++x) inside[y][x] = true;
        }
    }
    for (const auto& c : kHandCuts) inside[c[1]][c[0]] = false;
    std::vector<uint32_t> pixels(n * n, 0);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (inside[y][x]) {
                pixels[y * n + x] = kWhite;
                continue;
            }
            // The outline: every outside pixel touching the shape.
            const bool touches = (x > 0 && inside[y][x - 1]) || (x + 1 < n && inside[y][x + 1]) ||
                                 (y > 0 && inside[y - 1][x]) || (y + 1 < n && inside[y + 1][x]);
            if (touches) pixels[y * n + x] = kBlack;
        }
    }
    return pixels;
}

std::vector<uint32_t> HostIconPixels(int size) {
    std::vector<uint32_t> pixels;
    if (size <= 0 || size > 256) return pixels;
    pixels.assign(static_cast<size_t>(size) * size, 0);
    const double radius = 0.2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double u = (x + 0.5) / size;
            const double v = (y + 0.5) / size;
            // Rounded square.
            const double cu = std::fmax(std::fabs(u - 0.5) - (0.5 - radius), 0.0);
            const double cv = std::fmax(std::fabs(v - 0.5) - (0.5 - radius), 0.0);
            if (cu * cu + cv * cv > radius * radius) continue;
            uint32_t colour = 0xFF2A5DB0u;
            // A white Z: two bars and the diagonal between them.
            const bool bar = u >= 0.22 && u <= 0.78 && ((v >= 0.2 && v <= 0.34) || (v >= 0.66 && v <= 0.8));
            const double ax = 0.72, ay = 0.3, bx = 0.28, by = 0.7;
            const double t = std::fmin(1.0, std::fmax(0.0, ((u - ax) * (bx - ax) + (v - ay) * (by - ay)) /
                                                           ((bx - ax) * (bx - ax) + (by - ay) * (by - ay))));
            const double dx = u - (ax + t * (bx - ax)), dy = v - (ay + t * (by - ay));
            if (bar || dx * dx + dy * dy < 0.075 * 0.075) colour = kWhite;
            pixels[static_cast<size_t>(y) * size + x] = colour;
        }
    }
    return pixels;
}

}  // namespace zyn::plat
