// display/window_state.cpp - the one instance of the window flags.
#include "display/window_state.h"

namespace zyn {

namespace {
WindowState state;
}

WindowState& GetWindowState() { return state; }

}  // namespace zyn
