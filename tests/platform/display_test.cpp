// The display driver on the headless backend: modes, cooperative levels,
// surfaces and their pitch, lost surfaces, copies, the clipper, injected
// failures and captures.
#include "platform_fixture.h"

#include <png.h>

#include <cstring>
#include <filesystem>

#include "platform/soft/display_system.h"

namespace zyn::plat::test {
namespace {

// Runs the display calls against a headless backend whose modes, failures, lost surfaces and
// captures are set by option strings. A test calls Run with its options, keeps its surfaces in
// back_ and primary_, and moves pixels in and out through locks with Fill and At. TearDown
// releases whatever these members still hold, surfaces first, then the device, then the library.
// Tests that need several backends call Run and TearDown once per round.
class Display : public HeadlessRun {
protected:
    // Keeps the base class's SetUp from running, since each test starts the backend itself with
    // its own options.
    void SetUp() override {}
    void Run(std::vector<BackendOption> extra = {}) {
        BackendOptions o;
        o.extra = std::move(extra);
        Start(o);
        ASSERT_TRUE(LoadDisplayLibrary());
        ASSERT_TRUE(DisplayLibraryHasEntry());
        // The first interface serves only to obtain the second. Releasing it must return 1,
        // because device_ still holds a reference to the same device.
        DisplayDevice* first = nullptr;
        ASSERT_EQ(DirectDrawCreate(&first), DD_OK);
        ASSERT_EQ(QueryDevice2(first, &device_), DD_OK);
        EXPECT_EQ(ReleaseDevice(first), 1u);
    }
    // The pointers are cleared after release because tests that loop call this by hand and the
    // framework then calls it once more at the end. A test that releases something itself must
    // clear the member too.
    void TearDown() override {
        if (back_) ReleaseSurface(back_);
        if (primary_) ReleaseSurface(primary_);
        if (device_) ReleaseDevice(device_);
        back_ = primary_ = nullptr;
        device_ = nullptr;
        FreeDisplayLibrary();
        HeadlessRun::TearDown();
    }
    DisplaySurface* Offscreen(uint32_t w, uint32_t h) {
        SurfaceDesc d;
        // The flags say which fields of the description count: a width without its flag is treated
        // as not given.
        d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.caps = DDSCAPS_OFFSCREENPLAIN;
        d.width = w;
        d.height = h;
        DisplaySurface* s = nullptr;
        EXPECT_EQ(CreateSurface(device_, d, &s), DD_OK);
        return s;
    }
    DisplaySurface* Primary() {
        SurfaceDesc d;
        // No size is passed: a primary surface takes its size and depth from the current display
        // mode.
        d.flags = DDSD_CAPS;
        d.caps = DDSCAPS_PRIMARYSURFACE;
        DisplaySurface* s = nullptr;
        EXPECT_EQ(CreateSurface(device_, d, &s), DD_OK);
        return s;
    }
    // Fills a surface through a lock, pixel (x, y) = f(x, y) in its format.
    template <typename F>
    static void Fill(DisplaySurface* s, F f) {
        SurfaceDesc d;
        ASSERT_EQ(LockSurface(s, nullptr, &d, DDLOCK_WAIT | DDLOCK_WRITEONLY), DD_OK);
        const int bytes = static_cast<int>(d.bitsPerPixel / 8);
        for (uint32_t y = 0; y < d.height; ++y) {
            for (uint32_t x = 0; x < d.width; ++x) {
                const uint32_t v = f(x, y);
                // Rows start at multiples of the pitch, not of the width, because they may be
                // padded. Only the low bytes of v are copied, which on a little-endian machine are
                // its low bits: at 24 bits 0x563412 is stored as 12 34 56.
                memcpy(static_cast<uint8_t*>(d.pixels) + y * d.pitchBytes + x * bytes, &v, bytes);
            }
        }
        ASSERT_EQ(UnlockSurface(s, nullptr), DD_OK);
    }
    // Takes its own lock for each pixel, so the surface must be neither locked nor lost. The
    // checks are EXPECT, since ASSERT cannot be used in a function that returns a value.
    static uint32_t At(DisplaySurface* s, int x, int y) {
        SurfaceDesc d;
        EXPECT_EQ(LockSurface(s, nullptr, &d, DDLOCK_WAIT), DD_OK);
        // Starts at zero so that the bytes a 16 or 24 bit pixel does not fill read as 0.
        uint32_t v = 0;
        memcpy(&v, static_cast<uint8_t*>(d.pixels) + y * d.pitchBytes + x * (d.bitsPerPixel / 8), d.bitsPerPixel / 8);
        UnlockSurface(s, nullptr);
        return v;
    }
    DisplayDevice* device_ = nullptr;
    DisplaySurface* back_ = nullptr;
    DisplaySurface* primary_ = nullptr;
};

// The context must point to a vector of modes. Returning DDENUMRET_OK asks for the next mode.
uint32_t CollectMode(const DisplayMode& m, void* context) {
    static_cast<std::vector<DisplayMode>*>(context)->push_back(m);
    return DDENUMRET_OK;
}

TEST_F(Display, ModesAreListedInTheGivenOrderUntilCancelled) {
    Run({{"modes", "640x480x16@70,800x600x32,640x480x32@85"}});
    std::vector<DisplayMode> seen;
    ASSERT_EQ(EnumDisplayModes(device_, 0, CollectMode, &seen), DD_OK);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].width, 640u);
    EXPECT_EQ(seen[0].bitsPerPixel, 16u);
    EXPECT_EQ(seen[0].refreshHz, 70u);
    EXPECT_EQ(seen[1].refreshHz, 60u);  // the default rate
    EXPECT_EQ(seen[2].refreshHz, 85u);
    int calls = 0;
    // A lambda without captures converts to the plain function pointer the call takes, so the
    // counter has to travel through the context.
    auto cancelFirst = [](const DisplayMode&, void* c) -> uint32_t {
        ++*static_cast<int*>(c);
        return DDENUMRET_CANCEL;
    };
    ASSERT_EQ(EnumDisplayModes(device_, 0, cancelFirst, &calls), DD_OK);
    EXPECT_EQ(calls, 1);
}

