#include "tbBenchLines.h"

#include <cstring>

namespace tbBenchLines {

void Split(const std::string& text, std::vector<Line>* lines) {
    lines->clear();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd) lineEnd = end;
        const char* equals = static_cast<const char*>(std::memchr(p, '=', size_t(lineEnd - p)));
        if (equals) {
            lines->emplace_back(std::string_view(p, size_t(equals - p)),
                                std::string_view(equals + 1, size_t(lineEnd - equals - 1)));
        }
        p = lineEnd + 1;
    }
}

}  // namespace tbBenchLines
