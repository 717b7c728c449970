// platform/win32/win32_names.h - the system's headers under the layer's own
// names. Include the layer's headers first: they name the message numbers,
// codes and calls the system's headers then define as macros of the same
// values; the macros that would rename the layer's own calls go again here.
#pragma once

#include <windows.h>

#undef RegisterClass
#undef CreateWindow
#undef PeekMessage
#undef GetMessage
#undef DispatchMessage
#undef PostMessage
#undef SendMessage
#undef DefWindowProc
#undef LoadCursor
#undef SetWindowText
#undef LoadIcon
#undef FreeModule

namespace zyn::plat {

inline HWND ToHwnd(Window window) { return reinterpret_cast<HWND>(window); }
inline Window FromHwnd(HWND hwnd) { return reinterpret_cast<Window>(hwnd); }
// The executable, which carries the host's cursor and icon resources.
inline HINSTANCE HostInstance() { return GetModuleHandleA(nullptr); }

}  // namespace zyn::plat
