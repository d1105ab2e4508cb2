#include "tbSampleCredits.h"

#include <fstream>

#include "data/tbStringTableFormat.h"
#include "tbAnbBundleWriter.h"
#include "tbPakWriter.h"
#include "tbStringTableWriter.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;

// RGBA words, red in the lowest byte.
constexpr uint32 kGlass = 0xc0f0e0c0u;
constexpr uint32 ktbSampleCreditsStone = 0xffa0a0a0u;
constexpr uint32 ktbSampleCreditsGold = 0xff30c0f0u;
constexpr uint32 kStar = 0xffe0f0ffu;
constexpr uint32 ktbSampleCreditsRed = 0xff2020f0u;

int32 tbSampleCreditsAddCentred(Writer& w, const Writer::Picture& p) {
    return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f);
}

void tbSampleCreditsAddLoop(Writer& w, const std::string& name, int32 frame) {
    w.AddSequenceFrame(w.AddSequence(name), frame, 1.0f);
}

/// One roll row: the seven named cells and the text (the same in every language).
struct tbSampleCreditsRow {
    const char* format;
    const char* text;
    const char* platform = "";
    const char* version = "";
    const char* column = "";
    const char* animRes = "";
    const char* animSeq = "";
    const char* localize = "y";
};

const tbSampleCreditsRow kRows[] = {
    {"title", "SAMPLE CREDITS"},
    {"h1", "DESIGN"},
    {"n", "A. Designer"},
    {"n", "Console Only", "nin"},
    {"n", "Console Alike", "ninja"},
    {"n", "First Hero's Friend", "", "gk"},
    {"n", "Alchemist's Friend", "", "dvk"},
    {"n", "Reaper's Friend", "", "ddvk"},
    {"n", "Alchemist and King", "", "dvk,zvk"},
    {"n", "Versus Friend", "", "cm"},
    {"lbreak", ""},
    {"c", "PROGRAMMING"},
    {"n", "Left One", "", "", "1"},
    {"n", "Left Two", "", "", "1"},
    {"n", "Left Three", "", "", "1"},
    {"n", "Right One", "", "", "2"},
    {"n", "Right Two", "", "", "2"},
    {"n", "Right Three", "", "", "2"},
    {"n", "A credited person whose long entry wraps onto more lines than one"},
    {"pbreak", ""},
    {"n", "", "", "", "", "menus/creditsCrest.anb", "idle"},
    {"title", ""},
    {"l2break", ""},
    {"stats", ""},
    {"pbreak", ""},
    {"th", "THANK YOU FOR PLAYING"},
};

std::vector<uint8> CrestBundle() {
    Writer w;
    const int32 plain = tbSampleCreditsAddCentred(w, Writer::DiscPicture(12, ktbSampleCreditsGold));
    const int32 bright = tbSampleCreditsAddCentred(w, Writer::DiscPicture(12, kStar));
    tbSampleCreditsAddLoop(w, "idle", plain);
    const int32 shine = w.AddSequence("shine");
    w.AddSequenceFrame(shine, bright, 0.1f);
    w.AddSequenceFrame(shine, plain, 0.1f);
    return w.Build();
}

/// The versus glass: a few cracking frames, played once.
std::vector<uint8> GlassBreakBundle() {
    Writer w;
    const int32 seq = w.AddSequence("Default");
    for (int32 i = 0; i < 4; ++i) {
        const int32 frame =
            tbSampleCreditsAddCentred(w, Writer::ShapePicture(64, 40, kGlass, [i](int32 x, int32 y) {
                                          return x < 2 || y < 2 || x >= 62 || y >= 38 || (x + y) % (12 - 2 * i) == 0;
                                      }));
        w.AddSequenceFrame(seq, frame, 0.15f);
    }
    return w.Build();
}

std::vector<uint8> ShardBundle() {
    Writer w;
    for (int32 i = 1; i <= 4; ++i) {
        tbSampleCreditsAddLoop(
            w, "glassShard" + std::to_string(i),
            tbSampleCreditsAddCentred(
                w, Writer::ShapePicture(4 + i, 6, kGlass, [i](int32 x, int32 y) { return x <= y + i; })));
    }
    return w.Build();
}

std::vector<uint8> StarsBundle() {
    Writer w;
    const int32 seq = w.AddSequence("credits");
    for (int32 i = 0; i < 12; ++i)
        w.AddSequenceFrame(seq, tbSampleCreditsAddCentred(w, Writer::DiscPicture(2 + i % 3, kStar)), 0.1f);
    return w.Build();
}

std::vector<uint8> SingleBundle(const char* sequence, const Writer::Picture& picture) {
    Writer w;
    tbSampleCreditsAddLoop(w, sequence, tbSampleCreditsAddCentred(w, picture));
    return w.Build();
}

bool WritePak(const std::string& folder, const std::string& name,
              const std::vector<std::pair<std::string, std::vector<uint8>>>& files, std::string* error) {
    tbPakWriter pak;
    if (!pak.AddFile("sample/" + name + ".txt", "Sample data archive " + name + "\n", false, error)) return false;
    for (const auto& file : files) {
        if (!pak.AddFile(file.first, file.second, false, error)) return false;
    }
    return pak.AddAnimList({}, error) && pak.WriteFile(folder + "/" + name, error);
}

}  // namespace

