// Level and layer files: checks one as the engine would and prints what it holds, or writes
// the sample level pair.
//   tool_level info <file.lvb|file.ltb>
//   tool_level sample <folder>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/tbBytes.h"
#include "tbSampleLevel.h"
#include "tbToolFiles.h"
#include "world/tbLayerFormat.h"
#include "world/tbLevelFormat.h"

namespace {

// On request the usage goes to the standard output and the run succeeds; after bad arguments
// it goes to the error output and the run fails.
int Usage(const char* self, bool asked) {
    std::fprintf(asked ? stdout : stderr, "usage: %s info <file.lvb|file.ltb>\n       %s sample <folder>\n", self,
                 self);
    return asked ? 0 : 2;
}

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

int Info(const std::string& path) {
    std::vector<uint8> data;
    std::string error;
    if (!tbToolFiles::Read(path, &data, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const char* why = "";
    const uint8* d = data.data();
    const uint32 size = uint32(data.size());
    if (EndsWith(path, ".ltb")) {
        if (!tbLayerFormat::Validate(d, size, &why)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), why);
            return 1;
        }
        std::printf("tile size %u, room %u x %u tiles\n", tbBytes::ReadU32(d + 8), tbBytes::ReadU32(d + 12),
                    tbBytes::ReadU32(d + 16));
        const char* names[] = {"layers", "batches", "images", "rooms", "tiles", "uvs", "static vertices"};
        for (uint32 a = 0; a < 7; ++a) std::printf("%s %u\n", names[a], tbBytes::ReadU32(d + 20 + a * 16));
        const uint64 layers = tbBytes::ReadU64(d + 24);
        for (uint32 i = 0; i < tbBytes::ReadU32(d + 20); ++i) {
            const uint8* l = d + layers + uint64(i) * tbLayerFormat::kLayerHeaderSize;
            std::printf("layer %s: %u x %u rooms, %u batches%s\n", reinterpret_cast<const char*>(l),
                        tbBytes::ReadU32(l + 92), tbBytes::ReadU32(l + 96), tbBytes::ReadU32(l + 76),
                        tbBytes::ReadU32(l + 84) ? ", static" : "");
        }
        return 0;
    }
    if (!tbLevelFormat::Validate(d, size, &why)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), why);
        return 1;
    }
    std::printf("spawn points %u\nmarkers %u\ncollision layers %u\nshapes %u\nproperties %u\nsplines %u\n",
                tbBytes::ReadU32(d + tbLevelFormat::kSpawnPointCount),
                tbBytes::ReadU32(d + tbLevelFormat::kMarkerCount),
                tbBytes::ReadU32(d + tbLevelFormat::kCollisionLayerCount),
                tbBytes::ReadU32(d + tbLevelFormat::kShapeCount), tbBytes::ReadU32(d + tbLevelFormat::kPropertyCount),
                tbBytes::ReadU32(d + tbLevelFormat::kSplineTableCount)
                    ? tbBytes::ReadU32(d + tbLevelFormat::kSplineTableCount) - 1
                    : 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (tbToolFiles::AskedForHelp(argc, argv)) return Usage(argv[0], true);
    if (argc != 3 || !tbToolFiles::IsPath(argv[2])) return Usage(argv[0], false);
    const std::string command = argv[1];
    if (command == "info") return Info(argv[2]);
    if (command == "sample") {
        std::string error;
        if (!tbSampleLevel::Write(argv[2], &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return Usage(argv[0], false);
}
