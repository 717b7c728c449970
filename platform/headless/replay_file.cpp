// platform/headless/replay_file.cpp - reading a recording back: "# KEY
// VALUE" lines before the first item are its facts, "# end after pass N"
// closes a whole one, `time` items become the passes' times, and whatever
// follows the last pass that read its time (or a last line without its
// line end) is what a cut-short file lost.
#include "platform/headless/replay_file.h"

#include <cstdio>

namespace zyn::plat {

bool ParseDesktopFact(const std::string& text, int* width, int* height, int* depth) {
    char tail = 0;
    if (sscanf(text.c_str(), "%dx%dx%d%c", width, height, depth, &tail) != 3) return false;
    const bool depthOk = *depth == 8 || *depth == 15 || *depth == 16 || *depth == 24 || *depth == 32;
    return depthOk && *width > 0 && *height > 0 && *width <= 16384 && *height <= 16384;
}

ReplayFile ParseReplay(const std::string& text, const std::string& origin, std::vector<std::string>* problems) {
    ReplayFile out;
    std::string whole = text;
    bool lostLine = false;
    if (!whole.empty() && whole.back() != '\n') {
        // The writer stopped inside a line: what it had of it is no item.
        whole.erase(whole.find_last_of('\n') == std::string::npos ? 0 : whole.find_last_of('\n') + 1);
        lostLine = true;
    }
    bool ended = false;
    bool inHeader = true;
    size_t at = 0;
    while (at < whole.size()) {
        size_t end = whole.find('\n', at);
        if (end == std::string::npos) end = whole.size();
        std::string line = whole.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("# end after pass ", 0) == 0) ended = true;
        if (!inHeader || line.empty()) continue;
        if (line.rfind("# ", 0) != 0) {
            inHeader = line[0] == '#';
            continue;
        }
        const size_t space = line.find(' ', 2);
        if (space == std::string::npos) continue;
        out.replay.facts[line.substr(2, space - 2)] = line.substr(space + 1);
    }
    std::vector<ScriptItem> items = ParseInputScript(whole, origin, problems);
    for (const ScriptItem& item : items) {
        if (item.op != ScriptOp::Time) continue;
        auto& times = out.replay.passMs;
        if (times.size() < static_cast<size_t>(item.frame)) times.resize(static_cast<size_t>(item.frame), 0);
        times[static_cast<size_t>(item.frame) - 1] = static_cast<uint32_t>(item.a);
        if (item.frame > out.lastPass) out.lastPass = item.frame;
    }
    bool lostItems = false;
    for (const ScriptItem& item : items) {
        if (item.op == ScriptOp::Time) continue;
        if (item.frame > out.lastPass) {
            lostItems = true;
            continue;
        }
        if (item.op == ScriptOp::Host) {
            out.replay.hostItems.push_back(HostItem{item.frame, item.word, item.text});
        } else {
            out.items.push_back(item);
        }
    }
    if (lostLine || lostItems || !ended) {
        out.cut = origin + " is cut short after pass " + std::to_string(out.lastPass) + " (" +
                  (lostLine ? "its last line is incomplete" : lostItems ? "the next pass has no time" : "it has no end line") +
                  "): the replay ends there";
    }
    return out;
}

}  // namespace zyn::plat
