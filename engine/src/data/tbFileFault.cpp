#include "data/tbFileFault.h"

// A line is cut at its buffer on purpose (gcc warns about it; clang has no such check).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "core/tbReferenceCounted.h"

namespace {

struct KeptFault {
    uint32 hash = 0;
    char line[tbFileFault::kLineLength] = {};
};

// The save thread reports too.
std::mutex s_faultMutex;
KeptFault s_faults[tbFileFault::kKeptFaults];
int32 s_nextFault = 0;

}  // namespace

void tbFileFault::Report(const char* path, const char* what, ...) {
    if (!path) path = "";
    char text[kLineLength];
    va_list args;
    va_start(args, what);
    std::vsnprintf(text, sizeof(text), what, args);
    va_end(args);
    char line[kLineLength];
    std::snprintf(line, sizeof(line), "\"%s\" %s", path, text);
    const uint32 hash = tbReferenceCounted::HashPath(path);
    {
        std::lock_guard<std::mutex> lock(s_faultMutex);
        KeptFault* kept = nullptr;
        for (KeptFault& fault : s_faults) {
            if (fault.line[0] && fault.hash == hash) kept = &fault;
        }
        // A ring of the latest files: the screen that shows one asks right after it was told.
        if (!kept) {
            kept = &s_faults[s_nextFault];
            s_nextFault = (s_nextFault + 1) % kKeptFaults;
        }
        kept->hash = hash;
        std::memcpy(kept->line, line, sizeof(line));
    }
    // Once per file and fault: a file asked for again and again is told once.
    tbLogOnceKey(tbReferenceCounted::HashPath(line), "%s\n", line);
}

bool tbFileFault::Find(const char* path, char* out, uint32 size) {
    if (out && size) out[0] = '\0';
    if (!path || !out || !size) return false;
    const uint32 hash = tbReferenceCounted::HashPath(path);
    std::lock_guard<std::mutex> lock(s_faultMutex);
    for (const KeptFault& fault : s_faults) {
        if (fault.line[0] && fault.hash == hash) {
            std::snprintf(out, size, "%s", fault.line);
            return true;
        }
    }
    return false;
}

void tbFileFault::Reset() {
    std::lock_guard<std::mutex> lock(s_faultMutex);
    for (KeptFault& fault : s_faults) fault = KeptFault();
    s_nextFault = 0;
}
