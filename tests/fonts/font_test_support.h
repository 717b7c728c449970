// tests/fonts/font_test_support.h - font file bytes assembled field by field
// (independently of the baker's writer), a scratch folder for test files, a
// font record that releases what a reader gave it, and an empty cache.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <zynor/font.h>

#include "cache/cache.h"
#include "cache/fonts.h"
#include "cache/storage.h"
#include "render/render.h"

namespace zyn::test {

struct GlyphBytes {
    int16_t yOffset = 0;
    int16_t xOffset = 0;  // version 2 only
    int16_t third = 0;    // ignored by readers
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint32_t> pixels;  // written when width and height are nonzero
};

class FontBytes {
public:
    explicit FontBytes(int version) : version_(version) {}

    std::string header = "";         // empty: "ZYN_Font_v<version>"
    std::string description;         // written with its 0 byte
    int32_t baseline = 0, height = 0, lineStep = 0;
    std::map<int, uint8_t> charMap;  // unset entries 0
    std::map<int, GlyphBytes> glyphs;  // unset codes are empty entries

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> out;
        const std::string magic = header.empty() ? "ZYN_Font_v" + std::to_string(version_) : header;
        out.insert(out.end(), magic.begin(), magic.end());
        out.push_back(0);
        out.insert(out.end(), description.begin(), description.end());
        out.push_back(0);
        Put(out, uint32_t(baseline), 4);
        Put(out, uint32_t(height), 4);
        Put(out, uint32_t(lineStep), 4);
        for (int i = 0; i < 256; ++i) out.push_back(charMap.count(i) ? charMap.at(i) : 0);
        for (int code = 0; code < 256; ++code) {
            const GlyphBytes g = glyphs.count(code) ? glyphs.at(code) : GlyphBytes{};
            Put(out, uint16_t(g.yOffset), 2);
            if (version_ == 2) Put(out, uint16_t(g.xOffset), 2);
            Put(out, uint16_t(g.third), 2);
            Put(out, g.width, 2);
            Put(out, g.height, 2);
            if (g.width && g.height)
                for (uint32_t p : g.pixels) Put(out, p, 4);
        }
        return out;
    }

private:
    static void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
    }
    int version_;
};

// A fresh folder per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::path(::testing::TempDir()) / ("zynor_fonts_" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string file = (path_ / name).string();
        FILE* f = std::fopen(file.c_str(), "wb");
        EXPECT_NE(f, nullptr) << file;
        if (f) {
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return file;
    }
    std::string Write(const std::string& name, const std::string& text) const {
        return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A record outside the cache's table, named like CacheFont names them.
struct OwnedFont {
    explicit OwnedFont(const std::string& path) { font.name = CopyName(path.c_str()); }
    ~OwnedFont() {
        ClearFontRecord(&font);
        ReleaseName(font.name);
    }
    BitmapFont font{};
};

// True when no glyph holds a store and nothing but the name is set.
inline bool HoldsNameOnly(const BitmapFont& font) {
    if (font.description || font.baseline || font.height || font.lineStep) return false;
    for (uint8_t c : font.charMap)
        if (c) return false;
    for (const Glyph& g : font.glyphs)
        if (g.surface.pixels || g.surface.width || g.surface.height || g.advance) return false;
    return font.name != nullptr;
}

// An empty cache with the real preparation hook; fonts flushed afterwards.
class FontCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        ClearCacheStorage();
        testing::internal::GetCapturedStdout();
        InstallCacheHooks(&PrepareSurface, nullptr);
    }
    void TearDown() override {
        testing::internal::CaptureStdout();
        FlushFontCache();
        testing::internal::GetCapturedStdout();
    }

    // CacheFont with its log output.
    static BitmapFont* Cache(const std::string& path, std::string* log) {
        testing::internal::CaptureStdout();
        BitmapFont* font = CacheFont(path.c_str());
        *log = testing::internal::GetCapturedStdout();
        return font;
    }
};

}  // namespace zyn::test
