// Module names and search order, the tick and its virtual clock, the
// recursive lock across threads, processor features.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "platform/os.h"
#include "platform/vector_path.h"

namespace fs = std::filesystem;
using namespace zyn::plat;

TEST(ModuleFileName, MapsWindowsNames) {
    const struct {
        const char* asked;
        const char* file;
    } cases[] = {
        {"prog.dll", "prog.so"},
        {"image_tool.dll", "image_tool.so"},
        {"DDRAW.DLL", "DDRAW.so"},
        {"games/demo/prog.dll", "games/demo/prog.so"},
        {"prog.so", "prog.so"},
        {"prog", "prog"},
        {".dll", ".so"},
        {"dll", "dll"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ModuleFileName(c.asked), c.file) << c.asked;
    EXPECT_EQ(ModuleFileName(nullptr), "");
}

TEST(ModuleSearchPath, WorkingFolderThenExecutableFolder) {
    const std::string exe = ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(ModuleSearchPath("prog.dll", 0), "./prog.so");
    EXPECT_EQ(ModuleSearchPath("prog.dll", 1), exe + "/prog.so");
    EXPECT_EQ(ModuleSearchPath("prog.dll", 2), "");
    // A name with a folder is taken as it is, once.
    EXPECT_EQ(ModuleSearchPath("sub/prog.dll", 0), "sub/prog.so");
    EXPECT_EQ(ModuleSearchPath("sub/prog.dll", 1), "");
}

class ModuleLoading : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = fs::current_path();
        work_ = fs::temp_directory_path() / ("zyn_modules_" + std::to_string(getpid()));
        fs::create_directories(work_);
        // One name per process: the executable's folder is shared by the
        // test processes that run in parallel.
        const std::string base = "zyn_probe_" + std::to_string(getpid());
        dll_ = base + ".dll";
        so_ = base + ".so";
        exeCopy_ = fs::path(ExecutableFolder()) / so_;
        fs::current_path(work_);
    }
    void TearDown() override {
        fs::current_path(saved_);
        fs::remove_all(work_);
        fs::remove(exeCopy_);
    }
    static int Loaded(const char* name) {
        Module m = LoadModule(name);
        if (!m) return 0;
        auto fn = reinterpret_cast<int (*)()>(ModuleSymbol(m, "ProbeValue"));
        const int v = fn ? fn() : -1;
        FreeModule(m);
        return v;
    }
    fs::path saved_, work_, exeCopy_;
    std::string dll_, so_;
};

TEST_F(ModuleLoading, GameFolderWinsOverExecutableFolder) {
    fs::copy_file(fs::path(PROBE_DIR) / "probe_1.so", work_ / so_);
    fs::copy_file(fs::path(PROBE_DIR) / "probe_2.so", exeCopy_, fs::copy_options::overwrite_existing);
    EXPECT_EQ(Loaded(dll_.c_str()), 1);
    fs::remove(work_ / so_);
    EXPECT_EQ(Loaded(dll_.c_str()), 2);
    fs::remove(exeCopy_);
    EXPECT_EQ(Loaded(dll_.c_str()), 0);
    EXPECT_NE(std::string(ModuleError()).find(so_), std::string::npos) << ModuleError();
}

TEST_F(ModuleLoading, BrokenFileIsReportedNotSkipped) {
    std::ofstream(work_ / so_) << "not a library";
    fs::copy_file(fs::path(PROBE_DIR) / "probe_2.so", exeCopy_, fs::copy_options::overwrite_existing);
    EXPECT_EQ(Loaded(dll_.c_str()), 0);
    EXPECT_NE(std::string(ModuleError()).find("./" + so_), std::string::npos) << ModuleError();
}

TEST_F(ModuleLoading, MissingSymbolAndNullModule) {
    fs::copy_file(fs::path(PROBE_DIR) / "probe_1.so", work_ / so_);
    Module m = LoadModule(dll_.c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ModuleSymbol(m, "NoSuchExport"), nullptr);
    EXPECT_EQ(ModuleSymbol(nullptr, "ProbeValue"), nullptr);
    FreeModule(m);
    FreeModule(nullptr);
}

class VirtualClockTest : public ::testing::Test {
protected:
    void TearDown() override { StopVirtualClock(); }
};

TEST_F(VirtualClockTest, DifferencesHoldAcrossTheWrap) {
    StartVirtualClock(0xFFFFFFF0u);
    const uint32_t start = TickMs();
    AdvanceVirtualClock(40);
    const uint32_t later = TickMs();
    EXPECT_LT(later, start);  // wrapped
    EXPECT_EQ(later - start, 40u);
}

TEST_F(VirtualClockTest, SpinForTheNextMillisecondEnds) {
    StartVirtualClock(100);
    const uint32_t last = TickMs();
    uint32_t now = last;
    int reads = 0;
    while (now - last < 1 && reads < 1000) {
        now = TickMs();
        ++reads;
    }
    EXPECT_EQ(now - last, 1u);
    EXPECT_EQ(reads, 1);
}

TEST_F(VirtualClockTest, SleepAdvancesOnlyTheOwnersClock) {
    StartVirtualClock(0);
    const uint32_t before = TickMs();
    SleepMs(20);
    EXPECT_EQ(TickMs() - before, 20u);
    // Another thread sees the time without moving it and really sleeps.
    uint32_t a = 0, b = 0;
    std::thread other([&] {
        a = TickMs();
        b = TickMs();
        SleepMs(1);
    });
    other.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, before + 20);
}

