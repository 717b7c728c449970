// platform/soft/cursor_icon.cpp - system cursors by id, the host's resources and
// the current cursor. Main thread.
#include "platform/soft/cursor_icon.h"

#include <memory>

#include "platform/driver.h"
#include "platform/soft/window_system.h"

namespace zyn::plat {
namespace {

constexpr uint32_t kSystemCursorIds[] = {
    IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE,
    IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HELP,
};
constexpr int kSystemCursorCount = sizeof kSystemCursorIds / sizeof kSystemCursorIds[0];

struct SharedResources {
    CursorObject systemCursors[kSystemCursorCount];
    std::unique_ptr<CursorObject> pointingHand;
    std::unique_ptr<IconObject> hostIcon;
};

SharedResources& Resources() {
    static SharedResources resources = [] {
        SharedResources r;
        for (int i = 0; i < kSystemCursorCount; ++i) {
            r.systemCursors[i].systemId = kSystemCursorIds[i];
        }
        return r;
    }();
    return resources;
}

}  // namespace

Cursor LoadCursor(uint32_t id) {
    SharedResources& r = Resources();
    for (int i = 0; i < kSystemCursorCount; ++i) {
        if (kSystemCursorIds[i] == id) return &r.systemCursors[i];
    }
    return nullptr;
}

Cursor LoadResourceCursor(int id) {
    if (id != IDR_POINTING_HAND) return nullptr;
    SharedResources& r = Resources();
    if (!r.pointingHand) {
        r.pointingHand = std::make_unique<CursorObject>();
        r.pointingHand->width = r.pointingHand->height = kPointingHandSize;
        r.pointingHand->hotX = kPointingHandHotX;
        r.pointingHand->hotY = kPointingHandHotY;
        r.pointingHand->pixels = PointingHandPixels();
    }
    return r.pointingHand.get();
}

Cursor SetCursor(Cursor cursor) {
    WindowSystem& ws = GetWindowSystem();
    const Cursor previous = ws.cursorChosen ? ws.cursor : LoadCursor(IDC_ARROW);
    ws.cursor = cursor;
    ws.cursorChosen = true;
    if (Driver* driver = ActiveDriver()) driver->ShowCursorShape(cursor);
    return previous;
}

Cursor GetCursor() {
    WindowSystem& ws = GetWindowSystem();
    return ws.cursorChosen ? ws.cursor : LoadCursor(IDC_ARROW);
}

bool SetCursorPos(int x, int y) {
    GetWindowSystem().cursorPos = Point{x, y};
    if (Driver* driver = ActiveDriver()) driver->WarpCursor(x, y);
    return true;
}

bool GetCursorPos(Point* out) {
    if (!out) return false;
    *out = GetWindowSystem().cursorPos;
    return true;
}

Icon LoadResourceIcon(int id) {
    if (id != IDR_HOST_ICON) return nullptr;
    SharedResources& r = Resources();
    if (!r.hostIcon) {
        r.hostIcon = std::make_unique<IconObject>();
        for (int size : {16, 32, 48}) r.hostIcon->images.push_back({size, size, HostIconPixels(size)});
    }
    return r.hostIcon.get();
}

int IconImageCount(Icon icon) { return icon ? static_cast<int>(icon->images.size()) : 0; }

IconImage GetIconImage(Icon icon, int index) {
    if (!icon || index < 0 || index >= static_cast<int>(icon->images.size())) return IconImage{};
    const auto& im = icon->images[index];
    return IconImage{im.width, im.height, im.pixels.data()};
}

}  // namespace zyn::plat
