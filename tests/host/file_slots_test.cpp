// OpenFile and CloseFile, the game's file slots: null arguments are no file
// instead of a crash inside the C library.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "host/host.h"
#include "scratch_dir.h"

namespace zyn {
namespace {

TEST(FileSlots, NullArgumentsGiveNoFile) {
    test::ScratchDir scratch;
    std::ofstream("there.txt") << "x";
    const struct { const char* path; const char* mode; bool opens; } cases[] = {
        {"there.txt", "rb", true}, {nullptr, "rb", false}, {"there.txt", nullptr, false}, {nullptr, nullptr, false}};
    for (const auto& c : cases) {
        FILE* file = OpenFile(c.path, c.mode);
        EXPECT_EQ(file != nullptr, c.opens) << (c.path ? c.path : "null") << " " << (c.mode ? c.mode : "null");
        if (file) {
            EXPECT_EQ(CloseFile(file), 0);
        }
    }
    EXPECT_EQ(CloseFile(nullptr), EOF);
}

}  // namespace
}  // namespace zyn
