// platform/web/web_page.h - what the backend asks of the page, written in
// JavaScript (library_zynor.js). Main thread.
#pragma once

#include <cstdint>

extern "C" {

// Returns at the page's next animation frame (or within a quarter second
// where the browser paints none, as in a background tab): the stack unwinds
// meanwhile and the browser runs its events.
void zyn_web_wait_frame(void);
// A frame of the run ended; the page's own listeners hear of it.
void zyn_web_frame_done(int frame);
// The canvas's size in pixels (its size on the page follows).
void zyn_web_set_canvas_size(int width, int height);
void zyn_web_set_title(const char* utf8);
// A CSS cursor keyword ("default", "none", ...), or a picture of ARGB pixels.
void zyn_web_set_cursor_name(const char* name);
void zyn_web_set_cursor_pixels(const uint32_t* argb, int width, int height, int hotX, int hotY);
// Shows rows of 32-bit pixels (blue, green, red, unused in memory; pitchBytes
// apart, width x height) with their part src stretched into dest of the
// canvas, nothing outside clip; the rest of the canvas black.
void zyn_web_present(const uint8_t* pixels, int pitchBytes, int width, int height, int srcX, int srcY, int srcW,
                     int srcH, int destX, int destY, int destW, int destH, int clipX, int clipY, int clipW,
                     int clipH);
// Screen size in CSS pixels, for the desktop the host sees.
int zyn_web_screen_width(void);
int zyn_web_screen_height(void);
// Sound: false when the page cannot play (no AudioWorklet). Frames are
// 16-bit stereo at the rate opened with; the page keeps them until played.
int zyn_web_audio_open(int rate);
void zyn_web_audio_write(const int16_t* frames, int count);
void zyn_web_audio_close(void);
void zyn_web_message_box(const char* text, const char* caption);
// A point in the canvas's CSS pixels (clientX, clientY on the page) in
// canvas pixels; false when the canvas is not on the page.
int zyn_web_canvas_point(double clientX, double clientY, int* x, int* y);

}
