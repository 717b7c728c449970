// platform/backend.cpp - option parsing, the choice of backend, and the
// frame bookkeeping every backend shares: the frame count, the virtual
// clock's step and the frame limit. Main thread.
#include "platform/backend.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "platform/driver.h"
#include "platform/headless/headless_options.h"
#include "platform/message_queue.h"
#include "platform/native_events.h"
#include "platform/os.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace zyn::plat {

std::unique_ptr<Driver> CreateHeadlessDriver();
std::unique_ptr<Driver> CreateSdlDriver();  // null when built without SDL

namespace {

// Every option, in the order --help lists them. Those past vsync go to extra.
struct OptionInfo {
    const char* name;
    const char* value;  // null: a flag ("--vsync", or "--vsync=0" to turn it off)
    const char* help;
};
constexpr OptionInfo kOptions[] = {
    {"platform", "headless|sdl", "the backend (default: sdl where a display answers, else headless)"},
    {"frames", "N", "close the window after N frames, so the run ends by itself"},
    {"vsync", nullptr, "present in step with the display's refresh (sdl; else as fast as frames run)"},
    {"virtual-clock", "MS", "a virtual clock moving MS per frame: same game and input, same frames"},
    {"desktop", "WxHxBPP", "headless: desktop size and depth (default 1024x768x32)"},
    {"modes", "LIST", "headless: the display modes listed, e.g. 640x480x16@60,800x600x32, or none"},
    {"fail", "LIST", "headless: display calls that fail, CALL[=CODE][@NTH],..."},
    {"lose", "LIST", "headless: surfaces lost before a frame, e.g. back@5,primary@7,all@9"},
    {"pitch-pad", "BYTES", "headless: bytes added to every surface row"},
    {"capture", "FRAMES", "headless: frames written as PNG: all, last or 1,5,10-20"},
    {"capture-dir", "DIR", "headless: where the pictures go (default: capture)"},
    {"sound-fail", "LIST", "headless: sound driver calls that fail, CALL[=CODE][@NTH],... or nodevice"},
    {"audio-capture", "FILE", "headless: what was heard, written as a WAV file"},
    {"script", "FILE", "headless: the input script, from a file"},
    {"input", "TEXT", "headless: the input script inline, items separated by ';'"},
};

struct BackendRun {
    BackendOptions options;
    std::unique_ptr<Driver> driver;
    int framesDone = 0;
    bool closing = false;   // the frame limit has asked the window to close
};

BackendRun run;
// Kept past StopBackend: the exit code is decided after the backend stops.
bool runFailed = false;

std::string EnvName(const char* option) {
    std::string name = "ZYNOR_";
    for (const char* c = option; *c; ++c) name += *c == '-' ? '_' : static_cast<char>(toupper(*c));
    return name;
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
        if (value != "headless" && value != "sdl") return "unknown backend '" + value + "' (choose headless or sdl)";
        out->name = value;
    } else if (key == "frames") {
        if (!ParseCount(value, &out->frames)) return bad + " (want a count of frames)";
    } else if (key == "virtual-clock") {
        if (!ParseCount(value, &out->virtualFrameMs)) return bad + " (want milliseconds per frame)";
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

bool HasDisplay() {
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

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
        if (const char* value = getenv(EnvName(option.name).c_str())) {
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
                    if (!info.value) {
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
        std::string left = std::string("  --") + o.name + (o.value ? std::string(" ") + o.value : "");
        if (left.size() < 30) left.resize(30, ' ');
        text += left + " " + o.help + "\n";
    }
    return text;
}

std::vector<std::string> CheckCommandLineOptions(const BackendOptions& options) {
    BackendOptions given = options;
    given.extra.clear();
    for (const BackendOption& o : options.extra) {
        if (o.commandLine) given.extra.push_back(o);
    }
    if (given.extra.empty()) return {};
    return HeadlessOptionProblems(given);
}

bool StartBackend(const BackendOptions& options) {
    StopBackend();
    runFailed = false;
    run.options = options;
    const bool chosen = !run.options.name.empty();
    if (!chosen) run.options.name = HasDisplay() ? "sdl" : "headless";
    run.driver = run.options.name == "sdl" ? CreateSdlDriver() : CreateHeadlessDriver();
    if (!run.driver && !chosen) {
        run.options.name = "headless";
        run.driver = CreateHeadlessDriver();
    }
    if (!run.driver) {
        fprintf(stderr, "platform: the %s backend is not built in\n", run.options.name.c_str());
        return false;
    }
    SetActiveDriver(run.driver.get());
    bool started = run.driver->Start(run.options);
    if (!started && !chosen && run.options.name == "sdl") {
        // A display variable with nothing behind it: the run still goes on, visibly headless.
        fprintf(stderr, "platform: %s; running headless\n", run.driver->StartError().c_str());
        SetActiveDriver(nullptr);
        run.options.name = "headless";
        run.driver = CreateHeadlessDriver();
        SetActiveDriver(run.driver.get());
        started = run.driver->Start(run.options);
    }
    if (!started) {
        const std::string& why = run.driver->StartError();
        fprintf(stderr, "platform: the %s backend did not start%s%s\n", run.options.name.c_str(),
                why.empty() ? "" : ": ", why.c_str());
        SetActiveDriver(nullptr);
        run.driver.reset();
        return false;
    }
    if (run.options.virtualFrameMs > 0) StartVirtualClock(0);
    if (run.options.name == "headless" && run.options.frames <= 0) {
        fputs("platform: headless run without a frame limit: it runs until the game quits; "
              "bound it with --frames N, or stop it with Ctrl+C\n",
              stderr);
    }
    return true;
}

void StopBackend() {
    if (run.driver) {
        runFailed = runFailed || run.driver->RunFailed();
        ResetWindowSystem();
        run.driver->Stop();
        SetActiveDriver(nullptr);
        run.driver.reset();
    }
    ResetMessageQueue();
    ResetNativeInput();
    StopVirtualClock();
    run.framesDone = 0;
    run.closing = false;
}

const BackendOptions& CurrentBackend() { return run.options; }

int RunExitCode(int hostExitCode) {
    const bool failed = runFailed || (run.driver && run.driver->RunFailed());
    return hostExitCode == 0 && failed ? kBackendFailedExitCode : hostExitCode;
}

int FramesDone() { return run.framesDone; }

void SetVsync(bool on) {
    run.options.vsync = on;
    if (run.driver) run.driver->SetVsync(on);
}

bool RunIsInteractive() {
    return run.driver && run.options.name != "headless" && run.options.frames <= 0 && StdinIsTerminal();
}

void FrameDone() {
    ++run.framesDone;
    if (run.options.virtualFrameMs > 0) AdvanceVirtualClock(static_cast<uint32_t>(run.options.virtualFrameMs));
    if (run.driver) run.driver->FrameDone();
    if (run.options.frames <= 0 || run.framesDone < run.options.frames || run.closing) return;
    // The limit ends the run as a user would: the window is asked to close.
    run.closing = true;
    if (Window window = MainWindow()) {
        PostMessage(window, WM_CLOSE, 0, 0);
    } else {
        PostQuitMessage(0);
    }
}

}  // namespace zyn::plat
