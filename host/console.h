// host/console.h - the developer console: an overlay with the newest log
// lines and an edit line whose submitted text goes to the log and to the
// program as a console-line event. The host does not interpret the text.
// Main thread only: the window procedure and the frame step call it.
#pragma once

#include <cstdint>

namespace zyn {

inline constexpr int32_t kEditLineBytes = 512;
inline constexpr int32_t kHistoryEntries = 128;

struct ConsoleState {
    uint8_t consoleOpen = 0;       // mirrored into HostInterface::consoleOpen
    uint8_t frameRateOverlay = 0;  // switched with F1 while the console captures
    char editLine[kEditLineBytes] = {};
    char history[kHistoryEntries][kEditLineBytes] = {};
    int32_t historyWrite = 0;   // the entry of the last submitted line
    int32_t historyBrowse = 0;  // the entry last recalled with Up or Down
    int32_t scrollOffset = 0;   // 0: the newest lines; -n: n lines further back
};

const ConsoleState& GetConsole();
// Back to the initial state, HostInterface byte included. Called once at
// start-up.
void InstallConsole();

// Enabled by the setting enable_console and open.
bool ConsoleCapturing();
// F1, Up, Down, Backspace and Return while capturing.
void ConsoleEditKey(uint32_t virtualKey);
// Page Up, Page Down, End and the console key, whether or not capturing.
void ConsoleAnyKey(uint32_t virtualKey);
// A key-down that opens or closes the console: the main loop does not
// translate it, so the key types nothing, in the edit line or for the game.
bool ConsoleKeyTypesNothing(uint32_t message, uint64_t wParam);
// A character typed while capturing.
void ConsoleChar(uint8_t character);
// Draws into the current target with the console font; nothing without one.
void DrawConsole();

}  // namespace zyn
