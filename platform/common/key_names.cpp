// platform/common/key_names.cpp - virtual-key names both ways.
#include "platform/common/key_names.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/window.h"

namespace zyn::plat {
namespace {

struct KeyName {
    const char* name;
    uint32_t vk;
};

// The first name of a key is the one written.
constexpr KeyName kKeyNames[] = {
    {"BACK", VK_BACK}, {"BACKSPACE", VK_BACK}, {"TAB", VK_TAB}, {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN},
    {"SHIFT", VK_SHIFT}, {"CTRL", VK_CONTROL}, {"CONTROL", VK_CONTROL}, {"ALT", VK_MENU}, {"MENU", VK_MENU},
    {"PAUSE", VK_PAUSE}, {"ESC", VK_ESCAPE}, {"ESCAPE", VK_ESCAPE}, {"SPACE", VK_SPACE}, {"PGUP", VK_PRIOR},
    {"PRIOR", VK_PRIOR}, {"PGDN", VK_NEXT}, {"NEXT", VK_NEXT}, {"END", VK_END}, {"HOME", VK_HOME},
    {"LEFT", VK_LEFT}, {"UP", VK_UP}, {"RIGHT", VK_RIGHT}, {"DOWN", VK_DOWN}, {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE}, {"CONSOLE", VK_OEM_5},
};

bool SameWord(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

bool ParseNumber(const std::string& t, int* out) {
    if (t.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 0);
    if (*end != '\0' || v < -1000000 || v > 1000000) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

bool ParseVirtualKey(const std::string& token, uint32_t* vk) {
    if (token.size() == 1 && std::isalnum(static_cast<unsigned char>(token[0]))) {
        *vk = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(token[0])));
        return true;
    }
    for (const KeyName& k : kKeyNames) {
        if (SameWord(token, k.name)) {
            *vk = k.vk;
            return true;
        }
    }
    if (!token.empty() && (token[0] == 'F' || token[0] == 'f') && token.size() <= 3) {
        int f = 0;
        if (ParseNumber(token.substr(1), &f) && f >= 1 && f <= 24) {
            *vk = VK_F1 + static_cast<uint32_t>(f - 1);
            return true;
        }
    }
    int v = 0;
    if (ParseNumber(token, &v) && v >= 1 && v <= 254) {
        *vk = static_cast<uint32_t>(v);
        return true;
    }
    return false;
}

std::string VirtualKeyWord(uint32_t vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, static_cast<char>(vk));
    for (const KeyName& k : kKeyNames) {
        if (k.vk == vk) return k.name;
    }
    char word[8];
    if (vk >= VK_F1 && vk < VK_F1 + 24) {
        snprintf(word, sizeof word, "F%u", static_cast<unsigned>(vk - VK_F1 + 1));
    } else {
        snprintf(word, sizeof word, "%u", static_cast<unsigned>(vk));
    }
    return word;
}

}  // namespace zyn::plat
