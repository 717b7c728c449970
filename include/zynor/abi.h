/* zynor/abi.h - common definitions of the game-facing headers.
 * Plain C99 and C++; no platform headers. Records have the field order and
 * widths of the host's binary interface: on a 32-bit target their offsets are
 * fixed (checked below each record), on 64-bit they are the natural layout. */
#ifndef ZYNOR_ABI_H
#define ZYNOR_ABI_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
#define ZYN_EXTERN_C extern "C"
#else
#define ZYN_EXTERN_C
#endif

#if defined(_WIN32)
#define ZYN_EXPORT __declspec(dllexport)
#else
#define ZYN_EXPORT __attribute__((visibility("default")))
#endif

/* Compile-time check usable in C99 and C++ at file scope. */
#define ZYN_CAT_(a, b) a##b
#define ZYN_CAT(a, b) ZYN_CAT_(a, b)
#define ZYN_CHECK(cond, name) typedef char ZYN_CAT(zyn_check_, name)[(cond) ? 1 : -1]

#if UINTPTR_MAX == 0xFFFFFFFFu
#define ZYN_PTR32 1
#else
#define ZYN_PTR32 0
#endif

/* Expected offset: the 32-bit figure on a 32-bit target, the natural 64-bit one otherwise. */
#define ZYN_OFF(type, field, off32, off64) \
    ZYN_CHECK(offsetof(type, field) == (ZYN_PTR32 ? (off32) : (off64)), type##_##field)
#define ZYN_SIZE(type, size32, size64) \
    ZYN_CHECK(sizeof(type) == (ZYN_PTR32 ? (size32) : (size64)), type##_size)

#endif
