/* zynor/input.h - indices of the input arrays read with GetInputState and
 * GetInputValue. Keys are indexed by their virtual-key code (1..254).
 * State words: 0 up, 3 down and not yet read, 2 down and already read. */
#ifndef ZYNOR_INPUT_H
#define ZYNOR_INPUT_H

#define MOUSE_X 504      /* inputValues: pointer x in game pixels */
#define MOUSE_Y 505      /* inputValues: pointer y in game pixels */
#define MOUSE_LEFT 510   /* inputStates */
#define MOUSE_RIGHT 511  /* inputStates */
#define MOUSE_MIDDLE 512 /* inputStates */

/* Gamepads, up to PAD_COUNT, numbered 0.. in the order they were plugged in
 * (a pad keeps its number while it stays connected). Their buttons and left
 * stick press keys (zynor.ini's pad_* settings), so a game that reads keys
 * needs nothing more. Their analog values are in inputValues at
 * PAD_VALUE(pad, value), written by the host while the pad is connected
 * (and once when it goes, to 0): */
#define PAD_COUNT 4
#define PAD_VALUE(pad, value) (960 + 16 * (pad) + (value))
#define PAD_LEFT_X 0        /* the left stick: -1 left .. 1 right */
#define PAD_LEFT_Y 1        /*                 -1 up .. 1 down */
#define PAD_RIGHT_X 2       /* the right stick, the same way */
#define PAD_RIGHT_Y 3
#define PAD_LEFT_TRIGGER 4  /* 0 released .. 1 pressed fully */
#define PAD_RIGHT_TRIGGER 5
#define PAD_CONNECTED 6     /* 1 while the pad is connected, else 0 */

#define INPUT_DOWN 2     /* bit: the key or button is held */
#define INPUT_PRESSED 1  /* bit: pressed since the last GetInputState */

/* Virtual-key codes; letters and digits are their upper-case ASCII codes. */
#define KEY_BACK 0x08
#define KEY_TAB 0x09
#define KEY_RETURN 0x0D
#define KEY_SHIFT 0x10
#define KEY_CONTROL 0x11
#define KEY_ESCAPE 0x1B
#define KEY_SPACE 0x20
#define KEY_PRIOR 0x21 /* Page Up */
#define KEY_NEXT 0x22  /* Page Down */
#define KEY_END 0x23
#define KEY_HOME 0x24
#define KEY_LEFT 0x25
#define KEY_UP 0x26
#define KEY_RIGHT 0x27
#define KEY_DOWN 0x28
#define KEY_F1 0x70    /* F2..F12 follow: KEY_F1 + n - 1 */
#define KEY_CONSOLE 220

#endif
