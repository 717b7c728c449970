// platform/common/key_names.cpp - the one table of key names.
#include "platform/key_names.h"

#include <cctype>
#include <cstdlib>

#include "platform/gamepad.h"
#include "platform/window.h"

namespace zyn::plat {
namespace {

struct KeyName {
    const char* name;
    uint32_t vk;
};

constexpr KeyName kKeyNames[] = {
    {"BACK", VK_BACK}, {"BACKSPACE", VK_BACK}, {"TAB", VK_TAB}, {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN},
    {"SHIFT", VK_SHIFT}, {"CTRL", VK_CONTROL}, {"CONTROL", VK_CONTROL}, {"ALT", VK_MENU}, {"MENU", VK_MENU},
    {"PAUSE", VK_PAUSE}, {"ESC", VK_ESCAPE}, {"ESCAPE", VK_ESCAPE}, {"SPACE", VK_SPACE}, {"PGUP", VK_PRIOR},
    {"PRIOR", VK_PRIOR}, {"PGDN", VK_NEXT}, {"NEXT", VK_NEXT}, {"END", VK_END}, {"HOME", VK_HOME},
    {"LEFT", VK_LEFT}, {"UP", VK_UP}, {"RIGHT", VK_RIGHT}, {"DOWN", VK_DOWN}, {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE}, {"CONSOLE", VK_OEM_5},
};

constexpr const char* kPadButtons[] = {
    "a", "b", "x", "y", "back", "guide", "start", "left_stick", "right_stick", "left_shoulder", "right_shoulder",
    "up", "down", "left", "right",
};
static_assert(sizeof kPadButtons / sizeof kPadButtons[0] == kPadButtonCount, "a name for every button");
constexpr const char* kPadAxes[] = {"left_x", "left_y", "right_x", "right_y", "left_trigger", "right_trigger"};
static_assert(sizeof kPadAxes / sizeof kPadAxes[0] == kPadAxisCount, "a name for every axis");

template <size_t N>
int IndexOf(const char* const (&names)[N], const std::string& name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return -1;
}

bool SameLetters(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

bool ParseNumber(const std::string& t, long* out) {
    if (t.empty()) return false;
    char* end = nullptr;
    *out = std::strtol(t.c_str(), &end, 0);
    return *end == '\0';
}

}  // namespace

bool ParseVirtualKey(const std::string& token, uint32_t* vk) {
    if (token.empty()) return false;
    if (token.size() == 1 && std::isalnum(static_cast<unsigned char>(token[0]))) {
        *vk = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(token[0])));
        return true;
    }
    for (const KeyName& k : kKeyNames) {
        if (SameLetters(token, k.name)) {
            *vk = k.vk;
            return true;
        }
    }
    long v = 0;
    if ((token[0] == 'F' || token[0] == 'f') && token.size() <= 3) {
        if (std::isdigit(static_cast<unsigned char>(token[1])) && ParseNumber(token.substr(1), &v) && v >= 1 &&
            v <= 24) {
            *vk = VK_F1 + static_cast<uint32_t>(v - 1);
            return true;
        }
    }
    if (ParseNumber(token, &v) && v >= 1 && v <= 254) {
        *vk = static_cast<uint32_t>(v);
        return true;
    }
    return false;
}

const char* PadButtonName(int button) { return button >= 0 && button < kPadButtonCount ? kPadButtons[button] : nullptr; }
const char* PadAxisName(int axis) { return axis >= 0 && axis < kPadAxisCount ? kPadAxes[axis] : nullptr; }
int PadButtonByName(const std::string& name) { return IndexOf(kPadButtons, name); }
int PadAxisByName(const std::string& name) { return IndexOf(kPadAxes, name); }

}  // namespace zyn::plat
