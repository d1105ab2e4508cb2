// Writes bitmap fonts: every font the game loads, or one simple font made from the switches.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tbFontBuilder.h"

namespace {

int Usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s <out folder>                      every font the game loads\n"
                 "       %s <out folder> <name> <lineHeight> <base> <scale> [first-last ...]\n"
                 "           one font; ranges are hexadecimal code points (default 20-7E)\n",
                 self, self);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc < 6) return Usage(argv[0]);
    const std::string folder = argv[1];
    std::string error;
    if (argc == 2) {
        for (const tbFontBuilder::Options& font : tbFontBuilder::GameFonts()) {
            if (!tbFontBuilder::Write(folder, font, &error)) {
                std::fprintf(stderr, "tool_font: %s\n", error.c_str());
                return 1;
            }
        }
        return 0;
    }
    tbFontBuilder::Options font;
    font.name = argv[2];
    font.lineHeight = std::atoi(argv[3]);
    font.base = std::atoi(argv[4]);
    font.pixelScale = std::atoi(argv[5]);
    for (int i = 6; i < argc; ++i) {
        char* end = nullptr;
        const unsigned long first = std::strtoul(argv[i], &end, 16);
        if (!end || *end != '-') return Usage(argv[0]);
        const unsigned long last = std::strtoul(end + 1, &end, 16);
        if (*end != 0 || last < first || last > 0xFFFF) return Usage(argv[0]);
        font.ranges.push_back({(uint32)first, (uint32)last});
    }
    if (font.ranges.empty()) font.ranges.push_back({0x20, 0x7E});
    if (!tbFontBuilder::Write(folder, font, &error)) {
        std::fprintf(stderr, "tool_font: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
