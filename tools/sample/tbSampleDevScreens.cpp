#include "tbSampleDevScreens.h"

#include <cstring>

#include "data/tbStringTableFormat.h"
#include "framework/AchievementDefines.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleBattleGym.h"
#include "tbSampleAlchemistFighter.h"
#include "tbSampleBoltFighter.h"
#include "tbSampleDoderFighter.h"
#include "tbSampleRirozudoFighter.h"
#include "tbSampleRadarFighter.h"
#include "tbSampleZerodivozFighter.h"
#include "tbSampleGorvinFighter.h"
#include "tbSampleRapierFighter.h"
#include "tbSampleSunfelFighter.h"
#include "tbSampleHatFighter.h"
#include "tbSampleHesmalinFighter.h"
#include "tbSampleVudiFighter.h"
#include "tbSampleSpadeFighter.h"
#include "tbSampleTospelFighter.h"
#include "tbSampleReaperFighter.h"
#include "tbSamplePumbisFighter.h"
#include "tbSampleRiririFighter.h"
#include "tbSampleRirirFighter.h"
#include "tbSampleShieldFighter.h"
#include "tbSampleZovaFighter.h"
#include "tbSampleFighterLooks.h"
#include "tbSampleItems.h"
#include "tbSampleVersusMenus.h"
#include "tbStringTableWriter.h"
#include "tbToolFiles.h"

namespace tbSampleDevScreens {

namespace {

using Writer = tbAnbBundleWriter;

struct BundleRow {
    const char* path;
    uint32 colour;
};

// The body-swap variant table's spellings: bundle names are hashed case by case.
constexpr BundleRow kHeroBundles[] = {
    {"playerDevove/ridizoZedove.anb", 0xff00b800u},
    {"playerDevedid/daveravEruzar.anb", 0xff78f8dcu},
    {"playerZova/doroDoduzu.anb", 0xff00b8fcu},
    {"menus/gkMapMarker.anb", 0xfffcc038u},
    {"menus/dvkMapMarker.anb", 0xff00b800u},
    {"menus/ddvkMapMarker.anb", 0xff78f8dcu},
    {"menus/zvkMapMarker.anb", 0xff00b8fcu},
    {"HUD/gkArmor.anb", 0xfffcc038u},
    {"HUD/dvkArmor.anb", 0xff00b800u},
    {"HUD/ddvkArmor.anb", 0xff78f8dcu},
    {"HUD/zvkArmor.anb", 0xff00b8fcu},
    {"menus/bottomScreenGorvin.anb", 0xff604020u},
    {"menus/bottomScreenDevove.anb", 0xff206040u},
    {"menus/bottomScreenDevedid.anb", 0xff406060u},
    {"menus/bottomScreenZova.anb", 0xff204060u},
};
constexpr const char* kBattleIconBundle = "menus/featsIconsBattle.anb";
constexpr const char* kIconBundles[] = {"menus/featsIcons.anb", "menus/featsIconsDevove.anb",
                                        "menus/featsIconsDevedid.anb", "menus/featsIconsZova.anb"};

Writer::Picture Box(int32 w, int32 h, uint32 colour, int32 inset) {
    Writer::Picture p = Writer::SolidPicture(w, h, 0);
    for (int32 y = inset; y < h - inset; ++y)
        for (int32 x = inset; x < w - inset; ++x) p.pixels[size_t(y * w + x)] = colour;
    return p;
}

int32 AddCentred(Writer& w, const Writer::Picture& p) { return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f); }

}  // namespace

std::vector<uint8> HeroLikeBundle(uint32 colour, const char* path) {
    Writer w;
    const int32 stand = AddCentred(w, Box(16, 24, colour, 0));
    const int32 breathe = AddCentred(w, Box(16, 24, colour, 1));
    const int32 step = AddCentred(w, Box(20, 22, colour, 0));
    const int32 jump = AddCentred(w, Box(14, 26, colour, 0));
    int32 s = w.AddSequence("idle");
    w.AddSequenceFrame(s, stand, 0.3f);
    w.AddSequenceFrame(s, breathe, 0.3f);
    s = w.AddSequence("walk");
    w.AddSequenceFrame(s, step, 0.15f);
    w.AddSequenceFrame(s, stand, 0.15f);
    s = w.AddSequence("jump");
    w.AddSequenceFrame(s, jump, 0.5f);
    // The armour bundles among these are also the item icons' armour pictures.
    if (path) tbSampleItems::AddIconSequences(path, &w, stand);
    return w.Build();
}

