// The developer console on the real zynor with the headless backend: input
// scripts open it, type and submit lines, page through the log; the test game
// reports the events and state words it gets, "zyn.log" shows the log ring's
// completed lines, and captured frames show the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/display/png_file.h"
#include "tests/host/run_host.h"

namespace zyn {
namespace {

using test::GameFolder;
using test::HostRun;
using test::Picture;

constexpr char kBothOn[] = "enable_console 1\nlog_to_file 1\n";
constexpr char kFontName[] = "console.zft";

struct ConsoleRun {
    GameFolder game{CONSOLE_GAME};
    HostRun run;
    // `script` is the input script, one item per line or per ';'.
    // `font`: the bytes of the font file; empty: the build's console font.
    ConsoleRun(const std::string& ini, const std::string& script, int frames, const std::string& env = "",
               const std::string& options = "", const std::string& font = "") {
        game.Write("zynor.ini", ini);
        // The font goes into the game folder under a short name: its log line
        // is drawn in the panel, and a long checkout path would reach the edge.
        if (font.empty())
            std::filesystem::copy_file(CONSOLE_FONT, game.path() / kFontName);
        else
            game.Write(kFontName, font);
        std::string lines = script;
        for (char& c : lines)
            if (c == ';') c = '\n';
        game.Write("script.txt", lines);
        run = test::RunHost(ZYNOR_EXE, game, env + " timeout 60",
                            "--frames " + std::to_string(frames) + " --virtual-clock 16 --script '" +
                                (game.path() / "script.txt").string() + "' --capture-dir '" +
                                (game.path() / "capture").string() + "' " + options);
    }
    // What the program received as console lines, in order.
    std::vector<std::string> Submitted() const {
        std::vector<std::string> lines;
        for (const std::string& line : run.Lines()) {
            const size_t open = line.find('[');
            if (line.rfind("game: line ", 0) == 0 && open != std::string::npos && line.back() == ']')
                lines.push_back(line.substr(open + 1, line.size() - open - 2));
        }
        return lines;
    }
    bool Printed(const std::string& line) const {
        for (const std::string& l : run.Lines())
            if (l == line) return true;
        return false;
    }
    Picture Frame(int n) const {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05d.png", n);
        return test::ReadPng((game.path() / "capture" / name).string());
    }
};

// The script item typing `text` at `frame`, however long.
std::string Type(int frame, const std::string& text) { return std::to_string(frame) + " type " + text; }

struct SubmitCase {
    const char* name;
    std::string script;  // after frame 1; the console is opened at frame 2
    std::vector<std::string> expected;
};

TEST(ConsoleRun, SubmittedLinesReachTheProgramWhole) {
    const std::string long200(200, 'w');
    const std::string long515 = std::string(510, 'k') + "LMNOP";
    const SubmitCase cases[] = {
        {"typed line", "2 down CONSOLE -; 3 type hello there; 4 down ENTER", {"hello there"}},
        {"console key typing 167 adds nothing", "2 down CONSOLE 167; 3 type x; 4 down ENTER", {"x"}},
        // The key that opens the console types nothing, whatever the layout gives it.
        {"console key typing another character", "2 down CONSOLE 96; 3 down ENTER", {""}},
        {"console key typing its US character", "2 down CONSOLE; 3 type ab; 4 down ENTER", {"ab"}},
        {"console key repeated while open", "2 down CONSOLE 96; 3 repeat CONSOLE 96; 4 repeat CONSOLE 96; "
                                            "5 type x; 5 down ENTER", {"x"}},
        // Other characters are the edit line's, the console key's own among them.
        {"a typed backquote and backslash", "2 down CONSOLE -; 3 type `\\; 4 down ENTER", {"`\\"}},
        {"167 typed by another key", "2 down CONSOLE -; 3 down A 167; 3 type b; 4 down ENTER", {"b"}},
        {"control character other than 8 and 13", "2 down CONSOLE -; 3 down TAB 0x09; 3 type a; 4 down ENTER",
         {"\ta"}},
        {"backspace on an empty line, then on one", "2 down CONSOLE -; 3 down BACK; 3 type ab; 4 down BACK; 5 down ENTER",
         {"a"}},
        {"empty line", "2 down CONSOLE -; 3 down ENTER; 4 down ENTER", {"", ""}},
        {"line of 200", "2 down CONSOLE -; " + Type(3, long200) + "; 4 down ENTER", {long200}},
        {"512th character and later dropped", "2 down CONSOLE -; " + Type(3, long515) + "; 4 down ENTER",
         {long515.substr(0, 511)}},
        {"Up after a submission recalls it",
         "2 down CONSOLE -; 3 type one; 3 down ENTER; 4 type two; 4 down ENTER; 5 down UP; 6 down ENTER",
         {"one", "two", "two"}},
        {"Up, Up, Down, Down", "2 down CONSOLE -; 3 type one; 3 down ENTER; 4 type two; 4 down ENTER; "
                               "5 down UP; 5 down UP; 5 down DOWN; 5 down DOWN; 6 down ENTER",
         {"one", "two", "one"}},
        {"Up again gives the empty entry after it",
         "2 down CONSOLE -; 3 type one; 3 down ENTER; 4 down UP; 4 down UP; 5 down ENTER", {"one", ""}},
        {"a recalled line replaces the edit line", "2 down CONSOLE -; 3 type one; 3 down ENTER; 4 type zz; 4 down UP; "
                                                  "5 down ENTER",
         {"one", "one"}},
        {"the edit line survives closing", "2 down CONSOLE -; 3 type ab; 4 down CONSOLE -; 5 type cd; "
                                           "6 down CONSOLE -; 7 type e; 7 down ENTER",
         {"abe"}},
    };
    for (const SubmitCase& c : cases) {
        const ConsoleRun console(kBothOn, c.script, 8, "ZC_QUIET=1");
        ASSERT_EQ(console.run.exitCode, 0) << c.name << "\n" << console.run.out;
        EXPECT_EQ(console.Submitted(), c.expected) << c.name;
    }
}

TEST(ConsoleRun, LongLineIsSplitInTheRingButNotEchoed) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += static_cast<char>('a' + i % 26);
    const ConsoleRun console(kBothOn, "2 down CONSOLE -; " + Type(3, text) + "; 4 down ENTER", 5, "ZC_QUIET=1");
    ASSERT_EQ(console.run.exitCode, 0) << console.run.out;
    // The ring's lines hold 127 characters; completed lines go to the file.
    const std::string log = console.game.Read("zyn.log");
    EXPECT_NE(log.find("\n" + text.substr(0, 127) + "\n" + text.substr(127) + "\n"), std::string::npos) << log;
    // Typed text is not written to standard output (the game's own line is).
    EXPECT_FALSE(console.Printed(text.substr(0, 127)));
    EXPECT_FALSE(console.Printed(text));
    EXPECT_TRUE(console.Printed("game: line 200 [" + text + "]"));
}

TEST(ConsoleRun, EmptySubmissionMakesAnEmptyLogLine) {
    const ConsoleRun console(kBothOn, "2 down CONSOLE -; 3 down ENTER", 4, "ZC_QUIET=1");
    ASSERT_EQ(console.run.exitCode, 0) << console.run.out;
    EXPECT_NE(console.game.Read("zyn.log").find("\n\ngame: line 0 []\n"), std::string::npos)
        << console.game.Read("zyn.log");
}

struct KeyCase {
    const char* name;
    const char* ini;
    std::string script;
    int frame;               // the frame whose line is checked
    std::string frameLine;   // what the program read in it
    std::vector<std::string> printed;     // lines that must appear
    std::vector<std::string> notPrinted;  // lines that must not
};

TEST(ConsoleRun, WhichKeysTheProgramSees) {
    const KeyCase cases[] = {
        {"F1 with the console closed goes to the program", kBothOn, "2 down F1", 2, "open=0 112=3 65=0", {}, {}},
        {"keys and characters while capturing are the console's", kBothOn, "2 down CONSOLE; 3 down F1; 3 down A",
         3, "open=1 112=0 65=0", {}, {"game: char 97", "game: char 92"}},
        {"closing gives keys back", kBothOn, "2 down CONSOLE -; 3 down CONSOLE -; 4 down A", 4, "open=0 112=0 65=3",
         {"game: char 97"}, {}},
        {"closing with the console key types nothing for the program", kBothOn,
         "2 down CONSOLE; 3 up CONSOLE; 3 down CONSOLE; 4 down A", 4, "open=0 112=0 65=3", {"game: char 97"},
         {"game: char 92"}},
        {"enable_console 0: the console key opens nothing", "enable_console 0\n", "2 down CONSOLE; 3 down A", 3,
         "open=0 112=0 65=3", {"game: char 92", "game: char 97"}, {}},
        {"empty zynor.ini: the console key opens nothing", "", "2 down CONSOLE; 3 down F1", 3, "open=0 112=3 65=0",
         {"game: char 92"}, {}},
        {"without a font the open console still captures", kBothOn, "2 down CONSOLE -; 3 down A", 3,
         "open=1 112=0 65=0", {}, {"game: char 97"}},
    };
    for (const KeyCase& c : cases) {
        const ConsoleRun console(c.ini, c.script, c.frame + 1);
        ASSERT_EQ(console.run.exitCode, 0) << c.name << "\n" << console.run.out;
        EXPECT_TRUE(console.Printed("game: frame " + std::to_string(c.frame) + " " + c.frameLine))
            << c.name << "\n" << console.run.out;
        for (const std::string& line : c.printed) EXPECT_TRUE(console.Printed(line)) << c.name << ": " << line;
        for (const std::string& line : c.notPrinted) EXPECT_FALSE(console.Printed(line)) << c.name << ": " << line;
    }
}

// The console font's line step and height, as the game logged them.
bool FontMetrics(const HostRun& run, int* lineStep, int* height) {
    for (const std::string& line : run.Lines())
        if (std::sscanf(line.c_str(), "game: font %d %d", lineStep, height) == 2) return *lineStep > 0;
    return false;
}

// A blended fill of one colour byte: the renderer's weights for alpha 0.65.
uint32_t Blend(uint32_t colour, uint32_t under) {
    const uint32_t a = static_cast<uint32_t>(0.65f * 255.0f);  // 165
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c = (colour >> shift) & 0xFF, d = (under >> shift) & 0xFF;
        out |= ((c * a + d * (256 - a)) >> 8) << shift;
    }
    return out;
}

