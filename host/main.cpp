// host/main.cpp - `zynor [options] [GAME_DIR]`: picks the platform backend,
// changes into the game folder (resources open by relative path), starts.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/program_watch.h"
#include "host/startup.h"
#include "platform/backend.h"

namespace {

void PrintUsage() {
    std::fputs(
        "usage: zynor [--platform headless|sdl] [--frames N] [--reload] [backend options] [GAME_DIR]\n"
        "Runs the game program prog.so found in GAME_DIR (default: the current folder).\n"
        "The backend can also be chosen with ZYNOR_PLATFORM.\n"
        "--reload: when prog.so is rebuilt, the running host switches to it (also: reload_program 1 in zynor.ini).\n",
        stdout);
}

}  // namespace

int main(int argc, char** argv) {
    zyn::plat::BackendOptions options;
    std::vector<std::string> rest = zyn::plat::ParseBackendOptions(argc, argv, &options);
    if (!rest.empty()) rest.erase(rest.begin());  // the program's own name
    std::erase_if(rest, [](const std::string& arg) {
        if (arg != "--reload") return false;
        zyn::RequestProgramReload();
        return true;
    });
    for (const std::string& arg : rest) {
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        }
        if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "zynor: unknown option '%s'\n", arg.c_str());
            PrintUsage();
            return 2;
        }
    }
    if (rest.size() > 1) {
        std::fputs("zynor: only one game folder may be given\n", stderr);
        return 2;
    }
    if (!rest.empty()) {
        std::error_code error;
        std::filesystem::current_path(rest[0], error);
        if (error) {
            std::fprintf(stderr, "zynor: cannot enter game folder '%s': %s\n", rest[0].c_str(),
                         error.message().c_str());
            return 2;
        }
    }
    if (!zyn::plat::StartBackend(options)) {
        std::fprintf(stderr, "zynor: platform backend '%s' could not start\n", options.name.c_str());
        return 2;
    }
    return zyn::HostMain();
}
