// tests/render/render_test_support.h - surfaces owned by a test, a renderer
// brought up as display start-up does, and the vector paths to run over.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/kernels.h"
#include "render/render.h"

namespace zyn::test {

// A surface whose pixel store lies inside a larger buffer with guard words
// on both sides, so that a write outside the store is seen.
class TestSurface {
public:
    static constexpr uint32_t kGuard = 0xDEADBEEFu;
    static constexpr size_t kGuardWords = 256;

    TestSurface(int32_t width, int32_t height, uint32_t fill = 0)
        : buffer_(size_t(width) * size_t(height) + 2 * kGuardWords, kGuard) {
        std::fill(buffer_.begin() + kGuardWords, buffer_.end() - kGuardWords, fill);
        surface.width = width;
        surface.height = height;
        surface.pixels = buffer_.data() + kGuardWords;
    }
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    uint32_t& At(int32_t x, int32_t y) { return surface.pixels[size_t(y) * surface.width + x]; }
    std::vector<uint32_t> Pixels() const {
        return {surface.pixels, surface.pixels + size_t(surface.width) * surface.height};
    }
    bool GuardsIntact() const {
        for (size_t i = 0; i < kGuardWords; ++i)
            if (buffer_[i] != kGuard || buffer_[buffer_.size() - 1 - i] != kGuard) return false;
        return true;
    }
    Surface* operator->() { return &surface; }
    Surface* get() { return &surface; }

    Surface surface{};

private:
    std::vector<uint32_t> buffer_;
};

inline std::vector<VectorPath> AvailablePaths() {
    std::vector<VectorPath> paths;
    for (VectorPath p : {VectorPath::scalar, VectorPath::sse2, VectorPath::avx2, VectorPath::avx512})
        if (VectorPathAvailable(p)) paths.push_back(p);
    return paths;
}

inline std::string PathName(const testing::TestParamInfo<VectorPath>& info) { return VectorPathName(info.param); }

// Start-up as display set-up does it: the table, mode (1, 0), a frame buffer.
inline void StartRenderer(TestSurface& frameBuffer, VectorPath path) {
    testing::internal::CaptureStdout();  // keeps the start-up line out of the test output
    InitRenderer();
    testing::internal::GetCapturedStdout();
    SelectDefaultBlendMode();
    SetFrameBuffer(frameBuffer.get());
    UseVectorPath(path);
    SetAlpha(1.0f);
    SetColor(0.0f, 0.0f, 0.0f, 0.0f);
}

// Makes drawColor exactly the given word through SetColor: each byte b is
// asked for as (b + 0.5) / 255, which truncates back to b.
inline void SetColorWord(uint32_t word) {
    auto f = [word](int shift) { return (float((word >> shift) & 0xFF) + 0.5f) / 255.0f; };
    SetColor(f(16), f(8), f(0), f(24));
    ASSERT_EQ(GetDrawState().drawColor, word);
}

// Runs fn with an environment variable set, restoring the old value after.
template <class Fn>
void WithEnv(const char* name, const char* value, Fn fn) {
    const char* old = std::getenv(name);
    std::string saved = old ? old : "";
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
    fn();
    if (old)
        setenv(name, saved.c_str(), 1);
    else
        unsetenv(name);
}

}  // namespace zyn::test
