// The game's assembly and its undoing: what Install hands the framework and the areas, and that a
// test never finds a hook an earlier test of the program installed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "cards/CardMatchLevel.h"
#include "effects/EffectHooks.h"
#include "enemies/AnglerFishHooks.h"
#include "enemies/EnemyEssence.h"
#include "enemies/WizardDirtHooks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/btFighterHooks.h"
#include "fighters/btPlayer.h"
#include "fighters/btPlayerHUD.h"
#include "framework/AirshipHubState.h"
#include "framework/AssetManager.h"
#include "framework/CardDataHooks.h"
#include "framework/DialogueHooks.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeHooks.h"
#include "framework/PlayerUtilHooks.h"
#include "framework/SaveHooks.h"
#include "framework/gkCreditsHooks.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkMenuPlayerHooks.h"
#include "framework/gkMessagePrompt.h"
#include "framework/gkPauseHooks.h"
#include "frontend/BattleTallyScreen.h"
#include "game/GameAreas.h"
#include "heroes/DoroDoduzuBlockTrail.h"
#include "maps/MirrorMenu.h"
#include "menus/CardMenuHooks.h"
#include "minigames/EndlessSpawner.h"
#include "minigames/FishingHooks.h"
#include "npc/MirrorNPC.h"
#include "npc/NPCAppearRules.h"
#include "objects/BlockHooks.h"
#include "objects/LavaDrop.h"
#include "objects/RatRopeBalloon.h"
#include "pickups/PickupHooks.h"
#include "player/Player.h"
#include "towns/CampFire.h"
#include "towns/TowerHubScene.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavManager.h"
#include "versus/BattleHudPlate.h"
#include "versus/BattleSettings.h"

