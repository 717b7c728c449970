// host/program.cpp - loading of the game program through its one export.
#include "host/program.h"

#include <cstring>

#include "host/log.h"
#include "platform/os.h"

namespace zyn {

namespace {

struct ProgramLibrary {
    plat::Module module = nullptr;
    ProgInterface* prog = nullptr;
};
ProgramLibrary library;

constexpr char kDefaultTitle[] = "Untitled ZYNOR Prog";

}  // namespace

ProgInterface* Program() { return library.prog; }

void SendProgramEvent(int32_t kind, intptr_t word1, int32_t word2, int32_t word3) {
    ProgInterface* prog = library.prog;
    if (prog && prog->OnEvent) prog->OnEvent(ProgEvent{kind, word1, word2, word3});
}

ProgInterface* LoadProgramLibrary(const char* fileName) {
    Log("> Prog lib: '%s'\n", fileName);
    library.module = plat::LoadModule(fileName);
    if (!library.module) {
        Log("<= [FATAL] ProgImp Library not found or bad.\n");
        Log("<= %s\n", plat::ModuleError());
        return nullptr;
    }
    auto getInterface = reinterpret_cast<ZP_GetInterfaceFn>(plat::ModuleSymbol(library.module, "ZP_GetInterface"));
    if (!getInterface) {
        Log("<= [FATAL] ProgImp Library, no ZP_GetInterface function exported.\n");
        plat::FreeModule(library.module);
        library.module = nullptr;
        return nullptr;
    }
    ProgInterface* prog = getInterface();
    if (!prog) {
        Log("<= [FATAL] ProgImp Library, ZP_GetInterface failed.\n");
        return nullptr;
    }
    Log("<= [OK] ProgImp Library Loaded ok.\n");
    library.prog = prog;
    return prog;
}

void UnloadProgramLibrary() {
    if (library.module) plat::FreeModule(library.module);
    library.module = nullptr;
    library.prog = nullptr;
}

void AcceptProgram(ProgInterface* prog, HostInterface* host) {
    prog->host = host;
    if (!std::memchr(prog->title, '\0', sizeof prog->title))
        std::memcpy(prog->title, kDefaultTitle, sizeof kDefaultTitle);
    static_assert(sizeof(ProgParams) == 28, "seven parameter words");
    std::memcpy(&host->videoWidth, &prog->params, sizeof(ProgParams));
}

}  // namespace zyn
