// Menu layouts from text: tool_mnb <in.txt> <out.mnb>
// "page <name>" opens a page; "item key=value ..." adds an item (see tbMenuLayoutWriter).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tbMenuLayoutWriter.h"
#include "tbToolFiles.h"

namespace {

// On request the usage goes to the standard output and the run succeeds; after bad arguments
// it goes to the error output and the run fails.
int Usage(const char* self, bool asked) {
    std::fprintf(asked ? stdout : stderr, "usage: %s <in.txt> <out.mnb>\n", self);
    return asked ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (tbToolFiles::AskedForHelp(argc, argv)) return Usage(argv[0], true);
    if (argc != 3 || !tbToolFiles::IsPath(argv[1]) || !tbToolFiles::IsPath(argv[2])) return Usage(argv[0], false);
    std::vector<uint8> text;
    std::string error;
    if (!tbToolFiles::Read(argv[1], &text, &error)) {
        std::fprintf(stderr, "tool_mnb: %s\n", error.c_str());
        return 1;
    }
    tbMenuLayoutWriter writer;
    if (!tbMenuLayoutWriter::ParseText(std::string(text.begin(), text.end()), &writer, &error)) {
        std::fprintf(stderr, "tool_mnb: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!tbToolFiles::Write(argv[2], writer.Build(), &error)) {
        std::fprintf(stderr, "tool_mnb: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
