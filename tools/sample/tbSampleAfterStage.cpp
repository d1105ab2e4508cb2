#include "tbSampleAfterStage.h"

#include <cstdlib>

#include "tbAnbBundleWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbPakWriter.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;
using Item = tbMenuLayoutWriter::Item;
using Page = tbMenuLayoutWriter::Page;

// RGBA words, red in the lowest byte.
constexpr uint32 kWood = 0xff2050a0u;
constexpr uint32 kRoof = 0xff3030b0u;
constexpr uint32 kCurtain = 0xff2020d0u;
constexpr uint32 ktbSampleAfterStageStone = 0xffa0a0a0u;
constexpr uint32 kPath = 0xff60c0e0u;
constexpr uint32 kMark = 0xffffffffu;
constexpr uint32 ktbSampleAfterStageRed = 0xff2020f0u;
constexpr uint32 ktbSampleAfterStageGold = 0xff30c0f0u;
constexpr uint32 kBubble = 0xfff0c080u;

int32 tbSampleAfterStageAddCentred(Writer& w, const Writer::Picture& p) {
    return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f);
}

void tbSampleAfterStageAddLoop(Writer& w, const std::string& name, int32 frame) {
    w.AddSequenceFrame(w.AddSequence(name), frame, 1.0f);
}

/// A framed block: the outline of a rectangle with a band across it, `band` rows from its top
/// (its middle unless given).
Writer::Picture Framed(int32 width, int32 height, uint32 colour, int32 band = -1) {
    if (band < 0) band = height / 2;
    return Writer::ShapePicture(width, height, colour, [width, height, band](int32 x, int32 y) {
        return x < 2 || y < 2 || x >= width - 2 || y >= height - 2 || (y > band - 2 && y < band + 2);
    });
}

bool WriteArchive(const std::string& folder, const std::string& name,
                  const std::vector<std::pair<std::string, std::vector<uint8>>>& files, std::string* error) {
    tbPakWriter pak;
    if (!pak.AddFile("sample/" + name.substr(0, name.size() - 4) + ".txt", "Sample data archive " + name + "\n", false,
                     error)) {
        return false;
    }
    for (const auto& file : files) {
        if (!pak.AddFile(file.first, file.second, false, error)) return false;
    }
    return pak.WriteFile(folder + "/" + name, error);
}

}  // namespace

namespace tbSampleAfterStage {

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    return {
        {"stageTally_Results", "RESULTS"},
        {"stageTally_EnemiesDefeated", "ENEMIES DEFEATED"},
        {"stageTally_Deaths", "DEATHS"},
        {"stageTally_GoldCollected", "GOLD COLLECTED"},
        {"stageTally_Winner", "WINNER:"},
        {"death_recover", "Recover your lost gold!"},
        {"challenge_complete", "CHALLENGE COMPLETE! Press <b menuaction=start></b>"},
        {"defaultName_redirav", "REDIRAV"},
        {"demo_hallofhonor", "HALL OF HONOUR"},
        {"demo_engrave", "ENGRAVE YOUR NAME"},
        {"demo_yourscore", "YOUR SCORE"},
        {"map_plains", "THE PLAINS"},
        {"map_vuvavaruv", "VUVAVARUV"},
        {"map_village", "THE VILLAGE"},
        {"map_event_vevavuzu_zova", "VEVAVUZU"},
        {"zova_w1_card_1", "CARD HOUSE"},
        {"demo_selection_title", "DEMO SELECTION"},
        {"demo_selection_return", "Hold Escape on the title to come back here"},
        {"option_language", "Language"},
        {"demo_option_timelimit", "Time limit"},
        {"demo_option_unlimited", "Unlimited"},
        {"demo_general_minutes", "%d minutes"},
        {"bodyswap_default", "DEFAULT"},
        {"file_title_gk", "FIRST CAMPAIGN"},
        {"file_title_dvk", "ALCHEMIST CAMPAIGN"},
        {"file_title_ddvk", "REAPER CAMPAIGN"},
        {"file_title_zvk", "KING CAMPAIGN"},
        {"ending_cardhouse_title", "CARD HOUSE"},
        {"file_title_battle", "VERSUS"},
        {"demo_end_thanks", "Thank you for playing!"},
    };
}

std::vector<uint8> TallyBundle() {
    Writer w;
    tbSampleAfterStageAddLoop(w, "roof", w.AddFrame(Framed(400, 24, kRoof), -200.0f, 0.0f));
    tbSampleAfterStageAddLoop(w, "roofTall", w.AddFrame(Framed(400, 32, kRoof), -200.0f, 0.0f));
    tbSampleAfterStageAddLoop(w, "stage", tbSampleAfterStageAddCentred(w, Framed(400, 40, kWood)));
    // A curtain hangs from its top corner towards the middle of the stage.
    tbSampleAfterStageAddLoop(w, "curtain", w.AddFrame(Writer::SolidPicture(136, 200, kCurtain), -136.0f, -200.0f));
    tbSampleAfterStageAddLoop(w, "P1Pedestal", w.AddFrame(Framed(40, 100, ktbSampleAfterStageStone), -20.0f, 0.0f));
    tbSampleAfterStageAddLoop(w, "P2Pedestal", w.AddFrame(Framed(40, 100, ktbSampleAfterStageGold), -20.0f, 0.0f));
    return w.Build();
}

