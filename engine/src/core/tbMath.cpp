#include "core/tbMath.h"

#include <cstdarg>
#include <cstdio>

int32 tbFormatBounded(char* buffer, uint32 maxCount, const char* format, ...) {
    const uint32 limit = maxCount < kFormatBoundedBufferSize - 1 ? maxCount : kFormatBoundedBufferSize - 1;
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, limit + 1, format, args);
    va_end(args);
    if (written < 0) {
        buffer[0] = 0;
        return -1;
    }
    return (uint32)written > limit ? -1 : written;
}
