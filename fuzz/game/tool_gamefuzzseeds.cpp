// The seed corpora of the game's fuzz targets that the sample data's writers make: each target's
// folder under the folder named, one file a seed.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tbCardDataWriter.h"
#include "tbSampleCards.h"
#include "tbSampleDialogue.h"
#include "tbToolFiles.h"

namespace {

bool Seed(const std::string& root, const std::string& target, const std::string& name,
          const std::vector<uint8>& bytes) {
    ::mkdir(root.c_str(), 0755);
    const std::string folder = root + "/" + target;
    ::mkdir(folder.c_str(), 0755);
    std::string error;
    if (tbToolFiles::Write(folder + "/" + name, bytes, &error)) return true;
    std::fprintf(stderr, "tool_gamefuzzseeds: %s\n", error.c_str());
    return false;
}

/// The sample cards with a battle of each kind of start: free gems, and gems, rocks and pits at
/// set places.
std::vector<uint8> CardsWithBattles() {
    tbCardDataWriter writer;
    tbSampleCards::AddSampleData(writer);
    tbCardDataWriter::Battle open;
    open.name = "seedOpen";
    open.record.board = 1;
    open.record.opponentDeck = 2;
    open.record.opponentProfile = 2;
    open.record.gemCount = 3;
    open.record.m_gemStartPos[0] = -1;
    open.record.m_rockStartPos[0] = -1;
    open.record.m_pitStartPos[0] = -1;
    writer.AddBattle(open);
    tbCardDataWriter::Battle placed = open;
    placed.name = "seedPlaced";
    placed.record.gemCount = 1;
    placed.record.m_gemStartPos[0] = 4;
    placed.record.rockCount = 1;
    placed.record.m_rockStartPos[0] = 0;
    placed.record.pitCount = 1;
    placed.record.m_pitStartPos[0] = 8;
    writer.AddBattle(placed);
    return writer.Build();
}

/// A seed of the dialogue target: the byte that picks the table, then the table.
std::vector<uint8> WithByte(uint8 first, const std::vector<uint8>& table) {
    std::vector<uint8> bytes(table.size() + 1, first);
    std::copy(table.begin(), table.end(), bytes.begin() + 1);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const bool ok = Seed(root, "cardplay", "sample", tbSampleCards::BuildCardData()) &&
                    Seed(root, "cardplay", "battles", CardsWithBattles()) &&
                    Seed(root, "cardplay", "empty", tbCardDataWriter().Build()) &&
                    Seed(root, "dialogue", "dialogue", WithByte(0, tbSampleDialogue::DialogueTable())) &&
                    Seed(root, "dialogue", "speakers", WithByte(1, tbSampleDialogue::SpeakerTable()));
    return ok ? 0 : 1;
}
