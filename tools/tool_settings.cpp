// Settings files: tool_settings write [-z] [-s KEY] <text> <out>   (name=value lines; "-z"
//                 compresses, "-s" seals the entries under KEY as the game seals its own files)
//                 tool_settings dump <file>               (prints the entries, compressed or not)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "tbToolFiles.h"

namespace {

// On request the usage goes to the standard output and the run succeeds; after bad arguments
// it goes to the error output and the run fails.
int Usage(const char* self, bool asked) {
    std::fprintf(asked ? stdout : stderr, "usage: %s write [-z] [-s KEY] <text> <out> | dump <file>\n", self);
    return asked ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (tbToolFiles::AskedForHelp(argc, argv)) return Usage(argv[0], true);
    const std::string command = argc > 1 ? argv[1] : "";
    std::string error;
    if (command == "dump" && argc == 3 && tbToolFiles::IsPath(argv[2])) {
        std::vector<uint8> bytes;
        if (!tbToolFiles::Read(argv[2], &bytes, &error)) {
            std::fprintf(stderr, "tool_settings: %s\n", error.c_str());
            return 1;
        }
        tbFileSettings settings;
        settings.SetCompressed(true);
        if (settings.ReadBuffer(bytes.data(), uint32(bytes.size())) != tbFileSettings::kRead_Ok) {
            std::fprintf(stderr, "tool_settings: %s is not a readable settings file\n", argv[2]);
            return 1;
        }
        for (auto* e = settings.GetFirstEntry(); e; e = settings.GetNextEntry(e)) {
            std::printf("%s=%s\n", tbFileSettings::GetName(e), tbFileSettings::GetValue(e));
        }
        return 0;
    }
    // write [-z] [-s KEY] <text> <out>
    bool compress = false;
    const char* sealKey = nullptr;
    int32 next = 2;
    for (; next < argc - 2; ++next) {
        const std::string option = argv[next];
        if (option == "-z") {
            compress = true;
        } else if (option == "-s" && next + 1 < argc - 2) {
            sealKey = argv[++next];
        } else {
            break;
        }
    }
    if (command != "write" || next != argc - 2 || !tbToolFiles::IsPath(argv[argc - 2]) ||
        !tbToolFiles::IsPath(argv[argc - 1])) {
        return Usage(argv[0], false);
    }
    std::vector<uint8> text;
    if (!tbToolFiles::Read(argv[argc - 2], &text, &error)) {
        std::fprintf(stderr, "tool_settings: %s\n", error.c_str());
        return 1;
    }
    tbFileSettings settings;
    settings.SetReplaceDuplicates(true);
    settings.SetCompressed(compress);
    settings.Parse(reinterpret_cast<const char*>(text.data()), uint32(text.size()));
    // Sealed as the game seals its own files of that key, so that the game reads it as whole.
    if (sealKey) settings.Seal(sealKey);
    // The output path is taken as given, relative to the working folder.
    if (settings.Write(argv[argc - 1], tbFileReader::kMode_WriteData, false) != tbFileSettings::kWrite_Ok) {
        std::fprintf(stderr, "tool_settings: cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
