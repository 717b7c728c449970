// A fresh working folder for one test: ctest runs cases of the same binary
// in parallel, and "zynor.ini" and "zyn.log" live in the working folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zyn::test {

class ScratchDir {
public:
    ScratchDir() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zynor-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace zyn::test
