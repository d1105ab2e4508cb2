#include "StatePath.h"

namespace StatePath {

bool InOrder(const std::vector<int32>& path, const std::vector<int32>& in) {
    size_t k = 0;
    for (int32 s : path) {
        if (k < in.size() && s == in[k]) ++k;
    }
    return k == in.size();
}

void Note(std::vector<int32>& path, int32 state) {
    if (path.empty() || path.back() != state) path.push_back(state);
}

std::string Text(const std::vector<int32>& path) {
    std::string out;
    for (int32 s : path) out += std::to_string(s) + " ";
    return out;
}

}  // namespace StatePath
