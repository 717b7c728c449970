// plugins/image_tool/image_tool.cpp - the plug-in's one export: the table the
// host reads once at start-up and keeps for the whole run.
#include <zynor/image_tool.h>

#include "decode.h"

namespace {

bool ImageLoad(ImageRecord* record, const char* path) {
    return zyn::imagetool::LoadImageFile(record, path);
}

void ImageRelease(ImageRecord* record) { zyn::imagetool::ReleaseImage(record); }

ImageToolInterface table = {nullptr, ImageRelease, ImageLoad};

}  // namespace

ImageToolInterface* U_GetInterface(void) { return &table; }
