// platform/os_settings.cpp - every ZYNOR_* variable is read here: the
// options' environment forms, and the others, named in one list. Read each
// time they are asked for, so a subsystem started again sees a changed value.
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/os.h"

namespace zyn::plat {

namespace {

constexpr const char* kNames[] = {
    "ZYNOR_BLITTERS",  // EnvSetting::Blitters
    "ZYNOR_NO_MMX",    // EnvSetting::NoMmx
    "ZYNOR_CONVERT",   // EnvSetting::Convert
    "ZYNOR_MIX",       // EnvSetting::Mix
};
static_assert(sizeof kNames / sizeof kNames[0] == static_cast<size_t>(EnvSetting::Count));

}  // namespace

const char* GetOptionEnvSetting(const char* option) {
    std::string name = "ZYNOR_";
    for (const char* c = option; *c; ++c)
        name += *c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return std::getenv(name.c_str());
}

const char* EnvSettingName(EnvSetting setting) { return kNames[static_cast<size_t>(setting)]; }

const char* GetEnvSetting(EnvSetting setting) { return std::getenv(EnvSettingName(setting)); }

}  // namespace zyn::plat
