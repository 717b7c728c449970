// host/frame_pacer.cpp - the frame cap by the millisecond timer: a due time
// advanced by the frame period, slept up to; a pass that comes late starts
// the count again rather than hurrying to catch up. Main thread.
#include "host/frame_pacer.h"

#include "base/config.h"
#include "base/log.h"
#include "platform/backend.h"
#include "platform/os.h"
#include "platform/window.h"

namespace zyn {

namespace {

// Frames counted before judging whether vsync waits, and how much faster
// than the refresh they must come to show that it does not.
constexpr int32_t kVsyncProbeFrames = 30;
constexpr double kVsyncProbeFraction = 0.5;
constexpr int kFallbackRefreshHz = 60;

struct Pacer {
    double periodMs = 0;      // 0: no cap
    double dueMs = 0;         // of the next frame, from startTick
    uint32_t startTick = 0;
    int maxFps = 0;
    // Vsync asked for and not yet seen not to wait.
    bool probing = false;
    int refreshHz = kFallbackRefreshHz;
    int32_t probeFrames = 0;
    uint32_t probeStart = 0;
};

Pacer pacer;

// Ticks are read without moving a virtual clock on: the cap must not change
// what a run on one does unless it sleeps.
uint32_t Now() { return plat::PeekTickMs(); }

void Cap(int fps) {
    pacer.periodMs = 1000.0 / fps;
    pacer.startTick = Now();
    pacer.dueMs = 0;  // the first frame is due at once
}

}  // namespace

void StartFramePacing() {
    pacer = Pacer{};
    const int given = plat::RunOptions().maxFps;
    pacer.maxFps = given >= 0 ? given : GetSettings().max_fps;
    if (pacer.maxFps > plat::kMaxFramesPerSecond) pacer.maxFps = plat::kMaxFramesPerSecond;
    if (pacer.maxFps > 0) {
        Cap(pacer.maxFps);
        Log("> frame cap: %d frames a second, paced by the timer\n", pacer.maxFps);
    }
    const int hz = plat::GetDesktopRefreshHz();
    pacer.refreshHz = hz > 0 ? hz : kFallbackRefreshHz;
    // A cap at or under the refresh already keeps frames from racing.
    pacer.probing = plat::RunOptions().vsync && (pacer.maxFps <= 0 || pacer.maxFps > pacer.refreshHz);
}

void WaitForFrameSlot() {
    if (pacer.periodMs <= 0) return;
    const double elapsed = static_cast<double>(Now() - pacer.startTick);
    if (elapsed < pacer.dueMs) {
        // Up to the whole millisecond at or after the due time.
        const double wait = pacer.dueMs - elapsed;
        const uint32_t ms = static_cast<uint32_t>(wait);
        plat::SleepMs(ms + (static_cast<double>(ms) < wait ? 1u : 0u));
        pacer.dueMs += pacer.periodMs;
    } else if (elapsed < pacer.dueMs + pacer.periodMs) {
        pacer.dueMs += pacer.periodMs;  // on time, or a little late
    } else {
        // Far behind (a slow frame, an inactive window): count from now.
        pacer.startTick = Now();
        pacer.dueMs = pacer.periodMs;
    }
}

void NoteFrameShown() {
    if (!pacer.probing) return;
    const uint32_t now = Now();
    if (pacer.probeFrames++ == 0) {
        pacer.probeStart = now;
        return;
    }
    if (pacer.probeFrames <= kVsyncProbeFrames) return;
    const double perFrame = static_cast<double>(now - pacer.probeStart) / kVsyncProbeFrames;
    pacer.probeFrames = 0;
    if (perFrame >= kVsyncProbeFraction * 1000.0 / pacer.refreshHz) return;  // it waits, or frames are slow
    pacer.probing = false;
    Cap(pacer.refreshHz);
    Log("> vsync does not wait here: frames paced to %d Hz by the timer\n", pacer.refreshHz);
}

}  // namespace zyn
