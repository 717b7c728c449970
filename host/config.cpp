// host/config.cpp - parsing of "zynor.ini" with sscanf's rules: the key must
// open the line; a key preceded by anything is found but not parsed.
#include "host/config.h"

#include <cstdio>
#include <cstring>

namespace zyn {

namespace {
Settings settings;
}

Settings& GetSettings() { return settings; }

void ReadConfig() {
    settings.enable_console = 0;
    settings.log_to_file = 0;
    settings.vsync = 0;
    settings.reload_program = 0;
    FILE* file = std::fopen("zynor.ini", "rt");
    if (!file) return;
    char line[512];
    while (std::fgets(line, 511, file)) {
        if (std::strstr(line, "enable_console")) {
            std::sscanf(line, "enable_console %d", &settings.enable_console);
        } else if (std::strstr(line, "log_to_file")) {
            std::sscanf(line, "log_to_file %d", &settings.log_to_file);
        } else if (std::strstr(line, "vsync")) {
            std::sscanf(line, "vsync %d", &settings.vsync);
        } else if (std::strstr(line, "reload_program")) {
            std::sscanf(line, "reload_program %d", &settings.reload_program);
        }
    }
    std::fclose(file);
}

}  // namespace zyn
