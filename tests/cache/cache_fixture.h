// tests/cache/cache_fixture.h - a game folder per test: the real plug-in and
// a few images from Debian packages copied in, the working folder moved
// there, the cache emptied and a preparation hook that records its calls.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <zynor/surface.h>

namespace zyn::test {

// Image files copied into every game folder, with their sizes.
inline constexpr const char* kPng = "sample.png";  // 23 x 42, no alpha
inline constexpr const char* kBmpAlpha = "alpha.bmp";  // 32 x 32, alpha

// What the cache logs while `action` runs.
template <class Action>
std::string Logged(Action&& action) {
    ::testing::internal::CaptureStdout();
    action();
    return ::testing::internal::GetCapturedStdout();
}

// `text` with "{here}" replaced by the working (game) folder, which the
// lines after a missing file name.
inline std::string Here(std::string text) {
    const std::string folder = std::filesystem::current_path().generic_string();
    for (size_t at; (at = text.find("{here}")) != std::string::npos;) text.replace(at, 6, folder);
    return text;
}

class CacheTest : public ::testing::Test {
public:
    // Surfaces the preparation hook saw, in order, and what it answers.
    static std::vector<Surface*> prepared;
    static bool prepareResult;

protected:
    void SetUp() override;
    void TearDown() override;
    void WriteFile(const std::string& name, const std::string& content) const;
    std::filesystem::path Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

}  // namespace zyn::test
