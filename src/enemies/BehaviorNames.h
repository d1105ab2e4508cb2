#pragma once

#include <array>
#include <cstddef>

#include "core/tbHash.h"
#include "core/tbTypes.h"

/// Behaviour types named by a spawn key: the key's text is matched by its name hash against a
/// table of rows whose names are hashed once, on first use.
struct BehaviorNames {
    /// The index of the row whose `name` hashes like `text`; 0 (the first row) for none.
    template <class Row, size_t N>
    static int32 Find(const Row (&rows)[N], const char* text) {
        static const std::array<uint32, N> s_hashes = [&rows] {
            std::array<uint32, N> hashes{};
            for (size_t i = 0; i < N; ++i) hashes[i] = tbHash::HashString(rows[i].name);
            return hashes;
        }();
        const uint32 hash = tbHash::HashString(text);
        if (hash == 0) return 0;
        for (size_t i = 0; i < N; ++i) {
            if (s_hashes[i] == hash) return int32(i);
        }
        return 0;
    }
};
