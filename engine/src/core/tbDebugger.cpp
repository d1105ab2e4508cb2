#include "core/tbDebugger.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
int s_override = -1;
}

bool tbIsDebuggerPresent() {
    if (s_override >= 0) return s_override != 0;
    // A traced process names its tracer in /proc/self/status.
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return false;
    char line[256];
    bool traced = false;
    while (std::fgets(line, sizeof(line), f)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            traced = std::atoi(line + 10) != 0;
            break;
        }
    }
    std::fclose(f);
    return traced;
}

void tbDebugBreak() {
    if (tbIsDebuggerPresent() && s_override < 0) std::raise(SIGTRAP);
}

void tbSetDebuggerPresentOverride(int present) { s_override = present; }
