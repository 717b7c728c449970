// The frame's place in a larger area (platform/scaling.h): the three fits on
// areas of every shape, sizes at the limits, and the pointer's way back.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scaling.h"

namespace zyn::plat {
namespace {

std::vector<int32_t> Corners(const WinRect& r) { return {r.left, r.top, r.right, r.bottom}; }

struct FitCase {
    const char* name;
    int32_t frameWidth, frameHeight;
    WinRect area;
    ScaleFit fit;
    WinRect expected;
};

TEST(FitFrame, PlacesTheFrameByItsFit) {
    const FitCase cases[] = {
        {"own size", 320, 240, {0, 0, 320, 240}, ScaleFit::Integer, {0, 0, 320, 240}},
        {"3x, centred", 320, 240, {0, 0, 1024, 768}, ScaleFit::Integer, {32, 24, 992, 744}},
        {"an area not at the origin", 320, 240, {100, 50, 1124, 818}, ScaleFit::Integer, {132, 74, 1092, 794}},
        {"the narrower side decides", 320, 240, {0, 0, 1920, 500}, ScaleFit::Integer, {640, 10, 1280, 490}},
        // An odd bar: the extra pixel goes right and down.
        {"odd bars", 320, 240, {0, 0, 641, 481}, ScaleFit::Integer, {0, 0, 640, 480}},
        {"smaller than the frame shrinks it", 320, 240, {0, 0, 160, 240}, ScaleFit::Integer, {0, 60, 160, 180}},
        {"aspect, wide area", 320, 240, {0, 0, 1920, 1080}, ScaleFit::Aspect, {240, 0, 1680, 1080}},
        {"aspect, tall area", 320, 240, {0, 0, 800, 1000}, ScaleFit::Aspect, {0, 200, 800, 800}},
        {"aspect, exact", 320, 240, {0, 0, 1000, 750}, ScaleFit::Aspect, {0, 0, 1000, 750}},
        {"aspect, a line of a frame", 16384, 1, {0, 0, 100, 100}, ScaleFit::Aspect, {0, 49, 100, 50}},
        {"stretch", 320, 240, {10, 20, 1034, 500}, ScaleFit::Stretch, {10, 20, 1034, 500}},
        {"largest sides", 16384, 16384, {0, 0, 16384, 16384}, ScaleFit::Integer, {0, 0, 16384, 16384}},
        {"1x1 frame", 1, 1, {0, 0, 1920, 1080}, ScaleFit::Integer, {420, 0, 1500, 1080}},
        {"empty area", 320, 240, {5, 5, 5, 100}, ScaleFit::Integer, {5, 5, 5, 5}},
        {"empty frame", 0, 240, {0, 0, 640, 480}, ScaleFit::Aspect, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Corners(FitFrame(c.frameWidth, c.frameHeight, c.area, c.fit)), Corners(c.expected));
    }
}

TEST(FitFrame, LargestWholeScale) {
    EXPECT_EQ(LargestWholeScale(320, 240, 1016, 741), 3);
    EXPECT_EQ(LargestWholeScale(320, 240, 1920, 719), 2);
    EXPECT_EQ(LargestWholeScale(320, 240, 100, 100), 1);  // never below 1
    EXPECT_EQ(LargestWholeScale(0, 240, 1000, 1000), 1);
}

TEST(FitFrame, PointerGoesToTheFramesPixelsAndBack) {
    // At its own size at the origin: the position itself.
    EXPECT_EQ(AreaToFrame(200, 0, 320, 320), 200.0);
    EXPECT_EQ(FrameToArea(200, 0, 320, 320), 200.0);
    // 3x from 32: the block of pixel 10 is 62..64.
    EXPECT_EQ(AreaToFrame(62, 32, 992, 320), 10.0);
    EXPECT_EQ(AreaToFrame(64, 32, 992, 320), 32.0 / 3);
    EXPECT_EQ(FrameToArea(10, 32, 992, 320), 62.0);
    // An empty frame gives finite values.
    EXPECT_EQ(AreaToFrame(5, 10, 10, 320), 0.0);
    EXPECT_EQ(FrameToArea(5, 10, 10, 0), 10.0);
}

TEST(FitFrame, FitNames) {
    for (ScaleFit fit : {ScaleFit::Integer, ScaleFit::Aspect, ScaleFit::Stretch}) {
        ScaleFit read = ScaleFit::Stretch;
        ASSERT_TRUE(ScaleFitFromName(ScaleFitName(fit), &read));
        EXPECT_EQ(read, fit);
    }
    ScaleFit untouched = ScaleFit::Aspect;
    EXPECT_FALSE(ScaleFitFromName("Integer", &untouched));
    EXPECT_FALSE(ScaleFitFromName(nullptr, &untouched));
    EXPECT_EQ(untouched, ScaleFit::Aspect);
}

}  // namespace
}  // namespace zyn::plat
