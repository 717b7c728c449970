// platform/win32/cursor_icon.cpp - the system's cursors, the host's pointing
// hand (cursor 103) and icon (104) from the executable's resources, and
// cursors and icons made from pixels. Main thread.
#include <cstring>
#include <vector>

#include "platform/window.h"
#include "platform/win32/win32_names.h"

namespace zyn::plat {
namespace {

// Handles made here, which DestroyCursor and DestroyIcon may free; shared
// ones (system and resource) are left alone.
std::vector<HANDLE> madeHandles;

bool TakeMade(HANDLE handle) {
    for (auto it = madeHandles.begin(); it != madeHandles.end(); ++it) {
        if (*it == handle) {
            madeHandles.erase(it);
            return true;
        }
    }
    return false;
}

// A 32-bit top-down colour bitmap with alpha and an all-zero mask.
HICON FromPixels(const uint32_t* pixels, int width, int height, bool icon, int hotX, int hotY) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = width;
    header.bV5Height = -height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000u;
    header.bV5GreenMask = 0x0000FF00u;
    header.bV5BlueMask = 0x000000FFu;
    header.bV5AlphaMask = 0xFF000000u;
    void* bits = nullptr;
    HDC dc = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, dc);
    if (!colour) return nullptr;
    std::memcpy(bits, pixels, static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> maskBits(static_cast<size_t>((width + 15) / 16 * 2) * height, 0);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, maskBits.data());
    ICONINFO info{};
    info.fIcon = icon;
    info.xHotspot = static_cast<DWORD>(hotX);
    info.yHotspot = static_cast<DWORD>(hotY);
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON made = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    return made;
}

}  // namespace

Cursor LoadCursor(uint32_t id) {
    return reinterpret_cast<Cursor>(LoadCursorA(nullptr, MAKEINTRESOURCEA(id)));
}

Cursor LoadResourceCursor(int id) {
    if (id != IDR_POINTING_HAND) return nullptr;
    return reinterpret_cast<Cursor>(LoadCursorA(HostInstance(), MAKEINTRESOURCEA(id)));
}

Cursor CreateCursor(const uint32_t* pixels, int width, int height, int hotX, int hotY) {
    if (!pixels || width <= 0 || height <= 0) return nullptr;
    HICON cursor = FromPixels(pixels, width, height, false, hotX, hotY);
    if (cursor) madeHandles.push_back(cursor);
    return reinterpret_cast<Cursor>(cursor);
}

void DestroyCursor(Cursor cursor) {
    if (cursor && TakeMade(cursor)) ::DestroyCursor(reinterpret_cast<HCURSOR>(cursor));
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

Icon CreateIcon(const IconImage* images, int count) {
    // The system's icon holds one image; the largest one given is kept.
    const IconImage* best = nullptr;
    for (int i = 0; i < count; ++i) {
        if (images[i].pixels && images[i].width > 0 && images[i].height > 0 &&
            (!best || images[i].width > best->width))
            best = &images[i];
    }
    if (!best) return nullptr;
    HICON icon = FromPixels(best->pixels, best->width, best->height, true, 0, 0);
    if (icon) madeHandles.push_back(icon);
    return reinterpret_cast<Icon>(icon);
}

void DestroyIcon(Icon icon) {
    if (icon && TakeMade(icon)) ::DestroyIcon(reinterpret_cast<HICON>(icon));
}

Icon GetWindowIcon(Window window, uint32_t which) {
    return reinterpret_cast<Icon>(SendMessageA(ToHwnd(window), WM_GETICON, which, 0));
}

int IconImageCount(Icon icon) { return icon ? 1 : 0; }

IconImage GetIconImage(Icon icon, int index) {
    // The pixels stay with the last call.
    static std::vector<uint32_t> pixels;
    IconImage image;
    ICONINFO info{};
    if (!icon || index != 0 || !GetIconInfo(reinterpret_cast<HICON>(icon), &info)) return image;
    BITMAP bitmap{};
    if (info.hbmColor && GetObject(info.hbmColor, sizeof bitmap, &bitmap)) {
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof header.bmiHeader;
        header.bmiHeader.biWidth = bitmap.bmWidth;
        header.bmiHeader.biHeight = -bitmap.bmHeight;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        pixels.assign(static_cast<size_t>(bitmap.bmWidth) * bitmap.bmHeight, 0);
        HDC dc = GetDC(nullptr);
        if (GetDIBits(dc, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &header, DIB_RGB_COLORS)) {
            image.width = bitmap.bmWidth;
            image.height = bitmap.bmHeight;
            image.pixels = pixels.data();
        }
        ReleaseDC(nullptr, dc);
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return image;
}

}  // namespace zyn::plat
