// The SDL backend in a real X server (Xvfb): the probe program's window,
// real keyboard and mouse input sent with xdotool, the window read back
// with ImageMagick. Skipped when those tools are missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Chosen by the X server itself (-displayfd), so parallel runs never share one.
std::string kDisplay = ":0";

bool HaveTool(const char* name) {
    return system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

int X11Run(const std::string& command) {
    return system(("export DISPLAY=" + std::string(kDisplay) + "; " + command).c_str());
}

std::string Capture(const std::string& command) {
    std::string out;
    FILE* p = popen(("DISPLAY=" + std::string(kDisplay) + " " + command).c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// Xvfb for the whole suite.
class XServer : public ::testing::Environment {
public:
    void SetUp() override {
        if (!HaveTool("Xvfb") || !HaveTool("xdotool") || !HaveTool("import")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                   (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        char number[32] = {0};
        ssize_t n = read(fds[0], number, sizeof number - 1);
        close(fds[0]);
        if (n <= 0) return;
        kDisplay = ":" + std::to_string(atoi(number));
        up_ = true;
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    static bool Up() { return up_; }

private:
    pid_t pid_ = -1;
    static inline bool up_ = false;
};

::testing::Environment* const xserver = ::testing::AddGlobalTestEnvironment(new XServer);

// The probe running, its output lines collected as they come.
class Probe {
public:
    explicit Probe(const std::string& args) {
        pipe_ = popen(("DISPLAY=" + std::string(kDisplay) + " ./platform_sdl_probe " + args).c_str(), "r");
        reader_ = std::thread([this] {
            char buf[256];
            while (pipe_ && fgets(buf, sizeof buf, pipe_)) {
                std::lock_guard<std::mutex> hold(mutex_);
                std::string line(buf);
                if (!line.empty() && line.back() == '\n') line.pop_back();
                lines_.push_back(line);
                changed_.notify_all();
            }
        });
    }
    ~Probe() {
        X11Run("xdotool key q >/dev/null 2>&1");
        if (reader_.joinable()) reader_.join();
        if (pipe_) exitStatus_ = pclose(pipe_);
    }
    // Waits until a line equal to want has come.
    bool WaitFor(const std::string& want, int timeoutMs = 5000) {
        std::unique_lock<std::mutex> hold(mutex_);
        return changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] {
            for (const auto& l : lines_) {
                if (l == want) return true;
            }
            return false;
        });
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> hold(mutex_);
        return lines_;
    }
    std::string Dump() {
        std::string all;
        for (const auto& l : Lines()) all += l + "\n";
        return all;
    }

private:
    FILE* pipe_ = nullptr;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    int exitStatus_ = 0;
};

// The colour of a screen pixel, as "r,g,b".
std::string ScreenPixel(int x, int y) {
    std::string out = Capture("import -window root -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                              " -depth 8 txt:- 2>/dev/null | tail -1");
    const size_t a = out.find('(');
    const size_t b = out.find(')');
    if (a == std::string::npos || b == std::string::npos) return out;
    return out.substr(a + 1, b - a - 1);
}

std::string WindowOrigin() {
    // "X=..\nY=..": the window's client area on the screen.
    return Capture("xdotool search --sync --name ZynorSdlProbe getwindowgeometry --shell 2>/dev/null");
}

void OriginOf(int* x, int* y) {
    const std::string g = WindowOrigin();
    *x = atoi(g.c_str() + g.find("X=") + 2);
    *y = atoi(g.c_str() + g.find("Y=") + 2);
}

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Up()) GTEST_SKIP() << "no Xvfb, xdotool or ImageMagick";
    }
};

TEST_F(SdlWindow, KeysCharactersAndMouseArriveAsMessages) {
    Probe probe("");
    ASSERT_TRUE(probe.WaitFor("READY")) << probe.Dump();
    ASSERT_EQ(X11Run("xdotool search --sync --name ZynorSdlProbe windowfocus --sync >/dev/null 2>&1"), 0);
    X11Run("xdotool key a F1 grave backslash Prior Next End BackSpace Return Up 5");
    EXPECT_TRUE(probe.WaitFor("KEYDOWN 65 first")) << probe.Dump();
    EXPECT_TRUE(probe.WaitFor("CHAR 97")) << probe.Dump();
    EXPECT_TRUE(probe.WaitFor("KEYUP 65")) << probe.Dump();
    for (const char* line : {"KEYDOWN 112 first", "KEYDOWN 220 first", "CHAR 92", "KEYDOWN 33 first",
                             "KEYDOWN 34 first", "KEYDOWN 35 first", "KEYDOWN 8 first", "CHAR 8", "KEYDOWN 13 first",
                             "CHAR 13", "KEYDOWN 38 first", "KEYDOWN 53 first", "CHAR 53"}) {
        EXPECT_TRUE(probe.WaitFor(line)) << line << "\n" << probe.Dump();
    }
    // Shift makes the capital; a character outside ASCII arrives as its Latin-1 byte.
    X11Run("xdotool key shift+b");
    EXPECT_TRUE(probe.WaitFor("CHAR 66")) << probe.Dump();
    // The key that types é on a French layout.
    X11Run("setxkbmap fr && xdotool key --delay 100 eacute; setxkbmap us");
    EXPECT_TRUE(probe.WaitFor("CHAR 233")) << probe.Dump();
    // Held down, the key repeats with the repeat bit.
    X11Run("xdotool keydown z; sleep 1; xdotool keyup z");
    EXPECT_TRUE(probe.WaitFor("KEYDOWN 90 repeat", 3000)) << probe.Dump();

    int x = 0, y = 0;
    OriginOf(&x, &y);
    X11Run("xdotool mousemove " + std::to_string(x + 40) + " " + std::to_string(y + 30) + " click 1");
    EXPECT_TRUE(probe.WaitFor("MOUSEMOVE 40 30")) << probe.Dump();
    EXPECT_TRUE(probe.WaitFor("LBUTTONDOWN 40 30")) << probe.Dump();
    EXPECT_TRUE(probe.WaitFor("LBUTTONUP 40 30")) << probe.Dump();
    X11Run("xdotool key q");
    EXPECT_TRUE(probe.WaitFor("QUIT 0")) << probe.Dump();
}

TEST_F(SdlWindow, PictureIsStretchedIntoTheClientArea) {
    Probe probe("");
    ASSERT_TRUE(probe.WaitFor("READY")) << probe.Dump();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int x = 0, y = 0;
    OriginOf(&x, &y);
    // 100 x 75, half red, half blue, shown at 200 x 150.
    EXPECT_EQ(ScreenPixel(x + 5, y + 5), "255,0,0");
    EXPECT_EQ(ScreenPixel(x + 95, y + 140), "255,0,0");
    EXPECT_EQ(ScreenPixel(x + 105, y + 140), "0,0,255");
    EXPECT_EQ(ScreenPixel(x + 195, y + 5), "0,0,255");
    const std::string geometry = WindowOrigin();
    EXPECT_NE(geometry.find("WIDTH=200"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("HEIGHT=150"), std::string::npos) << geometry;
    EXPECT_NE(Capture("xdotool search --name ZynorSdlProbe"), "");
}

TEST_F(SdlWindow, FullScreenAtSixteenBitsShowsTheSixteenBitColours) {
    Probe probe("--fullscreen 16");
    ASSERT_TRUE(probe.WaitFor("READY")) << probe.Dump();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Copied at (0, 0), unstretched: 5-6-5 full red and full blue.
    EXPECT_EQ(ScreenPixel(10, 10), "255,0,0");
    EXPECT_EQ(ScreenPixel(60, 70), "0,0,255");
    EXPECT_EQ(ScreenPixel(150, 150), "0,0,0");  // outside the picture
}

}  // namespace
