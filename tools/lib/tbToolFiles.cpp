#include "tbToolFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace tbToolFiles {

bool MakeDir(const std::string& path, std::string* error) {
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
}

bool MakeDirs(const std::string& path, std::string* error) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (!MakeDir(path.substr(0, slash), error)) return false;
    }
    return path.empty() || MakeDir(path, error);
}

bool MakeDirsFor(const std::string& file, std::string* error) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos || slash == 0 || MakeDirs(file.substr(0, slash), error);
}

bool Read(const std::string& path, std::vector<uint8>* out, std::string* error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    out->clear();
    uint8 chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) out->insert(out->end(), chunk, chunk + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok && error) *error = "cannot read " + path;
    return ok;
}

bool Write(const std::string& path, const std::vector<uint8>& data, std::string* error) {
    // A file written again is a new file: another name linked to the old one keeps its bytes.
    std::remove(path.c_str());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool wrote = data.empty() || std::fwrite(data.data(), data.size(), 1, file) == 1;
    const bool closed = std::fclose(file) == 0;
    if (!(wrote && closed)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool AskedForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return true;
    }
    return false;
}

bool IsPath(const char* arg) { return arg[0] != '\0' && arg[0] != '-'; }

}  // namespace tbToolFiles