TEST_F(Display, DesktopSizeAndDepthAreTheRunsChoice) {
    Run({{"desktop", "800x600x16"}});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    EXPECT_EQ(GetDesktopDepth(), 16);
    // The request names no pixel format, so the surface takes the desktop's: 16 bits with red in
    // the top five, mask 0xF800.
    back_ = Offscreen(10, 10);
    SurfaceDesc d;
    ASSERT_EQ(GetSurfaceDesc(back_, &d), DD_OK);
    EXPECT_EQ(d.bitsPerPixel, 16u);
    EXPECT_EQ(d.redMask, 0xF800u);
}

TEST_F(Display, ModeNeedsTheExclusiveLevelAndAListedMode) {
    Run({{"modes", "640x480x16"}});
    Window w = MakeWindow(WS_POPUP | WS_VISIBLE);
    ASSERT_EQ(SetCooperativeLevel(device_, w, DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(SetDisplayMode(device_, 640, 480, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);
    // The exclusive level is tied to a window, so a null one is refused.
    EXPECT_EQ(SetCooperativeLevel(device_, nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
    ASSERT_EQ(SetCooperativeLevel(device_, w, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // The size is listed but only at 16 bits: depth is part of the match.
    EXPECT_EQ(SetDisplayMode(device_, 640, 480, 32, 0, 0), DDERR_INVALIDMODE);
    ASSERT_EQ(SetDisplayMode(device_, 640, 480, 16, 0, 0), DD_OK);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    primary_ = Primary();
    SurfaceDesc d;
    GetSurfaceDesc(primary_, &d);
    EXPECT_EQ(d.width, 640u);
    EXPECT_EQ(d.bitsPerPixel, 16u);
    ASSERT_EQ(RestoreDisplayMode(device_), DD_OK);
    // 1024 is the desktop width of a run that is given no "desktop" option.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(IsSurfaceLost(primary_), DDERR_SURFACELOST);  // the mode it was made for is gone
}

TEST_F(Display, ReleasingTheDeviceGivesTheModeBack) {
    Run({{"modes", "800x600x32"}});
    Window w = MakeWindow(WS_POPUP | WS_VISIBLE);
    ASSERT_EQ(SetCooperativeLevel(device_, w, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(SetDisplayMode(device_, 800, 600, 32, 0, 0), DD_OK);
    // A count of 0 means this was the last reference, and that is what brings the desktop mode
    // back without a call to RestoreDisplayMode.
    EXPECT_EQ(ReleaseDevice(device_), 0u);
    // Cleared so that TearDown does not release the device a second time.
    device_ = nullptr;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
}

TEST_F(Display, OnePrimaryPerDevice) {
    Run();
    primary_ = Primary();
    SurfaceDesc d;
    d.flags = DDSD_CAPS;
    d.caps = DDSCAPS_PRIMARYSURFACE;
    DisplaySurface* second = nullptr;
    EXPECT_EQ(CreateSurface(device_, d, &second), DDERR_PRIMARYSURFACEALREADYEXISTS);
    EXPECT_EQ(second, nullptr);
}

TEST_F(Display, BadSurfaceRequestsAreRefused) {
    Run();
    // The flags decide before the values do: the first row carries a height of 10, but without
    // DDSD_HEIGHT it does not count.
    const struct {
        uint32_t flags, width, height;
    } cases[] = {
        {DDSD_CAPS | DDSD_WIDTH, 10, 10},              // no height
        {DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, 0, 10},
        {DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, 10, 100000},
        {DDSD_WIDTH | DDSD_HEIGHT, 10, 10},            // no caps
    };
    for (const auto& c : cases) {
        SurfaceDesc d;
        d.flags = c.flags;
        d.caps = DDSCAPS_OFFSCREENPLAIN;
        d.width = c.width;
        d.height = c.height;
        // Starts as a non-null dummy so that the check below proves the call itself sets the
        // output to null when it fails.
        DisplaySurface* s = reinterpret_cast<DisplaySurface*>(1);
        EXPECT_EQ(CreateSurface(device_, d, &s), DDERR_INVALIDPARAMS) << c.flags << " " << c.width << "x" << c.height;
        EXPECT_EQ(s, nullptr);
    }
}

TEST_F(Display, PaddedPitchAtEveryDepth) {
    for (int depth : {16, 24, 32}) {
        // Depth and padding are fixed when the backend starts, so each round needs a Run and
        // TearDown of its own.
        Run({{"desktop", "640x480x" + std::to_string(depth)}, {"pitch-pad", "12"}});
        back_ = Offscreen(33, 4);
        SurfaceDesc d;
        ASSERT_EQ(LockSurface(back_, nullptr, &d, DDLOCK_WAIT | DDLOCK_WRITEONLY), DD_OK);
        // With 33 pixels the pitches are 66 + 12 = 78, 99 + 12 = 111 and 132 + 12 = 144. The odd
        // 111 shows that the pitch is not rounded up to a multiple of four.
        EXPECT_EQ(d.pitchBytes, 33 * depth / 8 + 12) << depth;
        EXPECT_EQ(d.bitsPerPixel, static_cast<uint32_t>(depth));
        EXPECT_NE(d.pixels, nullptr);
        UnlockSurface(back_, nullptr);
        TearDown();
        back_ = nullptr;
        device_ = nullptr;
    }
}

TEST_F(Display, LockRules) {
    Run();
    back_ = Offscreen(8, 8);
    SurfaceDesc d;
    // Only whole-surface locks are accepted, even for a rectangle that lies well inside the
    // surface.
    WinRect part{0, 0, 2, 2};
    EXPECT_EQ(LockSurface(back_, &part, &d, DDLOCK_WAIT), DDERR_INVALIDPARAMS);
    EXPECT_EQ(UnlockSurface(back_, nullptr), DDERR_NOTLOCKED);
    ASSERT_EQ(LockSurface(back_, nullptr, &d, DDLOCK_WAIT), DD_OK);
    // DDLOCK_WAIT does not wait for a lock that the caller itself holds: the second lock fails at
    // once, and so does a copy that reads from the locked surface.
    EXPECT_EQ(LockSurface(back_, nullptr, &d, DDLOCK_WAIT), DDERR_SURFACEBUSY);
    primary_ = Primary();
    EXPECT_EQ(BltFast(primary_, 0, 0, back_, nullptr, DDBLTFAST_WAIT), DDERR_SURFACEBUSY);
    EXPECT_EQ(UnlockSurface(back_, nullptr), DD_OK);
}

TEST_F(Display, LostSurfaceFailsUntilRestoredAndComesBackBlank) {
    Run({{"input", "2 lose back"}});
    MakeWindow(WS_POPUP | WS_VISIBLE);
    back_ = Offscreen(4, 4);
    primary_ = Primary();
    // The fill is not zero, so the blank surface after the restore can be told from one that kept
    // its pixels.
    Fill(back_, [](uint32_t, uint32_t) { return 0xFF00FF00u; });
    Pump();
    FrameDone();
    Pump();  // frame 2's items: the back surface is lost
    SurfaceDesc d;
    EXPECT_EQ(LockSurface(back_, nullptr, &d, DDLOCK_WAIT), DDERR_SURFACELOST);
    EXPECT_EQ(BltFast(primary_, 0, 0, back_, nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);
    // Restoring gives back usable memory, not the old picture, so a caller must draw the contents
    // again.
    EXPECT_EQ(RestoreSurface(back_), DD_OK);
    EXPECT_EQ(At(back_, 1, 1), 0u);
    EXPECT_EQ(IsSurfaceLost(primary_), DD_OK);
}

TEST_F(Display, LostPrimaryFailsTheCopy) {
    Run({{"lose", "primary@1"}});
    MakeWindow(WS_POPUP | WS_VISIBLE);
    back_ = Offscreen(4, 4);
    primary_ = Primary();
    Pump();
    EXPECT_EQ(IsSurfaceLost(back_), DD_OK);
    // A lost destination is enough to fail the copy although the source is intact. The same call
    // succeeds once the primary is restored.
    EXPECT_EQ(Blt(primary_, nullptr, back_, nullptr, DDBLT_WAIT), DDERR_SURFACELOST);
    RestoreSurface(primary_);
    EXPECT_EQ(Blt(primary_, nullptr, back_, nullptr, DDBLT_WAIT), DD_OK);
}

TEST_F(Display, InjectedFailuresGiveTheirCodes) {
    // Each row pairs an injected failure with the call it should hit. Primary and other surfaces
    // fail under separate names although both go through CreateSurface.
    const struct {
        const char* fail;
        DisplayCall call;
    } cases[] = {
        {"cooplevel=0x80004005", DisplayCall::CooperativeLevel},
        {"enummodes=0x88760001", DisplayCall::EnumModes},
        {"setmode=0x887600E1", DisplayCall::SetMode},
        {"surface=0x8007000E", DisplayCall::CreateSurface},
        {"primary=0x88760091", DisplayCall::CreatePrimary},
        {"clipper=0x88760002", DisplayCall::CreateClipper},
        {"lock=0x887601C2", DisplayCall::Lock},
    };
    for (const auto& c : cases) {
        Run({{"modes", "640x480x32"}, {"fail", c.fail}});
        // The expected code is read from the option string itself, after the equals sign. Base 0
        // lets strtoul accept the 0x prefix.
        const DisplayResult want = DisplayCode(static_cast<uint32_t>(strtoul(strchr(c.fail, '=') + 1, nullptr, 0)));
        Window w = MakeWindow(WS_POPUP | WS_VISIBLE);
        DisplayResult got = DD_OK;
        SurfaceDesc d;
        DisplaySurface* s = nullptr;
        DisplayClipper* clipper = nullptr;
        switch (c.call) {
        case DisplayCall::CooperativeLevel: got = SetCooperativeLevel(device_, w, DDSCL_NORMAL); break;
        // CollectMode would write through the null context, so this case also relies on the
        // failure coming before any mode is listed.
        case DisplayCall::EnumModes: got = EnumDisplayModes(device_, 0, CollectMode, nullptr); break;
        case DisplayCall::SetMode:
            // Without the exclusive level the call would be refused with DDERR_NOEXCLUSIVEMODE and
            // the injected code would not show. The mode is listed in the options for the same
            // reason.
            SetCooperativeLevel(device_, w, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
            got = SetDisplayMode(device_, 640, 480, 32, 0, 0);
            break;
        case DisplayCall::CreateSurface:
            d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
            d.width = d.height = 4;
            got = CreateSurface(device_, d, &s);
            break;
        case DisplayCall::CreatePrimary:
            d.flags = DDSD_CAPS;
            d.caps = DDSCAPS_PRIMARYSURFACE;
            got = CreateSurface(device_, d, &s);
            break;
        case DisplayCall::CreateClipper: got = CreateClipper(device_, 0, &clipper); break;
        case DisplayCall::Lock:
            // Creating the surface must still succeed here, since only the lock is set to fail.
            back_ = Offscreen(4, 4);
            got = LockSurface(back_, nullptr, &d, DDLOCK_WAIT);
            break;
        default: break;
        }
        EXPECT_EQ(got, want) << c.fail;
        EXPECT_EQ(s, nullptr) << c.fail;
        EXPECT_EQ(clipper, nullptr) << c.fail;
        TearDown();
        back_ = nullptr;
        device_ = nullptr;
    }
}

TEST_F(Display, FailureOfTheNthCallOnly) {
    // The part after the last @ picks the call that fails, here the second, so the first and third
    // locks work. Fill and At lock too and would shift the count if used here.
    Run({{"fail", "lock=0x887601C2@2"}});
    back_ = Offscreen(4, 4);
    SurfaceDesc d;
    ASSERT_EQ(LockSurface(back_, nullptr, &d, 0), DD_OK);
    UnlockSurface(back_, nullptr);
    EXPECT_EQ(LockSurface(back_, nullptr, &d, 0), DDERR_SURFACELOST);
    ASSERT_EQ(LockSurface(back_, nullptr, &d, 0), DD_OK);
    UnlockSurface(back_, nullptr);
}

TEST_F(Display, MissingDriverLibrary) {
    const char* cases[] = {"nodriver", "load", "entry"};
    for (const char* fail : cases) {
        BackendOptions o;
        // Started without Run, which asserts that the library loads and has its entry.
        o.extra = {{"fail", fail}};
        Start(o);
        const bool loaded = LoadDisplayLibrary();
        const bool entry = loaded && DisplayLibraryHasEntry();
        EXPECT_FALSE(entry) << fail;
        // Only "entry" gets as far as a loaded library and then finds no entry point. The other
        // two already fail at the load.
        EXPECT_EQ(loaded, std::string(fail) == "entry") << fail;
        FreeDisplayLibrary();
        StopBackend();
    }
}

TEST_F(Display, StretchCopyIntoTheClientAreaStaysInsideTheClipper) {
    Run({{"desktop", "320x240x32"}});
    Window w = MakeWindow(WS_POPUP | WS_VISIBLE);
    MoveWindow(w, 10, 20, 8, 4, false);  // client area 8 x 4 at (10, 20)
    back_ = Offscreen(4, 2);
    primary_ = Primary();
    // The low byte numbers the source pixels row by row, 0 to 7, so a screen pixel tells which
    // source pixel it came from. The high byte makes even pixel 0 differ from a blank screen.
    Fill(back_, [](uint32_t x, uint32_t y) { return 0xFF000000u | (y * 4 + x); });
    DisplayClipper* clipper = nullptr;
    ASSERT_EQ(CreateClipper(device_, 0, &clipper), DD_OK);
    ASSERT_EQ(SetClipperWindow(clipper, 0, w), DD_OK);
    ASSERT_EQ(SetClipper(primary_, clipper), DD_OK);
    EXPECT_EQ(ReleaseClipper(clipper), 1u);  // the surface holds it
    // Twice the size, and spilling two pixels past the client's right edge.
    WinRect dest{12, 20, 20, 24};
    // The source is 4 x 2 and the destination 8 x 4, so each source pixel covers a 2 x 2 block.
    // Screen pixel (16, 23) is 4 across and 3 down, which gives source column 2 of row 1: 1 * 4 +
    // 2 = 6. Clipping must drop pixels without changing this scale.
    ASSERT_EQ(Blt(primary_, &dest, back_, nullptr, DDBLT_WAIT), DD_OK);
    EXPECT_EQ(At(primary_, 12, 20) & 0xFF, 0u);
    EXPECT_EQ(At(primary_, 13, 21) & 0xFF, 0u);
    EXPECT_EQ(At(primary_, 14, 20) & 0xFF, 1u);
    EXPECT_EQ(At(primary_, 16, 23) & 0xFF, 6u);
    EXPECT_EQ(At(primary_, 17, 23), 0xFF000006u);
    // Unclipped, this pixel would show source column 3, 0xFF000003. The client area ends at x = 10
    // + 8 = 18.
    EXPECT_EQ(At(primary_, 18, 20), 0u);  // outside the client area: clipped
    EXPECT_EQ(At(primary_, 11, 20), 0u);
}

TEST_F(Display, PlainCopyAtTheOriginLeavesOutWhatDoesNotFit) {
    Run({{"desktop", "6x4x16"}});
    back_ = Offscreen(8, 8);
    primary_ = Primary();
    Fill(back_, [](uint32_t x, uint32_t y) { return y * 16 + x; });
    // A source rectangle reaching past the bottom of the source.
    WinRect src{0, 5, 8, 11};
    // Rows 5 to 10 are asked for but the source ends at row 7, so only three rows arrive. The
    // screen is 6 wide, which drops columns 6 and 7. Pixel (5, 2) therefore shows source row 7,
    // column 5.
    ASSERT_EQ(BltFast(primary_, 0, 0, back_, &src, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(At(primary_, 0, 0), 5u * 16);
    EXPECT_EQ(At(primary_, 5, 2), 7u * 16 + 5);
    EXPECT_EQ(At(primary_, 0, 3), 0u);  // no source row 8
}

// Every destination pixel of a copy, stretched or not, against the nearest
// source pixel rounded down, at each depth and with padded rows; the part of
// the destination rectangle off the screen is left out, the rest untouched.
TEST_F(Display, CopiesShowTheNearestSourcePixelAtEveryScale) {
    const struct {
        const char* desktop;
        const char* pad;
        uint32_t srcW, srcH;
        WinRect dest;
    } cases[] = {
        {"40x30x32", "0", 40, 30, {0, 0, 40, 30}},     // 1 : 1, rows without a gap
        {"40x30x32", "12", 17, 9, {5, 3, 22, 12}},     // 1 : 1 at an offset, padded rows
        {"40x30x16", "2", 10, 7, {0, 0, 40, 30}},      // up by 4 and 30 / 7
        {"40x30x24", "0", 13, 11, {-7, -5, 33, 27}},   // up, starting off the screen
        {"40x30x32", "4", 37, 29, {3, 2, 14, 9}},      // down by uneven steps
        {"40x30x15", "0", 7, 30, {1, 0, 39, 10}},      // up across, down along
        {"40x30x24", "0", 29, 3, {30, 20, 58, 40}},    // past the right and bottom edges
    };
    for (const auto& c : cases) {
        Run({{"desktop", c.desktop}, {"pitch-pad", c.pad}});
        back_ = Offscreen(c.srcW, c.srcH);
        primary_ = Primary();
        SurfaceDesc desc;
        ASSERT_EQ(GetSurfaceDesc(primary_, &desc), DD_OK);
        // Shifting a 32-bit 1 by 32 is undefined in C++, so the full depth gets its mask directly.
        const uint32_t mask = desc.bitsPerPixel == 32 ? 0xFFFFFFFFu : (1u << desc.bitsPerPixel) - 1;
        // The factors give every pixel of one source a different value at these sizes, since no
        // source is as wide as 61. The + 1 keeps pixel (0, 0) from being 0, so a copied pixel is
        // never mistaken for an untouched one.
        auto value = [&](uint32_t x, uint32_t y) { return ((y * 61 + x * 7 + 1) * 0x01010101u) & mask; };
        Fill(back_, value);
        WinRect dest = c.dest;
        ASSERT_EQ(Blt(primary_, &dest, back_, nullptr, DDBLT_WAIT), DD_OK) << c.desktop;
        // The scale comes from the whole destination rectangle, including what lies off the
        // screen. In the row that starts at -7 and is 40 wide, screen column 0 is 7 across and
        // shows source column 7 * 13 / 40 = 2.
        const int64_t dw = dest.right - dest.left, dh = dest.bottom - dest.top;
        for (int y = 0; y < static_cast<int>(desc.height); ++y)
            for (int x = 0; x < static_cast<int>(desc.width); ++x) {
                // Right and bottom are exclusive. The source position is worked out only for
                // inside pixels, because a negative offset would wrap around when multiplied by
                // the unsigned source size.
                const bool inside = x >= dest.left && x < dest.right && y >= dest.top && y < dest.bottom;
                const uint32_t want = inside ? value(static_cast<uint32_t>((x - dest.left) * c.srcW / dw),
                                                     static_cast<uint32_t>((y - dest.top) * c.srcH / dh))
                                             : 0u;
                // Stops at the first wrong pixel, as one bad scale could otherwise report a
                // failure for much of the screen.
                ASSERT_EQ(At(primary_, x, y), want) << c.desktop << " pad " << c.pad << " pixel " << x << "," << y;
            }
        TearDown();
    }
}

// A surface copied onto itself, overlapping: every pixel comes from the
// source as it was before the copy.
TEST_F(Display, CopyWithinOneSurfaceReadsTheSourceBeforeTheCopy) {
    Run({{"desktop", "64x48x32"}});
    back_ = Offscreen(16, 8);
    Fill(back_, [](uint32_t x, uint32_t y) { return y * 16 + x; });
    // Both rectangles are 15 x 7, so nothing is stretched. They overlap by all but one row and
    // column: a copy that went forward in place would read pixels it had just written and smear
    // the first ones across the surface.
    WinRect dest{1, 1, 16, 8}, src{0, 0, 15, 7};
    ASSERT_EQ(Blt(back_, &dest, back_, &src, DDBLT_WAIT), DD_OK);
    ASSERT_EQ(BltFast(back_, 1, 0, back_, &src, DDBLTFAST_WAIT), DD_OK);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // After the first copy pixel (x, y) holds (x-1, y-1); the second shifts right once more.
            const int fx = x >= 1 && y < 7 ? x - 1 : x, fy = x >= 1 && y < 7 ? y : y;
            // Works backwards: (fx, fy) is where the pixel was before the second copy, (ox, oy)
            // where it was before the first. Pixel (5, 3) goes back to (4, 3) and then (3, 2), so
            // it holds 2 * 16 + 3 = 35. Row 7 is outside the second copy, so (5, 7) goes straight
            // back to (4, 6), which holds 100.
            const int ox = fx >= 1 && fy >= 1 ? fx - 1 : fx, oy = fx >= 1 && fy >= 1 ? fy - 1 : fy;
            ASSERT_EQ(At(back_, x, y), static_cast<uint32_t>(oy * 16 + ox)) << x << "," << y;
        }
}

// Reads a PNG back as 0xRRGGBB words.
std::vector<uint32_t> ReadPng(const std::string& path, int* w, int* h) {
    png_image image{};
    // libpng checks the version field, so it must be set before the first call.
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint32_t> out;
    // On failure the result is empty and w and h stay as the caller set them.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    // Asks for three bytes per pixel whatever the file holds. It must be set before
    // PNG_IMAGE_SIZE, which works out the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return out;
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    // A row stride of 0 above means rows without gaps, so the buffer can be read as one run of
    // triples.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) out.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return out;
}

TEST_F(Display, CaptureShowsTheClientAreaInTheDisplaysColours) {
    // The process id keeps test runs that go on at the same time out of each other's pictures.
    const std::string dir = std::filesystem::temp_directory_path() / ("zyn_capture_" + std::to_string(getpid()));
    // For 0x11AA the 5-6-5 fields are 2, 13 and 10. Shifted up to eight bits, with their top bits
    // repeated below, they become 0x10, 0x34 and 0x52.
    const struct {
        const char* desktop;
        uint32_t pixel;     // as written in the display format
        uint32_t shown;     // what the picture holds
    } cases[] = {
        {"64x48x16", 0x11AA, 0x103452},      // 5-6-5, widened by repeating bits
        {"64x48x15", 0x7FFF, 0xFFFFFF},      // 5-5-5
        {"64x48x24", 0x563412, 0x563412},
        {"64x48x32", 0xFF123456, 0x123456},
    };
    for (const auto& c : cases) {
        // Clears the last round's pictures, which would otherwise let a round pass without writing
        // its own.
        std::filesystem::remove_all(dir);
        Run({{"desktop", c.desktop}, {"capture", "2"}, {"capture-dir", dir}});
        Window w = MakeWindow(WS_CAPTION | WS_VISIBLE);
        WinRect r{0, 0, 5, 3};
        // MoveWindow takes the outer size, so the wanted 5 x 3 client area is first grown by the
        // caption and borders.
        AdjustWindowRectEx(&r, WS_CAPTION, false, 0);
        MoveWindow(w, 7, 3, r.right - r.left, r.bottom - r.top, false);
        WinRect client;
        GetClientRect(w, &client);
        Point origin;
        // The caption shifts the client area away from the window's corner at (7, 3), so the copy
        // has to aim at the converted origin.
        ClientToScreen(w, &origin);
        back_ = Offscreen(5, 3);
        primary_ = Primary();
        // The last column is black, so pixels[4] catches a picture that is shifted or cut at the
        // wrong place.
        Fill(back_, [&](uint32_t x, uint32_t) { return x == 4 ? 0u : c.pixel; });
        // Draws one frame before and one after the chosen frame 2, to show that neither of them is
        // written.
        for (int frame = 1; frame <= 3; ++frame) {
            WinRect dest{origin.x, origin.y, origin.x + 5, origin.y + 3};
            ASSERT_EQ(Blt(primary_, &dest, back_, nullptr, DDBLT_WAIT), DD_OK);
            FrameDone();
        }
        EXPECT_FALSE(std::filesystem::exists(dir + "/frame_00001.png")) << c.desktop;
        EXPECT_FALSE(std::filesystem::exists(dir + "/frame_00003.png")) << c.desktop;
        int pw = 0, ph = 0;
        const auto pixels = ReadPng(dir + "/frame_00002.png", &pw, &ph);
        // The sizes start at 0, so a missing or unreadable picture stops the test here, before the
        // empty vector is indexed.
        ASSERT_EQ(pw, 5) << c.desktop;
        ASSERT_EQ(ph, 3) << c.desktop;
        EXPECT_EQ(pixels[0], c.shown) << c.desktop << std::hex << " got " << pixels[0];
        EXPECT_EQ(pixels[4], 0u) << c.desktop;
        TearDown();
        back_ = primary_ = nullptr;
        device_ = nullptr;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zyn::plat::test