TEST(RealClock, SleepLastsAtLeastItsTime) {
    ASSERT_FALSE(VirtualClockRunning());
    BeginTimerPeriod(1);
    const uint32_t before = TickMs();
    SleepMs(15);
    EXPECT_GE(TickMs() - before, 15u);
    EndTimerPeriod(1);
}

namespace {
struct Shared {
    RecursiveLock lock;
    long counter = 0;
};
void Hammer(void* arg) {
    auto* s = static_cast<Shared*>(arg);
    for (int i = 0; i < 20000; ++i) {
        s->lock.Lock();
        s->lock.Lock();  // recursion on the owning thread
        const long seen = s->counter;
        if ((i & 1023) == 0) std::this_thread::yield();
        s->counter = seen + 1;
        s->lock.Unlock();
        s->lock.Unlock();
    }
}
}  // namespace

TEST(RecursiveLockTest, TwoThreadsNeverLoseAnIncrement) {
    Shared s;
    Thread* worker = StartThread(Hammer, &s);
    ASSERT_NE(worker, nullptr);
    Hammer(&s);
    JoinThread(worker);
    EXPECT_EQ(s.counter, 40000);
}

TEST(ThreadTest, NullArgumentsAreRefused) {
    EXPECT_EQ(StartThread(nullptr, nullptr), nullptr);
    JoinThread(nullptr);
}

TEST(CpuFeaturesTest, X86_64HasMmxAndSse2) {
#if defined(__x86_64__)
    const CpuFeatures& f = GetCpuFeatures();
    EXPECT_EQ(f.processorType, 586);
    EXPECT_TRUE(f.mmx);
    EXPECT_TRUE(f.sse2);
#else
    GTEST_SKIP() << "x86-64 only";
#endif
}

// Every ZYNOR_* name the code reads is documented in the README's table of
// every variable, and read under its whole name.
TEST(EnvSettings, EachNameInTheCodeIsDocumented) {
    std::ifstream in(PLATFORM_README);
    const std::string readme((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(readme.empty());
    // String literals "ZYNOR_X..." in the code: a quote, the name, a quote.
    auto literals = [](const std::string& text, std::set<std::string>* found) {
        for (size_t at = text.find("\"ZYNOR_"); at != std::string::npos; at = text.find("\"ZYNOR_", at + 1)) {
            size_t end = at + 7;
            while (end < text.size() && (std::isupper(static_cast<unsigned char>(text[end])) ||
                                         std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                ++end;
            if (end > at + 7 && end < text.size() && text[end] == '"') found->insert(text.substr(at + 1, end - at - 1));
        }
    };
    std::set<std::string> names;
    for (const char* folder : {"base", "render", "cache", "audio", "display", "host", "platform"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream file(entry.path());
            const std::string text((std::istreambuf_iterator<char>(file)), {});
            literals(text, &names);
        }
    }
    for (const char* known : {"ZYNOR_BLITTERS", "ZYNOR_NO_MMX", "ZYNOR_CONVERT", "ZYNOR_MIX"})
        EXPECT_TRUE(names.count(known)) << known << " is no longer read where the scan looks";
    for (const std::string& name : names) {
        EXPECT_NE(readme.find("| `" + name + "="), std::string::npos) << name << " is not in the README's table";
        ASSERT_EQ(setenv(name.c_str(), "asked", 1), 0);
        const char* value = GetEnvSetting(name.c_str());
        EXPECT_STREQ(value ? value : "(unset)", "asked") << name;
        unsetenv(name.c_str());
        EXPECT_EQ(GetEnvSetting(name.c_str()), nullptr) << name;
    }
}

// The one chooser of vector paths: what is asked for when it is usable,
// else the fastest usable row, and the reference row when nothing else is.
TEST(VectorPathChoice, AskedWhenUsableElseTheFastestUsable) {
    constexpr char kVariable[] = "ZYNOR_TEST_PATH";
    const struct {
        bool usable1, usable2;
        const char* asked;  // null: unset
        size_t chosen;
    } cases[] = {
        {true, true, nullptr, 2},  {true, false, nullptr, 1}, {false, false, nullptr, 0},
        {true, true, "scalar", 0}, {true, true, "one", 1},    {true, false, "two", 1},
        {false, false, "two", 0},  {true, true, "nine", 2},   {false, true, "one", 2},
    };
    for (const auto& c : cases) {
        const PathOption options[] = {{"scalar", true}, {"one", c.usable1}, {"two", c.usable2}};
        if (c.asked) {
            ASSERT_EQ(setenv(kVariable, c.asked, 1), 0);
        }
        EXPECT_EQ(ChoosePathRow(options, 3, kVariable), c.chosen)
            << c.usable1 << c.usable2 << " asked " << (c.asked ? c.asked : "nothing");
        unsetenv(kVariable);
    }
}

// An option's environment form: capitals, '_' for '-'.
TEST(EnvSettings, OptionFormsAreCapitalsWithUnderscores) {
    ASSERT_EQ(setenv("ZYNOR_CAPTURE_DIR", "out", 1), 0);
    const char* value = GetOptionEnvSetting("capture-dir");
    EXPECT_STREQ(value ? value : "(unset)", "out");
    EXPECT_EQ(GetOptionEnvSetting("capture_dir"), value);  // the same variable
    unsetenv("ZYNOR_CAPTURE_DIR");
    EXPECT_EQ(GetOptionEnvSetting("capture-dir"), nullptr);
}

TEST(ConsoleKey, LeavesAPipedStandardInputUnread) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    close(fds[1]);
    const int saved = dup(0);
    dup2(fds[0], 0);
    WaitForConsoleKey();
    char c = 0;
    const ssize_t n = read(0, &c, 1);
    dup2(saved, 0);
    close(saved);
    close(fds[0]);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(c, 'x');
}
