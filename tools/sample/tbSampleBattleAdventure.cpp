#include "tbSampleBattleAdventure.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbPakWriter.h"
#include "tbSampleMenuLevel.h"
#include "tbSplineWriter.h"

namespace tbSampleBattleAdventure {
namespace {

using Writer = tbAnbBundleWriter;

std::vector<uint8> Blocks(const std::vector<const char*>& names, int32 width, int32 height, uint32 colour) {
    Writer w;
    for (const char* name : names) {
        const int32 s = w.AddSequence(name);
        w.AddSequenceFrame(s, w.AddFrame(Writer::SolidPicture(width, height, colour), -width * 0.5f, -height * 0.5f),
                           1.0f);
    }
    return w.Build();
}

struct SizedBlock {
    const char* name;
    int32 width, height;
};
std::vector<uint8> SizedBlocks(const std::vector<SizedBlock>& blocks, uint32 colour) {
    Writer w;
    for (const SizedBlock& b : blocks) {
        const int32 s = w.AddSequence(b.name);
        w.AddSequenceFrame(
            s, w.AddFrame(Writer::SolidPicture(b.width, b.height, colour), -b.width * 0.5f, -b.height * 0.5f), 1.0f);
    }
    return w.Build();
}

bool WriteArchive(const std::string& path, const std::string& name,
                  const std::vector<std::pair<const char*, std::vector<uint8>>>& files, std::string* error) {
    tbPakWriter pak;
    if (!pak.AddFile("sample/" + name + ".txt", "Sample data archive " + name + "\n", false, error)) return false;
    for (const auto& file : files) {
        if (!pak.AddFile(file.first, file.second, false, error)) return false;
    }
    return pak.WriteFile(path + "/" + name, error);
}

}  // namespace

std::vector<std::pair<const char*, std::vector<uint8>>> MapFiles(std::string* error) {
    const std::vector<uint8> layers =
        tbSampleMenuLevel::Layers({{"MAP", 0.0f, kMapColor}, {"MAPBG", 5.0f, 0xff203020u}}, error);
    if (layers.empty()) return {};
    // The first step bows upward on its way from the start to marker 0 (x -18 to -14 at the
    // markers' height); the other steps are walked straight.
    const float y = 7.5f, up = kFirstStepRise * 4.0f / 3.0f;
    const std::vector<uint8> firstStep =
        tbSplineWriter::Build(kFirstStepPath, {{tbVector3(-18.0f, y, 0.0f), tbVector3(-16.6667f, y + up, 0.0f),
                                                tbVector3(-15.3333f, y + up, 0.0f), tbVector3(-14.0f, y, 0.0f)}});
    // Each script's level names its script on a marker of its own, so a screen that read the
    // wrong file is seen.
    const auto level = [&firstStep](const char* script) {
        return tbSampleMenuLevel::Level({{"map_centre", 0.0f, 0.0f}, {script, 0.0f, 10.0f}}, {firstStep});
    };
    return {{kLevelPath, level("latin")}, {kLayerPath, layers},          {kLevelPathCHS, level("CHS")},
            {kLayerPathCHS, layers},      {kLevelPathCHT, level("CHT")}, {kLayerPathCHT, layers}};
}

bool Write(const std::string& folder, std::string* error) {
    std::vector<std::pair<const char*, std::vector<uint8>>> files = MapFiles(error);
    if (files.empty()) return false;
    files.insert(files.end(),
                 {{"menus/battleProgressionMap.anb", Blocks({"idle", "idle2", "idle3"}, 320, 40, kMapColor)},
                  // Each border a little larger than what it rims.
                  {"menus/battleProgressionBorders.anb", SizedBlocks({{"mapBorder", 324, 44},
                                                                      {"namePlateBorder", 84, 18},
                                                                      {"frameBorder", 44, 44},
                                                                      {"frameTallBorder", 44, 60}},
                                                                     0xff202020u)},
                  {"menus/battleVSBG.anb",
                   Blocks({"Default", "VS", "BG", "lightningSmall", "VSIntro", "BGIntro"}, 320, 240, kVersusColor)}});
    return WriteArchive(folder, "battle_adventure.pak", files, error) &&
           WriteArchive(folder, "battle_target.pak", {}, error) &&
           WriteArchive(folder, "battle_gameover.pak",
                        {{"menus/battleGameOver.anb", Blocks({"gameOver"}, 160, 32, kGameOverColor)}}, error);
}

}  // namespace tbSampleBattleAdventure
