// platform/common/scaling.cpp - the frame's place in an area: sizes are
// multiplied in 64 bits (a frame and an area of 16384 pixels a side stay
// exact), and the pointer's way back keeps the order of its operations.
#include "platform/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zyn::plat {

namespace {

constexpr struct {
    ScaleFit fit;
    const char* name;
} kFits[] = {{ScaleFit::Integer, "integer"}, {ScaleFit::Aspect, "aspect"}, {ScaleFit::Stretch, "stretch"}};

int32_t Narrow(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

bool ScaleFitFromName(const char* name, ScaleFit* out) {
    for (const auto& f : kFits) {
        if (name && std::strcmp(name, f.name) == 0) {
            *out = f.fit;
            return true;
        }
    }
    return false;
}

const char* ScaleFitName(ScaleFit fit) {
    for (const auto& f : kFits) {
        if (f.fit == fit) return f.name;
    }
    return "integer";
}

WinRect FitFrame(int32_t frameWidth, int32_t frameHeight, const WinRect& area, ScaleFit fit) {
    const int64_t w = int64_t{area.right} - area.left, h = int64_t{area.bottom} - area.top;
    const int64_t fw = frameWidth, fh = frameHeight;
    if (w <= 0 || h <= 0 || fw <= 0 || fh <= 0) return WinRect{area.left, area.top, area.left, area.top};
    if (fit == ScaleFit::Stretch) return area;
    int64_t dw = 0, dh = 0;
    const int64_t whole = std::min(w / fw, h / fh);
    if (fit == ScaleFit::Integer && whole >= 1) {
        dw = whole * fw;
        dh = whole * fh;
    } else if (w * fh <= h * fw) {
        // The area is narrower than the frame's aspect: its width decides.
        dw = w;
        dh = std::max<int64_t>(1, fh * w / fw);
    } else {
        dh = h;
        dw = std::max<int64_t>(1, fw * h / fh);
    }
    const int64_t left = area.left + (w - dw) / 2, top = area.top + (h - dh) / 2;
    return WinRect{Narrow(left), Narrow(top), Narrow(left + dw), Narrow(top + dh)};
}

int32_t LargestWholeScale(int32_t frameWidth, int32_t frameHeight, int32_t roomWidth, int32_t roomHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return 1;
    return std::max<int32_t>(1, std::min(roomWidth / frameWidth, roomHeight / frameHeight));
}

double AreaToFrame(double position, int32_t start, int32_t end, int32_t frameSize) {
    const double value = (position - start) / ((static_cast<double>(end) - start) / frameSize);
    return std::isfinite(value) ? value : 0.0;
}

double FrameToArea(double value, int32_t start, int32_t end, int32_t frameSize) {
    const double position = start + value * ((static_cast<double>(end) - start) / frameSize);
    return std::isfinite(position) ? position : start;
}

}  // namespace zyn::plat