uint32_t Rgb(float r, float g, float b) {
    return static_cast<uint32_t>(r * 255.0f) << 16 | static_cast<uint32_t>(g * 255.0f) << 8 |
           static_cast<uint32_t>(b * 255.0f);
}

TEST(ConsoleRun, PanelPixelsFollowTheBlendRules) {
    const ConsoleRun console(kBothOn, "2 down CONSOLE -; 3 type abc", 3, std::string("ZC_FONT=") + kFontName,
                             "--capture 1,3");
    ASSERT_EQ(console.run.exitCode, 0) << console.run.out;
    int step = 0, height = 0;
    ASSERT_TRUE(FontMetrics(console.run, &step, &height)) << console.run.out;
    const Picture before = console.Frame(1), open = console.Frame(3);
    ASSERT_EQ(open.width, 640);
    ASSERT_EQ(open.height, 480);
    const uint32_t bg = before.At(639, 0) & 0xFFFFFF;
    const int base = 16 * step + 4;
    const int ruleY = step + base + 4, bandY = ruleY + 1, whiteY = height + step + base + 6;
    ASSERT_LT(whiteY + 2, 480);
    const uint32_t panel = Blend(Rgb(0.2f, 0.3f, 0.5f), bg);
    const uint32_t rule = Blend(Rgb(0.4f, 0.5f, 0.9f), bg);
    const uint32_t band = Blend(Rgb(0.12f, 0.23f, 0.4f), Blend(Rgb(0.12f, 0.23f, 0.4f), bg));
    // The right-hand column holds no text: only the fills.
    for (int y = 0; y < 480; ++y) {
        const uint32_t expected = y < ruleY    ? panel
                                  : y == ruleY ? rule
                                  : y < whiteY ? band
                                  : y < whiteY + 2 ? 0xFFFFFFu
                                                   : bg;
        ASSERT_EQ(open.At(639, y) & 0xFFFFFF, expected) << "row " << y;
    }
    // The edit line "> abc" is drawn on the band.
    bool textOnBand = false;
    for (int y = bandY; y < whiteY; ++y)
        for (int x = 8; x < 60; ++x) textOnBand |= (open.At(x, y) & 0xFFFFFF) != band;
    EXPECT_TRUE(textOnBand);
}

