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
std::vector<uint32> s_toldKeys;

void tbLogOnceWrite(const char* format, va_list args) {
    char buffer[kLogOnceBufferSize];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    tbLog("%s", buffer);
}
}  // namespace

bool tbLogOnce(bool& told, const char* format, ...) {
    {
        std::lock_guard<std::mutex> lock(s_toldMutex);
        if (told) return false;
        told = true;
        s_toldFlags.push_back(&told);
    }
    va_list args;
    va_start(args, format);
    tbLogOnceWrite(format, args);
    va_end(args);
    return true;
}

bool tbLogOnceKey(uint32 key, const char* format, ...) {
    {
        std::lock_guard<std::mutex> lock(s_toldMutex);
        for (uint32 told : s_toldKeys) {
            if (told == key) return false;
        }
        s_toldKeys.push_back(key);
    }
    va_list args;
    va_start(args, format);
    tbLogOnceWrite(format, args);
    va_end(args);
    return true;
}

void tbLogOnceReset() {
    std::lock_guard<std::mutex> lock(s_toldMutex);
    for (bool* told : s_toldFlags) *told = false;
    s_toldFlags.clear();
    s_toldKeys.clear();
}
