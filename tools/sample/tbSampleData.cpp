#include "tbSampleData.h"

#include "tbSampleCards.h"

#include <cstring>
#include <fstream>
#include <vector>

#include <filesystem>
#include <string>

#include "framework/GameStateTable.h"
#include "framework/PreloadTables.h"
#include "framework/SoundTables.h"
#include "framework/gkWorld.h"
#include "tbActionMapWriter.h"
#include "tbFontBuilder.h"
#include "tbPakWriter.h"
#include "tbSampleAlchemy.h"
#include "tbSampleKingStages.h"
#include "tbSampleMapEncounters.h"
#include "tbSampleRirozudoBoss.h"
#include "tbSampleDaveravBoss.h"
#include "tbSampleDaveravExBoss.h"
#include "tbSampleShops.h"
#include "tbSampleInventory.h"
#include "tbSampleAssets.h"
#include "tbSampleBundles.h"
#include "tbSampleConfetti.h"
#include "tbSampleFairies.h"
#include "tbSampleBattleCinema.h"
#include "tbSampleBattleGym.h"
#include "tbSampleAlchemistFighter.h"
#include "tbSampleGigaMirror.h"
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
#include "tbSampleAttackerFairy.h"
#include "tbSampleTospelFighter.h"
#include "tbSampleReaperFighter.h"
#include "tbSamplePumbisFighter.h"
#include "tbSampleRiririFighter.h"
#include "tbSampleRirirFighter.h"
#include "tbSampleShieldFighter.h"
#include "tbSampleZovaFighter.h"
#include "tbSampleDevScreens.h"
#include "tbSampleDevedidHero.h"
#include "tbSampleDialogue.h"
#include "tbSampleAirship.h"
#include "tbSampleFairyGlade.h"
#include "tbSampleCardHouse.h"
#include "tbSampleAirshipHub.h"
#include "tbSampleDeathVillage.h"
#include "tbSampleGuardPosts.h"
#include "tbSampleEndingLevels.h"
#include "tbSampleDebris.h"
#include "tbSampleHesmalin.h"
#include "tbSampleKingBoss.h"
#include "tbSampleHatBoss.h"
#include "tbSampleSunfel.h"
#include "tbSampleHesmalinEndings.h"
#include "tbSampleGigaRirir.h"
#include "tbSampleKelbun.h"
#include "tbSampleRirir.h"
#include "tbSampleDarkRirir.h"
#include "tbSampleReriruVovade.h"
#include "tbSampleSepiaScenes.h"
#include "tbSampleRivalKnight.h"
#include "tbSampleWamsel.h"
#include "tbSampleBirdKing.h"
#include "tbSampleVudi.h"
#include "tbSampleVevavuzuZova.h"
#include "tbSampleGigaCardia.h"
#include "tbSampleGigaZova.h"
#include "tbSampleVuvavaruv.h"
#include "tbSampleSpriteLooks.h"
#include "tbSampleEffects.h"
#include "tbSampleItems.h"
#include "tbSampleLevel.h"
#include "tbSampleLevelMap.h"
#include "tbSampleLevelMapZova.h"
#include "tbSampleGorvinBoss.h"
#include "tbSamplePumbisBoss.h"
#include "tbSampleLightningSorcerer.h"
#include "tbSampleRatRope.h"
#include "tbSampleReaperEndingLevels.h"
#include "tbSampleRoundTable.h"
#include "tbSampleMenus.h"
#include "tbSampleOptions.h"
#include "tbSampleHero.h"
#include "tbSampleDevoveBoss.h"
#include "tbSampleDevoveHero.h"
#include "tbSamplePlayer.h"
#include "tbSamplePrompts.h"
#include "tbSampleAfterStage.h"
#include "tbSampleBattleAdventure.h"
#include "tbSampleBattleArenas.h"
#include "tbSampleBattleStages.h"
#include "tbSampleBattleTally.h"
#include "tbSampleCredits.h"
#include "tbSampleFrontend.h"
#include "tbSampleGuestHeroes.h"
#include "tbSampleVehicles.h"
#include "tbSampleGuestLevels.h"
#include "tbSampleVersusMenus.h"
#include "tbSampleSongs.h"
#include "tbSampleTownResidents.h"
#include "tbSampleStorybook.h"
#include "tbSampleStorybookLevels.h"
#include "tbSampleSwitchBundles.h"
#include "tbSampleVariableBlocks.h"
#include "tbSampleZovaMenus.h"
#include "tbSamplePasserby.h"
#include "tbSampleTownsfolk.h"
#include "tbSampleVevavuzuPond.h"
#include "tbSampleRadarBoss.h"
#include "tbSoundProjectWriter.h"
#include "tbToolFiles.h"

