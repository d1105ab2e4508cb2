// Writes an action map file from its text form, or the game's default map with no input.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tbActionMapWriter.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <out.imb> [actions.txt]\n", argv[0]);
        return 2;
    }
    std::vector<tbActionMapWriter::Action> actions = tbActionMapWriter::DefaultActions();
    std::string error;
    if (argc == 3) {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "tool_actionmap: cannot read %s\n", argv[2]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (!tbActionMapWriter::ParseText(text.str(), &actions, &error)) {
            std::fprintf(stderr, "tool_actionmap: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
    }
    std::vector<uint8> image;
    if (!tbActionMapWriter::Write(actions, &image, &error)) {
        std::fprintf(stderr, "tool_actionmap: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    if (!out.good()) {
        std::fprintf(stderr, "tool_actionmap: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
