// Tests in a real X server: an Xvfb for the whole test program, commands run
// against it (xdotool, ImageMagick), a child process whose output lines are
// collected as they come, and screen pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zyn::test {

inline bool HaveTool(const char* name) {
    return system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Xvfb for the whole test program; register it with
// ::testing::AddGlobalTestEnvironment. The display number is chosen by the
// server itself (-displayfd), so parallel test programs never share one.
class XServer : public ::testing::Environment {
public:
    // `options`: more server arguments, e.g. {"-ardelay", "60000"}; `screen`
    // the size and depth of its one screen.
    explicit XServer(std::vector<std::string> options = {}, std::string screen = "800x600x24")
        : options_(std::move(options)), screen_(std::move(screen)) {}

    void SetUp() override {
        if (!HaveTool("Xvfb") || !HaveTool("xdotool") || !HaveTool("import")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            std::vector<std::string> words = {"Xvfb", "-displayfd", fd, "-screen", "0", screen_, "-nolisten", "tcp"};
            words.insert(words.end(), options_.begin(), options_.end());
            std::vector<char*> argv;
            for (auto& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections,
        // then a line end in a second write: closing the pipe before that one
        // makes the server quit, so read the whole line.
        std::string number;
        char c;
        for (;;) {
            const ssize_t n = read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) return;
        Display() = ":" + std::to_string(atoi(number.c_str()));
        Up() = true;
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    static bool& Up() {
        static bool up = false;
        return up;
    }
    static std::string& Display() {
        static std::string display = ":0";
        return display;
    }

private:
    std::vector<std::string> options_;
    std::string screen_;
    pid_t pid_ = -1;
};

// Runs a shell command against the server; returns system()'s status.
inline int X11Run(const std::string& command) {
    return system(("export DISPLAY=" + XServer::Display() + "; " + command).c_str());
}

// Runs a shell command against the server and returns its standard output.
inline std::string Capture(const std::string& command) {
    std::string out;
    FILE* p = popen(("export DISPLAY=" + XServer::Display() + "; " + command).c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// The colour of a screen pixel, as "r,g,b".
inline std::string ScreenPixel(int x, int y) {
    std::string out = Capture("import -window root -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                              " -depth 8 txt:- 2>/dev/null | tail -1");
    const size_t a = out.find('(');
    const size_t b = out.find(')');
    if (a == std::string::npos || b == std::string::npos) return out;
    return out.substr(a + 1, b - a - 1);
}

// The screen's pixels in a rectangle: rows of red, green and blue bytes,
// width * height * 3 of them (fewer when the read failed).
inline std::vector<uint8_t> ScreenRegion(int x, int y, int width, int height) {
    std::vector<uint8_t> rgb;
    const std::string command = "export DISPLAY=" + XServer::Display() + "; import -window root -crop " +
                                std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                                std::to_string(y) + " -depth 8 rgb:- 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return rgb;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) rgb.insert(rgb.end(), buf, buf + n);
    pclose(p);
    return rgb;
}

// Writes the screen's w x h pixels at (x, y) as a PNG file.
inline bool SaveScreen(int x, int y, int w, int h, const std::string& path) {
    return X11Run("import -window root -crop " + std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) +
                  "+" + std::to_string(y) + " +repage '" + path + "'") == 0;
}

// Reads the pixel until it shows `want` or the time is up, since a frame
// reaches the screen some time after the program said it drew it. Returns
// the last colour seen, for the caller to compare.
inline std::string AwaitScreenPixel(int x, int y, const std::string& want, int timeoutMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string seen = ScreenPixel(x, y);
    while (seen != want && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen = ScreenPixel(x, y);
    }
    return seen;
}

// A top-level window found by title: its id and its area on the screen
// (without a window manager that is the client area).
struct WindowBox {
    std::string id;  // empty when not found
    int x = 0, y = 0, width = 0, height = 0;
};

// `title` is xdotool's pattern (a regular expression). Waits for a visible
// window, up to a generous bound so a missing window fails the test rather
// than hanging it. Looked up again until its geometry reads back: a window
// may be replaced while it is set up (SDL recreates it for its renderer),
// leaving an id that no longer answers.
inline WindowBox FindWindow(const std::string& title, int timeoutMs = 60000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        WindowBox box;
        const std::string ids = Capture("xdotool search --onlyvisible --name '" + title + "' 2>/dev/null");
        box.id = ids.substr(0, ids.find('\n'));
        if (!box.id.empty()) {
            // "WINDOW=..\nX=..\nY=..\nWIDTH=..\nHEIGHT=..\nSCREEN=.."
            const std::string g = Capture("xdotool getwindowgeometry --shell " + box.id + " 2>/dev/null");
            auto field = [&](const char* name) {
                const size_t at = g.find(std::string("\n") + name + "=");
                return at == std::string::npos ? -1 : atoi(g.c_str() + at + std::string(name).size() + 2);
            };
            box.x = field("X");
            box.y = field("Y");
            box.width = field("WIDTH");
            box.height = field("HEIGHT");
            if (box.width > 0 && box.height > 0) return box;
        }
        if (std::chrono::steady_clock::now() >= end) return WindowBox{};
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Gives the window the keyboard focus; false if that never succeeds.
inline bool FocusWindow(const std::string& id, int timeoutMs = 60000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (X11Run("timeout 10 xdotool windowfocus --sync " + id + " >/dev/null 2>&1") == 0) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// A command line running under the server (DISPLAY set, standard error
// joined to standard output) in its own process group, its output lines
// collected as they come. Standard input is empty, or with `onTerminal` a
// terminal that Type writes to, as a user at a terminal would. With
// `crlfLines` the lines end in "\r\n" (a Windows program's text output),
// and the "\r" goes too.
class ChildProcess {
public:
    explicit ChildProcess(const std::string& commandLine, bool onTerminal = false, bool crlfLines = false) {
        int fds[2];
        if (pipe(fds) != 0) return;
        int terminal = -1;
        if (onTerminal) {
            terminal_ = posix_openpt(O_RDWR | O_NOCTTY);
            if (terminal_ < 0 || grantpt(terminal_) != 0 || unlockpt(terminal_) != 0) return;
            terminal = open(ptsname(terminal_), O_RDWR | O_NOCTTY);
            if (terminal < 0) return;
        }
        const std::string display = XServer::Display();
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            setenv("DISPLAY", display.c_str(), 1);
            int none = onTerminal ? terminal : open("/dev/null", O_RDONLY);
            dup2(none, STDIN_FILENO);
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl("/bin/sh", "sh", "-c", ("exec " + commandLine).c_str(), (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        if (terminal >= 0) close(terminal);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        setpgid(pid_, pid_);  // either side may get there first
        reader_ = std::thread([this, fd = fds[0], crlfLines] {
            FILE* in = fdopen(fd, "r");
            char buf[1024];
            while (in && fgets(buf, sizeof buf, in)) {
                std::lock_guard<std::mutex> hold(mutex_);
                std::string line(buf);
                if (!line.empty() && line.back() == '\n') line.pop_back();
                if (crlfLines && !line.empty() && line.back() == '\r') line.pop_back();
                lines_.push_back(line);
                changed_.notify_all();
            }
            if (in) fclose(in);
        });
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Ends the process if it still runs (a failed test): asked first, then
    // forced.
    ~ChildProcess() {
        if (Running()) {
            kill(-pid_, SIGTERM);
            if (Wait(5000) < 0) {
                kill(-pid_, SIGKILL);
                Wait(60000);
            }
        }
        if (reader_.joinable()) reader_.join();
        if (terminal_ >= 0) close(terminal_);
    }

    bool Started() const { return pid_ > 0; }

    // Keys typed at the terminal (onTerminal only).
    void Type(const std::string& keys) {
        if (terminal_ >= 0) (void)!write(terminal_, keys.data(), keys.size());
    }
    void Signal(int number) {
        if (pid_ > 0) kill(pid_, number);
    }

    // Waits until a line equal to want has come.
    bool WaitFor(const std::string& want, int timeoutMs = 5000) { return WaitForCount(want, 1, timeoutMs); }

    // Waits until `count` lines equal to want have come.
    bool WaitForCount(const std::string& want, size_t count, int timeoutMs = 5000) {
        std::unique_lock<std::mutex> hold(mutex_);
        return changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] {
            size_t n = 0;
            for (const auto& l : lines_) n += l == want;
            return n >= count;
        });
    }

    // Waits until a line starting with prefix has come; that line, or "".
    std::string WaitForLineStarting(const std::string& prefix, int timeoutMs = 5000) {
        std::unique_lock<std::mutex> hold(mutex_);
        std::string found;
        changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] {
            for (const auto& l : lines_) {
                if (l.rfind(prefix, 0) == 0) {
                    found = l;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Waits for the process to end: its exit code (128 + signal when killed),
    // or -1 if it still runs after timeoutMs.
    int Wait(int timeoutMs) {
        if (exited_) return exitCode_;
        if (pid_ <= 0) return -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int status = 0;
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                // The rest of the output is in the pipe: take it all.
                if (reader_.joinable()) reader_.join();
                return exitCode_;
            }
            if (r < 0 || std::chrono::steady_clock::now() >= end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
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
    bool Running() { return pid_ > 0 && !exited_ && Wait(0) < 0; }

    pid_t pid_ = -1;
    int terminal_ = -1;  // the terminal's controlling side
    bool exited_ = false;
    int exitCode_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

}  // namespace zyn::test