std::vector<uint8> IconBundle(const char* bundle) {
    Writer w;
    const int32 empty = AddCentred(w, Box(12, 12, 0xff404040u, 3));
    int32 s = w.AddSequence("empty");
    w.AddSequenceFrame(s, empty, 1.0f);
    s = w.AddSequence("JPN");
    w.AddSequenceFrame(s, AddCentred(w, Box(12, 12, 0xff0000ffu, 0)), 1.0f);
    std::vector<std::string> seen;
    for (const AchievementDef& def : AchievementDefines::kAchievementTable) {
        if (std::strcmp(def.iconBundle, bundle) != 0) continue;
        bool known = false;
        for (const std::string& name : seen) known = known || name == def.iconSequence;
        if (known) continue;
        seen.push_back(def.iconSequence);
        const uint32 shade = 0xff000000u | ((uint32(seen.size()) * 0x3b1d27u) & 0xffffffu) | 0x404040u;
        s = w.AddSequence(def.iconSequence);
        w.AddSequenceFrame(s, AddCentred(w, Box(12, 12, shade, 0)), 1.0f);
    }
    return w.Build();
}

/// The versus unlock list's icons: one for each kind of unlock and the counter's badge.
std::vector<uint8> BattleIconBundle() {
    Writer w;
    const struct {
        const char* sequence;
        uint32 colour;
    } icons[] = {{"empty", 0xff404040u},   {"character", 0xff3080e0u}, {"stage", 0xff30a040u},
                 {"palette", 0xffd060c0u}, {"costume", 0xffe0a030u},   {"unlockCounter", 0xffe0e0e0u}};
    for (const auto& icon : icons) {
        const int32 s = w.AddSequence(icon.sequence);
        w.AddSequenceFrame(s, AddCentred(w, Box(12, 12, icon.colour, icon.colour == 0xff404040u ? 3 : 0)), 1.0f);
    }
    return w.Build();
}

std::vector<uint8> CharacterEntryTable() {
    tbStringTableWriter writer({"IconAnim", "Anim", "FairyAnim", "Speaker", "Portrait", "Enable", "ID"});
    std::string error;
    for (int32 i = 0; i < kFighterCount; ++i) {
        // A fighter's own art is its box's icon (at half size), its large art and its portrait.
        const std::string art = tbSampleFighterLooks::ArtPath(i);
        writer.AddRow("CHARACTER_" + std::to_string(i),
                      {tbSampleFighterLooks::IconPath(i),
                       i == tbSampleBoltFighter::kEntryRow        ? tbSampleBoltFighter::kBundle
                       : i == tbSampleRiririFighter::kEntryRow    ? tbSampleRiririFighter::kBundle
                       : i == tbSampleReaperFighter::kEntryRow    ? tbSampleReaperFighter::kBundle
                       : i == tbSamplePumbisFighter::kEntryRow    ? tbSamplePumbisFighter::kBundle
                       : i == tbSampleZovaFighter::kEntryRow      ? tbSampleZovaFighter::kBundle
                       : i == tbSampleHatFighter::kEntryRow       ? tbSampleHatFighter::kBundle
                       : i == tbSampleGorvinFighter::kEntryRow    ? tbSampleGorvinFighter::kBundle
                       : i == tbSampleDoderFighter::kEntryRow     ? tbSampleDoderFighter::kBundle
                       : i == tbSampleRirozudoFighter::kEntryRow  ? tbSampleRirozudoFighter::kBundle
                       : i == tbSampleRadarFighter::kEntryRow     ? tbSampleRadarFighter::kBundle
                       : i == tbSampleZerodivozFighter::kEntryRow ? tbSampleZerodivozFighter::kBundle
                       : i == tbSampleShieldFighter::kEntryRow    ? tbSampleShieldFighter::kBundle
                       : i == tbSampleAlchemistFighter::kEntryRow ? tbSampleAlchemistFighter::kBundle
                       : i == tbSampleTospelFighter::kEntryRow    ? tbSampleTospelFighter::kBundle
                       : i == tbSampleSunfelFighter::kEntryRow    ? tbSampleSunfelFighter::kBundle
                       : i == tbSampleRapierFighter::kEntryRow    ? tbSampleRapierFighter::kBundle
                       : i == tbSampleRirirFighter::kEntryRow     ? tbSampleRirirFighter::kBundle
                       : i == tbSampleHesmalinFighter::kEntryRow  ? tbSampleHesmalinFighter::kBundle
                       : i == tbSampleVudiFighter::kEntryRow      ? tbSampleVudiFighter::kBundle
                       : i == tbSampleSpadeFighter::kEntryRow     ? tbSampleSpadeFighter::kBundle
                                                                  : tbSampleBattleGym::kFighterBundle,
                       tbSampleBattleGym::kFairyBundle, FighterSpeaker(i), art, "1", std::to_string(i)},
                      &error);
    }
    // The two random entries: any selectable fighter, and any shown one.
    writer.AddRow("CHARACTER_RANDOM",
                  {"", tbSampleVersusMenus::kRandomArt, "", "", tbSampleVersusMenus::kRandomArt, "1", "20"}, &error);
    writer.AddRow("CHARACTER_RANDOM_ALL",
                  {"", tbSampleVersusMenus::kRandomArt, "", "", tbSampleVersusMenus::kRandomArt, "1", "21"}, &error);
    return writer.BuildTable();
}

