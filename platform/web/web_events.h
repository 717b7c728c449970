// platform/web/web_events.h - the page's key, mouse and focus events, heard
// through html5.h, as native events of the main window. Main thread.
#pragma once

namespace zyn::plat {

void ListenToPage();
void StopListeningToPage();

}  // namespace zyn::plat
