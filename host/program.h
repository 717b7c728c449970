// host/program.h - the game program library: loading, accepting its record,
// unloading. Main thread.
#pragma once

#include <zynor/host.h>

namespace zyn {

ProgInterface* LoadProgramLibrary(const char* fileName);
void UnloadProgramLibrary();
// Host pointer, title repair, copy of the seven parameter words.
void AcceptProgram(ProgInterface* prog, HostInterface* host);
ProgInterface* Program();
// Hands an event to the program's OnEvent, if it has one.
void SendProgramEvent(int32_t kind, intptr_t word1, int32_t word2, int32_t word3);

}  // namespace zyn
