// platform/headless/headless_options.h - the headless backend's run options
// read from BackendOptions: desktop, modes, display and sound failures, pitch
// padding, picture and sound capture, and the input script. Main thread.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/soft/display_system.h"
#include "platform/headless/input_script.h"
#include "platform/headless/replay_file.h"
#include "platform/soft/run_capture.h"
#include "platform/soft/sound_system.h"

namespace zyn::plat {

struct HeadlessConfig {
    int desktopWidth = 1024;
    int desktopHeight = 768;
    int desktopDepth = 32;       // 15: 16 bits in 5-5-5
    DisplaySetup display;
    CaptureConfig capture;
    std::vector<ScriptItem> script;
    SoundSetup sound;
    bool replaying = false;      // --replay: the recording's items, times and facts
    ReplayFile replay;
    // One line per bad value, which was left at its default.
    std::vector<std::string> problems;
};

HeadlessConfig ReadHeadlessConfig(const BackendOptions& options);
// The problems ReadHeadlessConfig finds in these options.
std::vector<std::string> HeadlessOptionProblems(const BackendOptions& options);

}  // namespace zyn::plat
