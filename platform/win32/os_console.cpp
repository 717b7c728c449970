// platform/win32/os_console.cpp - the system's message box, the console key
// wait (_getch, no echo) and Ctrl+C or Ctrl+Break as a request to end the
// run. Main thread, except the console handler, which only sets a flag.

#include <atomic>
#include <cstdio>

#include "platform/os.h"
#include "platform/window.h"
#include "platform/win32/win32_names.h"
#include "platform/win32/win32_window.h"
#include <conio.h>

namespace zyn::plat {
namespace {

std::atomic<MessageBoxHandler> messageBoxHandler{nullptr};

void SystemMessageBox(const char* text, const char* caption) {
    MessageBoxA(nullptr, text ? text : "", caption ? caption : "", MB_OK);
}

std::atomic<int> stopAsked{0};
bool catching = false;

BOOL WINAPI OnConsoleControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT) return FALSE;
    // The first one asks; a second one ends a run that does not stop.
    if (stopAsked.exchange(1) != 0) return FALSE;
    return TRUE;
}

}  // namespace

// A console a user types at: /dev/null and pipes are character devices or
// files to the C runtime, but have no console mode.
bool StdinIsConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void ShowMessageBox(const char* text, const char* caption) {
    MessageBoxHandler handler = messageBoxHandler.load();
    (handler ? handler : SystemMessageBox)(text, caption);
}

void SetMessageBoxHandler(MessageBoxHandler handler) { messageBoxHandler.store(handler); }

// Only this process on its console, and standard output is that console:
// the console was made for the double-clicked program and goes with it. A
// command prompt shares its console; a pipe or file has no console mode.
bool ConsoleClosesWithRun() {
    DWORD processes[2];
    DWORD mode = 0;
    return GetConsoleProcessList(processes, 2) == 1 && GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void WaitForConsoleKey() {
    if (!StdinIsConsole()) return;
    _getch();
}

void CatchStopSignals() {
    if (catching) return;
    stopAsked = 0;
    catching = SetConsoleCtrlHandler(&OnConsoleControl, TRUE) != 0;
}

void ReleaseStopSignals() {
    if (!catching) return;
    SetConsoleCtrlHandler(&OnConsoleControl, FALSE);
    catching = false;
    stopAsked = 0;
}

bool TakeStopSignal() {
    int expected = 1;
    // 2: taken; a later event still finds the request made and ends the process.
    return stopAsked.compare_exchange_strong(expected, 2);
}

bool StopSignalCame() { return stopAsked.load() != 0; }

}  // namespace zyn::plat
