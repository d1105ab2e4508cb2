// Builds an animation bundle from a description file and PNG pictures:
// tool_anb <description> <out.anb>. The statements are listed in tbAnbBundleWriter.h.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace {

// On request the usage goes to the standard output and the run succeeds; after bad arguments
// it goes to the error output and the run fails.
int Usage(const char* self, bool asked) {
    std::fprintf(asked ? stdout : stderr, "usage: %s <description> <out.anb>\n", self);
    return asked ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (tbToolFiles::AskedForHelp(argc, argv)) return Usage(argv[0], true);
    if (argc != 3 || !tbToolFiles::IsPath(argv[1]) || !tbToolFiles::IsPath(argv[2])) return Usage(argv[0], false);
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
