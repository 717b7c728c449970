// host/host_interface.h - the one HostInterface table, the quit flag, and the
// small services that belong to no subsystem. Main thread, except
// MixerLogSink, which the mixer's thread may call.
#pragma once

#include <cstdint>
#include <cstdio>

#include <zynor/host.h>

namespace zyn {

struct HostCore {
    HostInterface table{};
    uint8_t quitFlag = 0;
    void* audioInterface = nullptr;  // the mixer's table once audio start-up stored it
    uint8_t audioEnabled = 0;
};

HostCore& GetHostCore();
HostInterface* InitHostInterface();

intptr_t Query(const char* module, const char* key);
FILE* OpenFile(const char* path, const char* mode);
int32_t CloseFile(FILE* stream);
void Quit();
int MixerLogSink(const char* text);

}  // namespace zyn