// In a low frame the panel shows fewer log lines, as many as fit: the band
// with the edit line and the white rule under it stay inside the frame, and
// what is typed is drawn on the band.
TEST(ConsoleRun, PanelFitsTheFrame) {
    const struct {
        int width, height;
    } sizes[] = {{640, 480}, {320, 240}, {200, 150}, {200, 40}};
    for (const auto& size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        const ConsoleRun console(kBothOn, "2 down CONSOLE -; 3 type abc", 3,
                                 "ZC_QUIET=1 ZC_SIZE=" + name + " ZC_FONT=" + kFontName, "--capture 1,2,3");
        ASSERT_EQ(console.run.exitCode, 0) << name << "\n" << console.run.out;
        int step = 0, height = 0;
        ASSERT_TRUE(FontMetrics(console.run, &step, &height)) << console.run.out;
        const Picture before = console.Frame(1), empty = console.Frame(2), typed = console.Frame(3);
        ASSERT_EQ(typed.width, size.width) << name;
        ASSERT_EQ(typed.height, size.height) << name;
        const uint32_t bg = before.At(size.width - 1, 0) & 0xFFFFFF;
        const uint32_t band = Blend(Rgb(0.12f, 0.23f, 0.4f), Blend(Rgb(0.12f, 0.23f, 0.4f), bg));
        // The right-hand column, from the bottom up: background, the white
        // rule, the band, the blue rule.
        const int right = size.width - 1;
        int whiteY = size.height - 1;
        while (whiteY >= 0 && (typed.At(right, whiteY) & 0xFFFFFF) != 0xFFFFFFu) --whiteY;
        ASSERT_GE(whiteY, 1) << name << ": no white rule";
        whiteY -= 1;  // its first row
        ASSERT_EQ(typed.At(right, whiteY) & 0xFFFFFF, 0xFFFFFFu) << name;
        const int bandY = whiteY - (height + 1);
        for (int y = bandY; y < whiteY; ++y) ASSERT_EQ(typed.At(right, y) & 0xFFFFFF, band) << name << " row " << y;
        EXPECT_EQ(typed.At(right, bandY - 1) & 0xFFFFFF, Blend(Rgb(0.4f, 0.5f, 0.9f), bg)) << name;
        if (size.height == 480) {
            EXPECT_EQ(whiteY, height + 17 * step + 10) << "the full panel";
        } else {
            // As many log lines as fit: one more would push the rule out.
            EXPECT_LT(size.height - (whiteY + 2), step) << name;
        }
        // The edit line: the typed text changes pixels on the band only.
        int changed = 0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                if (typed.At(x, y) == empty.At(x, y)) continue;
                ++changed;
                EXPECT_TRUE(y >= bandY && y < whiteY) << name << ": typed text at row " << y;
            }
        EXPECT_GT(changed, 0) << name << ": the typed text is not drawn";
    }
}

