/* zynor/sound.h - the cache record of a sound, returned by CacheSound and
 * passed back to PlaySound. Owned by the cache until shutdown. */
#ifndef ZYNOR_SOUND_H
#define ZYNOR_SOUND_H

#include "abi.h"

typedef struct Sample Sample; /* the mixer's record */

typedef struct SoundEntry {
    char* name;        /* path given to CacheSound */
    uint32_t length;   /* sample frames of the loaded sound (0 when not loaded) */
    int32_t rate;      /* Hz */
    int32_t channels;  /* 1 or 2 */
    uint32_t reserved; /* always 0 */
    Sample* sample;    /* the mixer's record, null when not loaded */
} SoundEntry;

ZYN_OFF(SoundEntry, length, 4, 8);
ZYN_OFF(SoundEntry, rate, 8, 12);
ZYN_OFF(SoundEntry, channels, 12, 16);
ZYN_OFF(SoundEntry, reserved, 16, 20);
ZYN_OFF(SoundEntry, sample, 20, 24);
ZYN_SIZE(SoundEntry, 24, 32);

#endif
