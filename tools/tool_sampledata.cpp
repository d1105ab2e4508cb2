// Writes the sample data folder the game runs from. Everything in it is generated here.
// With --edition N only that edition's story or versus archives go in (0, the default, is the
// full collection).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tbSampleData.h"

int main(int argc, char** argv) {
    int edition = tbSampleData::kFullCollection;
    bool usage = argc != 2 && argc != 4;
    if (argc == 4) {
        char* end = nullptr;
        edition = int(std::strtol(argv[3], &end, 10));
        usage = std::strcmp(argv[2], "--edition") != 0 || end == argv[3] || *end != '\0' || edition < 0 ||
                edition >= tbSampleData::kEditionCount;
    }
    if (usage) {
        std::fprintf(stderr, "usage: %s <data folder> [--edition 0-%d]\n", argv[0], tbSampleData::kEditionCount - 1);
        return 2;
    }
    std::string error;
    if (!tbSampleData::Build(argv[1], edition, &error)) {
        std::fprintf(stderr, "tool_sampledata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
