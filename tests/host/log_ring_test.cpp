// The log ring: line splitting, wrap-around, empty lines and "zyn.log".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/config.h"
#include "base/log.h"
#include "scratch_dir.h"

namespace zyn {
namespace {

// Feeds text to the log ring through AppendToLogRing and Log, then checks the stored lines, the
// currentLine index, the captured standard output and "zyn.log". The LogRingTest fixture gives
// each test its own folder, default settings and a new ring; the file stays off until a test sets
// log_to_file. This reader returns an empty string for a file it cannot open, so tests that expect
// no file ask the file system instead.
std::string ReadFile(const char* path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogRingTest : public ::testing::Test {
protected:
    // As a member, the folder is entered before SetUp and left after TearDown, so both removals of
    // "zyn.log" act inside it.
    test::ScratchDir scratch;
    void SetUp() override {
        std::filesystem::remove("zyn.log");
        GetSettings() = Settings{};
        CreateLogRing();
    }
    void TearDown() override {
        FreeLogRing();
        GetSettings() = Settings{};
        std::filesystem::remove("zyn.log");
    }
};

TEST_F(LogRingTest, LongRunSplitsAt127CharactersWithNothingLost) {
    GetSettings().log_to_file = 1;
    std::string text(200, 'x');
    text[0] = 'a';
    // Marks the first character past the split, so a line cut one place off would show. The 200
    // characters divide into 127 and 73.
    text[127] = 'b';
    AppendToLogRing(text.c_str());
    EXPECT_EQ(GetLogRing().currentLine, 1);
    EXPECT_EQ(std::string(LogRingLine(0)), text.substr(0, 127));
    EXPECT_EQ(std::string(LogRingLine(1)), text.substr(127));
    // The remaining 73 characters sit in an unfinished line and so have not reached the file.
    EXPECT_EQ(ReadFile("zyn.log"), text.substr(0, 127) + "\n");
}

TEST_F(LogRingTest, WrapsAfter512CompletedLines) {
    for (int i = 0; i < 512; ++i) {
        std::string line = "line " + std::to_string(i) + "\n";
        AppendToLogRing(line.c_str());
    }
    // Each newline moves the index on by one, so 512 of them bring it round from 0 to 0.
    EXPECT_EQ(GetLogRing().currentLine, 0);
    EXPECT_STREQ(LogRingLine(0), "");          // the empty current line replaced the first
    EXPECT_STREQ(LogRingLine(1), "line 1");
    EXPECT_STREQ(LogRingLine(511), "line 511");
    AppendToLogRing("next");
    EXPECT_STREQ(LogRingLine(0), "next");
}

TEST_F(LogRingTest, TwoNewlinesCompleteTwoEmptyLines) {
    GetSettings().log_to_file = 1;
    AppendToLogRing("\n");
    AppendToLogRing("\n");
    EXPECT_EQ(GetLogRing().currentLine, 2);
    EXPECT_EQ(ReadFile("zyn.log"), "\n\n");
}

TEST_F(LogRingTest, PartialLineReachesFileOnlyWhenCompleted) {
    GetSettings().log_to_file = 1;
    testing::internal::CaptureStdout();
    // Without a newline the text goes to standard output at once but not to the file, which later
    // receives both pieces as one line.
    Log("partial %d", 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "partial 1");
    EXPECT_FALSE(std::filesystem::exists("zyn.log"));
    testing::internal::CaptureStdout();
    Log(" done\n");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile("zyn.log"), "partial 1 done\n");
}

TEST_F(LogRingTest, FileGrowsAcrossRunsAndIsOffByDefault) {
    Log("not in the file\n");
    EXPECT_FALSE(std::filesystem::exists("zyn.log"));
    GetSettings().log_to_file = 1;
    Log("first\n");
    CreateLogRing();  // a new run appends
    Log("second\n");
    EXPECT_EQ(ReadFile("zyn.log"), "first\nsecond\n");
}

TEST_F(LogRingTest, FormattedTextIsCutTo1023Characters) {
    std::string big(3000, 'y');
    testing::internal::CaptureStdout();
    Log("%s", big.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.size(), 1023u);
    // 1023 = 8 full lines of 127 and 7 characters in the current line.
    EXPECT_EQ(GetLogRing().currentLine, 8);
    EXPECT_EQ(std::string(LogRingLine(8)).size(), 7u);
}

const std::string kFileWarning = "WARN: zyn.log cannot be written; the log goes on without it\n";

std::string ReportedCount() {
    testing::internal::CaptureStdout();
    ReportUnwrittenLogLines();
    return testing::internal::GetCapturedStdout();
}

// Where zyn.log would go: a folder of that name (it does not open), or the
// always-full device (it opens, and every flush fails as on a full disk).
struct UnwritableCase {
    const char* name;
    bool folder;
};

class UnwritableLog : public LogRingTest, public ::testing::WithParamInterface<UnwritableCase> {};

// Said once, as a line of its own; the ring keeps every line, and every
// line the file did not get (the warning's own too) is counted and said at
// the end of the run.
TEST_P(UnwritableLog, IsSaidOnceAndEveryLostLineCounted) {
    if (GetParam().folder) {
        std::filesystem::create_directory("zyn.log");
    } else {
        if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
        std::filesystem::create_symlink("/dev/full", "zyn.log");
    }
    GetSettings().log_to_file = 1;
    testing::internal::CaptureStdout();
    Log("one\ntwo\n");
    Log("three\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "one\ntwo\n" + kFileWarning + "three\n");
    EXPECT_STREQ(LogRingLine(0), "one");
    EXPECT_EQ(std::string(LogRingLine(1)) + "\n", kFileWarning);
    EXPECT_STREQ(LogRingLine(2), "two");
    EXPECT_STREQ(LogRingLine(3), "three");
    EXPECT_EQ(UnwrittenLogLines(), 4u);
    EXPECT_EQ(ReportedCount(), "WARN: 4 lines of this run's log could not be written to zyn.log\n");
    CreateLogRing();  // a new run counts afresh
    EXPECT_EQ(UnwrittenLogLines(), 0u);
    EXPECT_EQ(ReportedCount(), "");
    std::filesystem::remove("zyn.log");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableLog,
                         ::testing::Values(UnwritableCase{"folder", true}, UnwritableCase{"full_device", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A disk that fills, frees and fills again: the lines it took are in the
// file, the warning comes once, and the count holds only the lost lines.
TEST_F(LogRingTest, DiskFillingTwiceWarnsOnceAndCountsOnlyLostLines) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    GetSettings().log_to_file = 1;
    const auto fill = [](bool full) {
        if (full) {
            std::filesystem::rename("zyn.log", "kept.log");
            std::filesystem::create_symlink("/dev/full", "zyn.log");
        } else {
            std::filesystem::remove("zyn.log");
            std::filesystem::rename("kept.log", "zyn.log");
        }
    };
    testing::internal::CaptureStdout();
    Log("a\n");
    fill(true);
    Log("b\n");
    fill(false);
    Log("c\n");
    fill(true);
    Log("d\n");
    fill(false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\nb\n" + kFileWarning + "c\nd\n");
    EXPECT_EQ(ReadFile("zyn.log"), "a\nc\n");
    EXPECT_EQ(UnwrittenLogLines(), 3u);  // b, the warning, d
    EXPECT_EQ(ReportedCount(), "WARN: 3 lines of this run's log could not be written to zyn.log\n");
}

TEST_F(LogRingTest, TwoThreadsNeverTearALine) {
    GetSettings().log_to_file = 1;
    constexpr int kLines = 300;
    auto writer = [](char tag) {
        // Ten letters, a space and four digits make 15 characters, and 300 lines never need a
        // fifth digit. The whole line goes out in one call, so text from the other thread inside
        // it would change its length or its letters.
        for (int i = 0; i < kLines; ++i) Log("%c%c%c%c%c%c%c%c%c%c %04d\n", tag, tag, tag, tag, tag, tag, tag, tag, tag, tag, i);
    };
    testing::internal::CaptureStdout();
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    // Capturing ends only after both joins, when no thread can still be writing to standard output
    // or the file.
    testing::internal::GetCapturedStdout();
    std::ifstream in("zyn.log");
    std::string line;
    int counts[2] = {0, 0};
    while (std::getline(in, line)) {
        ASSERT_EQ(line.size(), 15u) << line;
        char tag = line[0];
        // Must stop the test on another letter, because the tag is used below as an index into two
        // counters.
        ASSERT_TRUE(tag == 'a' || tag == 'b') << line;
        EXPECT_EQ(line.substr(0, 10), std::string(10, tag)) << line;
        ++counts[tag - 'a'];
    }
    // Together with the checks on each line, full counts show that no line was lost.
    EXPECT_EQ(counts[0], kLines);
    EXPECT_EQ(counts[1], kLines);
}

}  // namespace
}  // namespace zyn
