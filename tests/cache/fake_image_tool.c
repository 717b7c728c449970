/* tests/cache/fake_image_tool.c - broken stand-ins for the image plug-in:
 * without the export, with an export returning null, with a table lacking
 * ImageLoad. The host must refuse each at start-up. */
#include <zynor/image_tool.h>

#if FAKE_NULL_TABLE
ImageToolInterface* U_GetInterface(void) { return 0; }
#elif FAKE_NO_LOAD
static void Release(ImageRecord* record) { (void)record; }
static ImageToolInterface table = {0, Release, 0};
ImageToolInterface* U_GetInterface(void) { return &table; }
#else
ZYN_EXPORT int SomethingElse(void) { return 0; }
#endif
