#pragma once

#include <cstddef>
#include <initializer_list>

#include "core/tbTypes.h"

/// Formats the printf-style texts of the string tables, whose conversions are data: each
/// conversion is checked against the argument given for it, and a text whose conversions do
/// not match its arguments (in number or kind) is shown as it stands, with a log line. The
/// output never passes its buffer.
class TextFormat {
public:
    struct Arg {
        enum Kind : int32 { kInt, kFloat, kString };
        Arg(int32 v) : kind(kInt), i(v) {}
        Arg(uint32 v) : kind(kInt), i(int64(v)) {}
        Arg(uint64 v) : kind(kInt), i(int64(v)) {}
        Arg(f64 v) : kind(kFloat), f(v) {}
        Arg(const char* v) : kind(kString), s(v) {}
        Kind kind;
        int64 i = 0;
        f64 f = 0.0;
        const char* s = nullptr;
    };

    /// Writes the formatted text (always terminated when size > 0); false when the format did
    /// not match and was copied unformatted.
    static bool Format(char* out, size_t size, const char* format, std::initializer_list<Arg> args);
    /// Only checks: true when every conversion has an argument of its kind and none is left.
    static bool Matches(const char* format, std::initializer_list<Arg> args);
    /// The number of conversions in the format (-1 when one cannot be taken) and, when there is
    /// one, the kind of argument the first asks for: lets a caller that holds one value offer it
    /// in the kind the data wants, or not at all to a text that takes none.
    static int32 Conversions(const char* format, Arg::Kind* first);
};
