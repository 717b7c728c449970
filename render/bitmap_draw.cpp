// render/bitmap_draw.cpp - DrawBitmap and DrawBitmapRegion: clip the source
// rectangle against the current target and hand both rectangles to the
// current blitter. Sums are taken in 64 bits so that no position overflows.
#include <cstdint>

#include "render/draw_state_access.h"

namespace zyn {

namespace {

void ClipAndBlit(Surface* s, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
    Surface* target = DrawableTarget();
    const Blitter blitter = GetDrawState().blitter;
    if (!target || !blitter) return;
    const int64_t W = target->width, H = target->height;

    int64_t dl = x, dt = y, dr = int64_t{x} + ex - sx, db = int64_t{y} + ey - sy;
    if (dr < 0 || db < 0 || x >= W || y >= H) return;
    int64_t sl = sx, st = sy, sr = ex, sb = ey;
    if (x < 0) {
        sl = int64_t{sx} - x;
        dl = 0;
    }
    if (y < 0) {
        st = int64_t{sy} - y;
        dt = 0;
    }
    if (dr >= W) {
        sr = ex - (dr - W);
        dr = W;
    }
    if (db >= H) {
        sb = ey - (db - H);
        db = H;
    }
    if (db - dt <= 0 || dr - dl <= 0 || sb - st <= 0 || sr - sl <= 0) return;

    auto i32 = [](int64_t v) { return static_cast<int32_t>(v); };
    const Rect S{i32(sl), i32(st), i32(sr), i32(sb)};
    const Rect D{i32(dl), i32(dt), i32(dr), i32(db)};
    blitter(*s, S, *target, D);
}

bool Drawable(const Surface* s) { return s && s->width > 0 && s->height > 0 && s->pixels; }

}  // namespace

void DrawBitmap(Surface* s, int32_t x, int32_t y) {
    if (!Drawable(s)) return;
    ClipAndBlit(s, x, y, 0, 0, s->width, s->height);
}

void DrawBitmapRegion(Surface* s, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
    if (!Drawable(s)) return;
    if (sx < 0 || sy < 0 || ex > s->width || ey > s->height) return;
    ClipAndBlit(s, x, y, sx, sy, ex, ey);
}

}  // namespace zyn
