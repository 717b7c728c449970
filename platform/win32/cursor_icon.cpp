// platform/win32/cursor_icon.cpp - the system's cursors and the host's
// pointing hand (cursor 103) and icon (104) from the executable's resources.
// Main thread.
#include <vector>

#include "platform/window.h"
#include "platform/win32/win32_names.h"

namespace zyn::plat {

// Wraps the system's cursor and icon calls in the layer's own handle types, mostly by casting
// between the two. Resource loaders accept a single known id each and give null for others.
// GetIconImage goes further and copies an icon's colour bitmap into 32-bit pixels held in one
// shared buffer.
Cursor LoadCursor(uint32_t id) {
    return reinterpret_cast<Cursor>(LoadCursorA(nullptr, MAKEINTRESOURCEA(id)));
}

Cursor LoadResourceCursor(int id) {
    if (id != IDR_POINTING_HAND) return nullptr;
    return reinterpret_cast<Cursor>(LoadCursorA(HostInstance(), MAKEINTRESOURCEA(id)));
}

Cursor SetCursor(Cursor cursor) { return reinterpret_cast<Cursor>(::SetCursor(reinterpret_cast<HCURSOR>(cursor))); }
Cursor GetCursor() { return reinterpret_cast<Cursor>(::GetCursor()); }
bool SetCursorPos(int x, int y) { return ::SetCursorPos(x, y) != 0; }

bool GetCursorPos(Point* out) {
    POINT p;
    if (!out || !::GetCursorPos(&p)) return false;
    *out = Point{p.x, p.y};
    return true;
}

Icon LoadResourceIcon(int id) {
    if (id != IDR_HOST_ICON) return nullptr;
    return reinterpret_cast<Icon>(LoadIconA(HostInstance(), MAKEINTRESOURCEA(id)));
}

Icon GetWindowIcon(Window window, uint32_t which) {
    return reinterpret_cast<Icon>(SendMessageA(ToHwnd(window), WM_GETICON, which, 0));
}

int IconImageCount(Icon icon) { return icon ? 1 : 0; }

// The returned pointer refers to the static vector, so the next call that reads an icon overwrites
// or moves it; copy the pixels to keep them. A failure gives a default IconImage.
IconImage GetIconImage(Icon icon, int index) {
    // The pixels stay with the last call.
    static std::vector<uint32_t> pixels;
    IconImage image;
    ICONINFO info{};
    if (!icon || index != 0 || !GetIconInfo(reinterpret_cast<HICON>(icon), &info)) return image;
    BITMAP bitmap{};
    // hbmColor is null for a black-and-white icon, which therefore yields no image.
    if (info.hbmColor && GetObject(info.hbmColor, sizeof bitmap, &bitmap)) {
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof header.bmiHeader;
        header.bmiHeader.biWidth = bitmap.bmWidth;
        // A negative height asks for rows from the top down; a positive one would give the picture
        // bottom up.
        header.bmiHeader.biHeight = -bitmap.bmHeight;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        // At 32 bits a pixel the rows need no padding, so width times height entries are enough.
        pixels.assign(static_cast<size_t>(bitmap.bmWidth) * bitmap.bmHeight, 0);
        HDC dc = GetDC(nullptr);
        if (GetDIBits(dc, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &header, DIB_RGB_COLORS)) {
            image.width = bitmap.bmWidth;
            image.height = bitmap.bmHeight;
            image.pixels = pixels.data();
        }
        ReleaseDC(nullptr, dc);
    }
    // GetIconInfo makes new bitmaps that belong to the caller; without these deletes each call
    // would leak GDI objects.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return image;
}

}  // namespace zyn::plat