// A line wider than the frame is drawn with its end in sight: each typed
// character shows at the right-hand end of the band.
TEST(ConsoleRun, LongEditLineShowsItsEnd) {
    const ConsoleRun console(kBothOn, "2 down CONSOLE -; " + Type(3, std::string(80, 'w')) + "; 4 type x", 4,
                             std::string("ZC_QUIET=1 ZC_SIZE=200x150 ZC_FONT=") + kFontName, "--capture 3,4");
    ASSERT_EQ(console.run.exitCode, 0) << console.run.out;
    const Picture before = console.Frame(3), after = console.Frame(4);
    ASSERT_EQ(after.width, 200);
    int rightmost = -1;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (after.At(x, y) != before.At(x, y)) rightmost = std::max(rightmost, x);
    EXPECT_GE(rightmost, 150) << "the typed character is not in sight";
}

TEST(ConsoleRun, WithoutAFontNothingIsDrawn) {
    const ConsoleRun console(kBothOn, "2 down CONSOLE -; 3 type abc; 3 down F1", 3, "", "--capture 1,3");
    ASSERT_EQ(console.run.exitCode, 0) << console.run.out;
    const Picture before = console.Frame(1), open = console.Frame(3);
    ASSERT_FALSE(open.pixels.empty());
    EXPECT_EQ(open.pixels, before.pixels);
}

