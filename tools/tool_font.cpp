// Writes bitmap fonts: every font the game loads, or one simple font made from the switches.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tbToolFiles.h"
#include "tbFontBuilder.h"

namespace {

// On request the usage goes to the standard output and the run succeeds; after bad arguments
// it goes to the error output and the run fails.
int Usage(const char* self, bool asked) {
    std::fprintf(asked ? stdout : stderr,
                 "usage: %s <out folder>                      every font the game loads\n"
                 "       %s <out folder> <name> <lineHeight> <base> <scale> [first-last ...]\n"
                 "           one font; ranges are hexadecimal code points (default 20-7E)\n",
                 self, self);
    return asked ? 0 : 2;
}

// A whole decimal number; "12px" or "" is not one.
bool ParseInt(const char* arg, int32* out) {
    char* end = nullptr;
    const long value = std::strtol(arg, &end, 10);
    if (end == arg || *end != '\0' || value < -0x7FFFFFFFL || value > 0x7FFFFFFFL) return false;
    *out = int32(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (tbToolFiles::AskedForHelp(argc, argv)) return Usage(argv[0], true);
    if ((argc != 2 && argc < 6) || !tbToolFiles::IsPath(argv[1])) return Usage(argv[0], false);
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
    if (!tbToolFiles::IsPath(argv[2]) || !ParseInt(argv[3], &font.lineHeight) || !ParseInt(argv[4], &font.base) ||
        !ParseInt(argv[5], &font.pixelScale)) {
        return Usage(argv[0], false);
    }
    for (int i = 6; i < argc; ++i) {
        char* end = nullptr;
        const unsigned long first = std::strtoul(argv[i], &end, 16);
        if (end == argv[i] || *end != '-') return Usage(argv[0], false);
        const unsigned long last = std::strtoul(end + 1, &end, 16);
        if (*end != 0 || last < first || last > 0xFFFF) return Usage(argv[0], false);
        font.ranges.push_back({(uint32)first, (uint32)last});
    }
    if (font.ranges.empty()) font.ranges.push_back({0x20, 0x7E});
    if (!tbFontBuilder::Write(folder, font, &error)) {
        std::fprintf(stderr, "tool_font: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
