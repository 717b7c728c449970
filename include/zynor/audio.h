/* zynor/audio.h - the mixer's table of services and its sample record.
 * The game program gets the table from Query("SOMX", "GetInterface"); it is
 * static and lives for the whole process. Every slot runs on the caller's
 * (main) thread unless its line says otherwise; the mixer's own feeding
 * thread runs SOMX_Update. "id" is a channel id: 0 never names a channel,
 * -1 means every channel where a slot says so; an unmatched id does nothing
 * and gets the result its line names. */
#ifndef ZYNOR_AUDIO_H
#define ZYNOR_AUDIO_H

#include "abi.h"
#include "sound.h"

#define AUDIO_INTERFACE_VERSION 1

/* Sample kinds. */
#define SAMPLE_NULL 0    /* silent: a null sample or a failed load */
#define SAMPLE_PCM 1     /* data holds the PCM */
#define SAMPLE_STREAM 2  /* data holds the whole Ogg file, decoded while playing */
#define SAMPLE_DYNAMIC 3 /* segments lists the music segments; set by the game only */

/* Load flags of SOMX_LoadSample (kept in Sample.flags). Any non-zero value
 * turns the size rule off: an Ogg file without SAMPLE_LOAD_STREAM decodes. */
#define SAMPLE_LOAD_STREAM 1 /* keep an Ogg file compressed whatever its size */
#define SAMPLE_LOAD_DECODE 4 /* decode an Ogg file to PCM whatever its size (the cache's flags) */
#define SAMPLE_LOAD_NULL 8   /* create an empty named record; no file is opened */

/* Entries of a dynamic list (Sample.segments). */
#define SAMPLE_MAX_SEGMENTS 32

/* Flags of SOMX_Play. */
#define PLAY_LOOP 1

/* Transition bits of SOMX_DynSwitchSample; the first that applies, in this
 * order, decides: cut, slow cross-fade, cross-fade (in step with 128). With
 * none of 4, 8, 32 the new list is queued: the segment playing ends first. */
#define TRANSITION_QUEUE 0
#define TRANSITION_CUT 4              /* the new list at once, on the channel's id */
#define TRANSITION_CROSSFADE 8        /* the new list fades in over a second */
#define TRANSITION_SLOW_CROSSFADE 32  /* the same over five seconds */
#define TRANSITION_IN_STEP 128        /* with 8: the new list starts where the old one is */

/* Results of SOMX_GetState. */
#define CHANNEL_STOPPED 0  /* no such channel: never started, or finished */
#define CHANNEL_PLAYING 1
#define CHANNEL_PAUSED 2

/* One loaded sound, owned by the mixer's sample table until SOMX_ShutdownAudio.
 * The game reads it and may build a dynamic list (kind 3) in a record it
 * loaded with SAMPLE_LOAD_NULL: set channels, rate, segments, segmentCount,
 * then kind. The mixer's thread reads samples that channels play. */
struct Sample {
    char* name;              /* the file name given to SOMX_LoadSample; null: free record */
    int32_t instances;       /* channels playing it now */
    int32_t kind;            /* SAMPLE_* */
    int32_t flags;           /* the load flags */
    int32_t channels;        /* 1 or 2 (0 after a failed load) */
    int32_t bits;            /* 16 for Ogg; the header's value for WAV */
    int32_t rate;            /* Hz */
    uint8_t* data;           /* kind 1: PCM; kind 2: the Ogg file's bytes */
    int32_t length;          /* bytes at data */
    int32_t decodedLength;   /* kind 2: bytes of 16-bit PCM the stream decodes to */
    int32_t reserved[5];     /* not used by the mixer */
    Sample* segments[SAMPLE_MAX_SEGMENTS]; /* kind 3: the segments in playing order */
    int32_t segmentCount;    /* kind 3: entries of segments in use, 1..SAMPLE_MAX_SEGMENTS */
};

/* Receives every mixer log line (no line break unless the line has one);
 * called on the main thread and on the feeding thread. Result ignored. */
typedef int32_t (*SOMX_LogSink)(const char* text);

