// platform/soft/run_capture.h - what a run keeps of what it showed and what
// was heard (--capture FRAMES, --capture-dir DIR, --audio-capture FILE), on
// every backend of the in-memory systems: the presented picture of chosen
// frames as PNG files, and the sound output as a WAV file. Each failure is
// said once on standard error and fails the run. Main thread, except
// SoundCapture::Heard (the sound output's thread, one call at a time).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/common/capture_options.h"
#include "platform/soft/audio_capture.h"

namespace zyn::plat {


class FrameCapture {
public:
    void Start(const CaptureConfig& config);
    // Whether frame `frame` (a pass, from 1) is to be captured.
    bool Wants(int frame) const;
    // A script's `capture` item: this frame too.
    void WantThisFrame() { thisFrame_ = true; }
    // End of frame `frame`: its picture, when wanted and something was presented.
    void FrameDone(int frame);
    bool Failed() const { return failed_; }

private:
    void Write(int frame);
    CaptureConfig config_;
    int presentsSeen_ = 0;
    bool thisFrame_ = false;
    bool failed_ = false;
};

class SoundCapture {
public:
    void Start(const CaptureConfig& config);
    // A new rate or device starts the file again: a WAV file has one rate.
    void Open(uint32_t rate);
    // Says where it went.
    void Close();
    void Heard(const int16_t* frames, uint32_t count);
    bool Failed() const { return failed_; }

private:
    void Fail(const std::string& error);
    std::string path_;
    WavWriter wav_;
    bool failed_ = false;
};

}  // namespace zyn::plat
