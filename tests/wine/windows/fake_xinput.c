/* tests/wine/windows/fake_xinput.c - a stand-in for the system's XInput in
 * the Wine tests, loaded in its place from the game folder: user 0 is a pad
 * whose state follows FAKE_XINPUT, items "CALL:BUTTONS,LX,LY" (from its
 * CALL-th query on: the XInput button bits in hex, the left stick's x and
 * y) or "CALL:-" (unplugged from then on), separated by ';'. Before the
 * first item it is plugged in and at rest. Users 1..3 have no pad. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <xinput.h>

static DWORD calls;

/* The item in force at this call: 0 unplugged, 1 a state. */
static int StateAt(DWORD call, XINPUT_GAMEPAD* pad) {
    const char* v = getenv("FAKE_XINPUT");
    int plugged = 1;
    memset(pad, 0, sizeof *pad);
    while (v && *v) {
        unsigned long from = strtoul(v, NULL, 10);
        const char* colon = strchr(v, ':');
        if (!colon || from > call) break;
        if (colon[1] == '-') {
            plugged = 0;
        } else {
            unsigned buttons = 0;
            int lx = 0, ly = 0;
            sscanf(colon + 1, "%x,%d,%d", &buttons, &lx, &ly);
            plugged = 1;
            pad->wButtons = (WORD)buttons;
            pad->sThumbLX = (SHORT)lx;
            pad->sThumbLY = (SHORT)ly;
        }
        v = strchr(v, ';');
        if (v) ++v;
    }
    return plugged;
}

__declspec(dllexport) DWORD WINAPI XInputGetState(DWORD user, XINPUT_STATE* state) {
    if (user != 0 || !state) return ERROR_DEVICE_NOT_CONNECTED;
    memset(state, 0, sizeof *state);
    state->dwPacketNumber = ++calls;
    return StateAt(calls, &state->Gamepad) ? ERROR_SUCCESS : ERROR_DEVICE_NOT_CONNECTED;
}
