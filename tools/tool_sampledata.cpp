// Writes the sample data folder the game runs from. Everything in it is generated here.
#include <cstdio>
#include <string>

#include "tbSampleData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!tbSampleData::Build(argv[1], &error)) {
        std::fprintf(stderr, "tool_sampledata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
