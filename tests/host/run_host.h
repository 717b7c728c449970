// Starts the real zynor binary on the headless backend in a fresh game folder
// and collects its standard output and exit code.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zyn::test {

struct HostRun {
    std::string out;
    int exitCode = -1;
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::stringstream s(out);
        std::string line;
        while (std::getline(s, line)) lines.push_back(line);
        return lines;
    }
};

// A temporary game folder holding prog.so (a link to `gameLibrary`).
class GameFolder {
public:
    explicit GameFolder(const std::string& gameLibrary) {
        char pattern[] = "/tmp/zynor-game-XXXXXX";
        path_ = mkdtemp(pattern);
        if (!gameLibrary.empty()) std::filesystem::create_symlink(gameLibrary, path_ / "prog.so");
    }
    ~GameFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path path_;
};

// Runs a shell command line, standard error joined to standard output.
inline HostRun RunShell(const std::string& command) {
    HostRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// `env` is a list of NAME=value words put before the command.
inline HostRun RunHost(const std::string& exe, const GameFolder& game, const std::string& env,
                       const std::string& args = "--frames 200") {
    return RunShell("env -u DISPLAY -u WAYLAND_DISPLAY ZYNOR_PLATFORM=headless " + env + " '" + exe + "' " + args +
                    " '" + game.path().string() + "' </dev/null");
}

}  // namespace zyn::test
