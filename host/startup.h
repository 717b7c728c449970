// host/startup.h - the process: start-up in its fixed order, core
// initialisation, and the orderly shutdown. Main thread.
#pragma once

namespace zyn {

constexpr int kBuildNumber = 53;
// Exit code of a start-up that failed; the orderly paths end with 0 or the
// quit message's code.
constexpr int kStartupFailedExitCode = 1;

int HostMain();
bool CoreInit();
[[noreturn]] void ShutdownHost(int exitCode);

}  // namespace zyn
