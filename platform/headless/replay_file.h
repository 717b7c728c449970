// platform/headless/replay_file.h - a recording read for --replay: the
// header's facts, the input items, the time of each pass, and where the
// file was cut short. Pure apart from reading the file.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/input_script.h"
#include "platform/recording.h"

namespace zyn::plat {

struct ReplayFile {
    Replay replay;                  // facts and pass times
    std::vector<ScriptItem> items;  // input, of the passes that read their time
    int lastPass = 0;               // the last pass with its time
    // Empty for a whole recording; else how it ends, for the line said
    // when the replay gets there.
    std::string cut;
};

// The text of a recording; problems get a line each (bad items are skipped).
ReplayFile ParseReplay(const std::string& text, const std::string& origin, std::vector<std::string>* problems);
// Parses the facts of a "desktop" line ("800x600x24"); false when malformed.
bool ParseDesktopFact(const std::string& text, int* width, int* height, int* depth);

}  // namespace zyn::plat