namespace GameAreasTests {

namespace {

struct HookProbe {
    const char* name;
    std::function<bool()> installed;
};

/// One entry of each table and each single hook the assembly fills, read where the framework and
/// the areas read them.
std::vector<HookProbe> Probes() {
    return {
        {"level: combat env", [] { return gkLevelHooks::Get().createCombatEnv != nullptr; }},
        {"level: balloon state", [] { return gkLevelHooks::Get().getKingMapBalloonState != nullptr; }},
        {"credits: fairy", [] { return gkCreditsHooks::Get().createFairy != nullptr; }},
        {"rope: grab", [] { return RatRopeBalloonHooks::Get().grab != nullptr; }},
        {"rope: crew state", [] { return RatRopeBalloonHooks::Get().setCrewState != nullptr; }},
        {"airship crew: bard's seat", [] { return g_airshipCrewHooks.bardWarRoomSeat != nullptr; }},
        {"airship crew: rooster's pose", [] { return g_airshipCrewHooks.roosterWarRoomPose != nullptr; }},
        {"airship crew: bow delay", [] { return g_airshipCrewHooks.setBowDelay != nullptr; }},
        {"battle: fighter factory", [] { return BattleManager::GetFighterFactory() != nullptr; }},
        {"battle: plate factory", [] { return BattleManager::GetPlateFactory() != nullptr; }},
        {"battle: brain setter", [] { return BattleManager::GetBrainSetter() != nullptr; }},
        {"battle: score HUD factory", [] { return BattleManager::GetScoreHudFactory() != nullptr; }},
        {"battle: mirror boss", [] { return BattleManager::GetBossHooks().present != nullptr; }},
        {"battle: arena reader", [] { return BattleNavManager::GetArenaReader() != nullptr; }},
        {"tally: celebration", [] { return BattleTallyScreen::GetCelebrationFactory() != nullptr; }},
        {"spawner: cannonball", [] { return EndlessSpawner::FindSpawnSetup(43) != nullptr; }},
        {"spawner: gem", [] { return EndlessSpawner::FindSpawnSetup(11) != nullptr; }},
        {"spawner: goo", [] { return EndlessSpawner::FindSpawnSetup(63) != nullptr; }},
        {"spawner: skiff", [] { return EndlessSpawner::FindSpawnSetup(276) != nullptr; }},
        {"spawner: bubble enemy", [] { return EndlessSpawner::FindSpawnSetup(23) != nullptr; }},
        {"mirror bursts: radar", [] { return MirrorMenu::Bursts().burstRadar != nullptr; }},
        {"mirror bursts: acolyte", [] { return MirrorMenu::Bursts().acolyte != nullptr; }},
        {"mirror NPC: rival", [] { return MirrorNPC::Bosses().spawnRival != nullptr; }},
        {"effects", [] { return EffectHooks::Get().dropMoney != nullptr; }},
        {"effects: fish", [] { return EffectHooks::Get().popOutFish != nullptr; }},
        {"fighters", [] { return btFighterHooks::Get().createBubble != nullptr; }},
        {"pause screens", [] { return gkPauseHooks::Get().createPauseMenu != nullptr; }},
        {"menu player", [] { return gkMenuPlayerHooks::Get().addMaxHealth != nullptr; }},
        {"card menus", [] { return CardMenuHooks::Get().createDeckEditor != nullptr; }},
        {"card data", [] { return CardDataHooks::Get().findCard != nullptr; }},
        {"card match level", [] { return CardMatchLevel::Get() != nullptr; }},
        {"dialogue: card battle", [] { return DialogueHooks::Get().getCardBattleName != nullptr; }},
        {"dialogue: versus speaker", [] { return DialogueHooks::Get().getVersusSpeaker != nullptr; }},
        {"save: cards granted", [] { return SaveHooks::Get().onCardsGranted != nullptr; }},
        {"player util: card notice", [] { return PlayerUtilHooks::Get().showCardNotice != nullptr; }},
        {"blocks: fishing line", [] { return BlockHooks::Get().reelInFishingLine != nullptr; }},
        {"blocks: shadow kid", [] { return BlockHooks::Get().releaseShadowKid != nullptr; }},
        {"fishing", [] { return FishingHooks::Get().makeCatch != nullptr; }},
        {"pickups", [] { return PickupHooks::Get().makeHookLink != nullptr; }},
        {"angler fish", [] { return AnglerFishHooks::Get().makeScroll != nullptr; }},
        {"wizard dirt", [] { return WizardDirtHooks::Get().makeBlock != nullptr; }},
        {"hero types", [] { return HeroTypeHooks::Get().isKingAbilityOwned != nullptr; }},
        {"preload: dream", [] { return AssetManager::GetPreloadHooks().getDreamType != nullptr; }},
        {"preload: airship", [] { return AssetManager::GetPreloadHooks().getAirshipBackdrop != nullptr; }},
        {"message prompts", [] { return gkMessagePrompt::HasFactory(); }},
        {"block trail", [] { return DoroDoduzuBlockTrail::s_update != nullptr; }},
        {"lava drops", [] { return LavaDrop::Boss().isFighting != nullptr; }},
        {"hat rewards", [] { return NPCAppearRules::s_hatRewards != nullptr; }},
        {"camp fire figure", [] { return CampFire::Figure().make != nullptr; }},
        {"tower apparition", [] { return TowerHubScene::Apparition().spawn != nullptr; }},
        {"passer-by table", [] { return gkEnv::s_releasePasserbyTable != nullptr; }},
        {"scripted pickups", [] { return Player::s_scriptedPickupHooks.makePresentPickup != nullptr; }},
        {"enemy essence", [] { return EnemyEssence::HasMaker(); }},
        {"classes", [] { return EntityFactory::IsClassRegistered("FishingPoint"); }},
        {"dev menu world", [] { return GameStatePopulator::GetWorldBuilder(kWorldType_DevMenu) != nullptr; }},
    };
}

/// The versus hooks at work on a battle screen: the fighter factory builds the fighter a slot
/// asks for, the brain setter gives a computer's brain its level, the plate factory a plate that
/// follows the fighter, and the score HUD factory a HUD. False for the first that does nothing.
bool VersusHooksWork(PlayerTestScreen& screen, std::string* failed) {
    screen.Reset(gkEnv::kMode_Battle);
    BattleSettings::Reset();
    BattleSettings::SetSlotCharacter(0, 0);
    BattleSettings::SetSlotComputerLevel(0, 2);
    BattleManager manager;
    manager.SetupArena(&screen.Env(), nullptr, nullptr);
    const auto fail = [failed](const char* name) {
        *failed = name;
        BattleSettings::Reset();
        return false;
    };
    auto* fighter = dynamic_cast<btPlayer*>(manager.SpawnFighter(0, tbVector3(0.0f, 2.0f, 0.0f), 1.0f));
    if (!fighter || fighter->GetPlayerIndex() != 0 || !fighter->GetBrain()) return fail("battle: fighter factory");
    if (!BattleManager::GetBrainSetter()(fighter, 7, 0) || fighter->GetBrain()->GetLevel() != 7)
        return fail("battle: brain setter");
    BattleHudPlate* plate = BattleManager::GetPlateFactory()(fighter, 0, 0xFFFFFFFFu);
    const auto* shown = dynamic_cast<btPlayerHUD*>(plate);
    const bool follows = shown && shown->GetFighter() == fighter;
    delete plate;
    if (!follows) return fail("battle: plate factory");
    tbComponent* hud = BattleManager::GetScoreHudFactory()();
    delete hud;
    if (!hud) return fail("battle: score HUD factory");
    BattleSettings::Reset();
    return true;
}

}  // namespace

// The first two run in this order unshuffled: the second fails while the test program leaves the
// first one's hooks in place.
TEST(GameAreas, InstallHandsOutEveryHook) {
    // The screen installs the game's parts as it is made; so does the assembly here.
    PlayerTestScreen screen(gkEnv::kMode_Battle);
    GameAreas::Install();
    for (const HookProbe& probe : Probes()) EXPECT_TRUE(probe.installed()) << probe.name;
    std::string failed;
    EXPECT_TRUE(VersusHooksWork(screen, &failed)) << failed << " does nothing";
    // A hook that is set but does nothing is found: the computers' brain setter left empty.
    const BattleManager::BrainSetter setter = BattleManager::GetBrainSetter();
    BattleManager::SetBrainSetter([](gkEnvPlayer*, int32, int32) { return true; });
    EXPECT_FALSE(VersusHooksWork(screen, &failed));
    EXPECT_EQ(failed, "battle: brain setter");
    BattleManager::SetBrainSetter(setter);
}

TEST(GameAreas, ALaterTestFindsNoHookAnEarlierOneInstalled) {
    for (const HookProbe& probe : Probes()) EXPECT_FALSE(probe.installed()) << probe.name;
}

TEST(GameAreas, UninstallTakesBackEveryHookAndAHookTheAreasSetWhileRunning) {
    GameAreas::Install();
    // A boss sets this one while its fight is on; a test that ends mid-fight must not leave it.
    PlayerUtilHooks::Get().findBossRespawnPoint = [](tbVector3*) { return true; };
    EndlessSpawner::SetSpawnSetup(999, [](EndlessSpawner&, tbActor&) { return true; });
    GameAreas::Uninstall();
    for (const HookProbe& probe : Probes()) EXPECT_FALSE(probe.installed()) << probe.name;
    EXPECT_EQ(PlayerUtilHooks::Get().findBossRespawnPoint, nullptr);
    EXPECT_EQ(EndlessSpawner::FindSpawnSetup(999), nullptr);
    // Installing again after the undoing works as the first time.
    GameAreas::Install();
    for (const HookProbe& probe : Probes()) EXPECT_TRUE(probe.installed()) << probe.name;
}

}  // namespace GameAreasTests
