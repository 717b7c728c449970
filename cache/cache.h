// cache/cache.h - the resource cache: bitmaps, animations and sounds by name,
// the shared table helpers (also used for the font table), and the shutdown
// flushes. Main thread only. Records never move and are never freed one by
// one; every service returns a record, never null.
#pragma once

#include <cstdint>
#include <cstdio>

#include <zynor/font.h>
#include <zynor/sound.h>
#include <zynor/surface.h>

namespace zyn {

// --- HostInterface slots ---
Surface* CreateSurface(const char* name, int32_t width, int32_t height);
Surface* CacheBitmap(const char* path);
SoundEntry* CacheSound(const char* path);
void SelectFrame(Surface* animation, int32_t frame);

// The mixer has freed every sample (it was shut down, or opened again): the
// entries let go of their records, which the next loads take for other files.
void ForgetSoundSamples();
// An entry whose sample was let go loads it again through the sound hook;
// any other entry is left as it is.
void ReloadForgottenSound(SoundEntry* sound);

// --- loading ---
// Empties the record, names it after `path` and decodes the file through the
// plug-in; quiet leaves out the "(WxHxBPP)\n" line (animation frames). A
// file that gives no picture is followed by a line saying why, after
// `faultContext` ("frame 2 (line 5) of 'walk.zan' is ") when given.
void LoadBitmapInto(Surface* record, const char* path, bool quiet, const char* faultContext = nullptr);

constexpr int kDescriptorLineBytes = 512;
constexpr int kDescriptorLineChars = 510;
// One line of an animation descriptor, without its line end; false at the
// end of the file (the buffer then keeps its previous text). A line of more
// than 510 characters is read to its end: the buffer keeps its first 510 and
// *tooLong, when given, is set.
bool ReadDescriptorLine(char* buffer, FILE* file, bool* tooLong = nullptr);
// The steps after "..caching bitmap": reads an open ".zan" descriptor into a
// named record and its frames. The caller closes the file.
void ReadAnimation(Surface* record, FILE* file);

// --- shutdown (the caller logs "-Bitmap Cache flush\n" and so on) ---
void FlushBitmapCache();
void FlushSoundCache();
// Releases the names the bitmap flush has left (none after FlushBitmapCache).
void ReleaseBitmapNames();
// Everything one bitmap record owns: name, pixels, frames with their names.
// Shutdown only: the game may hold any of it until then.
void ReleaseBitmapRecord(Surface* record);
// Leaves the record with its name only, for a new store under that name.
// What it owned is kept until the flush, since the game may still hold it.
void EmptyBitmapRecord(Surface* record);
// The frame buffer's store: like CreateSurface, reusing a kept store of the
// same size. A new store counts against the pixel budget but is never
// refused by it: the display checks the size first (and cannot do without).
Surface* CreateFrameBufferSurface(const char* name, int32_t width, int32_t height);
// CacheBitmap for the frame buffer's entry: the same lookup and log line, but
// no file is expected under that name, so no line says why none was found.
Surface* CacheFrameBufferEntry(const char* name);

// Gives a decoded store back to the plug-in; null is ignored.
void GiveBackDecoderStore(uint32_t* pixels);
// Frame pixels, frame names and the array itself.
void ReleaseFrameArray(Surface* frames, int32_t count);

// --- stores kept until the flush (kept_stores.cpp) ---
// A host store no record shows any more (an old frame buffer's).
void KeepHostStore(uint32_t* pixels, int32_t width, int32_t height);
// A host store an animation record shows now and then: kept, never reused.
void KeepShownStore(uint32_t* pixels);
void KeepDecoderStore(uint32_t* pixels);
void KeepFrames(Surface* frames, int32_t count);
// A kept store of KeepHostStore of exactly that size, handed over (not
// cleared); or null.
uint32_t* ReuseKeptHostStore(int32_t width, int32_t height);
// Whether ReuseKeptHostStore would find one.
bool HasKeptHostStore(int32_t width, int32_t height);
// Part of the bitmap flush.
void ReleaseKeptStores();

// --- the pixel budget (pixel_budget.cpp) ---
// Bytes of pixels the cache may hold for decoded images, blank surfaces and
// glyphs cut from images, together with the display's frame buffer and back
// surface; "pixel_budget_mb" in zynor.ini changes it.
constexpr uint64_t kDefaultPixelBudgetBytes = uint64_t{512} << 20;
void SetPixelBudgetBytes(uint64_t bytes);
uint64_t PixelBudgetBytes();
uint64_t PixelBytesHeld();
void ResetPixelBytesHeld();
// 4 x width x height, 0 for a side below 1; never overflows.
uint64_t StoreBytes(int64_t width, int64_t height);
// A file refused for the budget, by its decoded size; RefusedBefore is true
// while that size still would not fit, so the file need not be decoded again.
void RememberRefusal(const char* path, uint64_t bytes);
bool RefusedBefore(const char* path);
// Counts the bytes as held; false, counting nothing, when they do not fit.
bool TakePixelBytes(uint64_t bytes);
// Counts them whether they fit or not: for stores that were checked first.
void CountPixelBytes(uint64_t bytes);
void GiveBackPixelBytes(uint64_t bytes);
// What is left of the budget.
uint64_t PixelBytesFree();
// A NewPixelStore counted against the budget; null with *overBudget set when
// it does not fit. Release with ReleaseBudgetedPixelStore and the same size.
uint32_t* NewBudgetedPixelStore(int32_t width, int32_t height, bool* overBudget);
void ReleaseBudgetedPixelStore(uint32_t* pixels, int32_t width, int32_t height);

// --- table helpers, one set for the bitmap, sound and font tables ---
// The first record in use whose name equals `name` byte for byte; null for a
// null name or none.
Surface* FindBitmap(const char* name);
SoundEntry* FindSound(const char* name);
BitmapFont* FindFont(const char* name);

// The next free record of a table, counted as taken. A full table logs one
// "WARN: ... table full" line and hands out that table's spare record instead:
// zeroed, outside the table, and to be left empty by the caller, so that it
// draws and plays nothing. Check with IsSpareRecord before loading into it.
Surface* NextBitmapRecord(const char* name);
SoundEntry* NextSoundRecord(const char* name);
BitmapFont* NextFontRecord(const char* name);

// The spare record of each kind, zeroed on every call; also what a service
// gives for a null path.
template <class Record> Record* SpareRecord();
template <class Record> bool IsSpareRecord(const Record* record);

// Owned copy of a record name (std::malloc); null stays null. Free with
// ReleaseName.
char* CopyName(const char* name);
void ReleaseName(char* name);

// Host-allocated pixel stores (the frame buffer, blank surfaces): zero-filled,
// null for a side below 1 or more than 2 GiB; released by the bitmap flush
// with ReleasePixelStore.
constexpr uint64_t kMaxPixelStoreBytes = 0x7FFFFFFF;  // also keeps a 32-bit size_t from wrapping
uint32_t* NewPixelStore(int32_t width, int32_t height);
void ReleasePixelStore(uint32_t* pixels);

}  // namespace zyn
