#include "tbSampleBattleTally.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbPakWriter.h"
#include "tbSampleBattleAdventure.h"
#include "tbSampleMenuLevel.h"

namespace tbSampleBattleTally {
namespace {

using Writer = tbAnbBundleWriter;

constexpr const char* kTeams[4] = {"P1", "P2", "P3", "P4"};
/// The screen shows "P1" art for colour index 1, "P4" for 2, "P3" for 3 and "P2" for the rest:
/// each piece takes the hue of the slot colour it stands for (red, green, yellow, blue), so a
/// column matches its fighter's name.
constexpr uint32 kTeamColors[4] = {0xff3030e0u, 0xffe06030u, 0xff30d0e0u, 0xff30c040u};

void Still(Writer& w, const char* name, int32 width, int32 height, uint32 colour) {
    const int32 s = w.AddSequence(name);
    w.AddSequenceFrame(s, w.AddFrame(Writer::SolidPicture(width, height, colour), -width * 0.5f, -height * 0.5f), 1.0f);
}

std::vector<uint8> StageBundle() {
    Writer w;
    // A curtain hangs from its inner edge, a screen's half wide: at the middle the two (the
    // second mirrored) close the stage, drawn apart they leave it open between them.
    const int32 curtain = w.AddSequence("curtain");
    w.AddSequenceFrame(curtain, w.AddFrame(Writer::SolidPicture(200, 64, kCurtainColor), -200.0f, -32.0f), 1.0f);
    Still(w, "roof", 320, 24, kCurtainColor);
    for (int32 team = 0; team < 4; ++team) {
        const std::string name = kTeams[team];
        Still(w, (name + "Flag").c_str(), 24, 16, kTeamColors[team]);
        Still(w, (name + "FlagWide").c_str(), 40, 16, kTeamColors[team]);
        Still(w, (name + "Pedestal").c_str(), 48, 20, kTeamColors[team]);
    }
    return w.Build();
}

/// The claw fighter's moles: they pop up over two frames, then bob.
std::vector<uint8> MolesBundle() {
    Writer w;
    const int32 low = w.AddFrame(Writer::SolidPicture(32, 6, kMoleColor), -16.0f, 0.0f);
    const int32 high = w.AddFrame(Writer::SolidPicture(32, 10, kMoleColor), -16.0f, 0.0f);
    const int32 intro = w.AddSequence("celebrateIntro");
    w.AddSequenceFrame(intro, low, 0.1f);
    w.AddSequenceFrame(intro, high, 0.1f);
    const int32 loop = w.AddSequence("celebrate");
    w.AddSequenceFrame(loop, high, 0.15f);
    w.AddSequenceFrame(loop, low, 0.15f);
    return w.Build();
}

std::vector<uint8> BackdropBundle() {
    Writer w;
    Still(w, "victoryBG1", 320, 120, kBackdropColor);
    Still(w, "victoryBG2", 320, 60, kBackdropColor);
    return w.Build();
}

}  // namespace

bool Write(const std::string& folder, std::string* error) {
    const std::vector<uint8> layers =
        tbSampleMenuLevel::Layers({{kStageLayer, 0.0f, kCurtainColor}, {"BACKDROP", 5.0f, kBackdropColor}}, error);
    if (layers.empty()) return false;
    tbPakWriter pak;
    // The unlock reveal, which loads only this archive, stands in front of the story map's level.
    const auto map = tbSampleBattleAdventure::MapFiles(error);
    if (map.empty()) return false;
    for (const auto& file : map) {
        if (!pak.AddFile(file.first, file.second, false, error)) return false;
    }
    return pak.AddFile("sample/battle_tally.txt", "Sample data archive battle_tally.pak\n", false, error) &&
           pak.AddFile(kLevelPath, tbSampleMenuLevel::Level({{"tally_centre", 0.0f, 0.0f}}), false, error) &&
           pak.AddFile(kLayerPath, layers, false, error) &&
           pak.AddFile("menus/battleTally.anb", StageBundle(), false, error) &&
           pak.AddFile("battle/victoryBG.anb", BackdropBundle(), false, error) &&
           pak.AddFile(kMolesBundle, MolesBundle(), false, error) && pak.WriteFile(folder + "/battle_tally.pak", error);
}

}  // namespace tbSampleBattleTally
