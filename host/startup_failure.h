// host/startup_failure.h - a start-up failure said where its log is not
// seen: a run whose console closes with it (a double click on Windows) also
// shows the failure's lines in a message box. Main thread.
#pragma once

#include <string>

namespace zyn {

// The failure's lines from the log ring: from the last outcome line of a
// failure ("<= [FATAL] ", "<= [FAIL] ", "<= Missing file") to the end.
std::string StartupFailureLines();
// Shows them in a message box when the console closes with the run and no
// box has said it already (the missing plug-in has its own).
void ShowStartupFailure();

}  // namespace zyn
