// Writes the sample data folder the game runs from. Everything in it is generated here.
// With --edition N only that edition's story or versus archives go in (0, the default, is the
// full collection).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tbToolFiles.h"
#include "tbSampleData.h"

namespace {

// On request the usage goes to the standard output and the run succeeds; after bad arguments
// it goes to the error output and the run fails.
int Usage(const char* self, bool asked) {
    std::fprintf(asked ? stdout : stderr, "usage: %s <data folder> [--edition 0-%d]\n", self,
                 tbSampleData::kEditionCount - 1);
    return asked ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (tbToolFiles::AskedForHelp(argc, argv)) return Usage(argv[0], true);
    int edition = tbSampleData::kFullCollection;
    bool usage = (argc != 2 && argc != 4) || !tbToolFiles::IsPath(argv[1]);
    if (argc == 4 && !usage) {
        char* end = nullptr;
        edition = int(std::strtol(argv[3], &end, 10));
        usage = std::strcmp(argv[2], "--edition") != 0 || end == argv[3] || *end != '\0' || edition < 0 ||
                edition >= tbSampleData::kEditionCount;
    }
    if (usage) return Usage(argv[0], false);
    std::string error;
    if (!tbSampleData::Build(argv[1], edition, &error)) {
        std::fprintf(stderr, "tool_sampledata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