namespace tbSampleCredits {

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    return {
        {"credits_stats_title", "ADVENTURE STATS"},
        {"credits_stats_title_ddvk", "REAPER STATS"},
        {"credits_stats_title_zvk", "KING STATS"},
        {"credits_stats_title_bm", "ARCADE STATS"},
        {"credits_stats_stage", "STAGE"},
        {"credits_stats_deaths", "DEATHS"},
        {"credits_stats_haul", "HAUL"},
        {"credits_stats_kos", "KOS"},
        {"credits_stats_time", "TIME"},
        {"credits_stats_uncleared_stages", "UNCLEARED STAGES: %u"},
        {"credits_stats_favoriteCurio", "FAVOURITE CURIO:"},
        {"credits_stats_favoriteNone", "NONE"},
        {"credits_stats_total_card", "CARD GAMES"},
        {"credits_stats_total_card_won", "WON"},
        {"credits_stats_total_card_lost", "LOST"},
        {"credits_stats_total_card_draw", "DRAWN"},
        {"credits_stats_favoriteFairy", "FAVOURITE FAIRY: %s"},
        {"credits_stats_totaldeaths", "TOTAL DEATHS: %llu"},
        {"credits_stats_totalkos", "TOTAL KOS: %llu"},
        {"credits_stats_totalhaul", "TOTAL HAUL: %u"},
        {"credits_stats_totallost", "TOTAL LOST: %u"},
        {"credits_stats_totaltime", "TOTAL TIME: %s"},
        {"credits_stats_totalcompletion", "COMPLETION: %i%%"},
        {"credits_stats_itemcompletion", "ITEMS: %i%%"},
        {"credits_stats_map", "MAP: %i%%"},
        {"credits_stats_cardcompletion", "CARDS: %i%%"},
        {"credits_stats_zvk_totalcompletion", "TOTAL: %i%%"},
        {"zova_map1_title", "FIRST MAP"},
        {"zova_map2_title", "SECOND MAP"},
        {"zova_map3_title", "THIRD MAP"},
        {"zova_map4_title", "FOURTH MAP"},
        {"battle_arcade_finalBoss", "FINAL BOSS"},
        {"battle_mode_targets", "TARGETS"},
        {"message_allCampaignsClear_1", "CONGRATULATIONS!"},
        {"message_allCampaignsClear_2",
         "Every campaign is cleared. Each hero has found the way home and the land is at peace."},
        {"message_allCampaignsClear_3", "THANK YOU!"},
    };
}

std::vector<uint8> CreditsTable() {
    std::vector<std::string> columns = {"Format", "AnimRes", "AnimSeq", "Platform", "Version", "Column", "Localize"};
    for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language) {
        columns.push_back(tbStringTableFormat::GetLanguageName(language));
    }
    tbStringTableWriter writer(columns);
    std::string error;
    // tbSampleCreditsRow 0 names the columns and is never drawn.
    std::vector<std::string> header(columns.begin(), columns.end());
    writer.AddRow("credits_header", header, &error);
    int32 n = 1;
    for (const tbSampleCreditsRow& row : kRows) {
        std::vector<std::string> cells = {row.format,  row.animRes, row.animSeq, row.platform,
                                          row.version, row.column,  row.localize};
        for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language) cells.push_back(row.text);
        writer.AddRow("credits_row_" + std::to_string(n++), cells, &error);
    }
    return writer.BuildTable();
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/menus", error) || !tbToolFiles::MakeDirs(folder + "/battle", error) ||
        !tbToolFiles::MakeDirs(folder + "/effects", error) ||
        !tbToolFiles::MakeDirs(folder + "/levels/tilesets/dream_sequence/animatedTiles", error)) {
        return false;
    }
    const bool bundles =
        tbToolFiles::Write(folder + "/menus/creditsCrest.anb", CrestBundle(), error) &&
        tbToolFiles::Write(folder + "/menus/creditsTower.anb",
                           SingleBundle("Default", Writer::SolidPicture(24, 64, ktbSampleCreditsStone)), error) &&
        tbToolFiles::Write(folder + "/menus/creditsLocket.anb",
                           SingleBundle("locketSit", Writer::DiscPicture(10, ktbSampleCreditsGold)), error) &&
        tbToolFiles::Write(folder + "/battle/creditsGlassBreak.anb", GlassBreakBundle(), error) &&
        tbToolFiles::Write(folder + "/effects/battleCreditsGlass.anb", ShardBundle(), error) &&
        tbToolFiles::Write(folder + "/battle/headTarget.anb",
                           SingleBundle("idle", Writer::DiscPicture(8, ktbSampleCreditsRed)), error);
    if (!bundles) return false;
    const std::string stars = folder + "/levels/tilesets/dream_sequence/animatedTiles/stars.anb";
    if (!std::ifstream(stars).good() && !tbToolFiles::Write(stars, StarsBundle(), error)) return false;
    return WritePak(folder, "credits_roll.pak", {{"menus/credits.stb", CreditsTable()}}, error) &&
           WritePak(folder, "credits_roll_ddvk.pak", {}, error) &&
           WritePak(folder, "credits_roll_zvk.pak", {}, error) &&
           WritePak(folder, "credits_roll_battle.pak", {}, error) && WritePak(folder, "fairyGlade.pak", {}, error);
}

}  // namespace tbSampleCredits
