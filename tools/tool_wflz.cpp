// Compresses or decompresses a whole file with wfLZ: tool_wflz c|d <in> <out>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/tbWfLZ.h"
#include "tbToolFiles.h"

namespace {

// On request the usage goes to the standard output and the run succeeds; after bad arguments
// it goes to the error output and the run fails.
int Usage(const char* self, bool asked) {
    std::fprintf(asked ? stdout : stderr, "usage: %s c|d <in> <out>\n", self);
    return asked ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (tbToolFiles::AskedForHelp(argc, argv)) return Usage(argv[0], true);
    if (argc != 4 || (std::string(argv[1]) != "c" && std::string(argv[1]) != "d") || !tbToolFiles::IsPath(argv[2]) ||
        !tbToolFiles::IsPath(argv[3])) {
        return Usage(argv[0], false);
    }
    std::vector<uint8> input, output;
    std::string error;
    if (!tbToolFiles::Read(argv[2], &input, &error)) {
        std::fprintf(stderr, "tool_wflz: %s\n", error.c_str());
        return 1;
    }
    if (input.size() > 0x7FFFFFF0u) {
        std::fprintf(stderr, "tool_wflz: %s is too large\n", argv[2]);
        return 1;
    }
    const uint32 n = uint32(input.size());
    if (argv[1][0] == 'c') {
        std::vector<uint8> work(tbWfLZ::kWorkAreaSize);
        output.resize(tbWfLZ::GetMaxCompressedSize(n));
        output.resize(tbWfLZ::Compress(input.data(), n, output.data(), work.data()));
    } else {
        const uint32 size = tbWfLZ::GetDecompressedSize(input.data(), n);
        output.resize(size);
        if ((size == 0 && n < tbWfLZ::kHeaderSize) || !tbWfLZ::Decompress(input.data(), n, output.data(), size)) {
            std::fprintf(stderr, "tool_wflz: %s is not a valid wfLZ stream\n", argv[2]);
            return 1;
        }
    }
    if (!tbToolFiles::Write(argv[3], output, &error)) {
        std::fprintf(stderr, "tool_wflz: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
