// platform/web/web_keys.cpp - browser keys to virtual-key codes: letters and
// digits by what the layout types on them (as virtual keys are), the rest by
// the key's place on the keyboard.
#include "platform/web/web_keys.h"

#include <cstring>

#include "platform/window.h"

namespace zyn::plat {
namespace {

struct CodeKey {
    const char* code;
    uint32_t vk;
};

constexpr CodeKey kCodeKeys[] = {
    {"Backspace", VK_BACK}, {"Tab", VK_TAB}, {"Enter", VK_RETURN}, {"NumpadEnter", VK_RETURN},
    {"ShiftLeft", VK_SHIFT}, {"ShiftRight", VK_SHIFT}, {"ControlLeft", VK_CONTROL}, {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU}, {"AltRight", VK_MENU}, {"Pause", VK_PAUSE}, {"CapsLock", VK_CAPITAL},
    {"Escape", VK_ESCAPE}, {"Space", VK_SPACE}, {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT},
    {"End", VK_END}, {"Home", VK_HOME}, {"ArrowLeft", VK_LEFT}, {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT}, {"ArrowDown", VK_DOWN}, {"Insert", VK_INSERT}, {"Delete", VK_DELETE},
    {"NumpadMultiply", VK_MULTIPLY}, {"NumpadAdd", VK_ADD}, {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadDecimal", VK_DECIMAL}, {"NumpadDivide", VK_DIVIDE},
    {"Semicolon", VK_OEM_1}, {"Equal", VK_OEM_PLUS}, {"Comma", VK_OEM_COMMA}, {"Minus", VK_OEM_MINUS},
    {"Period", VK_OEM_PERIOD}, {"Slash", VK_OEM_2}, {"BracketLeft", VK_OEM_4}, {"BracketRight", VK_OEM_6},
    {"Quote", VK_OEM_7},
    // The console key: the key left of 1 on most layouts, and backslash.
    {"Backquote", VK_OEM_5}, {"Backslash", VK_OEM_5},
};

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The number after a prefix ("F12" -> 12), or -1.
int NumberAfter(const char* text, const char* prefix) {
    if (!StartsWith(text, prefix)) return -1;
    const char* digits = text + std::strlen(prefix);
    if (!*digits) return -1;
    int n = 0;
    for (const char* p = digits; *p; ++p) {
        if (*p < '0' || *p > '9' || n > 99) return -1;
        n = n * 10 + (*p - '0');
    }
    return n;
}

}  // namespace

uint32_t VirtualKeyFor(const char* key, const char* code) {
    if (!key || !code) return 0;
    const bool oneChar = key[0] && !key[1];
    const char k = key[0];
    if (oneChar && k >= 'a' && k <= 'z') return 'A' + static_cast<uint32_t>(k - 'a');
    if (oneChar && k >= 'A' && k <= 'Z') return static_cast<uint32_t>(k);
    if (oneChar && k >= '0' && k <= '9' && StartsWith(code, "Digit")) return static_cast<uint32_t>(k);
    const int f = NumberAfter(code, "F");
    if (f >= 1 && f <= 24) return VK_F1 + static_cast<uint32_t>(f - 1);
    const int pad = NumberAfter(code, "Numpad");
    if (pad >= 0 && pad <= 9) return VK_NUMPAD0 + static_cast<uint32_t>(pad);
    // Letters and top-row digits on layouts whose keys there type something else.
    if (StartsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z' && !code[4]) return static_cast<uint32_t>(code[3]);
    const int digit = NumberAfter(code, "Digit");
    if (digit >= 0 && digit <= 9) return '0' + static_cast<uint32_t>(digit);
    for (const CodeKey& m : kCodeKeys) {
        if (std::strcmp(m.code, code) == 0) return m.vk;
    }
    return 0;
}

}  // namespace zyn::plat
