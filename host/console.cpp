// host/console.cpp - the console's keys and characters (from the window
// procedure), submitting a line, and drawing the panel with the log ring's
// newest lines. Main thread; the ring is read and written under the log's
// lock because the mixer's thread logs too.
#include "host/console.h"

#include <zynor/host.h>

#include <cstring>
#include <mutex>

#include "base/config.h"
#include "base/log.h"
#include "cache/fonts.h"
#include "host/host.h"
#include "platform/window.h"
#include "render/render.h"
#include "render/text.h"

namespace zyn {

namespace {

using namespace plat;

ConsoleState console;

// Characters never edited in: backspace and carriage return (their keys
// act instead) and 167, which some keyboards type on the console key's place.
constexpr uint8_t kBackspaceCharacter = 8;
constexpr uint8_t kReturnCharacter = 13;
constexpr uint8_t kConsoleKeyCharacter = 167;

void SetConsoleOpen(uint8_t open) {
    console.consoleOpen = open;
    GetHostCore().table.consoleOpen = open;
}

void Recall(int32_t entry) {
    console.historyBrowse = entry;
    std::memcpy(console.editLine, console.history[entry], kEditLineBytes);
}

void SubmitLine() {
    {
        // One lock for both appends, so no line of the mixer's thread lands
        // inside the typed one.
        std::lock_guard<std::recursive_mutex> hold(LogLock());
        AppendToLogRing(console.editLine);  // without the prompt, not on standard output
        AppendToLogRing("\n");              // completes the line (and "zyn.log")
    }
    console.historyBrowse = console.historyWrite;
    console.historyWrite = (console.historyWrite + 1) % kHistoryEntries;
    std::memcpy(console.history[console.historyWrite], console.editLine, kEditLineBytes);
    SendProgramEvent(EVENT_CONSOLE_LINE, reinterpret_cast<intptr_t>(console.editLine), 0, 0);
    console.editLine[0] = '\0';
}

// The log lines shown above the newest one: 16, or fewer when the frame is
// too low for the panel, so that the edit line and the rule under it stay
// inside the frame; -1 shows no log line at all.
int32_t LinesAboveNewest(int32_t lineStep, int32_t height, int32_t step, int32_t frameHeight) {
    constexpr int32_t kMostLines = 16;
    if (lineStep <= 0) return kMostLines;
    // The panel ends at height + step + (lines x lineStep + 4) + 8.
    const int32_t room = frameHeight - height - step - 12;
    const int32_t fit = room >= 0 ? room / lineStep : -1;
    return fit < -1 ? -1 : fit > kMostLines ? kMostLines : fit;
}

// Where the edit line starts: 8 pixels in, or further left when the line is
// wider than the frame, so that its end (where one types) stays in sight.
int32_t EditLineX(const BitmapFont* font, int32_t frameWidth, const char* line) {
    const int32_t width = TextWidth(font, "> ") + TextWidth(font, line);  // advances add up
    return width > frameWidth - 16 ? frameWidth - 8 - width : 8;
}

}  // namespace

const ConsoleState& GetConsole() { return console; }

void InstallConsole() {
    console = ConsoleState{};
    SetConsoleOpen(0);
}

bool ConsoleCapturing() { return GetSettings().enable_console != 0 && console.consoleOpen != 0; }

void ConsoleEditKey(uint32_t virtualKey) {
    switch (virtualKey) {
    case VK_F1:
        console.frameRateOverlay = !console.frameRateOverlay;
        break;
    case VK_UP:
        Recall((console.historyBrowse + 1) % kHistoryEntries);
        break;
    case VK_DOWN:
        Recall((console.historyBrowse + kHistoryEntries - 1) % kHistoryEntries);
        break;
    case VK_BACK: {
        const size_t length = std::strlen(console.editLine);
        if (length > 0) console.editLine[length - 1] = '\0';
        break;
    }
    case VK_RETURN:
        SubmitLine();
        break;
    default:
        break;
    }
}

namespace {
// The console key opens and closes the console only where it is enabled.
bool TogglesConsole(uint64_t virtualKey) { return virtualKey == VK_OEM_5 && GetSettings().enable_console != 0; }
}  // namespace

void ConsoleAnyKey(uint32_t virtualKey) {
    switch (virtualKey) {
    // Not limited here: DrawConsole clamps the offset.
    case VK_PRIOR: console.scrollOffset -= 1; break;
    case VK_NEXT: console.scrollOffset += 1; break;
    case VK_END: console.scrollOffset = 0; break;
    case VK_OEM_5:
        if (TogglesConsole(virtualKey)) SetConsoleOpen(console.consoleOpen ? 0 : 1);
        break;
    default: break;
    }
}

bool ConsoleKeyTypesNothing(uint32_t message, uint64_t wParam) {
    return message == WM_KEYDOWN && TogglesConsole(wParam);
}

void ConsoleChar(uint8_t character) {
    if (character == kBackspaceCharacter || character == kReturnCharacter || character == kConsoleKeyCharacter)
        return;
    const size_t length = std::strlen(console.editLine);
    if (length >= kEditLineBytes - 1) return;  // the 512th character and later are dropped
    console.editLine[length] = static_cast<char>(character);
    console.editLine[length + 1] = '\0';
}

void DrawConsole() {
    BitmapFont* font = ConsoleFont();
    // Bounded when the font was loaded; read bounded again, since the
    // program holds the record and may write into it.
    const int32_t lineStep = font ? BoundedFontMetric(font->lineStep) : 0;
    if (lineStep == 0) return;
    const int32_t height = BoundedFontMetric(font->height);
    const int32_t step = lineStep < 0 ? 1 : lineStep;
    const Surface* target = GetDrawState().currentTarget;
    const int32_t width = target ? target->width : 0;
    const int32_t lines = LinesAboveNewest(lineStep, height, step, target ? target->height : 0);
    const int32_t base = lines * lineStep + 4;  // y of the newest log line shown

    if (console.scrollOffset > 0) console.scrollOffset = 0;
    else if (console.scrollOffset < -512) console.scrollOffset = -511;

    SetTextLayout(0, 0);
    SetAlpha(0.65f);
    SetBlendMode(BLEND_ALPHA);
    SetColor(0.2f, 0.3f, 0.5f, 1.0f);
    FillRect(0, 0, width, step + base + 4);
    SetColor(0.4f, 0.5f, 0.9f, 1.0f);
    FillRect(0, step + base + 4, width, 1);
    // Blended twice: the band behind the edit line comes out darker.
    SetColor(0.12f, 0.23f, 0.4f, 1.0f);
    FillRect(0, step + base + 5, width, height + 1);
    FillRect(0, step + base + 5, width, height + 1);
    SetAlpha(1.0f);
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    FillRect(0, height + step + base + 6, width, 2);
    SetAlpha(1.0f);
    SetBlendMode(BLEND_ALPHA);

    DrawText(font, EditLineX(font, width, console.editLine), step + base + 6, "> %s", console.editLine);

    std::lock_guard<std::recursive_mutex> hold(LogLock());
    const LogRing& ring = GetLogRing();
    if (!ring.store) return;
    int32_t index = (ring.currentLine + console.scrollOffset - 1) % ring.lineCount;
    if (index < 0) index += ring.lineCount;
    for (int32_t y = base;; y -= step) {
        const char* line = LogRingLine(index);
        if (line[0] == '\0' || y < 4) break;
        DrawText(font, 8, y, "%s", line);
        index = index == 0 ? ring.lineCount - 1 : index - 1;
    }
}

}  // namespace zyn