TEST(ConsoleRun, OverlayStaysOnAfterClosing) {
    // F1 switches the overlay only while the console captures.
    const ConsoleRun console(kBothOn, "2 down F1; 3 down CONSOLE -; 4 down F1; 5 down CONSOLE -", 6,
                             std::string("ZC_FONT=") + kFontName, "--capture 2,6");
    ASSERT_EQ(console.run.exitCode, 0) << console.run.out;
    int step = 0, height = 0;
    ASSERT_TRUE(FontMetrics(console.run, &step, &height)) << console.run.out;
    const Picture closedF1 = console.Frame(2), after = console.Frame(6);
    const uint32_t bg = closedF1.At(639, 479);
    // The overlay's black box is as high as the font; digits leave its
    // bottom row clear.
    EXPECT_EQ(closedF1.At(0, height - 1), bg);
    EXPECT_EQ(after.At(0, height - 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(after.At(0, height), bg);
    EXPECT_EQ(after.At(639, 0), bg);  // the console itself is closed
}

// The rows of the panel where log lines are drawn, as seen in a frame.
std::vector<uint32_t> LogArea(const Picture& p, int step) {
    const size_t bottom = static_cast<size_t>(17 * step + 8) * p.width;  // step + base + 4 rows
    if (p.pixels.size() < bottom) return {};
    return std::vector<uint32_t>(p.pixels.begin(), p.pixels.begin() + static_cast<std::ptrdiff_t>(bottom));
}

TEST(ConsoleRun, ScrollOffsetIsClampedWhenDrawn) {
    // 600 Page Ups at frame 4, drawn (and clamped) at frame 4; 511 Page
    // Downs at frame 5 then show the newest lines again. The game logs
    // nothing per frame, so the log ring stays the same.
    std::string script = "2 down CONSOLE -";
    for (int i = 0; i < 600; ++i) script += "; 4 down PGUP";
    for (int i = 0; i < 511; ++i) script += "; 5 down PGDN";
    script += "; 6 down PGUP; 7 down END";
    const ConsoleRun console(kBothOn, script, 7, std::string("ZC_QUIET=1 ZC_FONT=") + kFontName,
                             "--capture 3,4,5,6,7");
    ASSERT_EQ(console.run.exitCode, 0) << console.run.out;
    int step = 0, height = 0;
    ASSERT_TRUE(FontMetrics(console.run, &step, &height)) << console.run.out;
    const std::vector<uint32_t> newest = LogArea(console.Frame(3), step);
    ASSERT_FALSE(newest.empty());
    EXPECT_NE(LogArea(console.Frame(4), step), newest);  // far back: the lines are gone
    EXPECT_EQ(LogArea(console.Frame(5), step), newest);  // -511 + 511 = 0
    EXPECT_NE(LogArea(console.Frame(6), step), newest);  // one line back
    EXPECT_EQ(LogArea(console.Frame(7), step), newest);  // End
}

// The build's console font with other metrics: the three words after the
// description's 0 byte are baseline, height and line step.
std::string FontWithMetrics(int32_t height, int32_t lineStep) {
    std::ifstream in(CONSOLE_FONT, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string font = bytes.str();
    const size_t end = font.find('\0', 12);
    if (end == std::string::npos || font.size() < end + 13) return "";
    auto put = [&font](size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i) font[at + size_t(i)] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    };
    put(end + 5, height);
    put(end + 9, lineStep);
    return font;
}

struct MetricCase {
    const char* name;
    int32_t height, lineStep;
    int32_t boundHeight, boundStep;
    std::string line;  // what the caching line says
};

// No drawing sum of a font's metrics may overflow (17 line steps and a
// height in the panel): the console font is bounded when it is loaded.
TEST(ConsoleRun, FontMetricsAreBoundedWhenLoaded) {
    const MetricCase cases[] = {
        {"largest line step", 16, INT_MAX, 16, 16384, "(line step 2147483647 outside -16384..16384, using 16384) "},
        {"smallest line step", 16, INT_MIN, 16, -16384,
         "(line step -2147483648 outside -16384..16384, using -16384) "},
        {"line step 2e8", 16, 200000000, 16, 16384, "(line step 200000000 outside -16384..16384, using 16384) "},
        {"largest height", INT_MAX, 16, 16384, 16, "(height 2147483647 outside -16384..16384, using 16384) "},
        {"at the bound", -16384, 16384, -16384, 16384, ""},
    };
    for (const MetricCase& c : cases) {
        const std::string font = FontWithMetrics(c.height, c.lineStep);
        ASSERT_FALSE(font.empty()) << CONSOLE_FONT;
        const ConsoleRun console(kBothOn, "2 down CONSOLE -; 3 type abc", 4, std::string("ZC_FONT=") + kFontName,
                                 "--capture 4", font);
        EXPECT_EQ(console.run.exitCode, 0) << c.name << "\n" << console.run.out;
        EXPECT_TRUE(console.Printed("game: font " + std::to_string(c.boundStep) + " " + std::to_string(c.boundHeight)))
            << c.name << "\n" << console.run.out;
        const std::string caching = std::string("..caching font '") + kFontName + "' ";
        EXPECT_TRUE(console.Printed(caching + c.line + "(" + std::to_string(c.boundHeight) + "px)"))
            << c.name << "\n" << console.run.out;
        EXPECT_EQ(console.Frame(4).width, 640) << c.name;  // drawn and presented
    }
}

// The program holds the record and may write into it after loading: the
// console reads the metrics bounded again.
TEST(ConsoleRun, FontMetricsWrittenByTheProgramAreBoundedWhenDrawn) {
    for (const char* step : {"2147483647", "-2147483648"}) {
        const ConsoleRun console(kBothOn, "2 down CONSOLE -", 3,
                                 std::string("ZC_WRITE_LINE_STEP=") + step + " ZC_FONT=" + kFontName, "--capture 3");
        EXPECT_EQ(console.run.exitCode, 0) << step << "\n" << console.run.out;
        EXPECT_EQ(console.Frame(3).width, 640) << step;
    }
}

}  // namespace
}  // namespace zyn
