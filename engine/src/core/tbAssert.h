#pragma once

#include "core/tbTypes.h"

/// Reports a broken invariant. Logs the report; returns only when a debugger is attached,
/// otherwise shows it (where a display exists) and ends the process with exit code -1.
void tbAssert(const char* expression, const char* file, uint32 line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

/// Reports a recoverable problem the user should see; play goes on afterwards.
void tbWarning(const char* file, uint32 line, const char* format, ...) __attribute__((format(printf, 3, 4)));

/// Diagnostic output. Callers end their lines with "\n" themselves.
void tbLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Receives every formatted log text instead of the default output (stderr). Null restores it.
typedef void (*tbLogHook)(const char* text);
/// Thread-safe: the hook is swapped atomically and may be called from any thread.
void tbSetLogHook(tbLogHook hook);

#define TB_ASSERT(cond, ...)                                              \
    do {                                                                  \
        if (!(cond)) tbAssert(#cond, __FILE__, __LINE__, "" __VA_ARGS__); \
    } while (0)

#define TB_ASSERT_TEXT(text, ...) tbAssert(text, __FILE__, __LINE__, "" __VA_ARGS__)

#define TB_WARNING(...) tbWarning(__FILE__, __LINE__, __VA_ARGS__)
