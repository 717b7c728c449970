// platform/headless/headless_driver.cpp - the in-memory backend: a desktop
// of the size and depth asked for, windows without pixels on a screen, the
// cursor as a position. Deterministic; main thread.
#include <cstdio>
#include <memory>

#include "platform/driver.h"
#include "platform/native_events.h"
#include "platform/window_system.h"

namespace zyn::plat {
namespace {

class HeadlessDriver final : public Driver {
public:
    bool Start(const BackendOptions& options) override {
        ScreenState& screen = GetWindowSystem().screen;
        screen = ScreenState{};
        if (const char* desktop = options.Extra("desktop")) {
            int w = 0, h = 0, bpp = 0;
            char tail = 0;
            if (sscanf(desktop, "%dx%dx%d%c", &w, &h, &bpp, &tail) == 3 && w > 0 && h > 0 && w <= 16384 &&
                h <= 16384 && bpp > 0 && bpp <= 32) {
                screen.desktopWidth = w;
                screen.desktopHeight = h;
                screen.desktopDepth = bpp;
            } else {
                fprintf(stderr, "platform: bad value for --desktop: '%s' (want WxHxBPP, ignored)\n", desktop);
            }
        }
        screen.width = screen.desktopWidth;
        screen.height = screen.desktopHeight;
        screen.depth = screen.desktopDepth;
        return true;
    }
    void Stop() override {}
    void WaitEvents(uint32_t) override {}
    bool OpenWindow(WindowObject&) override { return true; }
    void CloseWindow(WindowObject&) override {}
    void WarpCursor(int screenX, int screenY) override {
        // A moved pointer over a window is a mouse move there.
        Point client;
        if (Window w = WindowAtScreen(Point{screenX, screenY}, &client)) NativeMouseMove(w, client.x, client.y);
    }
};

}  // namespace

std::unique_ptr<Driver> CreateHeadlessDriver() { return std::make_unique<HeadlessDriver>(); }

}  // namespace zyn::plat
