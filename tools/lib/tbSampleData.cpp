#include "tbSampleData.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

bool MakeDirs(const std::string& path, std::string* error) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
                *error = "cannot create " + partial + ": " + std::strerror(errno);
                return false;
            }
        }
        if (i < path.size()) partial += path[i];
    }
    return true;
}

}  // namespace

namespace tbSampleData {

bool Build(const std::string& folder, std::string* error) {
    if (!MakeDirs(folder, error)) return false;
    return true;
}

}  // namespace tbSampleData
