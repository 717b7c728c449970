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

// --- loading ---
// Empties the record, names it after `path` and decodes the file through the
// plug-in; quiet leaves out the "(WxHxBPP)\n" line (animation frames).
void LoadBitmapInto(Surface* record, const char* path, bool quiet);

constexpr int kDescriptorLineBytes = 512;
// One line of an animation descriptor, without its line end; false at the
// end of the file (the buffer then keeps its previous text).
bool ReadDescriptorLine(char* buffer, FILE* file);
// The steps after "..caching bitmap": reads an open ".zan" descriptor into a
// named record and its frames. The caller closes the file.
void ReadAnimation(Surface* record, FILE* file);

// --- shutdown (the caller logs "-Bitmap Cache flush\n" and so on) ---
void FlushBitmapCache();
void FlushSoundCache();
// Releases the names the bitmap flush has left (none after FlushBitmapCache).
void ReleaseBitmapNames();
// Everything one bitmap record owns: name, pixels, frames with their names.
void ReleaseBitmapRecord(Surface* record);
// The same but the name, for a record that gets a new store under its name.
void EmptyBitmapRecord(Surface* record);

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
uint32_t* NewPixelStore(int32_t width, int32_t height);
void ReleasePixelStore(uint32_t* pixels);

}  // namespace zyn
