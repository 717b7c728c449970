// host/program_watch.h - noticing that the game program's library was
// rebuilt, and swapping it in at the end of a main-loop pass (after its frame
// step, or its idle sleep while the window is inactive). On with --reload or
// the setting reload_program 1. Main thread.
#pragma once

namespace zyn {

// The command line's --reload; before start-up.
void RequestProgramReload();
// --reload or reload_program 1.
bool ProgramReloadWanted();
// After the program library was loaded: starts watching its file when asked to.
void StartProgramWatch(const char* libraryName);
// End of a main-loop pass, outside every program callback: reloads a
// changed file once it has stopped changing.
void ReloadProgramIfChanged();

}  // namespace zyn
