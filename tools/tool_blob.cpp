// Scene blobs: tool_blob anb <out.anb> <frame file>... -seq <name>...   (a minimal bundle)
//              tool_blob dump <file>                                    (prints the node tree)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/tbSceneFormat.h"
#include "data/tbSceneNode.h"
#include "tbAnbWriter.h"
#include "tbToolFiles.h"

namespace {

// On request the usage goes to the standard output and the run succeeds; after bad arguments
// it goes to the error output and the run fails.
int Usage(const char* self, bool asked) {
    std::fprintf(asked ? stdout : stderr, "usage: %s anb <out.anb> <frame file>... -seq <name>... | dump <file>\n",
                 self);
    return asked ? 0 : 2;
}

void Dump(const tbSceneNode& node, int depth) {
    std::printf("%*s@%u type %u, %u children\n", depth * 2, "", node.GetOffset(), node.GetType(), node.GetSize());
    for (uint32 i = 0; i < node.GetSize(); ++i) {
        const tbSceneNode child = node.GetChild(i);
        if (child.IsValid()) Dump(child, depth + 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (tbToolFiles::AskedForHelp(argc, argv)) return Usage(argv[0], true);
    const std::string command = argc > 1 ? argv[1] : "";
    std::string error;
    if (command == "dump" && argc == 3 && tbToolFiles::IsPath(argv[2])) {
        std::vector<uint8> blob;
        if (!tbToolFiles::Read(argv[2], &blob, &error)) {
            std::fprintf(stderr, "tool_blob: %s\n", error.c_str());
            return 1;
        }
        if (blob.size() > 0x7FFFFFF0u ||
            !tbSceneFormat::Validate(blob.data(), uint32(blob.size()), tbSceneFormat::kRootOffset)) {
            std::fprintf(stderr, "tool_blob: %s is not a valid scene blob\n", argv[2]);
            return 1;
        }
        Dump(tbSceneNode(blob.data(), uint32(blob.size()), tbSceneFormat::kRootOffset), 0);
        return 0;
    }
    if (command != "anb" || argc < 3 || !tbToolFiles::IsPath(argv[2])) return Usage(argv[0], false);
    std::vector<std::vector<uint8>> frames;
    std::vector<std::string> sequences;
    bool names = false;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-seq") {
            names = true;
        } else if (names) {
            sequences.push_back(arg);
        } else if (!tbToolFiles::IsPath(argv[i])) {
            return Usage(argv[0], false);
        } else {
            frames.emplace_back();
            if (!tbToolFiles::Read(arg, &frames.back(), &error)) {
                std::fprintf(stderr, "tool_blob: %s\n", error.c_str());
                return 1;
            }
        }
    }
    if (!tbToolFiles::Write(argv[2], tbAnbWriter::Build(sequences, frames), &error)) {
        std::fprintf(stderr, "tool_blob: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
