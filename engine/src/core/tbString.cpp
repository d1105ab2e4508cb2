#include "core/tbString.h"

#include <cstring>

#include "core/tbAssert.h"

namespace {

bool EqualsFolded(const char* a, const char* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (tbString::FoldCase(a[i]) != tbString::FoldCase(b[i])) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

bool ContainsImpl(const char* string, const char* contains, bool fold) {
    if (*contains == 0) return *string != 0;
    const size_t n = std::strlen(contains);
    for (const char* s = string; *s; ++s) {
        if (fold ? EqualsFolded(s, contains, n) : std::strncmp(s, contains, n) == 0) return true;
    }
    return false;
}

}  // namespace

namespace tbString {

uint32 Length(const char* str) {
    TB_ASSERT(str != nullptr);
    if (!str) return 0;
    return (uint32)std::strlen(str);
}

bool Equals(const char* a, const char* b) {
    TB_ASSERT(a != nullptr);
    TB_ASSERT(b != nullptr);
    if (!a || !b) return false;
    return std::strcmp(a, b) == 0;
}

bool EqualsNoCase(const char* a, const char* b) {
    TB_ASSERT(a != nullptr);
    TB_ASSERT(b != nullptr);
    if (!a || !b) return false;
    for (;; ++a, ++b) {
        if (tbString::FoldCase(*a) != tbString::FoldCase(*b)) return false;
        if (*a == 0) return true;
    }
}

bool BeginsWith(const char* string, const char* beginsWith) {
    TB_ASSERT(string != nullptr);
    TB_ASSERT(beginsWith != nullptr);
    if (!string || !beginsWith) return false;
    return std::strncmp(string, beginsWith, std::strlen(beginsWith)) == 0;
}

bool BeginsWithNoCase(const char* string, const char* beginsWith) {
    TB_ASSERT(string != nullptr);
    TB_ASSERT(beginsWith != nullptr);
    if (!string || !beginsWith) return false;
    return EqualsFolded(string, beginsWith, std::strlen(beginsWith));
}

bool EqualsN(const char* string, const char* beginsWith, uint32 count) {
    TB_ASSERT(string != nullptr);
    TB_ASSERT(beginsWith != nullptr);
    if (!string || !beginsWith) return false;
    return std::memcmp(string, beginsWith, count) == 0;
}

bool Contains(const char* string, const char* contains) {
    TB_ASSERT(string != nullptr);
    TB_ASSERT(contains != nullptr);
    if (!string || !contains) return false;
    return ContainsImpl(string, contains, false);
}

bool ContainsNoCase(const char* string, const char* contains) {
    TB_ASSERT(string != nullptr);
    TB_ASSERT(contains != nullptr);
    if (!string || !contains) return false;
    return ContainsImpl(string, contains, true);
}

bool ReplaceShrink(char* text, const char* find, const char* replace) {
    const size_t findLen = std::strlen(find);
    const size_t repLen = std::strlen(replace);
    TB_ASSERT(repLen <= findLen);
    // An empty pattern would match everywhere without ever advancing.
    if (repLen > findLen || findLen == 0 || *text == 0) return false;

    bool replaced = false;
    char* write = text;
    const char* read = text;
    while (*read) {
        if (std::strncmp(read, find, findLen) == 0) {
            std::memmove(write, replace, repLen);
            write += repLen;
            read += findLen;
            replaced = true;
        } else {
            *write++ = *read++;
        }
    }
    *write = 0;
    return replaced;
}

bool ReplaceGrow(char* base, const char* find, const char* replace) {
    const size_t findLen = std::strlen(find);
    if (findLen == 0 || !std::strstr(base, find)) return false;

    char strCopy[2048];
    const size_t repLen = std::strlen(replace);
    TB_ASSERT(strlen(base) < sizeof(strCopy));
    TB_ASSERT(repLen > findLen);
    if (std::strlen(base) >= sizeof(strCopy) || repLen <= findLen) return false;
    std::strcpy(strCopy, base);

    const size_t growth = repLen - findLen;
    size_t length = std::strlen(strCopy);
    bool replaced = false;
    char* write = base;
    const char* read = strCopy;
    while (*read) {
        if (std::strncmp(read, find, findLen) == 0 && growth < sizeof(strCopy) - 1 - length) {
            std::memcpy(write, replace, repLen);
            write += repLen;
            read += findLen;
            length += growth;
            replaced = true;
        } else {
            *write++ = *read++;
        }
    }
    *write = 0;
    return replaced;
}

bool ContainsWord(const char* list, const char* word) {
    if (!list) return false;
    const size_t len = std::strlen(word);
    for (const char* p = std::strstr(list, word); p; p = std::strstr(p + len, word)) {
        if ((p == list || p[-1] == ' ') && (p[len] == ' ' || p[len] == '\0')) return true;
    }
    return false;
}

}  // namespace tbString
