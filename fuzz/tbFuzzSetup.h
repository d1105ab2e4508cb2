#pragma once

// What the fuzz targets set up once. Assertions report and return, as they do under a
// debugger: data that breaks an invariant must still leave the reader safe afterwards, and
// the run goes on to find what follows. The log stays quiet apart from the first few
// assertion reports, which name what the data reached.
#include <cstdio>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbDebugger.h"

inline void tbFuzzLogHook(const char* text) {
    static int s_reports = 0;
    if (std::strncmp(text, "tbAssert!", 9) != 0 || s_reports >= 20) return;
    ++s_reports;
    std::fprintf(stderr, "%s\n", text);
}

inline void tbFuzzSetUp() {
    tbSetDebuggerPresentOverride(1);
    tbSetLogHook(&tbFuzzLogHook);
}