namespace {

bool WriteActionMap(const std::string& folder, std::string* error) {
    std::vector<uint8> image;
    if (!tbActionMapWriter::Write(tbActionMapWriter::DefaultActions(), &image, error)) return false;
    const std::string path = folder + "/controls_default.imb";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    if (!out.good()) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    if (!out.good()) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

/// An archive holding a note naming it and its animation list.
bool WriteArchive(const std::string& folder, const std::string& name, std::string* error,
                  const std::vector<tbAnimListWriter::Entry>& anims = {}) {
    tbPakWriter pak;
    const std::string stem = name.substr(0, name.size() - 4);
    return pak.AddFile("sample/" + stem + ".txt", "Sample data archive " + name + "\n", false, error) &&
           pak.AddAnimList(anims, error) && pak.WriteFile(folder + "/" + name, error);
}

/// Palette mode of bundles kept without a palette.
constexpr int32 kPlainAnim = 1;

/// The archives the level preload names that the sample data can give: the heroes' archives
/// that boot preloads, and the challenge mode's.
const char* const kPreloadArchives[] = {
    "gorvinPlayer.pak",
    "gorvinPlayer_bottom.pak",
    "devovePlayer.pak",
    "zovaPlayer.pak",
    "zovaDevedidCampaign.pak",
    "zovaPlayerCampaign.pak",
    "zovaNPC.pak",
    "devovePlayerObj.pak",
    "devovePlayerCampaign.pak",
    "challenge_global.pak",
    // The bosses' archives, the casts' and the endings' that the level preload mounts.
    "wamselruzeze.pak",
    "sunfelruzeze.pak",
    "brass_narwhal_objects_v2.pak",
    "rirozudoruzeze.pak",
    "pumbisruzeze.pak",
    "ridizozedove.pak",
    "daveraveruzar.pak",
    "kelbunruzeze.pak",
    "dorododuzu.pak",
    "devoveNPC.pak",
    "doderuvedir.pak",
    "doderuvedir_turtle.pak",
    "radar.pak",
    "bolt.pak",
    "ririr.pak",
    "hat.pak",
    "hesmalin.pak",
    "gorvinActor.pak",
    "gorvinBoss.pak",
    "varkon.pak",
    "reriruvovade.pak",
    "darkririr.pak",
    "zovavuvavaruv.pak",
    "devedidplayerboss.pak",
    "devedidNPC.pak",
    "towerNPC.pak",
    "npcs.pak",
    "npcs_armorer.pak",
    "npcs_village.pak",
    "ending.pak",
    "ending_devove.pak",
    "village_of_death_objects.pak",
    "village_of_death_objects_v2.pak",
    "dream_sequence_end_devedid.pak",
    "dream_sequence_end.pak",
    "brass_narwhal.pak",
    "zovaActor.pak",
    "devoveEnding.pak",
    "tower_of_end_3.pak",
    "vova.pak",
    "airshipTable.pak",
    "zovaPasserbyNPCs.pak",
    // The citadel's and the tower's object archives, and the airship's invasion and backdrops
    // (the backdrops' own skies are loose level files).
    "cinder_citadel_objects.pak",
    "tower_objects.pak",
    "zvk_airship_invasion.pak",
    // The other stages' object archives, the tower's eating boss and the king demo's select screen.
    "derelictFrigate_objects.pak",
    "alchemy_lab_objects.pak",
    "gearwork_spire_objects.pak",
    "sky_galleon_objects.pak",
    "sky_galleon_objects_v2.pak",
    "brass_narwhal_objects.pak",
    "valeOfWandering_objects.pak",
    "towerEating.pak",
    "character_select_zova.pak",
};

/// The airship's backdrop archives, one per balloon region and the default.
bool WriteAirshipBackdropArchives(const std::string& folder, std::string* error) {
    for (const AirshipBackdrop& backdrop : g_airshipBackdrops) {
        if (!WriteArchive(folder, backdrop.archive, error)) return false;
    }
    return WriteArchive(folder, g_airshipBackdropDefault, error);
}

/// Every level the game builds mounts the archive named after it before it reads the level's
/// files; a level whose files this data writes loose gets an archive holding only its note, so
/// it loads from the folder as before and no load says its archive is missing.
bool WriteLevelArchives(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    for (int32 state = 0; state < kGameStateCount; ++state) {
        const GameStateDef& row = g_gameStates[state];
        if (row.worldType != kWorldType_Gameplay) continue;
        for (uint32 hero = 0; hero < 4; ++hero) {
            gkWorld::FileNames names;
            if (!gkWorld::MakeFileNames(state, row.levelPath, row.shortName, hero, &names)) continue;
            if (!names.levelName[0]) continue;
            const std::string pak = std::string(names.levelName) + ".pak";
            std::error_code failure;
            if (fs::exists(fs::path(folder) / pak, failure)) continue;
            if (!WriteArchive(folder, pak, error)) return false;
        }
    }
    return true;
}

/// An archive whose animation list keeps `bundles` resident (without a palette of their own).
bool WriteBundleArchive(const std::string& folder, const std::string& name, const std::vector<std::string>& bundles,
                        std::string* error) {
    std::vector<tbAnimListWriter::Entry> anims;
    for (const std::string& bundle : bundles) anims.push_back({bundle, kPlainAnim});
    return WriteArchive(folder, name, error, anims);
}

/// The event project, holding every group and event of the game's tables in table order.
bool WriteSoundProject(const std::string& folder, std::string* error) {
    std::vector<std::string> groups;
    for (const tbSoundGroupEntry& group : g_soundGroups) groups.push_back(group.name);
    std::vector<tbSoundProjectWriter::Event> events;
    for (const tbSoundEventEntry& event : g_soundEvents) {
        const bool music = std::strstr(event.name, "MUSIC") != nullptr;
        // A menu sound asked for again while it plays (a cursor moved twice in quick steps)
        // starts over.
        const bool menu =
            std::strncmp(event.name, "EFFECT_UI_", 10) == 0 || std::strncmp(event.name, "EFFECT_M_UI_", 12) == 0;
        // The curio keeper's dance follows its song's play position to its end after 95 s.
        const bool longSong = std::strcmp(event.name, "DEVEDID_MUSIC_RED_DANCE") == 0;
        events.push_back({event.name, longSong ? 100.0f : music ? 90.0f : 0.5f, music, menu});
    }
    std::string text;
    return tbSoundProjectWriter::Write(groups, events, &text, error) && WriteText(folder + "/sound.fev", text, error);
}

const char* const kCollection[] = {"story_gorvin.pak",
                                   "story_devove.pak",
                                   "story_devedid.pak",
                                   "story_zova.pak",
                                   "battle_global.pak",
                                   "story_battle.pak",
                                   nullptr};
const char* const kGorvin[] = {"story_gorvin.pak", nullptr};
const char* const kDevove[] = {"story_devove.pak", nullptr};
const char* const kDevedid[] = {"story_devedid.pak", nullptr};
const char* const kZova[] = {"story_zova.pak", nullptr};
const char* const kBattle[] = {"battle_global.pak", "story_battle.pak", nullptr};
const char* const* const kEditionArchives[] = {kCollection, kGorvin, kDevove, kDevedid, kZova, kBattle};

}  // namespace

namespace tbSampleData {

const char* const* GetEditionArchives(int edition) {
    return (edition >= 0 && edition < kEditionCount) ? kEditionArchives[edition] : nullptr;
}

bool Build(const std::string& folder, std::string* error) { return Build(folder, kFullCollection, error); }

bool Build(const std::string& folder, int edition, std::string* error) {
    const char* const* archives = GetEditionArchives(edition);
    if (!archives) {
        *error = "no edition " + std::to_string(edition);
        return false;
    }
    if (!tbToolFiles::MakeDirs(folder, error)) return false;
    // The archives boot loads before anything else; each holds a note naming it so a
    // look at the folder shows what made it. Boot keeps the menus' and the saving icon's
    // bundles resident.
    if (!WriteArchive(folder, "global_vram.pak", error,
                      {{"menus/cursors.anb", kPlainAnim}, {"HUD/savingIcon.anb", kPlainAnim}}) ||
        !WriteArchive(folder, "global_free.pak", error)) {
        return false;
    }
    for (const char* name : kPreloadArchives) {
        if (!WriteArchive(folder, name, error)) return false;
    }
    if (!WriteBundleArchive(folder, "devedidPlayer.pak", tbSampleDevedidHero::ArchiveBundles(), error) ||
        !WriteBundleArchive(folder, "devedidPlayerCampaign.pak", tbSampleDevedidHero::CampaignBundles(), error)) {
        return false;
    }
    if (!tbSampleAssets::Write(folder, error)) return false;
    if (!WriteActionMap(folder, error)) return false;
    if (!tbSampleBundles::Write(folder, error)) return false;
    if (!tbSampleSwitchBundles::Write(folder, error)) return false;
    if (!tbSampleVariableBlocks::Write(folder, error)) return false;
    if (!tbSamplePlayer::Write(folder, error)) return false;
    if (!tbSampleHero::Write(folder, error)) return false;
    if (!tbSampleDevScreens::Write(folder, error)) return false;
    if (!tbSampleBattleGym::Write(folder, error)) return false;
    // After the battle gym, whose mirror bundle holds only the swallow that this one keeps.
    if (!tbSampleGigaMirror::Write(folder, error)) return false;
    if (!tbSampleBoltFighter::Write(folder, error)) return false;
    if (!tbSampleRiririFighter::Write(folder, error)) return false;
    if (!tbSampleReaperFighter::Write(folder, error)) return false;
    if (!tbSamplePumbisFighter::Write(folder, error)) return false;
    if (!tbSampleZovaFighter::Write(folder, error)) return false;
    if (!tbSampleHatFighter::Write(folder, error)) return false;
    if (!tbSampleTospelFighter::Write(folder, error)) return false;
    if (!tbSampleGorvinFighter::Write(folder, error)) return false;
    if (!tbSampleDoderFighter::Write(folder, error)) return false;
    if (!tbSampleRirozudoFighter::Write(folder, error)) return false;
    if (!tbSampleRadarFighter::Write(folder, error)) return false;
    if (!tbSampleZerodivozFighter::Write(folder, error)) return false;
    if (!tbSampleShieldFighter::Write(folder, error)) return false;
    if (!tbSampleAlchemistFighter::Write(folder, error)) return false;
    if (!tbSampleHesmalinFighter::Write(folder, error)) return false;
    if (!tbSampleSunfelFighter::Write(folder, error)) return false;
    if (!tbSampleRapierFighter::Write(folder, error)) return false;
    if (!tbSampleRirirFighter::Write(folder, error)) return false;
    if (!tbSampleVudiFighter::Write(folder, error)) return false;
    if (!tbSampleSpadeFighter::Write(folder, error)) return false;
    if (!tbSampleAttackerFairy::Write(folder, error)) return false;
    // After the developer screens, whose placeholder of the alchemist's bundle it replaces.
    if (!tbSampleDevoveHero::Write(folder, error)) return false;
    if (!tbSampleMenus::Write(folder, error)) return false;
    if (!tbSamplePrompts::Write(folder, error)) return false;
    if (!tbSampleFrontend::Write(folder, error)) return false;
    if (!tbSampleVersusMenus::Write(folder, error)) return false;
    if (!tbSampleAfterStage::Write(folder, error)) return false;
    if (!tbSampleBattleTally::Write(folder, error)) return false;
    if (!tbSampleCredits::Write(folder, error)) return false;
    if (!tbSampleBattleAdventure::Write(folder, error)) return false;
    if (!tbSampleItems::Write(folder, error)) return false;
    if (!tbSampleOptions::Write(folder, error)) return false;
    if (!tbSampleAlchemy::Write(folder, error)) return false;
    if (!tbSampleShops::Write(folder, error)) return false;
    if (!tbSampleInventory::Write(folder, error)) return false;
    if (!tbSampleCards::Write(folder, error)) return false;
    if (!tbSampleSongs::Write(folder, error)) return false;
    if (!tbSampleTownResidents::Write(folder, error)) return false;
    if (!tbSampleDialogue::WritePortraits(folder, error)) return false;
    if (!tbSampleLevel::Write(folder, error)) return false;
    if (!tbSampleVehicles::Write(folder, error)) return false;
    if (!tbSampleGuestHeroes::Write(folder, error)) return false;
    if (!tbSampleGuestLevels::Write(folder, error)) return false;
    if (!tbSampleLightningSorcerer::Write(folder, error)) return false;
    if (!tbSampleGorvinBoss::Write(folder, error)) return false;
    if (!tbSampleDevoveBoss::WriteBundles(folder, error)) return false;
    if (!tbSampleDevoveBoss::WriteScientistRoom(folder, error)) return false;
    if (!tbSampleDevoveBoss::WriteEncounter(folder, error)) return false;
    if (!tbSamplePumbisBoss::Write(folder, error)) return false;
    if (!tbSampleRirozudoBoss::Write(folder, error)) return false;
    if (!tbSampleDaveravBoss::Write(folder, error)) return false;
    if (!tbSampleDaveravExBoss::Write(folder, error)) return false;
    if (!tbSampleTownsfolk::Write(folder, error)) return false;
    if (!tbSamplePasserby::Write(folder, error)) return false;
    if (!tbSampleLevelMap::Write(folder, error)) return false;
    // After the developer screens, whose placeholder of the king's map marker it replaces.
    if (!tbSampleLevelMapZova::Write(folder, error)) return false;
    if (!tbSampleRoundTable::Write(folder, error)) return false;
    if (!tbSampleRatRope::Write(folder, error)) return false;
    if (!tbSampleKingStages::Write(folder, error)) return false;
    if (!tbSampleMapEncounters::Write(folder, error)) return false;
    if (!tbSampleDeathVillage::Write(folder, error)) return false;
    if (!tbSampleGuardPosts::Write(folder, error)) return false;
    if (!tbSampleAirship::Write(folder, error)) return false;
    if (!tbSampleFairyGlade::Write(folder, error)) return false;
    if (!tbSampleCardHouse::Write(folder, error)) return false;
    if (!tbSampleVevavuzuPond::Write(folder, error)) return false;
    // Last: the effect bundles fill in what the other writers have not made.
    if (!tbSampleConfetti::Write(folder, error)) return false;
    // After the confetti, whose fairy pieces the king's companion bundle carries as well.
    if (!tbSampleFairies::Write(folder, error)) return false;
    if (!tbSampleEffects::Write(folder, error)) return false;
    // After the effects: its deck figure stands in only for the crew bundles no other writer made.
    if (!tbSampleWamsel::Write(folder, error)) return false;
    // Before the debris, whose cloak pieces lie in the bird king's bundle.
    if (!tbSampleBirdKing::WriteBundles(folder, error)) return false;
    if (!tbSampleAirshipHub::Write(folder, error)) return false;
    if (!tbSampleDebris::Write(folder, error)) return false;
    if (!tbSampleReriruVovade::Write(folder, error)) return false;
    if (!tbSampleSepiaScenes::Write(folder, error)) return false;
    if (!tbSampleHesmalin::Write(folder, error)) return false;
    if (!tbSampleSunfel::Write(folder, error)) return false;
    if (!tbSampleKingBoss::Write(folder, error)) return false;
    if (!tbSampleHatBoss::Write(folder, error)) return false;
    if (!tbSampleHesmalinEndings::Write(folder, error)) return false;
    if (!tbSampleGigaRirir::Write(folder, error)) return false;
    // After the enemies' bundles: the knight's bundle also carries the dirt clod they write.
    if (!tbSampleRivalKnight::Write(folder, error)) return false;
    if (!tbSampleVudi::Write(folder, error)) return false;
    if (!tbSampleSpriteLooks::WriteBundles(folder, error)) return false;
    if (!tbSampleZovaMenus::Write(folder, error)) return false;
    if (!tbSampleEndingLevels::Write(folder, error)) return false;
    if (!tbSampleReaperEndingLevels::Write(folder, error)) return false;
    if (!tbSampleStorybookLevels::Write(folder, error)) return false;
    if (!tbSampleBattleCinema::Write(folder, error)) return false;
    // After the tower's eating figures and the launchers' snowball: the kelbun boss's own bundles
    // carry their sequences too.
    if (!tbSampleKelbun::Write(folder, error)) return false;
    // After the airship crew: the king's throne figure and the armour carriers add their own
    // sequences to the crew's bundles of the same names.
    if (!tbSampleVuvavaruv::Write(folder, error)) return false;
    if (!tbSampleRirir::Write(folder, error)) return false;
    if (!tbSampleRadarBoss::Write(folder, error)) return false;
    if (!tbSampleVevavuzuZova::Write(folder, error)) return false;
    if (!tbSampleGigaZova::Write(folder, error)) return false;
    if (!tbSampleBirdKing::WriteRooms(folder, error)) return false;
    if (!tbSampleDarkRirir::Write(folder, error)) return false;
    if (!tbSampleGigaCardia::Write(folder, error)) return false;
    // Every stage of the stage select has an arena of its own; after every writer of a versus
    // stage's own level, the table's other stages get a plain room.
    if (!tbSampleBattleArenas::Write(folder, error)) return false;
    if (!tbSampleBattleStages::Write(folder, error)) return false;
    if (!tbToolFiles::MakeDirs(folder + "/fonts", error)) return false;
    for (const tbFontBuilder::Options& font : tbFontBuilder::GameFonts()) {
        if (!tbFontBuilder::Write(folder + "/fonts", font, error)) return false;
    }
    // The storybook's shared pages; each edition's stories come with its archives.
    if (!tbSampleStorybook::WriteCommon(folder, error)) return false;
    for (const char* const* name = archives; *name; ++name) {
        if (tbSampleStorybook::IsStoryArchive(*name)) {
            if (!tbSampleStorybook::WriteStory(folder, *name, error)) return false;
        } else if (!WriteArchive(folder, *name, error)) {
            return false;
        }
    }
    if (!WriteAirshipBackdropArchives(folder, error)) return false;
    // Last: the levels every writer above laid out.
    if (!WriteLevelArchives(folder, error)) return false;
    return WriteSoundProject(folder, error);
}

}  // namespace tbSampleData
