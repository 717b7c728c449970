// host/host.h - the host's spine, as its files share it: the one
// HostInterface table and the small services of no subsystem, start-up and
// shutdown, the main loop, and the game program with its reload. Main
// thread, except MixerLogSink, which the mixer's thread may call.
#pragma once

#include <cstdint>
#include <cstdio>

#include <zynor/host.h>

namespace zyn {

// ---- the table (host_interface.cpp) ----

struct HostCore {
    HostInterface table{};
    uint8_t quitFlag = 0;
    void* audioInterface = nullptr;  // the mixer's table once audio start-up stored it
    uint8_t audioEnabled = 0;
};

HostCore& GetHostCore();
// Fills every slot, in the order of the record; the video and audio fields
// are left as they are.
HostInterface* InitHostInterface();

intptr_t Query(const char* module, const char* key);
FILE* OpenFile(const char* path, const char* mode);
int32_t CloseFile(FILE* stream);
void Quit();
int MixerLogSink(const char* text);

// ---- start-up and shutdown (lifecycle.cpp) ----

constexpr int kBuildNumber = 53;
// Exit code of a start-up that failed; the orderly paths end with 0 or the
// quit message's code.
constexpr int kStartupFailedExitCode = 1;

int HostMain();
bool CoreInit();
[[noreturn]] void ShutdownHost(int exitCode);
// Log the parameter lines and replace invalid values by the defaults.
void ValidateVideoParams(HostInterface& host);
void ValidateAudioParams(HostInterface& host);

// ---- the main loop (main_loop.cpp) ----

// Runs until the quit flag ends an iteration. Returns the exit code for the
// orderly shutdown: 0 after Quit, the quit message's code after a close.
int RunMainLoop();
void FrameStep(int32_t deltaMs);
// After ReInitVideo made a new window: the old one's quit message, still to
// come, is swallowed once.
void SwallowNextQuitMessage();

// ---- the game program and its reload (program.cpp) ----

// privateCopy: load a copy of the file, so that a build may rewrite the
// file in place while the program runs.
ProgInterface* LoadProgramLibrary(const char* fileName, bool privateCopy = false);
// Before the library goes, nothing the host keeps leads into it any more.
void UnloadProgramLibrary();
// Host pointer, title repair, copy of the seven parameter words.
void AcceptProgram(ProgInterface* prog, HostInterface* host);
ProgInterface* Program();
// Replaces the running program by a fresh copy of the library at `path`:
// only once the copy loaded and gave a complete record are the old
// program's sounds stopped, its Shutdown called and its library unloaded;
// then the new one gets the same HostInterface and its Init. On failure the
// old program keeps running and the log says why.
bool ReloadProgramLibrary(const char* path);
// Hands an event to the program's OnEvent, if it has one.
void SendProgramEvent(int32_t kind, intptr_t word1, int32_t word2, int32_t word3);

// Reloading a rebuilt program, on with --reload or the setting
// reload_program 1: the command line's --reload, before start-up.
void RequestProgramReload();
// --reload or reload_program 1.
bool ProgramReloadWanted();
// After the program library was loaded: starts watching its file when asked to.
void StartProgramWatch(const char* libraryName);
// End of a main-loop pass, outside every program callback: reloads a
// changed file once it has stopped changing.
void ReloadProgramIfChanged();

}  // namespace zyn
