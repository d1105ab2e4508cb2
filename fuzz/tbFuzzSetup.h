#pragma once

// What the fuzz targets set up once. An assertion reached from data is a finding: the game
// ends on it, so the target does too, with the report on stderr and the input kept by the
// fuzzer. Everything else logged stays quiet.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbDebugger.h"

inline void tbFuzzLogHook(const char* text) {
    if (std::strncmp(text, "tbAssert!", 9) != 0) return;
    std::fprintf(stderr, "%s\n", text);
    std::abort();
}

inline void tbFuzzSetUp() {
    // No message box: the hook ends the run before the handler would show one.
    tbSetDebuggerPresentOverride(1);
    tbSetLogHook(&tbFuzzLogHook);
}
