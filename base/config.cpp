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
    {"fullscreen_toggle", &Settings::fullscreen_toggle},
};

// Settings whose value may be a word: the line starts with the key, a
// blank, then the value up to the next blank.
bool SplitWordSetting(const char* line, const char* key, std::string* value) {
    const size_t length = std::strlen(key);
    if (std::strncmp(line, key, length) != 0 || !std::isspace(static_cast<unsigned char>(line[length]))) return false;
    const char* p = line + length;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* end = p;
    while (*end && !std::isspace(static_cast<unsigned char>(*end))) ++end;
    value->assign(p, end);
    return true;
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

constexpr struct {
    const char* name;
    void (*parse)(const std::string& value, int number);
} kWordKeys[] = {{"window_scale", ParseWindowScale}, {"scale_filter", ParseScaleFilter}};

bool ParseWordSetting(const char* line, int number) {
    for (const auto& key : kWordKeys) {
        std::string value;
        if (!SplitWordSetting(line, key.name, &value)) continue;
        key.parse(value, number);
        return true;
    }
    return false;
}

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

}  // namespace

Settings& GetSettings() { return settings; }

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
        for (const SettingKey& key : kKeys) {
            if (!std::strstr(text, key.name)) continue;
            ParseSetting(text, key.name, &(settings.*key.field));
            break;
        }
    }
    std::fclose(file);
}

}  // namespace zyn
