#include "core/tbCommandLine.h"
#include "core/tbString.h"

namespace {
int32 s_argc = 0;
char** s_argv = nullptr;

bool EqualsNoCase(const char* a, const char* b) {
    while (*a && *b) {
        if (tbString::FoldCase(*a) != tbString::FoldCase(*b)) return false;
        ++a;
        ++b;
    }
    return *a == *b;
}
}  // namespace

namespace tbCommandLine {

void Set(int32 argc, char** argv) {
    s_argc = argc;
    s_argv = argv;
}

bool HasSwitch(const char* name) {
    if (!s_argv || !name || !*name) return false;
    for (int32 i = 1; i < s_argc; ++i) {
        const char* arg = s_argv[i];
        if (!arg || arg[0] != '-' || arg[1] == '\0') continue;
        const char* rest = arg + 1;
        if (*rest == '-') ++rest;
        if (EqualsNoCase(rest, name)) return true;
    }
    return false;
}

}  // namespace tbCommandLine
