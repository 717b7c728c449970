// cache/plugin.h - the image decoder plug-in, loaded once at core start-up
// and kept for the whole run. Main thread only.
#pragma once

#include <string>

#include <zynor/image_tool.h>

namespace zyn {

// Loads "image_tool.dll" (the platform's file name) and asks it for its table.
// Null, with the library released again, when the library or its export is
// missing, the export returns null or the table lacks ImageLoad/ImageRelease.
// A second call returns the table already loaded.
const ImageToolInterface* LoadImageTool();
// Why the last LoadImageTool failed: the file not found with the folders
// tried, or what the file lacked.
const char* ImageToolError();
// The table loaded by LoadImageTool, or null.
const ImageToolInterface* ImageTool();
// Releases the library; only for tests that load it more than once.
void UnloadImageTool();

}  // namespace zyn
