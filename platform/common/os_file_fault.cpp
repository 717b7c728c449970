// platform/common/os_file_fault.cpp - the reason a resource file cannot be
// opened, for the log lines that name a fault. Portable (std::filesystem);
// any thread.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/resource_file.h"

namespace zyn::plat {

namespace {

namespace fs = std::filesystem;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits (insert, delete, change, letter case counting half) from a to b.
size_t Distance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j * 2;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i * 2;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : Lower(a[i - 1]) == Lower(b[j - 1]) ? 1 : 2;
            const size_t best = std::min({row[j] + 2, row[j - 1] + 2, diagonal + change});
            diagonal = row[j];
            row[j] = best;
        }
    }
    return row[b.size()];
}

// A file in the same folder whose name is at most two slips from the one
// asked for (a typo, a swapped extension letter), or only its letter case;
// "" if none.
std::string NearName(const fs::path& wanted) {
    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    const std::string name = wanted.filename().string();
    std::string best;
    size_t bestDistance = 5;  // up to two edits, or four case slips
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        const bool sameLetters = candidate.size() == name.size() &&
                                 std::equal(name.begin(), name.end(), candidate.begin(),
                                            [](char a, char b) { return Lower(a) == Lower(b); });
        const size_t distance = sameLetters ? 1 : Distance(name, candidate);
        if (distance < bestDistance || (distance == bestDistance && candidate < best)) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (best.empty()) return "";
    return wanted.has_parent_path() ? (wanted.parent_path() / best).generic_string() : best;
}

}  // namespace

std::string ResourceFileFault(const char* path) {
    if (!path || !*path) return "no file name";
    const fs::path file(path);
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) {
        std::string text = "no such file";
        if (file.is_relative()) text += " in the game folder '" + fs::current_path(error).generic_string() + "'";
        const std::string near = NearName(file);
        if (!near.empty()) text += "; did you mean '" + near + "'?";
        return text;
    }
    if (error) return error.message();
    if (status.type() == fs::file_type::directory) return "a folder, not a file";
    if (status.type() != fs::file_type::regular) return "not a regular file";
    if (FILE* opened = OpenResourceFile(path)) {
        std::fclose(opened);
        return "";
    }
    return std::strerror(errno);
}

}  // namespace zyn::plat
