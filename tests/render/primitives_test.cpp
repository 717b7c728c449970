// tests/render/primitives_test.cpp - FillRect clipping and mode rules, and
// the DrawLine walk, including lines that leave the target.
#include <set>
#include <utility>

#include "render_test_support.h"

namespace zyn::test {
namespace {

constexpr uint32_t kBackground = 0xFF000000u;
using Pixels = std::set<std::pair<int32_t, int32_t>>;

class PrimitivesTest : public testing::TestWithParam<VectorPath> {
protected:
    void SetUp() override { StartRenderer(target, GetParam()); }
    void TearDown() override { EXPECT_TRUE(target.GuardsIntact()) << "wrote outside the target"; }
    void Clear() { std::fill(target.surface.pixels, target.surface.pixels + 100 * 100, kBackground); }
    Pixels Changed() {
        Pixels set;
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x)
                if (target.At(x, y) != kBackground) set.insert({x, y});
        return set;
    }
    TestSurface target{100, 100, kBackground};
};

Pixels Block(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Pixels set;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) set.insert({x, y});
    return set;
}

TEST_P(PrimitivesTest, FillRectClipsToTheTarget) {
    struct Case {
        int32_t x, y, w, h;
        Pixels expected;
    } cases[] = {
        {-5, -5, 10, 10, Block(0, 0, 5, 5)},
        {95, 97, 10, 10, Block(95, 97, 100, 100)},
        {10, 20, 3, 2, Block(10, 20, 13, 22)},
        {-10, 0, 10, 5, {}},  // ends at column 0
        {100, 0, 5, 5, {}},
        {0, 100, 5, 5, {}},
        {0, 0, 0, 5, {}},
        {0, 0, 5, -1, {}},
        {-20, -20, 200, 200, Block(0, 0, 100, 100)},
        {INT32_MAX - 1, 0, 10, 10, {}},
        {INT32_MIN + 10, 0, INT32_MAX, 5, Block(0, 0, 9, 5)},
    };
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (const Case& c : cases) {
        Clear();
        FillRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(Changed(), c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        for (auto [x, y] : c.expected) ASSERT_EQ(target.At(x, y), 0xFFFFFFFFu);
    }
}

TEST_P(PrimitivesTest, FillRectFollowsTheBlendMode) {
    struct Case {
        bool mmx;
        int32_t mode, variant;
        float alpha;
        uint32_t colour, before, expected;
    } cases[] = {
        {true, 1, 0, 0.0f, 0x80402010u, 0xFF000000u, 0x80402010u},  // plain, a ignored
        {true, 2, 4, 0.0f, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u},  // A = 0: unchanged
        {true, 2, 4, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 0xFF7E7E7Eu},
        {true, 2, 4, 0.5f, 0x00FFFFFFu, 0xFF000000u, 0xFF7E7E7Eu},  // colour's alpha plays no part
        {true, 2, 4, 0.5f, 0xFFFFFFFFu, 0x33000000u, 0x337E7E7Eu},  // target keeps its alpha
        {true, 2, 4, 0.75f, 0xFF804020u, 0xFF2040C0u, 0xFF674048u},
        {true, 2, 1, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u},  // nothing below a = 1
        {true, 0, 0, 0.99f, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u},
        {true, 1, 1, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u},
        {true, 2, 1, 1.0f, 0x12345678u, 0xFF000000u, 0x12345678u},  // plain at a = 1
        {true, 0, 1, 1.0f, 0x12345678u, 0xFF000000u, 0x12345678u},
        {false, 2, 4, 0.5f, 0xFFFFFFFFu, 0xFF000000u, 0xFF7E7E7Eu},  // the fill has no MMX variant
    };
    for (const Case& c : cases) {
        WithEnv("ZYNOR_NO_MMX", c.mmx ? nullptr : "1", [&] { StartRenderer(target, GetParam()); });
        ASSERT_TRUE(SetBlendMode(c.mode, c.variant));
        SetAlpha(c.alpha);
        SetColorWord(c.colour);
        std::fill(target.surface.pixels, target.surface.pixels + 100 * 100, c.before);
        FillRect(1, 1, 37, 3);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const bool inside = x >= 1 && x < 38 && y >= 1 && y < 4;
                ASSERT_EQ(target.At(x, y), inside ? c.expected : c.before)
                    << "mode " << c.mode << "," << c.variant << " a=" << c.alpha << " at " << x << "," << y;
            }
    }
}

