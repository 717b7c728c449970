/* zynor/zynor.h - everything a game program compiles against. */
#ifndef ZYNOR_ZYNOR_H
#define ZYNOR_ZYNOR_H
#include "abi.h"
#include "surface.h"
#include "font.h"
#include "sound.h"
#include "audio.h"
#include "input.h"
#include "host.h"
#endif
