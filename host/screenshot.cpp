// host/screenshot.cpp - screenshots of the presented frame: the picture as
// the screen shows it (the window's client area, the whole screen in full
// screen), read back from the platform after the presentation. Main thread.
#include "host/screenshot.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/config.h"
#include "base/log.h"
#include "platform/shown_picture.h"

namespace zyn {

namespace {

constexpr char kFolder[] = "screenshots";

enum class Shot { None, Asked, Presenting };
Shot shot = Shot::None;

// screenshots/screenshot_2024-05-01_12-30-45.png, with _2, _3... when
// several are taken within a second.
std::filesystem::path FreeName() {
    char stamp[32] = "screenshot";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now))
        std::strftime(stamp, sizeof stamp, "screenshot_%Y-%m-%d_%H-%M-%S", local);
    std::filesystem::path path = std::filesystem::path(kFolder) / (std::string(stamp) + ".png");
    std::error_code error;
    for (int n = 2; std::filesystem::exists(path, error); ++n)
        path = std::filesystem::path(kFolder) / (std::string(stamp) + "_" + std::to_string(n) + ".png");
    return path;
}

void Save() {
    plat::ShownPicture picture;
    if (!plat::ReadShownPicture(&picture)) {
        Log("<= [FAIL] screenshot: the presented frame could not be read\n");
        return;
    }
    std::error_code made;
    std::filesystem::create_directories(kFolder, made);
    const std::string path = FreeName().generic_string();
    std::string error;
    if (made || !plat::WritePngFile(path, picture, &error)) {
        Log("<= [FAIL] screenshot not saved: %s\n", made ? (std::string(kFolder) + ": " + made.message()).c_str()
                                                          : error.c_str());
        return;
    }
    Log("> screenshot %dx%d saved as %s\n", picture.width, picture.height, path.c_str());
}

}  // namespace

void ScreenshotKeyDown(uint32_t virtualKey, bool repeat) {
    const uint32_t key = GetSettings().screenshot_key;
    if (key != 0 && virtualKey == key && !repeat && shot == Shot::None) shot = Shot::Asked;
}

void BeforePresentForScreenshot() {
    if (shot != Shot::Asked) return;
    plat::KeepNextShownPicture();
    shot = Shot::Presenting;
}

void AfterPresentForScreenshot() {
    if (shot != Shot::Presenting) return;
    shot = Shot::None;
    Save();
}

}  // namespace zyn
