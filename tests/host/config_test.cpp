// "zynor.ini": sscanf's rules decide which lines change a setting.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <fstream>

#include "base/config.h"
#include "platform/key_names.h"
#include "scratch_dir.h"

namespace zyn {
namespace {

// Writes small zynor.ini files under a relative name, runs ReadConfig on them and compares the
// global settings, and in several tests the printed warnings, with expected results. GetSettings
// gives access to state that outlives a single test, so several tests first plant a value that the
// read must replace; a setting left untouched could otherwise pass by chance. Plain number lines
// run as a parameterized suite, while words, key names, pad controls and overlong lines have tests
// of their own, mostly loops over a table.
struct ConfigCase {
    const char* name;
    // Held as a bare pointer, so the text must outlive the registration of the tests: literals do,
    // and text built at run time needs static storage, as kKeyAt510 has.
    const char* text;
    int console;
    int logToFile;
    // Rows that leave these two out still check them: the default of 0 asserts that the text
    // turned neither setting on.
    int reload = 0;
    int vsync = 0;
};

// The old reader took the 510 characters before the key as one line.
const std::string kKeyAt510 = "#" + std::string(509, 'x') + "log_to_file 1\n";

class ReadConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ReadConfigTest, ParsesLikeSscanf) {
    test::ScratchDir scratch;
    {
        // The inner block destroys the stream, which flushes and closes the file before ReadConfig
        // opens it; otherwise the reader could find it still empty.
        std::ofstream out("zynor.ini");
        out << GetParam().text;
    }
    GetSettings().enable_console = 7;  // must be reset by reading
    ReadConfig();
    // All four settings are compared for every row, so a key that also changes a neighbour's
    // setting fails here.
    EXPECT_EQ(GetSettings().enable_console, GetParam().console) << GetParam().text;
    EXPECT_EQ(GetSettings().log_to_file, GetParam().logToFile) << GetParam().text;
    EXPECT_EQ(GetSettings().reload_program, GetParam().reload) << GetParam().text;
    EXPECT_EQ(GetSettings().vsync, GetParam().vsync) << GetParam().text;
    std::filesystem::remove("zynor.ini");
}

// A key must open its line and be followed by blanks and a number: "enable_console=1" and a key
// after leading spaces change nothing, while a tab or several spaces will do. Two keys on one line
// depend on their order: "enable_console 1 log_to_file 1" sets the first to 1, but "log_to_file 1
// enable_console 1" and "reload_program 1 log_to_file 1" set neither. The case names become test
// names, so they must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadConfigTest,
    ::testing::Values(ConfigCase{"key_space_value", "enable_console 1\n", 1, 0},
                      ConfigCase{"equals_sign", "enable_console=1\n", 0, 0},
                      ConfigCase{"leading_spaces", "  enable_console 1\n", 0, 0},
                      ConfigCase{"wide_gap_then_next_line", "enable_console    5\nlog_to_file 1\n", 5, 1},
                      ConfigCase{"tab_and_no_line_end", "log_to_file\t1", 0, 1},
                      ConfigCase{"commented_out", "# log_to_file 1\n", 0, 0},
                      ConfigCase{"second_key_on_a_line_is_not_read", "enable_console 1 log_to_file 1\n", 1, 0},
                      ConfigCase{"keys_in_the_other_order_on_one_line", "log_to_file 1 enable_console 1\n", 0, 0},
                      ConfigCase{"not_a_number", "log_to_file x\n", 0, 0},
                      ConfigCase{"last_line_wins", "enable_console 1\nenable_console 0\n", 0, 0},
                      ConfigCase{"negative", "enable_console -3\n", -3, 0},
                      ConfigCase{"unrelated_key_and_blank_line", "unrelated 1\n\n", 0, 0},
                      ConfigCase{"reload_program", "reload_program 1\nenable_console 1\n", 1, 0, 1},
                      ConfigCase{"reload_program_after_a_key", "enable_console 1 reload_program 1\n", 1, 0, 0},
                      ConfigCase{"reload_program_then_a_key", "reload_program 1 log_to_file 1\n", 0, 0, 0},
                      ConfigCase{"vsync", "vsync 1\n", 0, 0, 0, 1},
                      ConfigCase{"vsync_between_keys", "enable_console 1\nvsync 1\nlog_to_file 1\n", 1, 1, 0, 1},
                      ConfigCase{"vsync_equals_sign", "vsync=1\n", 0, 0, 0, 0},

                      ConfigCase{"crlf_line_ends", "enable_console +2\r\nlog_to_file 1\r\n", 2, 1},
                      // Numbers beyond an int saturate instead of overflowing.
                      ConfigCase{"beyond_int_saturates", "enable_console 99999999999\nlog_to_file -99999999999\n", INT32_MAX,
                                 INT32_MIN},
                      ConfigCase{"just_past_int_max", "enable_console 2147483648\n", INT32_MAX, 0},
                      // A key at the 510th character of a long comment is
                      // still inside the comment.
                      ConfigCase{"key_at_510th_character", kKeyAt510.c_str(), 0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ReadConfig, MissingFileLeavesBothOff) {
    test::ScratchDir scratch;
    // The settings start at 1 below, so the zeros expected afterwards can only come from
    // ReadConfig resetting them without a file to read.
    std::filesystem::remove("zynor.ini");
    GetSettings().enable_console = 1;
    GetSettings().log_to_file = 1;
    ReadConfig();
    EXPECT_EQ(GetSettings().enable_console, 0);
    EXPECT_EQ(GetSettings().log_to_file, 0);
}

// The first line has 16 + 2000 characters and is dropped whole, so its enable_console 1 has no
// effect. The second sets log_to_file to 1. The third has 13 + 497 = 510 characters before its CR
// LF, just within the limit, and sets it back to 0; were it dropped, the 1 would remain.
TEST(ReadConfig, LongLineIsIgnoredWithALineAndTheNextIsRead) {
    test::ScratchDir scratch;
    {
        std::ofstream out("zynor.ini");
        out << "enable_console 1" << std::string(2000, ' ') << "\nlog_to_file 1\n"
            << "log_to_file 0" << std::string(510 - 13, ' ') << "\r\n";
    }
    testing::internal::CaptureStdout();
    ReadConfig();
    // The whole output is compared, so a second warning, say for the 510-character line, would
    // fail the test too.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARN: zynor.ini line 1 is too long, ignored\n");
    EXPECT_EQ(GetSettings().enable_console, 0);
    // A line of exactly 510 characters before its CR LF is not too long.
    EXPECT_EQ(GetSettings().log_to_file, 0);
    std::filesystem::remove("zynor.ini");
}

// One text with the values that all three settings must have after it, also those it does not
// mention. An empty log means the read must print nothing.
struct ScalingSettingCase {
    const char* name;
    const char* text;
    int32_t scale;
    plat::ScaleFit fit;
    int32_t toggle;
    const char* log;
};

// The window's scale and the frame's fit take words; a value they do not
// take is said and the default kept. Alt+Enter is on unless set to 0.
TEST(ReadConfig, ScalingSettings) {
    const ScalingSettingCase cases[] = {
        {"defaults", "", 1, plat::ScaleFit::Integer, 1, ""},
        {"a scale", "window_scale 3\n", 3, plat::ScaleFit::Integer, 1, ""},
        {"auto", "window_scale auto # the screen decides\n", kAutoWindowScale, plat::ScaleFit::Integer, 1, ""},
        {"fits", "scale_filter aspect\nscale_filter stretch\n", 1, plat::ScaleFit::Stretch, 1, ""},
        {"toggle off", "fullscreen_toggle 0\n", 1, plat::ScaleFit::Integer, 0, ""},
        {"not opening the line", " window_scale 3\n", 1, plat::ScaleFit::Integer, 1, ""},
        {"zero", "window_scale 0\n", 1, plat::ScaleFit::Integer, 1,
         "WARN: zynor.ini line 1: '0' is not a scale of 1 or more, or auto, for window_scale, ignored\n"},
        {"half a number", "window_scale 2x\n", 1, plat::ScaleFit::Integer, 1,
         "WARN: zynor.ini line 1: '2x' is not a scale of 1 or more, or auto, for window_scale, ignored\n"},
        {"an unknown fit", "vsync 1\nscale_filter bilinear\n", 1, plat::ScaleFit::Integer, 1,
         "WARN: zynor.ini line 2: 'bilinear' is not integer, aspect or stretch for scale_filter, ignored\n"},
        {"a bad value keeps the one before", "window_scale 2\nwindow_scale -1\n", 2, plat::ScaleFit::Integer, 1,
         "WARN: zynor.ini line 2: '-1' is not a scale of 1 or more, or auto, for window_scale, ignored\n"},
    };
    for (const ScalingSettingCase& c : cases) {
        // Adds the row's name to any failure below, as the checks themselves do not say which row
        // they belong to.
        SCOPED_TRACE(c.name);
        test::ScratchDir scratch;
        // The temporary stream closes the file at the end of this statement, before the read.
        // Opening it also truncates, so no text of an earlier row is left.
        std::ofstream("zynor.ini") << c.text;
        testing::internal::CaptureStdout();
        ReadConfig();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
        // Nothing is planted before the read here, but the rows check the reset on each other:
        // "toggle off" leaves 0, and the row after it expects 1 again.
        EXPECT_EQ(GetSettings().window_scale, c.scale);
        EXPECT_EQ(GetSettings().scale_filter, c.fit);
        EXPECT_EQ(GetSettings().fullscreen_toggle, c.toggle);
        std::filesystem::remove("zynor.ini");
    }
}

TEST(ReadConfig, NumbersOfTheirOwn) {
    test::ScratchDir scratch;
    // The pointer to member lets one loop check any int32_t setting. The field need not be the one
    // the text names: "pixel_budget_mb 64" is checked against sound_budget_mb, which must stay 0.
    // Numbers too large for an int end at INT32_MAX, while -3 is kept as it is.
    const struct { const char* text; int32_t Settings::*field; int32_t expected; } cases[] = {
        {"pixel_budget_mb 2048\n", &Settings::pixel_budget_mb, 2048},
        {"# pixel_budget_mb 64\n", &Settings::pixel_budget_mb, 0},
        {"pixel_budget_mb 99999999999\n", &Settings::pixel_budget_mb, INT32_MAX},
        {"", &Settings::pixel_budget_mb, 0},
        {"sound_budget_mb 64\n", &Settings::sound_budget_mb, 64},
        {"sound_budget_mb -3\n", &Settings::sound_budget_mb, -3},
        {"sound_budget_mb 99999999999\n", &Settings::sound_budget_mb, INT32_MAX},
        {"pixel_budget_mb 64\n", &Settings::sound_budget_mb, 0},
        {"", &Settings::sound_budget_mb, 0},
        {"", &Settings::max_fps, 0},
        {"max_fps 60\n", &Settings::max_fps, 60},
        {"", &Settings::wait_at_exit, 1},  // the key wait stays the default
        {"wait_at_exit 0\n", &Settings::wait_at_exit, 0},
        {"# wait_at_exit 0\n", &Settings::wait_at_exit, 1},
        {"pad_stick_keys 0\n", &Settings::pad_stick_keys, 0},
        {"", &Settings::pad_stick_keys, 1}};
    for (const auto& c : cases) {
        std::ofstream("zynor.ini") << c.text;
        // No row expects 5, so a read that neither resets nor sets the field fails even where the
        // default is expected.
        GetSettings().*c.field = 5;
        ReadConfig();
        EXPECT_EQ(GetSettings().*c.field, c.expected) << c.text;
    }
    std::filesystem::remove("zynor.ini");
}

TEST(ReadConfig, KeysByName) {
    test::ScratchDir scratch;
    // "none" is a valid value that stores 0, so it replaces an earlier F9, whereas the unknown
    // "F99" is refused and F9's 0x78 stays. A key without a value is warned about, but
    // "screenshot_key=F9" and the longer "screenshot_keys" are passed over silently and leave the
    // default 0x7B.
    const struct {
        const char* text;
        uint32_t expected;
        const char* printed;
    } cases[] = {
        {"", 0x7B, ""},  // F12
        {"screenshot_key F9\n", 0x78, ""},
        {"screenshot_key  space\r\n", 0x20, ""},
        {"screenshot_key 0x41\n", 0x41, ""},
        {"screenshot_key none\n", 0, ""},
        {"screenshot_key F9\nscreenshot_key none\n", 0, ""},
        {"screenshot_key=F9\n", 0x7B, ""},
        {"# screenshot_key F9\n", 0x7B, ""},
        {"screenshot_keys F9\n", 0x7B, ""},
        {"screenshot_key F9\nscreenshot_key F99\n", 0x78,
         "WARN: zynor.ini line 2: 'F99' is not a key for screenshot_key, ignored\n"},
        {"screenshot_key\n", 0x7B, "WARN: zynor.ini line 1: screenshot_key names no key, ignored\n"},
    };
    for (const auto& c : cases) {
        std::ofstream("zynor.ini") << c.text;
        GetSettings().screenshot_key = 5;
        // gtest allows one stdout capture at a time, so each round must end its own with
        // GetCapturedStdout before the next begins.
        testing::internal::CaptureStdout();
        ReadConfig();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.text;
        EXPECT_EQ(GetSettings().screenshot_key, c.expected) << c.text;
    }
    std::filesystem::remove("zynor.ini");
}

TEST(ReadConfig, PadKeys) {
    test::ScratchDir scratch;
    // The control looked up may differ from the one the text sets, which shows that a setting
    // leaves its neighbours alone. A result of 0 means no key, whether by default, as for kPadB,
    // or after "none". A letter gives its upper-case code: "q" is expected as 'Q'.
    const struct {
        const char* text;
        int control;
        uint32_t expected;
    } cases[] = {
        {"", plat::kPadA, 0x20},        {"", plat::kPadStart, 0x0D},   {"", plat::kPadBack, 0x1B},
        {"", plat::kPadLeft, 0x25},     {"", plat::kPadDown, 0x28},    {"", plat::kPadB, 0},
        {"", kPadRightTriggerControl, 0},
        {"pad_a CTRL\n", plat::kPadA, 0x11},
        {"pad_a none\n", plat::kPadA, 0},
        // The longer names are their own settings, not pad_left's.
        {"pad_left_shoulder q\n", plat::kPadLeftShoulder, 'Q'},
        {"pad_left_shoulder q\n", plat::kPadLeft, 0x25},
        {"pad_left_trigger F2\n", kPadLeftTriggerControl, 0x71},
        {"pad_right_stick 0x41\n", plat::kPadRightStick, 0x41},
        {"pad_up bogus\n", plat::kPadUp, 0x26},
    };
    for (const auto& c : cases) {
        std::ofstream("zynor.ini") << c.text;
        testing::internal::CaptureStdout();
        ReadConfig();
        // Ends the capture and drops the text: this table checks the resulting keys only, such as
        // pad_up keeping 0x26 after "bogus".
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(PadControlKey(GetSettings(), c.control), c.expected) << c.text << " control " << c.control;
    }
    std::filesystem::remove("zynor.ini");
}

// Each control's setting is named after the control as scripts name it.
TEST(ReadConfig, PadSettingsFollowTheControlNames) {
    for (int control = 0; control < kPadControlCount; ++control) {
        // The triggers are axes, so their names come from PadAxisName with the axis constant.
        // Other control numbers go to PadButtonName unchanged, which relies on controls and
        // buttons sharing their numbering.
        const char* name = control == kPadLeftTriggerControl    ? plat::PadAxisName(plat::kPadLeftTrigger)
                           : control == kPadRightTriggerControl ? plat::PadAxisName(plat::kPadRightTrigger)
                                                                : plat::PadButtonName(control);
        EXPECT_EQ(std::string(PadControlSetting(control)), std::string("pad_") + name);
    }
}

}  // namespace
}  // namespace zyn
