// host/program.h - the game program library: loading, accepting its record,
// unloading, reloading a rebuilt one. Main thread.
#pragma once

#include <zynor/host.h>

namespace zyn {

// privateCopy: load a copy of the file, so that a build may rewrite the
// file in place while the program runs.
ProgInterface* LoadProgramLibrary(const char* fileName, bool privateCopy = false);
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

}  // namespace zyn