std::vector<uint8> DeathTallyBundle() {
    Writer w;
    const int32 straight = tbSampleAfterStageAddCentred(w, Writer::SolidPicture(16, 4, kPath));
    tbSampleAfterStageAddLoop(w, "path_straight", straight);
    tbSampleAfterStageAddLoop(w, "path_center", tbSampleAfterStageAddCentred(w, Writer::DiscPicture(6, kPath)));
    tbSampleAfterStageAddLoop(w, "path_left", tbSampleAfterStageAddCentred(w, Writer::SolidPicture(4, 12, kPath)));
    tbSampleAfterStageAddLoop(w, "path_right", tbSampleAfterStageAddCentred(w, Writer::SolidPicture(4, 12, kPath)));
    tbSampleAfterStageAddLoop(w, "path_single", tbSampleAfterStageAddCentred(w, Writer::DiscPicture(10, kPath)));
    tbSampleAfterStageAddLoop(w, "unbreakable", tbSampleAfterStageAddCentred(w, Framed(10, 10, kMark)));
    tbSampleAfterStageAddLoop(
        w, "destroyed",
        tbSampleAfterStageAddCentred(w, Writer::ShapePicture(10, 10, ktbSampleAfterStageRed,
                                                             [](int32 x, int32 y) { return x == y || x == 9 - y; })));
    tbSampleAfterStageAddLoop(
        w, "destroyedSmall",
        tbSampleAfterStageAddCentred(w, Writer::ShapePicture(6, 6, ktbSampleAfterStageRed,
                                                             [](int32 x, int32 y) { return x == y || x == 5 - y; })));
    tbSampleAfterStageAddLoop(
        w, "boss",
        tbSampleAfterStageAddCentred(w, Writer::ShapePicture(16, 12, ktbSampleAfterStageGold,
                                                             [](int32 x, int32 y) { return y > 6 || x % 5 == 0; })));
    return w.Build();
}

std::vector<uint8> KingDeathTallyBundle() {
    Writer w;
    tbSampleAfterStageAddLoop(
        w, "ratRope",
        tbSampleAfterStageAddCentred(w, Writer::ShapePicture(8, 20, ktbSampleAfterStageStone,
                                                             [](int32 x, int32 y) { return x == 4 || y > 14; })));
    return w.Build();
}

std::vector<uint8> HallOfHonorBundle() {
    Writer w;
    // The band parts the heading from the score rows, which stand over the frame's middle; the
    // frame stays short enough for its top edge to show.
    tbSampleAfterStageAddLoop(w, "Default",
                              tbSampleAfterStageAddCentred(w, Framed(360, 210, ktbSampleAfterStageGold, 57)));
    return w.Build();
}

std::vector<uint8> VersusTitleBundle() {
    Writer w;
    tbSampleAfterStageAddLoop(w, "title_battle",
                              tbSampleAfterStageAddCentred(w, Framed(160, 48, ktbSampleAfterStageRed)));
    return w.Build();
}

std::vector<uint8> CreditsBubblesBundle() {
    Writer w;
    tbSampleAfterStageAddLoop(w, "Default", tbSampleAfterStageAddCentred(w, Writer::DiscPicture(8, kBubble)));
    return w.Build();
}

std::vector<uint8> DemoEndLayout() {
    Item backdrop;
    backdrop.name = "backdrop";
    backdrop.id = 1;
    backdrop.animPath = "menus/hallOfHonor.anb";
    backdrop.animName = "Default";
    backdrop.z = 20.0f;
    Item title;
    title.name = "title";
    title.id = 2;
    title.animPath = "menus/titleScreen.anb";
    title.animName = "title";
    title.y = 40.0f;
    Item thanks;
    thanks.name = "thanks";
    thanks.id = 3;
    thanks.text = "demo_end_thanks";
    thanks.y = -40.0f;
    thanks.flags = 1;
    tbMenuLayoutWriter writer;
    std::string error;
    if (!writer.AddPage(Page{"demoEnd", {backdrop, title, thanks}}, &error)) std::abort();
    return writer.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/menus", error) && tbToolFiles::MakeDirs(folder + "/effects", error) &&
           tbToolFiles::Write(folder + "/menus/tallyScreen.anb", TallyBundle(), error) &&
           tbToolFiles::Write(folder + "/menus/deathTally.anb", DeathTallyBundle(), error) &&
           tbToolFiles::Write(folder + "/menus/hallOfHonor.anb", HallOfHonorBundle(), error) &&
           tbToolFiles::Write(folder + "/menus/demoEnd.mnb", DemoEndLayout(), error) &&
           tbToolFiles::Write(folder + "/menus/titleScreenBattle.anb", VersusTitleBundle(), error) &&
           tbToolFiles::Write(folder + "/effects/creditsBubbles.anb", CreditsBubblesBundle(), error) &&
           WriteArchive(folder, "deathTallyZova.pak", {{"menus/deathTallyZova.anb", KingDeathTallyBundle()}}, error) &&
           WriteArchive(folder, "demo_highscore.pak", {}, error) && WriteArchive(folder, "demo_end.pak", {}, error);
}

}  // namespace tbSampleAfterStage
