// The web backend's key map, on the build machine (it needs nothing of the
// browser): letters and digits by what the layout types, the rest by the
// key's place, the console key on both of its keys.
#include <gtest/gtest.h>

#include "platform/web/web_keys.h"
#include "platform/window.h"

namespace zyn::plat {
namespace {

struct KeyCase {
    const char* name;
    const char* key;
    const char* code;
    uint32_t vk;
};

const KeyCase kKeys[] = {
    {"letter", "a", "KeyA", 'A'},
    {"letter_with_shift", "A", "KeyA", 'A'},
    {"letter_where_the_layout_types_it", "q", "KeyA", 'Q'},  // AZERTY
    {"letter_of_another_script_by_place", "\xD0\xB4", "KeyL", 'L'},
    {"digit", "1", "Digit1", '1'},
    {"digit_key_typing_a_sign", "&", "Digit1", '1'},
    {"keypad_digit", "7", "Numpad7", VK_NUMPAD0 + 7},
    {"keypad_zero", "Insert", "Numpad0", VK_NUMPAD0},
    {"console_key_left_of_1", "`", "Backquote", VK_OEM_5},
    {"console_key_backslash", "\\", "Backslash", VK_OEM_5},
    {"enter", "Enter", "Enter", VK_RETURN},
    {"keypad_enter", "Enter", "NumpadEnter", VK_RETURN},
    {"right_shift", "Shift", "ShiftRight", VK_SHIFT},
    {"alt_graph", "AltGraph", "AltRight", VK_MENU},
    {"arrow", "ArrowLeft", "ArrowLeft", VK_LEFT},
    {"f12", "F12", "F12", VK_F12},
    {"f24", "F24", "F24", VK_F1 + 23},
    {"no_f25", "F25", "F25", 0},
    {"no_f0", "F0", "F0", 0},
    {"semicolon", ";", "Semicolon", VK_OEM_1},
    {"quote", "'", "Quote", VK_OEM_7},
    {"unknown", "Unidentified", "", 0},
    {"media_key", "AudioVolumeUp", "AudioVolumeUp", 0},
};

class WebKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(WebKeys, VirtualKey) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(VirtualKeyFor(c.key, c.code), c.vk);
}

INSTANTIATE_TEST_SUITE_P(Table, WebKeys, testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

TEST(WebKeys, NullNamesHaveNoKey) {
    EXPECT_EQ(VirtualKeyFor(nullptr, "KeyA"), 0u);
    EXPECT_EQ(VirtualKeyFor("a", nullptr), 0u);
}

}  // namespace
}  // namespace zyn::plat
