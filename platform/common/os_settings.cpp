// platform/common/os_settings.cpp - every ZYNOR_* variable is read here: the
// options' environment forms, and the others by the names their subsystems
// give. Read each time they are asked for, so a subsystem started again sees
// a changed value.
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/os.h"

namespace zyn::plat {

std::string OptionEnvName(const char* option) {
    std::string name = "ZYNOR_";
    for (const char* c = option; *c; ++c)
        name += *c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return name;
}

const char* GetOptionEnvSetting(const char* option) { return std::getenv(OptionEnvName(option).c_str()); }

const char* GetEnvSetting(const char* name) { return std::getenv(name); }

}  // namespace zyn::plat
