// tests/fonts/fake_image_tool.h - an image decoder table serving images held
// in memory by path, counting stores handed out and given back.
#pragma once

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <zynor/image_tool.h>

namespace zyn::test {

struct FakeImage {
    int32_t width = 0;
    int32_t height = 0;
    // Four bytes per pixel, row after row from the top, in the order a decoder would deliver them.
    std::vector<uint8_t> rgba;  // red, green, blue, alpha
    bool nullPixels = false;    // claim success without a store
};

class FakeImageTool {
public:
    // The table holds plain static functions that receive no context, so they find their tool
    // through current_. Keep one tool alive at a time: a second would take over the calls, and
    // destroying either clears the pointer.
    FakeImageTool() { current_ = this; }
    ~FakeImageTool() { current_ = nullptr; }

    const ImageToolInterface* table() const { return &table_; }
    void Add(const std::string& path, FakeImage image) { images_[path] = std::move(image); }
    int outstanding() const { return outstanding_; }
    const std::vector<std::string>& asked() const { return asked_; }

private:
    static bool Load(ImageRecord* record, const char* path) {
        FakeImageTool& self = *current_;
        // Recorded before the lookup, so failed requests are listed too.
        self.asked_.push_back(path);
        auto it = self.images_.find(path);
        if (it == self.images_.end()) return false;
        const FakeImage& image = it->second;
        *record = ImageRecord{};
        record->bitsPerPixel = 32;
        record->width = image.width;
        record->height = image.height;
        record->flags = IMAGE_HAS_ALPHA;
        if (!image.nullPixels) {
            // The extra byte keeps the request nonzero for an image without rows or columns, which
            // then still has a store to release.
            record->pixels = static_cast<uint8_t*>(std::malloc(image.rgba.size() + 1));
            if (!image.rgba.empty()) std::memcpy(record->pixels, image.rgba.data(), image.rgba.size());
            ++self.outstanding_;
        }
        return true;
    }
    static void Release(ImageRecord* record) {
        std::free(record->pixels);
        // Counts calls, not stores: releasing a record whose pixels are null takes the count to
        // -1.
        --current_->outstanding_;
    }

    static inline FakeImageTool* current_ = nullptr;
    ImageToolInterface table_{nullptr, &Release, &Load};
    std::map<std::string, FakeImage> images_;
    std::vector<std::string> asked_;
    int outstanding_ = 0;
};

}  // namespace zyn::test
