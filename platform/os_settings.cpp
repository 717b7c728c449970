// platform/os_settings.cpp - the ZYNOR_* variables read outside the options
// table, named in one list. Read each time they are asked for, so a
// subsystem started again sees a changed value.
#include <cstdlib>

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

const char* EnvSettingName(EnvSetting setting) { return kNames[static_cast<size_t>(setting)]; }

const char* GetEnvSetting(EnvSetting setting) { return std::getenv(EnvSettingName(setting)); }

}  // namespace zyn::plat
