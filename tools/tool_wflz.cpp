// Compresses or decompresses a whole file with wfLZ: tool_wflz c|d <in> <out>
#include <cstdio>
#include <string>
#include <vector>

#include "data/tbWfLZ.h"
#include "tbToolFiles.h"

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "c" && std::string(argv[1]) != "d")) {
        std::fprintf(stderr, "usage: %s c|d <in> <out>\n", argv[0]);
        return 2;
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
