#include "core/tbLogOnce.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "core/tbAssert.h"

namespace {
/// As large as tbLog's own buffer, so a text is cut where tbLog would cut it.
constexpr int kLogOnceBufferSize = 32768;

/// Every flag that has been set, so that a fresh start can clear them all.
std::mutex s_toldMutex;
std::vector<bool*> s_toldFlags;
}  // namespace

bool tbLogOnce(bool& told, const char* format, ...) {
    {
        std::lock_guard<std::mutex> lock(s_toldMutex);
        if (told) return false;
        told = true;
        s_toldFlags.push_back(&told);
    }
    char buffer[kLogOnceBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    tbLog("%s", buffer);
    return true;
}

void tbLogOnceReset() {
    std::lock_guard<std::mutex> lock(s_toldMutex);
    for (bool* told : s_toldFlags) *told = false;
    s_toldFlags.clear();
}
