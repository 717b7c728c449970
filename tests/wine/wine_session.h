// tests/wine/wine_session.h - the Windows build under Wine on the test
// program's X server: a fresh 32-bit prefix for the whole test program, set
// so that windows close at once without a window manager (Managed N) and
// DirectDraw draws through the system's GDI; a game folder with the Windows
// host, its plug-in and the Wine test game; and the host run in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/x11_session.h"

namespace zyn::test {

// The Windows build's folders (cmake -DZYNOR_WINDOWS_BUILD=...).
inline std::filesystem::path WindowsBuild() { return WINDOWS_BUILD; }

// Register after the XServer: it is taken down first, and waits for every
// Wine process to end before the X server goes.
class WinePrefix : public ::testing::Environment {
public:
    void SetUp() override {
        if (!XServer::Up() || !HaveTool("wine") || !HaveTool("wineserver")) return;
        char folder[] = "/tmp/zynor-wine-XXXXXX";
        if (!mkdtemp(folder)) return;
        Path() = folder;
        const std::string reg = Path() + "/settings.reg";
        std::ofstream(reg) << "REGEDIT4\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n\"Managed\"=\"N\"\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Wine\\Direct3D]\n\"renderer\"=\"gdi\"\n\n" +
                                  NoAudio();
        // ALSA's null device, for runs given AlsaAudio(). ALSA reads this file
        // instead of the system's configuration (ALSA_CONFIG_PATH in Vars()):
        // a system one may send the default device to a sound server whose
        // 32-bit plug-in is not installed, and would then win over a file of
        // the test's own in HOME.
        std::filesystem::create_directories(Home());
        std::ofstream(AlsaConfig()) << "pcm.!default { type null }\nctl.!default { type hw card 0 }\n";
        if (X11Run(Env() + " wineboot -i >/dev/null 2>&1 && " + Env() + " wine regedit '" + reg +
                   "' >/dev/null 2>&1 && " + Env() + " wineserver -w") != 0)
            return;
        Up() = true;
    }
    void TearDown() override {
        if (Path().empty()) return;
        X11Run(Env() + " wineserver -k >/dev/null 2>&1; " + Env() + " wineserver -w >/dev/null 2>&1");
        std::error_code ignored;
        std::filesystem::remove_all(Path(), ignored);
    }
    static bool& Up() {
        static bool up = false;
        return up;
    }
    static std::string& Path() {
        static std::string path;
        return path;
    }
    // Sound driver settings: none at all (the prefix starts so), or ALSA.
    static std::string NoAudio() { return "[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n\"Audio\"=\"\"\n"; }
    static std::string AlsaAudio() { return "[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n\"Audio\"=\"alsa\"\n"; }
    static std::string Home() { return Path() + "/home"; }
    static std::string AlsaConfig() { return Path() + "/alsa.conf"; }
    // The environment every Wine command of the run gets.
    static std::string Vars() {
        return "WINEPREFIX='" + Path() + "' WINEARCH=win32 WINEDEBUG=-all ALSA_CONFIG_PATH='" + AlsaConfig() + "'";
    }
    static std::string Env() { return "env " + Vars(); }
    // Imports registry text (REGEDIT4 lines after the header) into the prefix.
    static bool Import(const std::string& lines) {
        const std::string reg = Path() + "/change.reg";
        std::ofstream(reg) << "REGEDIT4\n\n" << lines;
        return X11Run(Env() + " wine regedit '" + reg + "' >/dev/null 2>&1") == 0;
    }
};

// A game folder of its own: the Windows host, its plug-in and a game program.
class WineGameFolder {
public:
    explicit WineGameFolder(const std::filesystem::path& prog, bool withPlugin = true) {
        char folder[] = "/tmp/zynor-wine-game-XXXXXX";
        if (mkdtemp(folder)) path_ = folder;
        namespace fs = std::filesystem;
        fs::copy_file(WindowsBuild() / "zynor.exe", path_ / "zynor.exe");
        if (withPlugin) fs::copy_file(WindowsBuild() / "image_tool.dll", path_ / "image_tool.dll");
        fs::copy_file(prog, path_ / "prog.dll");
    }
    ~WineGameFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs `program` (a Windows program in `folder`) under Wine there, its
// output lines without their "\r". `env`: more VAR=value words.
inline std::unique_ptr<ChildProcess> RunWine(const std::filesystem::path& folder, const std::string& program,
                                             const std::string& env = "") {
    return std::make_unique<ChildProcess>("env -C '" + folder.string() + "' " + WinePrefix::Vars() + " " + env +
                                              " wine " + program,
                                          false, true);
}

// The host on the game folder; `launcher`: what runs zynor.exe (e.g. a
// virtual desktop, "explorer /desktop=NAME,640x480").
inline std::unique_ptr<ChildProcess> RunWineHost(const WineGameFolder& game, const std::string& options,
                                                 const std::string& env = "", const std::string& launcher = "") {
    return RunWine(game.path(), launcher + " zynor.exe " + options + " .", env);
}

}  // namespace zyn::test
