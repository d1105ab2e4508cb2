// The corpus run of a fuzz target without libFuzzer: every file named, or every file of a folder
// named, goes once through the target's LLVMFuzzerTestOneInput, as libFuzzer runs its corpus
// before it mutates anything. The targets' set-up makes an assertion reached from data end the
// process, so an input the game would die on fails the run; the input's name is on stderr first.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool IsFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// The files of a folder (not its subfolders), in name order so that a run repeats.
std::vector<std::string> FolderFiles(const std::string& folder) {
    std::vector<std::string> files;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string path = folder + "/" + entry->d_name;
            if (entry->d_name[0] != '.' && !IsFolder(path)) files.push_back(path);
        }
        ::closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes->clear();
    uint8_t chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), file)) > 0;) bytes->insert(bytes->end(), chunk, chunk + n);
    std::fclose(file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <input file or folder>...\n", argv[0]);
        return 2;
    }
    // Named whole before the target sets up: a target may work in a folder of its own.
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        char* whole = ::realpath(argv[i], nullptr);
        const std::string path = whole ? whole : argv[i];
        std::free(whole);
        if (IsFolder(path)) {
            const std::vector<std::string> files = FolderFiles(path);
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else {
            inputs.push_back(path);
        }
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    if (inputs.empty()) {
        std::fprintf(stderr, "%s: no inputs\n", argv[0]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    for (const std::string& input : inputs) {
        if (!ReadFile(input, &bytes)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], input.c_str());
            return 1;
        }
        std::fprintf(stderr, "input %s (%zu bytes)\n", input.c_str(), bytes.size());
        // A copy of exactly the input's size, as libFuzzer hands it: a read past it is seen.
        static const uint8_t kNone = 0;
        const std::vector<uint8_t> copy(bytes);
        LLVMFuzzerTestOneInput(copy.empty() ? &kNone : copy.data(), copy.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
