// tests/scaling/scaled_picture.h - the pixel game's picture (games/pixel_game.c)
// as it should look on a screen read back: inside the frame's rectangle
// every screen pixel shows the game pixel its position falls on (at a whole
// scale N, each game pixel an N x N block), black everywhere around it.
// Pure: the pictures come from the screen (screen_picture.h) or captures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::test {

struct ScreenBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The game's pixel (x, y), as the game paints it.
inline void PixelGameColour(int x, int y, uint8_t rgb[3]) {
    rgb[0] = static_cast<uint8_t>((x * 7) & 0xFF);
    rgb[1] = static_cast<uint8_t>((y * 13) & 0xFF);
    rgb[2] = static_cast<uint8_t>(((x + y) * 3) & 0xFF);
}

// The first pixel of `region` (rows of r, g, b bytes, width x height) that
// differs from the picture of a gameWidth x gameHeight game shown in
// `frame` (region coordinates), with how many do; "" when none does.
inline std::string WrongPixels(const std::vector<uint8_t>& region, int width, int height, const ScreenBox& frame,
                               int gameWidth, int gameHeight) {
    if (region.size() != static_cast<size_t>(width) * height * 3)
        return "read " + std::to_string(region.size()) + " bytes of the screen";
    std::string first;
    long wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t want[3] = {0, 0, 0};
            const bool inFrame = x >= frame.x && x < frame.x + frame.width && y >= frame.y && y < frame.y + frame.height;
            if (inFrame)
                PixelGameColour(static_cast<int>(int64_t{x - frame.x} * gameWidth / frame.width),
                                static_cast<int>(int64_t{y - frame.y} * gameHeight / frame.height), want);
            const uint8_t* got = &region[(static_cast<size_t>(y) * width + x) * 3];
            if (got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) continue;
            if (++wrong == 1)
                first = std::to_string(x) + "," + std::to_string(y) + (inFrame ? " (frame)" : " (bar)") + " shows " +
                        std::to_string(got[0]) + "," + std::to_string(got[1]) + "," + std::to_string(got[2]) +
                        ", wanted " + std::to_string(want[0]) + "," + std::to_string(want[1]) + "," +
                        std::to_string(want[2]);
        }
    return wrong ? first + " (" + std::to_string(wrong) + " pixels wrong)" : "";
}

}  // namespace zyn::test
