// host/record.cpp - what the host adds to a recording and checks in a
// replay: the header's facts of the host, the game program (its file's
// size and hash), the display and audio parameters and the settings that
// change what the game sees; a replay refuses another program unless
// forced, and takes the recorded settings. Main thread.
#include "host/record.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "base/config.h"
#include "base/log.h"
#include "host/host.h"
#include "platform/backend.h"
#include "platform/os.h"
#include "platform/recording.h"

namespace zyn {

namespace {

std::string requestedPath;  // --record, which wins over the setting

// FNV-1a, 64 bits: enough to tell two builds of a program apart.
bool HashFile(const std::string& path, uint64_t* size, uint64_t* hash) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint64_t h = 0xcbf29ce484222325ull;
    uint64_t n = 0;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (size_t i = 0; i < got; ++i) h = (h ^ buffer[i]) * 0x100000001b3ull;
        n += got;
    }
    const bool ok = !std::ferror(file);
    std::fclose(file);
    *size = n;
    *hash = h;
    return ok;
}

// "prog.so 48213 fnv1a64:9f3c0e1d2b4a5c6d"; the size "?" when unreadable.
std::string ProgramIdentity() {
    const std::string name = plat::ModuleFileName("prog.dll");
    uint64_t size = 0, hash = 0;
    if (!HashFile(plat::FindModuleFile("prog.dll"), &size, &hash)) return name + " ?";
    char text[64];
    std::snprintf(text, sizeof text, " %" PRIu64 " fnv1a64:%016" PRIx64, size, hash);
    return name + text;
}

std::string SettingsFact() {
    const Settings& s = GetSettings();
    return "enable_console=" + std::to_string(s.enable_console) + " pixel_budget_mb=" +
           std::to_string(s.pixel_budget_mb) + " sound_budget_mb=" + std::to_string(s.sound_budget_mb);
}

// One "name=value" of the settings fact; false when it is not there.
bool SettingIn(const std::string& fact, const std::string& name, int32_t* value) {
    const size_t at = (" " + fact).find(" " + name + "=");
    if (at == std::string::npos) return false;
    long v = 0;
    if (std::sscanf(fact.c_str() + at + name.size() + 1, "%ld", &v) != 1) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

}  // namespace

void RequestRecording(const std::string& path) { requestedPath = path; }

void ApplyReplayedSettings() {
    const char* fact = plat::ReplayFact("settings");
    if (!fact) return;
    Settings& s = GetSettings();
    SettingIn(fact, "enable_console", &s.enable_console);
    SettingIn(fact, "pixel_budget_mb", &s.pixel_budget_mb);
    SettingIn(fact, "sound_budget_mb", &s.sound_budget_mb);
}

bool CheckReplayedProgram() {
    const char* recorded = plat::ReplayFact("program");
    if (!plat::Replaying() || !recorded) return true;
    const std::string here = ProgramIdentity();
    if (here == recorded) return true;
    if (plat::ReplayTakesAnyProgram()) {
        Log("> replay: the program is not the one recorded (%s; this one: %s); replayed anyway\n", recorded,
            here.c_str());
        return true;
    }
    Log("<= Replay refused: the program is not the one recorded (%s; this one: %s); --force-replay replays it "
        "anyway\n",
        recorded, here.c_str());
    return false;
}

void StartRunRecording() {
    const std::string path = requestedPath.empty() ? GetSettings().record : requestedPath;
    if (path.empty() || !plat::StartRecording(path)) return;
    const HostInterface& host = GetHostCore().table;
    plat::RecordFact("host", std::string("zynor ") + ZYNOR_VERSION + " (build 00" + std::to_string(kBuildNumber) + ")");
    plat::RecordFact("program", ProgramIdentity());
    plat::RecordFact("video", std::to_string(host.videoWidth) + "x" + std::to_string(host.videoHeight) + "x" +
                                  std::to_string(host.videoBpp) + (host.windowed ? " windowed" : " fullscreen"));
    plat::RecordFact("audio", std::to_string(host.audioRate) + " Hz, " + std::to_string(host.audioChannels) +
                                  " channels" + (GetHostCore().audioEnabled ? "" : ", no sound device"));
    plat::RecordFact("settings", SettingsFact());
    plat::RecordBackendFacts();
}

}  // namespace zyn
