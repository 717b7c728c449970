// platform/posix/os_console.cpp - the message box hook (standard error unless a
// backend installs its own) and the console key wait. Main thread.
#include "platform/os.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace zyn::plat {
namespace {

std::atomic<MessageBoxHandler> messageBoxHandler{nullptr};

void MessageBoxToStderr(const char* text, const char* caption) {
    const char* t = text ? text : "";
    const size_t n = strlen(t);
    fprintf(stderr, "[%s] %s%s", caption ? caption : "", t, (n && t[n - 1] == '\n') ? "" : "\n");
    fflush(stderr);
}

}  // namespace

void ShowMessageBox(const char* text, const char* caption) {
    MessageBoxHandler handler = messageBoxHandler.load();
    (handler ? handler : MessageBoxToStderr)(text, caption);
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    messageBoxHandler.store(handler);
}

// A Linux program started without a terminal has no console window to lose.
bool ConsoleClosesWithRun() { return false; }

void WaitForConsoleKey() {
    if (!isatty(STDIN_FILENO)) return;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
    unsigned char key = 0;
    while (read(STDIN_FILENO, &key, 1) < 0) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace zyn::plat
