#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// Builds the animation list an archive carries (the engine's tbAnimList reads it).
class tbAnimListWriter {
public:
    struct Entry {
        std::string name;
        int32 paletteMode;
    };

    static std::vector<uint8> Build(const std::vector<Entry>& entries);
};
