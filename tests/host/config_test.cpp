// "zynor.ini": sscanf's rules decide which lines change a setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/config.h"
#include "scratch_dir.h"

namespace zyn {
namespace {

struct ConfigCase {
    const char* text;
    int console;
    int logToFile;
    int reload = 0;
    int vsync = 0;
};

class ReadConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ReadConfigTest, ParsesLikeSscanf) {
    test::ScratchDir scratch;
    {
        std::ofstream out("zynor.ini");
        out << GetParam().text;
    }
    GetSettings().enable_console = 7;  // must be reset by reading
    ReadConfig();
    EXPECT_EQ(GetSettings().enable_console, GetParam().console) << GetParam().text;
    EXPECT_EQ(GetSettings().log_to_file, GetParam().logToFile) << GetParam().text;
    EXPECT_EQ(GetSettings().reload_program, GetParam().reload) << GetParam().text;
    EXPECT_EQ(GetSettings().vsync, GetParam().vsync) << GetParam().text;
    std::filesystem::remove("zynor.ini");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadConfigTest,
    ::testing::Values(ConfigCase{"enable_console 1\n", 1, 0},
                      ConfigCase{"enable_console=1\n", 0, 0},
                      ConfigCase{"  enable_console 1\n", 0, 0},
                      ConfigCase{"enable_console    5\nlog_to_file 1\n", 5, 1},
                      ConfigCase{"log_to_file\t1", 0, 1},
                      ConfigCase{"# log_to_file 1\n", 0, 0},
                      ConfigCase{"enable_console 1 log_to_file 1\n", 1, 0},
                      ConfigCase{"log_to_file 1 enable_console 1\n", 0, 0},
                      ConfigCase{"log_to_file x\n", 0, 0},
                      ConfigCase{"enable_console 1\nenable_console 0\n", 0, 0},
                      ConfigCase{"enable_console -3\n", -3, 0},
                      ConfigCase{"unrelated 1\n\n", 0, 0},
                      ConfigCase{"reload_program 1\nenable_console 1\n", 1, 0, 1},
                      ConfigCase{"enable_console 1 reload_program 1\n", 1, 0, 0},
                      ConfigCase{"reload_program 1 log_to_file 1\n", 0, 0, 0},
                      ConfigCase{"vsync 1\n", 0, 0, 0, 1},
                      ConfigCase{"enable_console 1\nvsync 1\nlog_to_file 1\n", 1, 1, 0, 1},
                      ConfigCase{"vsync=1\n", 0, 0, 0, 0}));

TEST(ReadConfig, MissingFileLeavesBothOff) {
    test::ScratchDir scratch;
    std::filesystem::remove("zynor.ini");
    GetSettings() = Settings{1, 1};
    ReadConfig();
    EXPECT_EQ(GetSettings().enable_console, 0);
    EXPECT_EQ(GetSettings().log_to_file, 0);
}

TEST(ReadConfig, LongLineIsReadInPiecesWithoutOverflow) {
    test::ScratchDir scratch;
    {
        std::ofstream out("zynor.ini");
        out << std::string(2000, 'z') << "\nlog_to_file 1\n";
    }
    ReadConfig();
    EXPECT_EQ(GetSettings().log_to_file, 1);
    std::filesystem::remove("zynor.ini");
}

}  // namespace
}  // namespace zyn