// The walk written out from its definition, without clipping.
Pixels Walk(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t dx = x1 - x0, dy = y1 - y0;
    const bool yMajor = std::abs(dy) > std::abs(dx);
    const int32_t major = yMajor ? dy : dx, minor = yMajor ? dx : dy;
    const int32_t step = major < 0 ? -1 : 1;
    const int32_t slope = major == 0 ? 0 : minor * 65536 / std::abs(major);
    Pixels set;
    for (int32_t i = 0, acc = 0; i != major; i += step, acc += slope)
        set.insert(yMajor ? std::pair{x0 + (acc >> 16), y0 + i} : std::pair{x0 + i, y0 + (acc >> 16)});
    return set;
}

TEST_P(PrimitivesTest, DrawLineSetsThePixelsOfTheWalk) {
    struct Case {
        int32_t x0, y0, x1, y1;
        Pixels expected;
    } cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {10, 10, 14, 8, {{10, 10}, {11, 9}, {12, 9}, {13, 8}}},
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},
        {5, 5, 2, 5, {{5, 5}, {4, 5}, {3, 5}}},
        {7, 7, 7, 7, {}},
        {20, 20, 17, 17, {{20, 20}, {19, 19}, {18, 18}}},  // a tie is x-major
        {30, 40, 31, 30, Walk(30, 40, 31, 30)},
        {99, 0, 0, 99, Walk(99, 0, 0, 99)},
    };
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (const Case& c : cases) {
        Clear();
        DrawLine(12345, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(Changed(), c.expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        EXPECT_EQ(Walk(c.x0, c.y0, c.x1, c.y1), c.expected);
    }
}

TEST_P(PrimitivesTest, DrawLineWritesTheColourWhateverTheMode) {
    ASSERT_TRUE(SetBlendMode(2, 4));
    SetAlpha(0.5f);
    SetColor(0.0f, 1.0f, 0.0f, 0.0f);
    DrawLine(0, 3, 3, 6, 3);
    EXPECT_EQ(target.At(4, 3), 0x0000FF00u);
}

// Lines leaving the target keep exactly their in-target pixels of the walk
// and write nothing outside; lines far outside end promptly.
TEST_P(PrimitivesTest, DrawLineSkipsPixelsOutsideTheTarget) {
    struct Case {
        int32_t x0, y0, x1, y1;
    } cases[] = {
        {-5, 50, 150, 60}, {50, -20, 60, 130}, {120, 10, -30, 90}, {10, 200, 90, -100},
        {-50, -50, 150, 150}, {150, 150, -50, -50}, {0, 99, 100, 100}, {-1, -1, -1, 50},
        {100, 0, 100, 50}, {-20000, 50, 20000, 51}, {50, -32000, 51, 32000},
    };
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (const Case& c : cases) {
        Clear();
        DrawLine(0, c.x0, c.y0, c.x1, c.y1);
        Pixels inside;
        for (auto p : Walk(c.x0, c.y0, c.x1, c.y1))
            if (p.first >= 0 && p.first < 100 && p.second >= 0 && p.second < 100) inside.insert(p);
        EXPECT_EQ(Changed(), inside) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        ASSERT_TRUE(target.GuardsIntact());
    }
    // Beyond the walk's 16-bit range: still no write outside, and a prompt end.
    const int32_t extremes[][4] = {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                                   {INT32_MAX, 0, INT32_MIN, 99},
                                   {-1000000, 50, 1000000, 50}};
    for (const auto& e : extremes) DrawLine(0, e[0], e[1], e[2], e[3]);
    EXPECT_TRUE(target.GuardsIntact());
    EXPECT_EQ(target.At(50, 50), 0xFFFFFFFFu);  // the horizontal one crossed it
}

INSTANTIATE_TEST_SUITE_P(Paths, PrimitivesTest, testing::ValuesIn(AvailablePaths()), PathName);

}  // namespace
}  // namespace zyn::test
