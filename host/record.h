// host/record.h - the host's part of a recording and of a replay
// (platform/recording.h has the rest). Main thread.
#pragma once

#include <string>

namespace zyn {

// The command line's --record FILE; it wins over `record FILE` in zynor.ini.
void RequestRecording(const std::string& path);
// After zynor.ini was read: a replay takes the recorded settings that change
// what the game sees (the console, the pixel and sound budgets).
void ApplyReplayedSettings();
// After the program library was loaded: false, with a line, when a replay
// has another program than the one recorded and was not forced.
bool CheckReplayedProgram();
// Before the program's Init: opens the recording asked for and writes the
// header (host, program, display and audio parameters, settings, backend).
void StartRunRecording();

}  // namespace zyn
