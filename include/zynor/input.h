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
