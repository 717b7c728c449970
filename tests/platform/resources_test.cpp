// The host's own cursor and icon, cursors by id and from pixels.
#include "platform_fixture.h"

#include "platform/soft/cursor_icon.h"

namespace zyn::plat::test {
namespace {

TEST(PointingHand, ShapeAroundItsHotSpot) {
    const auto px = PointingHandPixels();
    ASSERT_EQ(px.size(), 32u * 32u);
    auto at = [&](int x, int y) { return px[y * 32 + x]; };
    EXPECT_EQ(at(13, 9), 0xFF000000u);  // the fingertip is the outline
    EXPECT_EQ(at(13, 8), 0u);           // nothing above it
    EXPECT_EQ(at(13, 12), 0xFFFFFFFFu); // white inside the finger
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(31, 31), 0u);
    // Only three colours, and every white pixel is walled in by the outline.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint32_t p = at(x, y);
            ASSERT_TRUE(p == 0 || p == 0xFF000000u || p == 0xFFFFFFFFu);
            if (p != 0xFFFFFFFFu) continue;
            ASSERT_TRUE(x > 0 && y > 0 && x < 31 && y < 31);
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) EXPECT_NE(at(x + dx, y + dy), 0u) << x << "," << y;
        }
    }
}

using Cursors = HeadlessRun;

TEST_F(Cursors, ResourcesAndSystemCursors) {
    Cursor hand = LoadResourceCursor(IDR_POINTING_HAND);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->hotX, 13);
    EXPECT_EQ(hand->hotY, 9);
    EXPECT_EQ(LoadResourceCursor(IDR_POINTING_HAND), hand);
    EXPECT_EQ(LoadResourceCursor(999), nullptr);
    EXPECT_EQ(LoadCursor(IDC_ARROW), LoadCursor(IDC_ARROW));
    EXPECT_NE(LoadCursor(IDC_ARROW), LoadCursor(IDC_HELP));
    EXPECT_EQ(LoadCursor(12345), nullptr);
}

TEST_F(Cursors, SetCursorReturnsThePreviousAndNullHides) {
    Cursor arrow = LoadCursor(IDC_ARROW);
    Cursor cross = LoadCursor(IDC_CROSS);
    EXPECT_EQ(SetCursor(cross), arrow);  // the arrow shows before any choice
    EXPECT_EQ(SetCursor(nullptr), cross);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(SetCursor(arrow), nullptr);
}

TEST_F(Cursors, HostIconHasThreeSizes) {
    Icon icon = LoadResourceIcon(IDR_HOST_ICON);
    ASSERT_EQ(IconImageCount(icon), 3);
    const int sizes[] = {16, 32, 48};
    for (int i = 0; i < 3; ++i) {
        const IconImage im = GetIconImage(icon, i);
        EXPECT_EQ(im.width, sizes[i]);
        EXPECT_EQ(im.height, sizes[i]);
        EXPECT_EQ(im.pixels[0], 0u);  // rounded corner
        const uint32_t centre = im.pixels[(sizes[i] / 2) * sizes[i] + sizes[i] / 2];
        EXPECT_EQ(centre >> 24, 0xFFu);
    }
    EXPECT_EQ(LoadResourceIcon(1), nullptr);
}

}  // namespace
}  // namespace zyn::plat::test
