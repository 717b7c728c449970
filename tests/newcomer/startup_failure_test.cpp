// The lines a start-up failure's message box shows: from the failure's
// outcome line to the end of the log, whatever came before.
#include <gtest/gtest.h>

#include "base/log.h"
#include "host/startup_failure.h"

namespace zyn::test {
namespace {

// Feeds whole logs to StartupFailureLines and compares the text it returns. Each case pairs a log
// with the lines expected from it, and the parameterized test runs once per case. The ring is
// created and freed inside the test, so no case sees another's lines.
struct FailureCase {
    const char* name;
    const char* logged;
    const char* shown;
};

// With two failures in the log only the later one is shown, and a log without a failure gives an
// empty string.
const FailureCase kCases[] = {
    {"program_not_found",
     "INIT ZYNOR (BUILD 0053)\n> Prog lib: 'prog.dll'\n<= [FATAL] ProgImp Library not found or bad.\n"
     "<= prog.dll not found: tried '.\\prog.dll'\n",
     "<= [FATAL] ProgImp Library not found or bad.\n<= prog.dll not found: tried '.\\prog.dll'\n"},
    {"the_last_failure_counts",
     "<= [FAIL] SetDisplayMode 640x480x32x failed (0x80004001).\n> more\n<= [FATAL] DirectX5+ not detected\n",
     "<= [FATAL] DirectX5+ not detected\n"},
    {"missing_plug_in", "> cache root 5 bytes\n<= Missing file: 'image_tool.dll'.\n<= image_tool.dll not found\n",
     "<= Missing file: 'image_tool.dll'.\n<= image_tool.dll not found\n"},
    {"no_failure", "INIT ZYNOR (BUILD 0053)\n=> Core init\n", ""},
};

class StartupFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailure, LinesFromTheOutcomeToTheEnd) {
    CreateLogRing();
    testing::internal::CaptureStdout();
    // The text is an argument, not the format, so a percent sign in a case would be logged as it
    // stands.
    Log("%s", GetParam().logged);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(StartupFailureLines(), GetParam().shown);
    FreeLogRing();
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupFailure, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zyn::test
