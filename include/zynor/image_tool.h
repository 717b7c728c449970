/* zynor/image_tool.h - the image decoder plug-in (image_tool.so / .dll).
 * The host loads it at start-up, calls U_GetInterface once and keeps the
 * table for the whole run. ImageLoad fills a host-owned record; its pixel
 * store belongs to the plug-in until ImageRelease gives it back. */
#ifndef ZYNOR_IMAGE_TOOL_H
#define ZYNOR_IMAGE_TOOL_H

#include "abi.h"

typedef struct ImageRecord {
    int32_t reserved0;
    int32_t bitsPerPixel; /* bit depth of the file (informational) */
    int32_t width;
    int32_t height;
    uint32_t flags;       /* bit 0: the image has an alpha channel */
    int32_t reserved5;
    uint8_t* pixels;      /* width * height * 4 bytes: red, green, blue, alpha */
} ImageRecord;

#define IMAGE_HAS_ALPHA 1u

typedef struct ImageToolInterface {
    void* reserved;                                       /* unused by the host */
    void (*ImageRelease)(ImageRecord* record);            /* frees record->pixels */
    bool (*ImageLoad)(ImageRecord* record, const char* path);
} ImageToolInterface;

typedef ImageToolInterface* (*U_GetInterfaceFn)(void);
ZYN_EXTERN_C ZYN_EXPORT ImageToolInterface* U_GetInterface(void);

ZYN_OFF(ImageRecord, bitsPerPixel, 4, 4);
ZYN_OFF(ImageRecord, width, 8, 8);
ZYN_OFF(ImageRecord, height, 12, 12);
ZYN_OFF(ImageRecord, flags, 16, 16);
ZYN_OFF(ImageRecord, pixels, 24, 24);
ZYN_SIZE(ImageRecord, 28, 32);
ZYN_OFF(ImageToolInterface, ImageRelease, 4, 8);
ZYN_OFF(ImageToolInterface, ImageLoad, 8, 16);
ZYN_SIZE(ImageToolInterface, 12, 24);

#endif
