// Packs files into an archive: tool_pak <out.pak> [-copy] <path>=<file>... | -dir <folder>
// Archive paths are spelled as the game reads them; "-copy" marks the following entries so
// every read gets a private copy. Two paths with one name hash are refused.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tbPakWriter.h"
#include "tbToolFiles.h"

namespace {

// On request the usage goes to the standard output and the run succeeds; after bad arguments
// it goes to the error output and the run fails.
int Usage(const char* self, bool asked) {
    std::fprintf(asked ? stdout : stderr, "usage: %s <out.pak> [-copy] <path>=<file>... | -dir <folder>\n", self);
    return asked ? 0 : 2;
}

bool AddFolder(tbPakWriter& writer, const std::string& root, const std::string& relative, bool copy,
               std::string* error) {
    const std::string folder = relative.empty() ? root : root + "/" + relative;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        *error = "cannot open folder " + folder;
        return false;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, "..")) names.push_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        const std::string path = relative.empty() ? name : relative + "/" + name;
        struct stat info;
        if (stat((root + "/" + path).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            if (!AddFolder(writer, root, path, copy, error)) return false;
            continue;
        }
        std::vector<uint8> data;
        if (!tbToolFiles::Read(root + "/" + path, &data, error) || !writer.AddFile(path, data, copy, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (tbToolFiles::AskedForHelp(argc, argv)) return Usage(argv[0], true);
    if (argc < 3 || !tbToolFiles::IsPath(argv[1])) return Usage(argv[0], false);
    tbPakWriter writer;
    std::string error;
    bool copy = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        bool ok = true;
        if (arg == "-copy") {
            copy = true;
        } else if (arg == "-dir" && i + 1 < argc && tbToolFiles::IsPath(argv[i + 1])) {
            ok = AddFolder(writer, argv[++i], "", copy, &error);
        } else if (!tbToolFiles::IsPath(argv[i])) {
            return Usage(argv[0], false);
        } else {
            const size_t equals = arg.find('=');
            if (equals == std::string::npos || equals == 0) {
                error = "expected <path>=<file>: " + arg;
                ok = false;
            } else {
                std::vector<uint8> data;
                ok = tbToolFiles::Read(arg.substr(equals + 1), &data, &error) &&
                     writer.AddFile(arg.substr(0, equals), data, copy, &error);
            }
        }
        if (!ok) {
            std::fprintf(stderr, "tool_pak: %s\n", error.c_str());
            return 1;
        }
    }
    if (!writer.WriteFile(argv[1], &error)) {
        std::fprintf(stderr, "tool_pak: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
