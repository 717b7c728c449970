// tests/audio/mixer_fixture.h - a fresh working folder per case, the mixer's
// log caught in a string (from either thread), and sound files written there.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "platform/soft/sound_system.h"
#include "tests/host/scratch_dir.h"
#include "tools/sound_files/sound_files.h"

namespace zyn::test {

class MixerTest : public ::testing::Test {
protected:
    MixerTest() {
        caught_ = this;
        SOMX_SetLogCallback(&Catch);
    }
    ~MixerTest() override {
        SOMX_ShutdownAudio();
        plat::ResetSoundSystem();
        SOMX_SetLogCallback(&PrintLogLine);
        caught_ = nullptr;
    }

    // The log since the last call.
    std::string TakeLog() {
        std::lock_guard<std::mutex> hold(lock_);
        std::string text;
        text.swap(log_);
        return text;
    }
    std::vector<std::string> TakeLines() {
        std::vector<std::string> lines;
        const std::string text = TakeLog();
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end + 1 - start));
        if (start < text.size()) lines.push_back(text.substr(start));
        return lines;
    }

    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(sound_files::WriteFile(path, bytes)) << path;
    }
    // A 16-bit WAV of the given tone.
    static std::vector<uint8_t> ToneWav(int32_t frames, uint16_t channels, uint32_t rate) {
        sound_files::WavHeader header;
        header.channels = channels;
        header.rate = rate;
        return sound_files::WavBytes(header, sound_files::PcmBytes(sound_files::Tone(frames, channels, rate, 440)));
    }
    static std::vector<uint8_t> ToneOgg(int32_t frames, int32_t channels, int32_t rate) {
        return sound_files::EncodeOgg(sound_files::Tone(frames, channels, rate, 440), channels, rate);
    }

private:
    static int32_t Catch(const char* text) {
        if (MixerTest* self = caught_) {
            std::lock_guard<std::mutex> hold(self->lock_);
            self->log_ += text;
        }
        return 0;
    }

    ScratchDir dir_;
    std::mutex lock_;
    std::string log_;
    static inline std::atomic<MixerTest*> caught_{nullptr};
};

}  // namespace zyn::test
