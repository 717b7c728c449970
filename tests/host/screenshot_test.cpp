// The screenshot key on the headless backend: the frame presented after the
// key goes to screenshots/ as a PNG named by the time, equal to the picture
// the backend captured of the same frame; the key still reaches the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "run_host.h"
#include "tests/display/png_file.h"

namespace zyn::test {
namespace {

struct ShotCase {
    const char* name;
    const char* ini;
    const char* script;
    std::vector<int> shotFrames;  // the frames that the screenshots show, in order
    int key;                      // the key the game must see pressed at frame 5 (0: none checked)
};

// The screenshots the run left, oldest name first.
std::vector<std::filesystem::path> Screenshots(const GameFolder& game) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(game.path() / "screenshots", error))
        files.push_back(entry.path());
    // screenshot_TIME.png sorts before screenshot_TIME_2.png.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.stem() < b.stem(); });
    return files;
}

// screenshot_YYYY-MM-DD_HH-MM-SS.png, or with _N before .png.
bool TimeNamed(const std::string& file) {
    const std::string shape = "screenshot_dddd-dd-dd_dd-dd-dd";
    if (file.size() < shape.size() + 4 || file.compare(file.size() - 4, 4, ".png") != 0) return false;
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(file[i])) : file[i] != shape[i]) return false;
    const std::string rest = file.substr(shape.size(), file.size() - 4 - shape.size());
    if (rest.empty()) return true;
    return rest.size() >= 2 && rest[0] == '_' &&
           std::all_of(rest.begin() + 1, rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

class ScreenshotKey : public ::testing::TestWithParam<ShotCase> {};

TEST_P(ScreenshotKey, SavesThePresentedFrame) {
    const ShotCase& c = GetParam();
    GameFolder game(TEST_GAME);
    game.Write("zynor.ini", c.ini);
    const HostRun run = RunHost(ZYNOR_EXE, game, "ZT_QUIT_AFTER=0 ZT_WATCH_KEY=" + std::to_string(c.key ? c.key : 123),
                                std::string("--frames 9 --virtual-clock 16 --capture all --capture-dir '") +
                                    (game.path() / "capture").string() + "' --input '" + c.script + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::filesystem::path> files = Screenshots(game);
    ASSERT_EQ(files.size(), c.shotFrames.size()) << run.out;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string file = files[i].filename().string();
        EXPECT_TRUE(TimeNamed(file)) << file;
        EXPECT_NE(run.out.find("> screenshot 320x240 saved as screenshots/" + file + "\n"), std::string::npos)
            << run.out;
        char frame[32];
        std::snprintf(frame, sizeof frame, "frame_%05d.png", c.shotFrames[i]);
        const Picture shot = ReadPng(files[i].string());
        const Picture presented = ReadPng((game.path() / "capture" / frame).string());
        ASSERT_FALSE(shot.pixels.empty()) << file;
        EXPECT_EQ(shot.width, presented.width) << file;
        EXPECT_EQ(shot.pixels, presented.pixels) << file << " is not " << frame;
    }
    if (c.key) {
        EXPECT_NE(run.out.find("test: key " + std::to_string(c.key) + " state 3 in frame 5\n"), std::string::npos)
            << "the key did not reach the game\n" << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotKey,
    ::testing::Values(ShotCase{"f12_by_default", "", "5 down F12; 6 up F12", {5}, 123},
                      ShotCase{"another_key", "screenshot_key F9\n", "4 down F12; 4 up F12; 5 down F9", {5}, 120},
                      ShotCase{"none", "screenshot_key none\n", "5 down F12", {}, 123},
                      ShotCase{"two", "", "5 down F12; 5 up F12; 7 down F12", {5, 7}, 0},
                      // Held down, the key takes one: its repeats take none.
                      ShotCase{"repeat", "", "5 down F12; 6 repeat F12; 7 repeat F12", {5}, 123},
                      // F10 arrives as a system key, which the game never sees.
                      ShotCase{"system_key", "screenshot_key F10\n", "5 down F10", {5}, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ScreenshotKey, FolderThatCannotBeMadeIsSaidAndTheRunGoesOn) {
    GameFolder game(TEST_GAME);
    game.Write("screenshots", "a file where the folder would be\n");
    const HostRun run = RunHost(ZYNOR_EXE, game, "ZT_QUIT_AFTER=0", "--frames 6 --input '3 down F12'");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("<= [FAIL] screenshot not saved: screenshots: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("test: frame 6 ok"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zyn::test
