#include "core/tbLogOnce.h"

#include <cstdarg>
#include <cstdio>

#include "core/tbAssert.h"

namespace {
/// As large as tbLog's own buffer, so a text is cut where tbLog would cut it.
constexpr int kLogOnceBufferSize = 32768;
}  // namespace

bool tbLogOnce(bool& told, const char* format, ...) {
    if (told) return false;
    told = true;
    char buffer[kLogOnceBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    tbLog("%s", buffer);
    return true;
}
