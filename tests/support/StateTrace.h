#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The states an actor was seen in, one per frame, as the boss tests record them.
namespace StateTrace {

/// The states in the order they came, each once in a row.
inline std::vector<int32> Path(const std::vector<int32>& frames) {
    std::vector<int32> path;
    for (int32 s : frames)
        if (path.empty() || path.back() != s) path.push_back(s);
    return path;
}

/// The path as text, "3 4 9 ", for a failure's message.
inline std::string Text(const std::vector<int32>& frames) {
    std::string s;
    for (int32 state : Path(frames)) s += std::to_string(state) + " ";
    return s;
}

}  // namespace StateTrace
