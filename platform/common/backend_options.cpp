// platform/common/backend_options.cpp - the run's options from the command line and
// the environment, and their help text; the same on every build. Main thread.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/common/backend_options.h"
#include "platform/os.h"

namespace zyn::plat {

#ifdef _WIN32
const char* const kBackendNames = "win32";
const char* const kBackendHelp = "the backend: the system's own windows, DirectDraw and DirectSound";
const bool kHasHeadlessBackend = false;
#else
const char* const kBackendNames = "headless|sdl";
const char* const kBackendHelp = "the backend (default: sdl where a display answers, else headless)";
const bool kHasHeadlessBackend = true;
#endif

bool IsBackendName(const std::string& name) {
    const std::string names = std::string("|") + kBackendNames + "|";
    return !name.empty() && name.find('|') == std::string::npos && names.find("|" + name + "|") != std::string::npos;
}

namespace {

// Every option, in the order --help lists them. Those past scale go to extra.
struct OptionInfo {
    const char* name;
    const char* value;  // null: a flag ("--vsync", or "--vsync=0" to turn it off)
    const char* help;
    bool headless = false;  // only the in-memory backend reads it
};
constexpr OptionInfo kOptions[] = {
    {"platform", nullptr, nullptr},
    {"frames", "N", "close the window after N frames, so the run ends by itself"},
    {"vsync", nullptr, "present in step with the display's refresh (sdl; else as fast as frames run)"},
    {"scale", "N|auto", "the window at N times the game's size, or the largest that fits the screen"},
    {"virtual-clock", "MS", "a virtual clock moving MS (at most 10000) per frame: same game and input, same frames"},
    {"desktop", "WxHxBPP", "headless: desktop size and depth (default 1024x768x32)", true},
    {"modes", "LIST", "headless: the display modes listed, e.g. 640x480x16@60,800x600x32, or none", true},
    {"fail", "LIST", "headless: display calls that fail, CALL[=CODE][@NTH],...", true},
    {"lose", "LIST", "headless: surfaces lost before a frame, e.g. back@5,primary@7,all@9", true},
    {"pitch-pad", "BYTES", "headless: bytes added to every surface row", true},
    {"capture", "FRAMES", "headless: frames written as PNG: all, last or 1,5,10-20", true},
    {"capture-dir", "DIR", "headless: where the pictures go (default: capture)", true},
    {"sound-fail", "LIST", "headless: sound driver calls that fail, CALL[=CODE][@NTH],... or nodevice", true},
    {"audio-capture", "FILE", "headless: what was heard, written as a WAV file", true},
    {"script", "FILE", "headless: the input script, from a regular file", true},
    {"input", "TEXT", "headless: the input script inline, items separated by ';'", true},
};

bool IsFlag(const OptionInfo& option) {
    return !option.value && std::strcmp(option.name, "platform") != 0;
}

bool ParseCount(const std::string& text, int* out) {
    char* end = nullptr;
    const long v = strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 1000000000L) return false;
    *out = static_cast<int>(v);
    return true;
}

// Takes one option's value; returns what is wrong with it, or "" when it is good.
std::string Apply(BackendOptions* out, const std::string& key, const std::string& value, bool commandLine) {
    const std::string bad = "bad value for --" + key + ": '" + value + "'";
    if (key == "platform") {
        if (!IsBackendName(value)) {
            std::string choices = kBackendNames;
            for (size_t at; (at = choices.find('|')) != std::string::npos;) choices.replace(at, 1, " or ");
            return "unknown backend '" + value + "' (choose " + choices + ")";
        }
        out->name = value;
    } else if (key == "frames") {
        if (!ParseCount(value, &out->frames)) return bad + " (want a count of frames)";
    } else if (key == "virtual-clock") {
        int ms = 0;
        if (!ParseCount(value, &ms) || ms > kMaxVirtualFrameMs) {
            return bad + " (want milliseconds per frame, 0 to " + std::to_string(kMaxVirtualFrameMs) + ")";
        }
        out->virtualFrameMs = ms;
    } else if (key == "scale") {
        int scale = 0;
        if (value == "auto") {
            out->windowScale = 0;
        } else if (ParseCount(value, &scale) && scale >= 1) {
            out->windowScale = scale;
        } else {
            return bad + " (want a whole scale of 1 or more, or auto)";
        }
    } else if (key == "vsync") {
        if (value != "0" && value != "1") return bad + " (want 0 or 1)";
        out->vsync = value == "1";
    } else {
        out->extra.push_back(BackendOption{key, value, commandLine});
    }
    return "";
}

void Report(const std::string& problem, std::vector<std::string>* errors) {
    if (problem.empty()) return;
    if (errors) {
        errors->push_back(problem);
    } else {
        fprintf(stderr, "platform: %s (ignored)\n", problem.c_str());
    }
}

}  // namespace

const char* BackendOptions::Extra(const char* key) const {
    for (auto it = extra.rbegin(); it != extra.rend(); ++it) {
        if (it->key == key) return it->value.c_str();
    }
    return nullptr;
}

std::vector<std::string> ParseBackendOptions(int argc, char** argv, BackendOptions* out,
                                             std::vector<std::string>* errors) {
    BackendOptions parsed;
    for (const OptionInfo& option : kOptions) {
        if (const char* value = GetOptionEnvSetting(option.name)) {
            Report(Apply(&parsed, option.name, value, false), nullptr);
        }
    }
    std::vector<std::string> rest;
    bool optionsEnded = false;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        bool taken = false;
        if (i > 0 && !optionsEnded && strcmp(arg, "--") == 0) {
            // What follows is not an option, even with a leading dash.
            optionsEnded = true;
            rest.emplace_back(arg);
            continue;
        }
        if (i > 0 && !optionsEnded && strncmp(arg, "--", 2) == 0) {
            for (const OptionInfo& info : kOptions) {
                const char* option = info.name;
                const size_t n = strlen(option);
                if (strncmp(arg + 2, option, n) != 0) continue;
                if (arg[2 + n] == '=') {
                    Report(Apply(&parsed, option, arg + 3 + n, true), errors);
                    taken = true;
                } else if (arg[2 + n] == '\0') {
                    if (IsFlag(info)) {
                        Report(Apply(&parsed, option, "1", true), errors);
                    } else if (i + 1 < argc) {
                        Report(Apply(&parsed, option, argv[++i], true), errors);
                    } else {
                        Report(std::string("--") + option + " needs a value", errors);
                    }
                    taken = true;
                }
                if (taken) break;
            }
        }
        if (!taken) rest.emplace_back(arg);
    }
    if (out) *out = parsed;
    return rest;
}

std::string BackendOptionsHelp() {
    std::string text;
    for (const OptionInfo& o : kOptions) {
        if (o.headless && !kHasHeadlessBackend) continue;
        const char* value = std::strcmp(o.name, "platform") == 0 ? kBackendNames : o.value;
        const char* help = o.help ? o.help : kBackendHelp;
        std::string left = std::string("  --") + o.name + (value ? std::string(" ") + value : "");
        if (left.size() < 30) left.resize(30, ' ');
        text += left + " " + help + "\n";
    }
    return text;
}

}  // namespace zyn::plat
