#include "framework/TextFormat.h"

#include <cstdio>
#include <cstring>

#include "core/tbAssert.h"

namespace {

/// Widths and precisions beyond this are refused: no table text needs them.
constexpr int32 kMaxWidth = 128;

struct Conversion {
    char spec[24];  ///< the conversion rebuilt without length modifiers
    char type;      ///< the conversion character
    const char* end;
};

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

/// Reads a number of at most kMaxWidth; false for a larger one.
bool ReadNumber(const char** p, int32* value) {
    int32 v = 0;
    while (**p >= '0' && **p <= '9') {
        v = v * 10 + (**p - '0');
        if (v > kMaxWidth) return false;
        ++*p;
    }
    *value = v;
    return true;
}

/// Parses the conversion after a '%'; false for one that cannot be taken safely.
bool ParseConversion(const char* p, Conversion* out) {
    size_t n = 0;
    out->spec[n++] = '%';
    while (IsFlag(*p)) {
        if (n < 8) out->spec[n++] = *p;
        ++p;
    }
    int32 width = 0, precision = 0;
    const char* start = p;
    if (!ReadNumber(&p, &width)) return false;
    const int written = std::snprintf(out->spec + n, sizeof(out->spec) - n, "%.*s", int(p - start), start);
    if (written > 0) n += size_t(written);
    if (*p == '.') {
        ++p;
        start = p;
        if (!ReadNumber(&p, &precision)) return false;
        const int w = std::snprintf(out->spec + n, sizeof(out->spec) - n, ".%.*s", int(p - start), start);
        if (w > 0) n += size_t(w);
    }
    while (*p == 'h' || *p == 'l' || *p == 'z') ++p;
    const char type = *p;
    switch (type) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'c':
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 's': break;
        default: return false;  // '*', 'n', 'p' and anything unknown
    }
    if (n + 2 > sizeof(out->spec)) return false;
    if (type == 'd' || type == 'i' || type == 'u' || type == 'x' || type == 'X' || type == 'o') {
        out->spec[n++] = 'l';
        out->spec[n++] = 'l';
    }
    out->spec[n++] = type;
    out->spec[n] = 0;
    out->type = type;
    out->end = p + 1;
    return true;
}

TextFormat::Arg::Kind KindOf(char type) {
    if (type == 's') return TextFormat::Arg::kString;
    if (type == 'f' || type == 'F' || type == 'e' || type == 'E' || type == 'g' || type == 'G') {
        return TextFormat::Arg::kFloat;
    }
    return TextFormat::Arg::kInt;
}

/// Visits the conversions of `format` in order ("%%" is none); false when one cannot be read
/// or `visit` answers false.
template <typename Visit>
bool EachConversion(const char* format, Visit visit) {
    for (const char* p = format; *p;) {
        if (*p != '%') {
            ++p;
            continue;
        }
        if (p[1] == '%') {
            p += 2;
            continue;
        }
        Conversion c;
        if (!ParseConversion(p + 1, &c) || !visit(c)) return false;
        p = c.end;
    }
    return true;
}

void CopyBounded(char* out, size_t size, const char* text) {
    if (size == 0) return;
    std::snprintf(out, size, "%s", text ? text : "");
}

}  // namespace

bool TextFormat::Matches(const char* format, std::initializer_list<Arg> args) {
    if (!format) return false;
    const Arg* arg = args.begin();
    const bool read = EachConversion(format, [&](const Conversion& c) {
        if (arg == args.end() || arg->kind != KindOf(c.type)) return false;
        ++arg;
        return true;
    });
    return read && arg == args.end();
}

int32 TextFormat::Conversions(const char* format, Arg::Kind* first) {
    if (!format) return 0;
    int32 count = 0;
    const bool read = EachConversion(format, [&](const Conversion& c) {
        if (count == 0 && first) *first = KindOf(c.type);
        ++count;
        return true;
    });
    return read ? count : -1;
}

bool TextFormat::Format(char* out, size_t size, const char* format, std::initializer_list<Arg> args) {
    if (size == 0) return false;
    out[0] = 0;
    if (!format) return false;
    if (!Matches(format, args)) {
        tbLog("TextFormat: \"%s\" does not match its %d argument(s); shown unformatted\n", format, int32(args.size()));
        CopyBounded(out, size, format);
        return false;
    }
    size_t used = 0;
    const Arg* arg = args.begin();
    for (const char* p = format; *p && used + 1 < size;) {
        if (*p != '%') {
            out[used++] = *p++;
            continue;
        }
        if (p[1] == '%') {
            out[used++] = '%';
            p += 2;
            continue;
        }
        Conversion c;
        ParseConversion(p + 1, &c);
        int written = 0;
        switch (arg->kind) {
            case Arg::kInt:
                if (c.type == 'c') {
                    written = std::snprintf(out + used, size - used, c.spec, int(arg->i));
                } else {
                    written = std::snprintf(out + used, size - used, c.spec, static_cast<long long>(arg->i));
                }
                break;
            case Arg::kFloat: written = std::snprintf(out + used, size - used, c.spec, arg->f); break;
            case Arg::kString: written = std::snprintf(out + used, size - used, c.spec, arg->s ? arg->s : ""); break;
        }
        if (written < 0) break;
        used += size_t(written);
        if (used >= size) used = size - 1;
        ++arg;
        p = c.end;
    }
    out[used] = 0;
    return true;
}
