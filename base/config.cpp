// base/config.cpp - parsing of "zynor.ini" with sscanf's rules: the key must
// open the line; a key preceded by anything is found but not parsed. The
// settings that take a word (window_scale, scale_filter) are read from a line
// they open, and a value they do not take is said in the log. Lines
// are read to their end, however long, and numbers saturate at the int32
// range instead of overflowing.
#include "base/config.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/log.h"
#include "base/text_line.h"
#include "platform/key_names.h"
#include "platform/resource_file.h"

namespace zyn {

namespace {

Settings settings;

constexpr int kLineChars = 510;  // a longer line is ignored

struct SettingKey {
    const char* name;
    int32_t Settings::*field;
};
constexpr SettingKey kKeys[] = {
    {"enable_console", &Settings::enable_console}, {"log_to_file", &Settings::log_to_file},
    {"vsync", &Settings::vsync},                   {"reload_program", &Settings::reload_program},
    {"pixel_budget_mb", &Settings::pixel_budget_mb}, {"sound_budget_mb", &Settings::sound_budget_mb},
    {"max_fps", &Settings::max_fps},               {"wait_at_exit", &Settings::wait_at_exit},
    {"pad_stick_keys", &Settings::pad_stick_keys}, {"fullscreen_toggle", &Settings::fullscreen_toggle},
};

// Settings whose value is a key's name ("screenshot_key F12", "none" for
// no key). Their name must be the line's first word.
struct NamedKey {
    const char* name;
    uint32_t Settings::*field;
};
constexpr NamedKey kNamedKeys[] = {
    {"screenshot_key", &Settings::screenshot_key},
    // The gamepad's controls, in their order: gamepad.h's buttons, then the triggers.
    {"pad_a", &Settings::pad_a},
    {"pad_b", &Settings::pad_b},
    {"pad_x", &Settings::pad_x},
    {"pad_y", &Settings::pad_y},
    {"pad_back", &Settings::pad_back},
    {"pad_guide", &Settings::pad_guide},
    {"pad_start", &Settings::pad_start},
    {"pad_left_stick", &Settings::pad_left_stick},
    {"pad_right_stick", &Settings::pad_right_stick},
    {"pad_left_shoulder", &Settings::pad_left_shoulder},
    {"pad_right_shoulder", &Settings::pad_right_shoulder},
    {"pad_up", &Settings::pad_up},
    {"pad_down", &Settings::pad_down},
    {"pad_left", &Settings::pad_left},
    {"pad_right", &Settings::pad_right},
    {"pad_left_trigger", &Settings::pad_left_trigger},
    {"pad_right_trigger", &Settings::pad_right_trigger},
};
constexpr int kFirstPadKey = 1;
static_assert(sizeof kNamedKeys / sizeof kNamedKeys[0] == kFirstPadKey + kPadControlCount, "a setting a control");

// "key %d" as sscanf reads it (blanks, sign, digits), but saturating; false
// leaves the value as it was.
bool ParseSetting(const char* line, const char* key, int32_t* value) {
    const size_t keyLength = std::strlen(key);
    if (std::strncmp(line, key, keyLength) != 0) return false;
    const char* p = line + keyLength;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    int64_t magnitude = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        if (magnitude <= INT64_C(1) << 32) magnitude = magnitude * 10 + (*p - '0');
    const int64_t signedValue = negative ? -magnitude : magnitude;
    *value = signedValue > INT32_MAX ? INT32_MAX : signedValue < INT32_MIN ? INT32_MIN : int32_t(signedValue);
    return true;
}

// The line's first word and the word after it, when the first is `name`.
bool SplitNamed(const char* line, const char* name, std::string* value) {
    const size_t length = std::strlen(name);
    if (std::strncmp(line, name, length) != 0 || !std::isspace(static_cast<unsigned char>(line[length])))
        return false;
    const char* p = line + length;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* end = p;
    while (*end && !std::isspace(static_cast<unsigned char>(*end))) ++end;
    value->assign(p, end);
    return true;
}

// A key setting's line: "NAME KEY" or "NAME none"; true when the line is NAME's.
bool ParseKeySetting(const char* line, int number, const char* name, uint32_t* field) {
    std::string value;
    if (!SplitNamed(line, name, &value)) return false;
    uint32_t vk = 0;
    if (value == "none" || plat::ParseVirtualKey(value, &vk)) {
        *field = vk;
    } else if (value.empty()) {
        Log("WARN: zynor.ini line %d: %s names no key, ignored\n", number, name);
    } else {
        Log("WARN: zynor.ini line %d: '%s' is not a key for %s, ignored\n", number, value.c_str(), name);
    }
    return true;
}

void ParseNamedKey(const char* line, int number) {
    for (const NamedKey& key : kNamedKeys)
        if (ParseKeySetting(line, number, key.name, &(settings.*key.field))) return;
}

void IgnoredValue(int number, const std::string& value, const char* key, const char* wanted) {
    Log("WARN: zynor.ini line %d: '%s' is not %s for %s, ignored\n", number, value.c_str(), wanted, key);
}

// "window_scale N" (1 or more) or "window_scale auto".
void ParseWindowScale(const std::string& value, int number) {
    char* end = nullptr;
    const long scale = std::strtol(value.c_str(), &end, 10);
    if (value == "auto") {
        settings.window_scale = kAutoWindowScale;
    } else if (!value.empty() && *end == '\0' && scale >= 1 && scale <= INT32_MAX) {
        settings.window_scale = static_cast<int32_t>(scale);
    } else {
        IgnoredValue(number, value, "window_scale", "a scale of 1 or more, or auto,");
    }
}

void ParseScaleFilter(const std::string& value, int number) {
    if (!plat::ScaleFitFromName(value.c_str(), &settings.scale_filter))
        IgnoredValue(number, value, "scale_filter", "integer, aspect or stretch");
}

// Settings whose value may be a word, read from a line they open.
constexpr struct {
    const char* name;
    void (*parse)(const std::string& value, int number);
} kWordKeys[] = {{"window_scale", ParseWindowScale}, {"scale_filter", ParseScaleFilter}};

bool ParseWordSetting(const char* line, int number) {
    for (const auto& key : kWordKeys) {
        std::string value;
        if (!SplitNamed(line, key.name, &value)) continue;
        key.parse(value, number);
        return true;
    }
    return false;
}

// "record FILE": the rest of the line, without the blanks around it.
void ParseRecordSetting(const char* line) {
    constexpr char kKey[] = "record";
    if (std::strncmp(line, kKey, sizeof kKey - 1) != 0) return;
    const char* p = line + sizeof kKey - 1;
    if (!std::isspace(static_cast<unsigned char>(*p))) return;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* end = p + std::strlen(p);
    while (end > p && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
    settings.record.assign(p, end);
}

}  // namespace

Settings& GetSettings() { return settings; }

uint32_t PadControlKey(const Settings& s, int control) {
    return control >= 0 && control < kPadControlCount ? s.*kNamedKeys[kFirstPadKey + control].field : 0;
}

const char* PadControlSetting(int control) {
    return control >= 0 && control < kPadControlCount ? kNamedKeys[kFirstPadKey + control].name : nullptr;
}

void ReadConfig() {
    settings = Settings{};
    FILE* file = plat::OpenResourceFile("zynor.ini");
    if (!file) return;
    char text[kLineChars + 1];
    bool tooLong = false;
    for (int number = 1; ReadTextLine(text, kLineChars, file, &tooLong); ++number) {
        if (tooLong) {
            Log("WARN: zynor.ini line %d is too long, ignored\n", number);
            continue;
        }
        if (ParseWordSetting(text, number)) continue;
        // Of the keys the line holds anywhere, the first in this list decides it.
        bool numberKey = false;
        for (const SettingKey& key : kKeys) {
            if (!std::strstr(text, key.name)) continue;
            ParseSetting(text, key.name, &(settings.*key.field));
            numberKey = true;
            break;
        }
        if (!numberKey) {
            ParseNamedKey(text, number);
            ParseRecordSetting(text);
        }
    }
    std::fclose(file);
}

}  // namespace zyn
