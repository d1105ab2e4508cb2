// Menu layouts from text: tool_mnb <in.txt> <out.mnb>
// "page <name>" opens a page; "item key=value ..." adds an item (see tbMenuLayoutWriter).
#include <cstdio>
#include <string>
#include <vector>

#include "tbMenuLayoutWriter.h"
#include "tbToolFiles.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <in.txt> <out.mnb>\n", argv[0]);
        return 2;
    }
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
