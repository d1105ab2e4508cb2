// Writes the seed corpus of every fuzz target from our own writers: tool_fuzzseeds <folder>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "data/tbWfLZ.h"
#include "tbAnbWriter.h"
#include "tbPakWriter.h"
#include "tbStringTableWriter.h"
#include "tbToolFiles.h"

namespace {

std::string g_root;
bool g_ok = true;

void Folder(const std::string& path) { ::mkdir(path.c_str(), 0755); }

void Seed(const std::string& target, const std::string& name, const std::vector<uint8>& bytes) {
    Folder(g_root + "/seeds/" + target);
    Folder(g_root + "/work/" + target);
    std::string error;
    if (!tbToolFiles::Write(g_root + "/seeds/" + target + "/" + name, bytes, &error)) {
        std::fprintf(stderr, "tool_fuzzseeds: %s\n", error.c_str());
        g_ok = false;
    }
}

std::vector<uint8> Bytes(const std::string& text) { return std::vector<uint8>(text.begin(), text.end()); }

std::vector<uint8> Compress(const std::vector<uint8>& input) {
    std::vector<uint8> work(tbWfLZ::kWorkAreaSize);
    std::vector<uint8> out(tbWfLZ::GetMaxCompressedSize(uint32(input.size())));
    out.resize(tbWfLZ::Compress(input.data(), uint32(input.size()), out.data(), work.data()));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    Folder(g_root);
    Folder(g_root + "/seeds");
    Folder(g_root + "/work");

    const std::vector<uint8> anb = tbAnbWriter::Build({"idle", "walk"}, {Bytes("frame zero"), Bytes("frame one")});
    tbPakWriter pak;
    pak.AddFile("a.txt", std::string("alpha"), false, nullptr);
    pak.AddFile("anim/hero.anb", anb, true, nullptr);
    Seed("pak", "two_entries", pak.Build());
    Seed("pak", "empty", tbPakWriter().Build());

    Seed("blob", "bundle", anb);
    Seed("blob", "no_frames", tbAnbWriter::Build({"only"}, {}));

    const std::string text = "TBFS=1\nvolume=X3F800000\ncount=12\nlist=1 2 3\nflag=true\n  odd line\nname = a b\n";
    Seed("settings", "plain", Bytes(std::string("\x02") + text));
    std::vector<uint8> packed = Compress(Bytes(text));
    packed[0] |= 1;  // 'W' is odd: the target reads it as compressed
    Seed("settings", "compressed", packed);

    std::string mixed;
    for (int i = 0; i < 64; ++i) mixed += "abcabcabc" + std::to_string(i * 7919);
    Seed("wflz", "text", Compress(Bytes(mixed)));
    Seed("wflz", "run", Compress(std::vector<uint8>(300, 'a')));
    Seed("wflz", "tiny", Compress(Bytes("abc")));
    tbStringTableWriter table({"English", "French"});
    table.AddRow("KEY", {"Hello", "Bonjour"}, nullptr, {1, 2});
    table.AddRow("EMPTY", {"Only English"}, nullptr);
    std::vector<uint8> master = table.BuildTable();
    master.insert(master.begin(), 0);  // even first byte: a master
    Seed("stringtable", "master", master);
    std::vector<uint8> segment = table.BuildSegment();
    segment.insert(segment.begin(), 1);
    Seed("stringtable", "segment", segment);
    return g_ok ? 0 : 1;
}
