#include "tbSamplePasserby.h"

#include "core/tbHash.h"
#include "tbAnbBundleWriter.h"
#include "tbStringTableWriter.h"
#include "tbToolFiles.h"

namespace tbSamplePasserby {

namespace {

using Writer = tbAnbBundleWriter;
using Node = tbAnbBundleWriter::Node;

const std::vector<std::string> kPasserbyColumns = {"ID",        "Speaker",     "Text",   "Speed",
                                                   "AnimSpeed", "PaletteBase", "Palette"};

std::vector<uint32> PasserbyHashes(const std::vector<std::string>& cells) {
    std::vector<uint32> values;
    for (const std::string& cell : cells) values.push_back(cell.empty() ? 0 : tbHash::HashString(cell.c_str()));
    return values;
}

std::vector<uint8> PasserbyBundle(uint32 colour, bool sine, bool duh) {
    Writer w;
    int frame = 0;
    auto sequence = [&](const char* name, int frames, f32 seconds) {
        const int index = w.AddSequence(name);
        for (int i = 0; i < frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(kWidth, kHeight, colour);
            // A pale stripe that moves from frame to frame, so a playing sequence shows.
            for (int y = 0; y < kHeight; ++y) p.pixels[size_t(y * kWidth + (frame % kWidth))] = 0xffe8e8e8u;
            ++frame;
            w.AddSequenceFrame(index, w.AddFrame(p, -kWidth * 0.5f, -f32(kHeight)), seconds);
        }
        return index;
    };
    sequence("idle", 2, 0.4f);
    const int walk = sequence("walk", 4, 0.15f);
    if (sine) w.AddSequenceNode(walk, Node::Point("sineY", 0.0f, 0.0f));
    if (duh) sequence("duh", 2, 0.3f);
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, kHeight * 0.5f, kWidth * 0.5f, kHeight * 0.5f));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, kHeight * 0.5f, kWidth * 0.5f + 2.0f, kHeight * 0.5f));
    return w.Build();
}

}  // namespace

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"a1", "NPC_villagerA", "Passerby_A1", "2.0", "1.0", ""},
        {"a2", "NPC_villagerB", "Passerby_A2", "1.5", "0.8", ""},
        {"a3", "NPC_fishHead", "Passerby_FishHead", "4.0", "2.0", ""},
        {"b1", "NPC_spearViking", "Passerby_B1", "2.0", "1.0", ""},
        {"S_ID1", "NPC_villagerA", "Passerby_A1", "2.0", "1.0", ""},
        {"S_ID29", "NPC_villagerB", "Passerby_A2", "1.5", "1.0", ""},
        {"S_ID30", "NPC_villagerA", "Passerby_A1", "2.0", "1.0", ""},
        {"L_ID1", "NPC_villagerA", "Passerby_A1", "2.0", "1.0", ""},
        {"L_ID7", "NPC_villagerB", "Passerby_A2", "1.5", "1.0", ""},
    };
    return rows;
}

const std::vector<std::pair<std::string, std::string>>& Speakers() {
    static const std::vector<std::pair<std::string, std::string>> speakers = {
        {"NPC_villagerA", kVillagerA},
        {"NPC_villagerB", kVillagerB},
        {"NPC_fishHead", kFishHead},
        {"NPC_spearViking", kSpearViking},
    };
    return speakers;
}

std::vector<uint8> Table() {
    tbStringTableWriter writer(kPasserbyColumns);
    std::string error;
    writer.AddRow("ID", kPasserbyColumns, &error, PasserbyHashes(kPasserbyColumns));
    for (const Row& row : Rows()) {
        const std::vector<std::string> cells = {row.id,        row.speaker, row.text,   row.speed,
                                                row.animSpeed, "",          row.palette};
        writer.AddRow(row.id, cells, &error, PasserbyHashes(cells));
    }
    return writer.BuildTable();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/NPCs", error) &&
           tbToolFiles::Write(folder + "/" + kVillagerA, PasserbyBundle(0xffb07040u, false, false), error) &&
           tbToolFiles::Write(folder + "/" + kVillagerB, PasserbyBundle(0xff7040b0u, true, false), error) &&
           tbToolFiles::Write(folder + "/" + kFishHead, PasserbyBundle(0xff40b0a0u, false, false), error) &&
           tbToolFiles::Write(folder + "/" + kSpearViking, PasserbyBundle(0xff909090u, false, true), error);
}

}  // namespace tbSamplePasserby
