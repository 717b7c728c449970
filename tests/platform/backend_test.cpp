// Backend options, the frame limit ending a run as a user would, and the
// virtual clock of deterministic runs.
#include "platform_fixture.h"

#include <cstdlib>

#include "platform/os.h"

namespace zyn::plat::test {
namespace {

// Turns literals into the writable argv that main would get. The parser is given the count, and
// the array has no null entry at its end. Returns the arguments that the parser left over.
std::vector<std::string> Parse(std::vector<const char*> args, BackendOptions* out) {
    std::vector<char*> argv;
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    return ParseBackendOptions(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(BackendOptionsTest, KnownOptionsAreTakenTheRestKept) {
    // Values from the shell that runs the tests must not reach the parser.
    unsetenv("ZYNOR_PLATFORM");
    unsetenv("ZYNOR_FRAMES");
    BackendOptions o;
    // Mixes both spellings, "--frames=12" and a value as its own argument. The unknown "--other"
    // stays in the rest together with its "x", and the order is kept.
    auto rest = Parse({"zynor", "--platform", "headless", "--frames=12", "games/demo", "--virtual-clock", "16",
                       "--capture-dir", "out", "--other", "x"},
                      &o);
    EXPECT_EQ(rest, (std::vector<std::string>{"zynor", "games/demo", "--other", "x"}));
    EXPECT_EQ(o.name, "headless");
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.virtualFrameMs, 16);
    // An option that was not given yields null, so this has to hold before the string comparison.
    ASSERT_NE(o.Extra("capture-dir"), nullptr);
    EXPECT_STREQ(o.Extra("capture-dir"), "out");
    EXPECT_EQ(o.Extra("modes"), nullptr);
}

TEST(BackendOptionsTest, CommandLineWinsOverEnvironment) {
    setenv("ZYNOR_PLATFORM", "sdl", 1);
    setenv("ZYNOR_FRAMES", "5", 1);
    setenv("ZYNOR_CAPTURE_DIR", "from_env", 1);
    BackendOptions o;
    // Only the frame count is on the command line; the other two settings have to come from the
    // environment.
    Parse({"zynor", "--frames", "9"}, &o);
    EXPECT_EQ(o.name, "sdl");
    EXPECT_EQ(o.frames, 9);
    EXPECT_STREQ(o.Extra("capture-dir"), "from_env");
    // The environment belongs to the whole process and would carry over into later tests.
    unsetenv("ZYNOR_PLATFORM");
    unsetenv("ZYNOR_FRAMES");
    unsetenv("ZYNOR_CAPTURE_DIR");
}

// A value that is malformed, negative, missing or unknown leaves the default. "--framesx" makes
// sure that an option isn't recognised by its beginning alone.
TEST(BackendOptionsTest, BadValuesAreIgnored) {
    const struct {
        std::vector<const char*> args;
        int frames;
        std::string name;
    } cases[] = {
        {{"zynor", "--frames", "many"}, 0, ""},
        {{"zynor", "--frames", "-4"}, 0, ""},
        {{"zynor", "--frames"}, 0, ""},
        {{"zynor", "--platform", "win32"}, 0, ""},
        {{"zynor", "--framesx", "3"}, 0, ""},
    };
    for (const auto& c : cases) {
        BackendOptions o;
        Parse(c.args, &o);
        EXPECT_EQ(o.frames, c.frames) << c.args[1];
        EXPECT_EQ(o.name, c.name) << c.args[1];
    }
}

class FrameLimit : public HeadlessRun {
protected:
    // Keeps the base fixture from starting a backend, as each test calls Start with its own
    // options.
    void SetUp() override {}
};

TEST_F(FrameLimit, ClosesTheWindowThenDestructionQuits) {
    BackendOptions o;
    o.frames = 3;
    Start(o);
    Window w = MakeWindow(WS_POPUP | WS_VISIBLE);
    int frames = 0;
    // Not a value the run should end with, so the 0 below must have come from Pump.
    int code = -1;
    // The bound of 10 ends the loop even if the frame limit never takes effect.
    while (Pump(&code) && frames < 10) {
        ++frames;
        FrameDone();
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IsWindow(w));
    // Keeps only these two messages, so the comparison checks their order and that each came once.
    std::vector<uint32_t> tail;
    for (const Seen& s : Received()) {
        if (s.message == WM_CLOSE || s.message == WM_DESTROY) tail.push_back(s.message);
    }
    EXPECT_EQ(tail, (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY}));
}

// With no window there is nothing to close, yet the loop has to end after the same count and with
// the same code.
TEST_F(FrameLimit, WithoutAWindowTheQuitIsPostedDirectly) {
    BackendOptions o;
    o.frames = 2;
    Start(o);
    int frames = 0;
    int code = -1;
    while (Pump(&code) && frames < 10) {
        ++frames;
        FrameDone();
    }
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(code, 0);
}

TEST_F(FrameLimit, VirtualClockGivesTheSameFrameTimesEveryRun) {
    std::vector<uint32_t> runs[2];
    for (auto& deltas : runs) {
        BackendOptions o;
        o.frames = 5;
        o.virtualFrameMs = 16;
        Start(o);
        MakeWindow(WS_POPUP | WS_VISIBLE);
        // The main loop's shape: pump, spin for 1 ms, frame, sleep when idle.
        uint32_t lastTick = TickMs();
        while (Pump()) {
            uint32_t now = TickMs();
            while (now - lastTick < 1) now = TickMs();
            deltas.push_back(now - lastTick);
            // In the second frame only, so the third delta is 16 + 20 = 36.
            if (deltas.size() == 2) SleepMs(20);
            FrameDone();
            lastTick = now;
        }
        // Ends this run's backend so that the second run starts afresh.
        StopBackend();
    }
    // The first delta is 1 because no frame has moved the clock yet and the spin waits for a
    // single millisecond. Later ones are the 16 ms of a frame, plus the sleep in one case.
    EXPECT_EQ(runs[0], (std::vector<uint32_t>{1, 16, 36, 16, 16}));
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace zyn::plat::test