typedef struct AudioInterface {
    int32_t version; /* AUDIO_INTERFACE_VERSION */
    /* Opens the device with channelCount voices (the last four stereo) and,
     * unless noFeedingThread, starts the thread that runs SOMX_Update every
     * 52 ms. Called once by the host at start-up; false: no sound. */
    bool (*SOMX_InitAudio)(int32_t rate, int32_t channelCount, int32_t noFeedingThread);
    /* Stops and awaits the thread, frees every sample, releases the device. */
    void (*SOMX_ShutdownAudio)(void);
    /* Replaces the log sink; null drops the lines. The host sets its own. */
    void (*SOMX_SetLogCallback)(SOMX_LogSink sink);
    /* Clamps to 0..1, stores, re-applies to every playing channel. */
    void (*SOMX_SetMasterVolume)(float volume);
    float (*SOMX_GetMasterVolume)(void);
    /* Finds a sample by exact name or loads it (SAMPLE_LOAD_* flags). Never
     * null: a failed load gives a silent record. The mixer owns the record. */
    Sample* (*SOMX_LoadSample)(const char* fileName, int32_t flags);
    /* Starts the sample on a free channel (PLAY_LOOP); its fresh id, or 0
     * when nothing started. */
    int32_t (*SOMX_Play)(Sample* sample, float volume, float pan, uint32_t flags);
    /* Frequency = the sample's rate x factor, within 100..100000 Hz; -1: every channel. */
    void (*SOMX_SetPitch)(int32_t id, float factor);
    /* Stores volume (unclamped), applies master x volume; -1: every channel. */
    void (*SOMX_SetVolume)(int32_t id, float volume);
    /* Clamps to -1 (left)..1 (right), stores, applies; -1: every channel. */
    void (*SOMX_SetPan)(int32_t id, float pan);
    /* Switches looping; switched off it returns the whole passes heard; 0 for an unmatched id. */
    int32_t (*SOMX_SetLooping)(int32_t id, int32_t loop);
    /* Stops or restarts the channel where it was; -1: every channel. */
    void (*SOMX_SetPaused)(int32_t id, int32_t paused);
    float (*SOMX_GetPitch)(int32_t id);   /* 0.0 for an unmatched id */
    float (*SOMX_GetVolume)(int32_t id);  /* 0.0 for an unmatched id */
    float (*SOMX_GetPan)(int32_t id);     /* 0.0 for an unmatched id */
    int32_t (*SOMX_GetLooping)(int32_t id); /* -1 for an unmatched id */
    int32_t (*SOMX_GetPaused)(int32_t id);  /* -1 for an unmatched id */
    Sample* (*SOMX_GetSample)(int32_t id);  /* the channel's sample; null for an unmatched id */
    /* CHANNEL_STOPPED (no such channel: never started or finished),
     * CHANNEL_PLAYING or CHANNEL_PAUSED. */
    int32_t (*SOMX_GetState)(int32_t id);
    /* Moves the channel's segment music to another kind-3 list by queue,
     * cut or cross-fade (TRANSITION_* bits). */
    void (*SOMX_DynSwitchSample)(int32_t id, Sample* list, int32_t startSegment, int32_t transition);
    /* Finishes the channel; -1: every channel. */
    void (*SOMX_Stop)(int32_t id);
    /* Advances fades and refills every ring. Run by the feeding thread; the
     * caller runs it itself when SOMX_InitAudio had noFeedingThread set. */
    void (*SOMX_Update)(void);
    /* false stops every buffer; true restarts every unpaused channel. */
    void (*SOMX_SetActive)(bool active);
} AudioInterface;

ZYN_OFF(Sample, instances, 4, 8);
ZYN_OFF(Sample, kind, 8, 12);
ZYN_OFF(Sample, flags, 12, 16);
ZYN_OFF(Sample, channels, 16, 20);
ZYN_OFF(Sample, bits, 20, 24);
ZYN_OFF(Sample, rate, 24, 28);
ZYN_OFF(Sample, data, 28, 32);
ZYN_OFF(Sample, length, 32, 40);
ZYN_OFF(Sample, decodedLength, 36, 44);
ZYN_OFF(Sample, reserved, 40, 48);
ZYN_OFF(Sample, segments, 60, 72);
ZYN_OFF(Sample, segmentCount, 188, 328);
ZYN_SIZE(Sample, 192, 336);

ZYN_OFF(AudioInterface, SOMX_InitAudio, 4, 8);
ZYN_OFF(AudioInterface, SOMX_ShutdownAudio, 8, 16);
ZYN_OFF(AudioInterface, SOMX_SetLogCallback, 12, 24);
ZYN_OFF(AudioInterface, SOMX_SetMasterVolume, 16, 32);
ZYN_OFF(AudioInterface, SOMX_GetMasterVolume, 20, 40);
ZYN_OFF(AudioInterface, SOMX_LoadSample, 24, 48);
ZYN_OFF(AudioInterface, SOMX_Play, 28, 56);
ZYN_OFF(AudioInterface, SOMX_SetPitch, 32, 64);
ZYN_OFF(AudioInterface, SOMX_SetVolume, 36, 72);
ZYN_OFF(AudioInterface, SOMX_SetPan, 40, 80);
ZYN_OFF(AudioInterface, SOMX_SetLooping, 44, 88);
ZYN_OFF(AudioInterface, SOMX_SetPaused, 48, 96);
ZYN_OFF(AudioInterface, SOMX_GetPitch, 52, 104);
ZYN_OFF(AudioInterface, SOMX_GetVolume, 56, 112);
ZYN_OFF(AudioInterface, SOMX_GetPan, 60, 120);
ZYN_OFF(AudioInterface, SOMX_GetLooping, 64, 128);
ZYN_OFF(AudioInterface, SOMX_GetPaused, 68, 136);
ZYN_OFF(AudioInterface, SOMX_GetSample, 72, 144);
ZYN_OFF(AudioInterface, SOMX_GetState, 76, 152);
ZYN_OFF(AudioInterface, SOMX_DynSwitchSample, 80, 160);
ZYN_OFF(AudioInterface, SOMX_Stop, 84, 168);
ZYN_OFF(AudioInterface, SOMX_Update, 88, 176);
ZYN_OFF(AudioInterface, SOMX_SetActive, 92, 184);
ZYN_SIZE(AudioInterface, 96, 192);

#endif
