// platform/soft/run_capture.cpp - the capture options, and the pictures and
// sound a run keeps. The picture is the window's client area of the primary
// surface (the whole screen in full screen), converted back from the
// display's format.
#include "platform/soft/run_capture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/soft/capture.h"
#include "platform/soft/display_system.h"
#include "platform/soft/window_system.h"

namespace zyn::plat {

namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

}  // namespace

bool ParseFrameList(const std::string& text, int lastFrame, bool* all, std::set<int>* frames) {
    if (text == "all") {
        *all = true;
        return true;
    }
    for (const std::string& part : Split(text, ',')) {
        if (part == "last") {
            if (lastFrame <= 0) return false;
            frames->insert(lastFrame);
            continue;
        }
        int a = 0, b = 0;
        char tail = 0;
        const int n = sscanf(part.c_str(), "%d-%d%c", &a, &b, &tail);
        if (n == 1) b = a;
        if ((n != 1 && n != 2) || a < 1 || b < a || b - a > 1000000) return false;
        for (int f = a; f <= b; ++f) frames->insert(f);
    }
    return !frames->empty();
}

CaptureConfig ReadCaptureConfig(const BackendOptions& options, std::vector<std::string>* problems) {
    CaptureConfig c;
    std::error_code ec;
    if (const char* v = options.Extra("audio-capture")) {
        if (*v) {
            c.audioPath = std::filesystem::absolute(v, ec).string();
        } else {
            problems->push_back(std::string("bad value for --audio-capture: '") + v + "' (want a file name)");
        }
    }
    if (const char* v = options.Extra("capture")) {
        const std::vector<std::string> parts = Split(v, ',');
        if (options.frames <= 0 && std::find(parts.begin(), parts.end(), "last") != parts.end()) {
            problems->push_back("--capture last needs --frames N: the run has no last frame");
        } else if (!ParseFrameList(v, options.frames, &c.all, &c.frames)) {
            problems->push_back(std::string("bad value for --capture: '") + v +
                                "' (want all, last or frame numbers like 1,5,10-20)");
        }
    }
    const std::filesystem::path dir = options.Extra("capture-dir") ? options.Extra("capture-dir") : "capture";
    c.dir = std::filesystem::absolute(dir, ec).string();
    return c;
}

void FrameCapture::Start(const CaptureConfig& config) {
    config_ = config;
    presentsSeen_ = PresentCount();
    thisFrame_ = false;
    failed_ = false;
}

bool FrameCapture::Wants(int frame) const { return config_.all || config_.frames.count(frame) || thisFrame_; }

void FrameCapture::FrameDone(int frame) {
    const bool presented = PresentCount() != presentsSeen_;
    presentsSeen_ = PresentCount();
    const bool wanted = Wants(frame);
    thisFrame_ = false;
    if (wanted && presented) Write(frame);
}

void FrameCapture::Write(int frame) {
    const SurfaceObject* primary = PrimarySurface();
    if (!primary) return;
    WinRect r{0, 0, primary->width, primary->height};
    const WindowObject* w = LiveWindow(MainWindow());
    if (!GetWindowSystem().screen.modeSet && w) {
        const WinRect c = ClientRectOnScreen(*w);
        r = WinRect{std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, primary->width),
                    std::min(c.bottom, primary->height)};
    }
    std::error_code ec;
    std::filesystem::create_directories(config_.dir, ec);
    char name[32];
    snprintf(name, sizeof name, "frame_%05d.png", frame);
    std::string error;
    if (WriteSurfacePng(*primary, r, (std::filesystem::path(config_.dir) / name).string(), &error)) return;
    // Said once: a folder that cannot be written fails every frame alike.
    if (!failed_) fprintf(stderr, "platform: capture failed: %s\n", error.c_str());
    failed_ = true;
}

void SoundCapture::Start(const CaptureConfig& config) {
    Close();
    path_ = config.audioPath;
    failed_ = false;
}

void SoundCapture::Open(uint32_t rate) {
    if (wav_.IsOpen() && !wav_.Close()) Fail(wav_.error());
    if (path_.empty()) return;
    std::string error;
    if (!wav_.Open(path_, rate, &error)) Fail(error);
}

void SoundCapture::Close() {
    if (!wav_.IsOpen()) return;
    const uint64_t frames = wav_.Frames();
    if (wav_.Close()) {
        fprintf(stderr, "platform: what was heard (%llu frames) is in %s\n", static_cast<unsigned long long>(frames),
                path_.c_str());
    } else {
        Fail(wav_.error());
    }
}

void SoundCapture::Heard(const int16_t* frames, uint32_t count) {
    if (wav_.IsOpen() && !wav_.Write(frames, count)) Fail(wav_.error());
}

void SoundCapture::Fail(const std::string& error) {
    // Said once, like a picture that cannot be written.
    if (!failed_) fprintf(stderr, "platform: audio capture failed: %s\n", error.c_str());
    failed_ = true;
}

}  // namespace zyn::plat
