// Builds an animation bundle from a description file and PNG pictures:
// tool_anb <description> <out.anb>. The statements are listed in tbAnbBundleWriter.h.
#include <cstdio>
#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description> <out.anb>\n", argv[0]);
        return 2;
    }
    std::vector<uint8> text;
    std::string error;
    if (!tbToolFiles::Read(argv[1], &text, &error)) {
        std::fprintf(stderr, "tool_anb: %s\n", error.c_str());
        return 1;
    }
    const std::string description(text.begin(), text.end());
    const std::string path = argv[1];
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    tbAnbBundleWriter writer;
    if (!writer.ReadDescription(description, folder, &error)) {
        std::fprintf(stderr, "tool_anb: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!tbToolFiles::Write(argv[2], writer.Build(), &error)) {
        std::fprintf(stderr, "tool_anb: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
