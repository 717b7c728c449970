// host/main.cpp - `zynor [options] [GAME_DIR]`: reads the command line,
// picks the platform backend, changes into the game folder (resources open
// by relative path) and starts. Exit codes: 0 the game ended, 1 start-up
// failed, 2 the command line is wrong, 3 headless captures not written.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/log.h"
#include "host/host.h"
#include "host/startup_failure.h"
#include "platform/backend.h"
#include "platform/os.h"

namespace {

constexpr int kUsageExitCode = 2;

void PrintUsage(FILE* to) {
    const std::string prog = zyn::plat::ModuleFileName("prog.dll");
    std::fprintf(to,
                 "usage: zynor [OPTIONS] [GAME_DIR]\n"
                 "Runs the game program %s found in GAME_DIR (default: the current folder).\n"
                 "\n"
                 "  -h, --help                   this text\n"
                 "  --version                    the version and the build number\n"
                 "  --reload                     when %s is rebuilt, switch the running game to it\n"
                 "                               (also: reload_program 1 in zynor.ini)\n",
                 prog.c_str(), prog.c_str());
    std::fputs(zyn::plat::BackendOptionsHelp().c_str(), to);
    std::fputs(zyn::plat::BackendHelpNotes().c_str(), to);
}

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "zynor: %s\n", problem.c_str());
    std::fputs("Try 'zynor --help'.\n", stderr);
    return kUsageExitCode;
}

}  // namespace

int main(int argc, char** argv) {
    zyn::plat::BackendOptions options;
    std::vector<std::string> errors;
    std::vector<std::string> rest = zyn::plat::ParseBackendOptions(argc, argv, &options, &errors);
    if (!rest.empty()) rest.erase(rest.begin());  // the program's own name
    std::vector<std::string> folders;
    bool optionsEnded = false;
    for (const std::string& arg : rest) {
        if (optionsEnded) {
            folders.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (arg == "--reload") {
            zyn::RequestProgramReload();
        } else if (arg == "--version") {
            std::printf("zynor %s (build 00%d)\n", ZYNOR_VERSION, zyn::kBuildNumber);
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            errors.push_back("unknown option '" + arg + "'");
        } else {
            folders.push_back(arg);
        }
    }
    if (!errors.empty()) return UsageError(errors.front());
    if (folders.size() > 1) return UsageError("only one game folder may be given");
    if (!folders.empty()) {
        std::error_code error;
        std::filesystem::current_path(folders[0], error);
        if (error) return UsageError("cannot enter game folder '" + folders[0] + "': " + error.message());
    }
    // Paths in the options (an input script) are read from the game folder.
    errors = zyn::plat::CheckCommandLineOptions(options);
    if (!errors.empty()) return UsageError(errors.front());
    if (!zyn::plat::StartBackend(options)) return zyn::kStartupFailedExitCode;
    const int exitCode = zyn::HostMain();  // returns only when start-up failed
    zyn::ReportUnwrittenLogLines();
    if (exitCode == zyn::kStartupFailedExitCode) zyn::ShowStartupFailure();
    return zyn::plat::RunExitCode(exitCode);
}
