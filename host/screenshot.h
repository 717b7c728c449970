// host/screenshot.h - the screenshot key (screenshot_key in zynor.ini, F12
// by default, none to turn it off): the frame presented next is saved as a
// PNG file under the game folder's screenshots/, named by the time, and the
// log says where. The key still reaches the game as any key does. Main
// thread.
#pragma once

#include <cstdint>

namespace zyn {

// A key-down of the window procedure; an auto-repeat takes no second one.
void ScreenshotKeyDown(uint32_t virtualKey, bool repeat);
// Around the frame step's presentation: asks the platform to keep what the
// presentation shows, then saves it.
void BeforePresentForScreenshot();
void AfterPresentForScreenshot();

}  // namespace zyn
