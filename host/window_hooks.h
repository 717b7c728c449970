// host/window_hooks.h - the entry points other subsystems give the window
// procedure: the developer console's key and character branches and the
// mixer's activation. Unset hooks mean a closed console and no mixer. Main
// thread; set once at start-up.
#pragma once

#include <cstdint>

namespace zyn {

struct WindowProcHooks {
    // The console's entry points. capturing: the console is enabled and open,
    // so it takes keys and characters.
    bool (*consoleCapturing)() = nullptr;
    // F1, Up, Down, Backspace and Enter while capturing.
    void (*consoleEditKey)(uint32_t virtualKey) = nullptr;
    // Page Up, Page Down, End and the console key 220, whether or not capturing.
    void (*consoleAnyKey)(uint32_t virtualKey) = nullptr;
    // A character while capturing.
    void (*consoleChar)(uint8_t character) = nullptr;

    // The mixer's activation (SOMX_SetActive), called on activation messages
    // once audio start-up has stored the mixer's table.
    void (*mixerSetActive)(bool active) = nullptr;
};

WindowProcHooks& GetWindowProcHooks();

}  // namespace zyn