std::string FighterSpeaker(int32 fighter) { return "BT_Fighter" + std::to_string(fighter); }

const char* FighterName(int32 fighter) {
    static const char* const kNames[kFighterCount] = {
        "Gorvin", "Devove", "Devedid", "Zova",  "Ruzeze", "Hesmalin", "Nalket", "Ridizo", "Zedove", "Daverav",
        "Eruzar", "Doro",   "Doduzu",  "Clash", "Moor",   "Vesk",     "Tarn",   "Ilbo",   "Quenn",  "Sorrel"};
    return (fighter >= 0 && fighter < kFighterCount) ? kNames[fighter] : "";
}

std::string FeatName(const char* storeName) {
    // The store name without its campaign prefix, its words apart: "DVK_NiceHat" is "Nice Hat".
    std::string key = storeName ? storeName : "";
    const size_t prefix = key.find('_');
    if (prefix != std::string::npos) key = key.substr(prefix + 1);
    std::string out;
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        const bool upper = c >= 'A' && c <= 'Z';
        const bool afterLower = i > 0 && key[i - 1] >= 'a' && key[i - 1] <= 'z';
        const bool digitStart = c >= '0' && c <= '9' && i > 0 && !(key[i - 1] >= '0' && key[i - 1] <= '9');
        if (i > 0 && ((upper && afterLower) || digitStart)) out += ' ';
        out += c;
    }
    return out;
}

std::string FeatDescription(const AchievementDef& feat) {
    static const char* const kJourneys[] = {"Gorvin's", "Devove's", "Devedid's", "Zova's"};
    const std::string what = "\"" + FeatName(feat.storeName) + "\"";
    if (feat.kind < 4) return "A feat of " + std::string(kJourneys[feat.kind]) + " journey: " + what + ".";
    return "A feat of the versus battles: " + what + ".";
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows = {
        {"achievements_checklist_title", "Feats"},
        {"achievements_checklist_subtitle", "%i / %i (%i%%)"},
        {"achievements_checklist_subtitletotal", "Total %i / %i (%i%%)"},
        {"battle_achivement_title", "Battle"},
        // F4 sends every unlocked feat to the store again.
        {"steam_sync_start", "F4: send the feats again"},
        {"steam_sync_syncing", "Syncing..."},
        {"steam_sync_done", "Synced"},
    };
    for (int32 i = 0; i < AchievementDefines::kAchievementCount; ++i) {
        rows.push_back({"achievement_description_" + std::to_string(i + 1),
                        FeatDescription(AchievementDefines::kAchievementTable[i])});
    }
    return rows;
}

bool Write(const std::string& folder, std::string* error) {
    for (const BundleRow& row : kHeroBundles) {
        if (!tbToolFiles::MakeDirsFor(folder + "/" + row.path, error)) return false;
        if (!tbToolFiles::Write(folder + "/" + row.path, HeroLikeBundle(row.colour, row.path), error)) return false;
    }
    for (const char* bundle : kIconBundles) {
        const std::string path = folder + "/" + bundle;
        if (!tbToolFiles::MakeDirsFor(path, error) || !tbToolFiles::Write(path, IconBundle(bundle), error))
            return false;
    }
    return tbToolFiles::Write(folder + "/" + kBattleIconBundle, BattleIconBundle(), error);
}

}  // namespace tbSampleDevScreens
