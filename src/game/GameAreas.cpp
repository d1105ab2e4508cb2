#include "game/GameAreas.h"

#include <new>

#include "cards/CardMatchLevel.h"
#include "combat/gkAttackListener.h"
#include "effects/EffectHooks.h"
#include "enemies/AnglerFishHooks.h"
#include "enemies/ChainMace.h"
#include "enemies/CrowBomberPotion.h"
#include "enemies/EnemyEssence.h"
#include "enemies/LizardManEnemy.h"
#include "enemies/WizardDirtHooks.h"
#include "fighters/BonusBubbleItem.h"
#include "fighters/btFighterHooks.h"
#include "framework/AssetManager.h"
#include "framework/CardDataHooks.h"
#include "framework/DialogueHooks.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeHooks.h"
#include "framework/MenuWorld.h"
#include "framework/MuseumStage.h"
#include "framework/PlayerUtilHooks.h"
#include "framework/SaveHooks.h"
#include "framework/gkMenuPlayerHooks.h"
#include "framework/gkMessagePrompt.h"
#include "framework/gkPauseHooks.h"
#include "guests/BrakkleBikeManager.h"
#include "heroes/DoroDoduzuBlockTrail.h"
#include "menus/CardMenuHooks.h"
#include "minigames/BattleBarSpawner.h"
#include "minigames/FishingHooks.h"
#include "npc/MirrorNPC.h"
#include "npc/NPCAppearRules.h"
#include "npc/ShopCookBehavior.h"
#include "objects/AngleBouncer.h"
#include "objects/BlockHooks.h"
#include "objects/CameraSwitchEntity.h"
#include "objects/ConveyorBelt.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "objects/LanternFlame.h"
#include "objects/LavaDrop.h"
#include "pickups/PickupHooks.h"
#include "player/Player.h"
#include "player/PlayerCompanion.h"
#include "towns/CampFire.h"
#include "towns/TowerHubScene.h"
#include "versus/BattleItemSpawner.h"
#include "versus/VevavuzuZovaBattle.h"
#include "bosses/BossClasses.h"
#include "bosses/DarkRirirBoss.h"
#include "bosses/RadarBoss.h"
#include "core/tbList.h"
#include "framework/gkEnv.h"
#include "player/PlayerCompanion.h"
#include "combat/CombatEnv.h"
#include "cutscenes/CutsceneClasses.h"
#include "devscreens/DevScreens.h"
#include "effects/EffectClasses.h"
#include "enemies/SkeletonHead.h"
#include "fighters/FighterClasses.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleNavArenaReader.h"
#include "fighters/btFighterFactory.h"
#include "fighters/btMoleCelebrate.h"
#include "fighters/btPlayer.h"
#include "fighters/btPlayerHUD.h"
#include "fighters/btMatchClockHUD.h"
#include "fighters/btScoreHUD.h"
#include "enemies/EnemyClasses.h"
#include "game/CardLinks.h"
#include "game/EffectLinks.h"
#include "game/FighterLinks.h"
#include "game/FishingLinks.h"
#include "framework/gkCreditsHooks.h"
#include "framework/gkLevelHooks.h"
#include "framework/AirshipHubState.h"
#include "frontend/BattleTallyScreen.h"
#include "frontend/FrontendClasses.h"
#include "frontend/StartToSkip.h"
#include "game/MenuPlayerLinks.h"
#include "game/PauseScreens.h"
#include "guests/GuestClasses.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/FairyFollower.h"
#include "heroes/HeroClasses.h"
#include "maps/LevelMapEnv.h"
#include "maps/MapClasses.h"
#include "maps/MirrorMenu.h"
#include "math/tbVector3.h"
#include "menus/MenuClasses.h"
#include "menus/ShopMenuItem.h"
#include "menus/TitleBanner.h"
#include "minigames/ChallengeManager.h"
#include "minigames/PassByRoundOver.h"
#include "minigames/ChallengeTable.h"
#include "minigames/FishingDefines.h"
#include "minigames/EndlessSpawnWarning.h"
#include "minigames/EndlessSpawner.h"
#include "minigames/MinigameClasses.h"
#include "objects/Cannonball.h"
#include "objects/FlyingSkiff.h"
#include "objects/GooBall.h"
#include "minigames/EndlessSpawnerGooManager.h"
#include "minigames/EndlessSpawnerManager.h"
#include "effects/DebrisEffect.h"
#include "framework/PaletteManager.h"
#include "pickups/Pickup.h"
#include "player/EntitySplineController.h"
#include "fighters/GigaMirrorBoss.h"
#include "versus/BattleSettings.h"
#include "npc/ZidevScrollBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NpcClasses.h"
#include "npc/ShipBardBehavior.h"
#include "npc/ShipRoosterBehavior.h"
#include "objects/Checkpoint.h"
#include "objects/CountdownTimerComponent.h"
#include "objects/ObjectClasses.h"
#include "objects/RatRopeBalloon.h"
#include "pickups/PickupClasses.h"
#include "player/PlayerClasses.h"
#include "player/PlayerHUD.h"
#include "towns/CardHouse.h"
#include "towns/TownClasses.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavManager.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleStoryRecord.h"
#include "versus/VersusClasses.h"
#include "world/tbEnv.h"

namespace {

bool SetFighterBrain(gkEnvPlayer* player, int32 level, int32 character) {
    auto* fighter = dynamic_cast<btPlayer*>(player);
    BattleAIBrain* brain = fighter ? fighter->GetBrain() : nullptr;
    if (!brain) return false;
    brain->SetLevel(level);
    brain->Attach(fighter, character);
    return true;
}

gkEnvCombat* CreateCombatEnv() { return new (std::nothrow) CombatEnv(); }

gkEnvHud* CreatePlayerHud(gkEnvPlayer* player, int32 kind, bool introDisplay, int32 slot) {
    return new (std::nothrow) PlayerHUD(player, kind, introDisplay, slot);
}

gkEnvBanner* CreateTitleBanner(const char* title) { return new (std::nothrow) TitleBanner(title); }

gkEnvBanner* CreateTextBanner(const char* text) { return new (std::nothrow) TitleBanner(text, true); }

tbComponent* CreateRoundOver() { return new (std::nothrow) PassByRoundOver(); }

gkEnvBanner* CreatePlayerBanner(const char* key, int32 number, const tbTransformComponent* follow) {
    return new (std::nothrow) TitleBanner(key, number, follow);
}

gkEnvTimer* CreateCountdownTimer(tbLevel* level, tbLayerManager* layers, const char* name) {
    return new (std::nothrow) CountdownTimerComponent(level, layers, name);
}

tbActor* CreateCreditsFairy(tbEnv* env, int32 kind) {
    if (!FairyFollower::IsValidKind(kind)) return nullptr;
    FairyFollower::Def def;
    def.position = tbVector3();
    def.kind = kind;
    def.mode = FairyFollower::kMode_Credits;
    auto* fairy = new (std::nothrow) FairyFollower(env, nullptr, nullptr, def);
    if (fairy) env->AddActor(fairy);
    return fairy;
}

void FollowCreditsScroll(tbActor* fairy, const tbVector3& offset, const tbVector3& anchor) {
    static_cast<FairyFollower*>(fairy)->FollowAnchor(offset, anchor);
}

gkEnvBattle* CreateBattleManager() { return new (std::nothrow) BattleManager(); }

gkEnvChallenge* CreateChallengeManager(int32 ruleKind, f32 time) {
    return new (std::nothrow) ChallengeManager(ruleKind, time);
}

gkEnvTalk* CreateTalk(tbActor* owner, NPCEventListener* listener) {
    auto* talk = new (std::nothrow) NPCComponent();
    // A level object speaks with its own sprite untouched: no talk or idle sequences are played.
    if (talk) talk->Init(owner, listener, nullptr);
    return talk;
}

int32 GetChallengeHero(int32 state) {
    const ChallengeEntry* entry = ChallengeTable::FindByState(state);
    return entry ? entry->heroType : -1;
}

bool IsRopeFairyAnim(const tbAnimComponent* anim) { return FairyFollower::IsCompanionAnim(anim); }

/// The king takes the rope he stands under and leaps to it; other heroes leave it hanging.
void KingGrabsRope(gkEnvPlayer* player, RatRopeBalloon* rope) {
    auto* king = player ? dynamic_cast<DoroDoduzu*>(player->GetActor()) : nullptr;
    if (king && king->TakesRope(rope)) king->StartFollowerHold(rope);
}

/// The king's own fairy follows on the screen: she rides the companion rope.
bool IsRopeFairyRiding(tbEnv* env) {
    gkEnv* screen = dynamic_cast<gkEnv*>(env);
    if (!screen) return false;
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Fairies));
    while (PlayerCompanion* companion = it.NextItem<PlayerCompanion>()) {
        const auto* fairy = dynamic_cast<const FairyFollower*>(companion);
        if (FairyFollower::IsFollowingCompanion(fairy) && companion->GetCompanionKind() == FairyFollower::kKind_Zova)
            return true;
    }
    return false;
}

tbComponent* CreateRopeSkipPrompt() {
    auto* prompt = new (std::nothrow) StartToSkip();
    if (prompt) prompt->m_anyButtonShows = true;
    return prompt;
}

void SetRopeSkipPromptActive(tbComponent* prompt, bool active) {
    static_cast<StartToSkip*>(prompt)->m_enabled = active;
}

bool IsRopeSkipRequested(const tbComponent* prompt) { return static_cast<const StartToSkip*>(prompt)->m_skipRequested; }

/// The NPC's behaviour of that class, or null.
template <class T>
T* CrewBehaviorOf(tbActor* npc) {
    if (!npc) return nullptr;
    for (const tbListNode* n = npc->GetComponentList().GetHead(); n; n = n->GetNext()) {
        if (T* behavior = dynamic_cast<T*>(n->Get<tbComponent>())) return behavior;
    }
    return nullptr;
}

void BardTakesWarRoomSeat(tbActor* npc) {
    if (ShipBardBehavior* bard = CrewBehaviorOf<ShipBardBehavior>(npc)) bard->ShowWarRoomPose();
}

void RoosterTakesWarRoomPose(tbActor* npc) {
    if (ShipRoosterBehavior* rooster = CrewBehaviorOf<ShipRoosterBehavior>(npc)) rooster->ShowWarRoomPose();
}

void SetCrewBowDelay(tbActor* npc, float seconds) {
    if (ShipBardBehavior* bard = CrewBehaviorOf<ShipBardBehavior>(npc)) bard->SetBowDelay(seconds);
    if (ShipRoosterBehavior* rooster = CrewBehaviorOf<ShipRoosterBehavior>(npc)) rooster->SetBowDelay(seconds);
}

/// A spawned cannonball takes its spawner's speed; cannonballs are never counted alive.
bool SetUpSpawnedCannonball(EndlessSpawner& spawner, tbActor& spawned) {
    auto* ball = dynamic_cast<Cannonball*>(&spawned);
    if (ball && spawner.GetSpeed() > 0.0f) ball->SetSpeed(spawner.GetSpeed());
    return false;
}

/// A spawned skiff is counted alive until its wreck is reported.
bool SetUpSpawnedSkiff(EndlessSpawner& spawner, tbActor& spawned) {
    auto* skiff = dynamic_cast<FlyingSkiff*>(&spawned);
    if (!skiff) return false;
    skiff->SetSpawner(&spawner);
    return true;
}

/// A spawned goo ball is held by its spawner's goo turns, starts dripping and counts alive.
bool SetUpSpawnedGoo(EndlessSpawner& spawner, tbActor& spawned) {
    auto* goo = dynamic_cast<GooBall*>(&spawned);
    if (!goo) return false;
    goo->SetSpawner(&spawner, spawner.GetIndex());
    goo->Drop();
    return true;
}

/// A gem a spawner manager places is timed and hangs where it appears.
bool SetUpSpawnedGem(EndlessSpawner& spawner, tbActor& spawned) {
    auto* gem = dynamic_cast<Pickup*>(&spawned);
    if (!gem || !spawner.IsManaged()) return false;
    gem->SetTimed(true);
    gem->SetGravity(0.0f);
    return false;
}

bool GooMayFall(tbActor* spawner, int32 index) {
    (void)index;
    auto* endless = dynamic_cast<EndlessSpawner*>(spawner);
    EndlessSpawnerGooManager* goo = endless ? endless->GetGooManager() : nullptr;
    return !goo || goo->TakeBurst(endless);
}

void ReportSpawnGone(tbActor* spawner) {
    if (auto* endless = dynamic_cast<EndlessSpawner*>(spawner)) endless->ReleaseOne();
}

/// The giant mirror holds back the warnings' spawns while it exists and says so.
bool MirrorBlocksSpawns() { return GigaMirrorBoss::GetInstance() && GigaMirrorBoss::BlocksSpawns(); }

constexpr int32 kWarningRingDebris = 80;
constexpr f32 kWarningRingRadius = 9.6f;
constexpr int32 kWarningBurstPalette = 145;
constexpr f32 kPoppedGemSpeedY = 30.0f;
constexpr f32 kPoppedGemGravity = 2.0f;

void WarningRing(tbEnv* env, const tbVector3& centre, f32 rate, f32 seconds) {
    DebrisEffect::SpawnOrbitRing(env, centre, kWarningRingDebris, nullptr, kWarningRingRadius, rate, seconds);
}

void WarningBurst(tbEnv* env, const tbVector3& at, bool warningPalette) {
    const tbTexture* palette = warningPalette && PaletteManager::Exists()
                                   ? PaletteManager::GetInstance()->GetPalette(kWarningBurstPalette, false)
                                   : nullptr;
    DebrisEffect::SpawnBurst(env, at, 0.0f, 0.0f, palette);
}

/// The gem leaps out, falls fast and counts as having bounced already.
void PopWarnedGem(tbActor* gem, f32 speedX) {
    auto* pickup = dynamic_cast<Pickup*>(gem);
    if (!pickup) return;
    pickup->Launch(tbVector3(speedX, kPoppedGemSpeedY, 0.0f));
    pickup->SetGravity(kPoppedGemGravity);
    pickup->Update(0.0f);
    pickup->AddPickupFlags(Pickup::kPickup_Bounced);
}

/// A spawn point's controller that is no spline controller refuses nothing.
bool SplineControllerAllowsSpawn(tbActor* controller, const tbSpawnPoint* point) {
    const auto* splines = dynamic_cast<const EntitySplineController*>(controller);
    return !splines || splines->AllowsSpawn(point);
}

/// The endless spawners' spawn types that get a set-up of their own.
constexpr int32 kCannonballSpawnTypes[] = {43, 44};
constexpr int32 kGemSpawnTypes[] = {11, 12, 137};
constexpr int32 kSkiffSpawnType = 276;
constexpr int32 kGooSpawnType = 63;

/// The level's and the versus battle's factories and queries.
void InstallLevelHooks() {
    gkLevelHooks& level = gkLevelHooks::Get();
    level.createCombatEnv = &CreateCombatEnv;
    level.createPlayerHud = &CreatePlayerHud;
    level.createTitleBanner = &CreateTitleBanner;
    level.createTextBanner = &CreateTextBanner;
    level.createRoundOver = &CreateRoundOver;
    level.createPlayerBanner = &CreatePlayerBanner;
    level.createCountdownTimer = &CreateCountdownTimer;
    level.createBattleManager = &CreateBattleManager;
    BattleManager::SetFighterFactory(&btFighterFactory::Create);
    BattleManager::SetPlateFactory(&btPlayerHUD::Create);
    BattleManager::SetBrainSetter(&SetFighterBrain);
    BattleNavManager::SetArenaReader(&BattleNavArenaReader::Read);
    BattleManager::SetScoreHudFactory(&btScoreHUD::Create);
    BattleManager::SetMatchClockFactory(&btMatchClockHUD::Create);
    BattleTallyScreen::SetCelebrationFactory(&btMoleCelebrate::Create);
    level.createChallengeManager = &CreateChallengeManager;
    level.getChallengeHero = &GetChallengeHero;
    level.getBattleStageSize = &BattleStageTable::GetSizeClass;
    level.getBattleStoryScene = &BattleStoryRecord::GetStoryScene;
    level.getBattleAdventureStep = &BattleStoryRecord::GetAdventureStep;
    level.getBattleAdventureName = &BattleStoryRecord::GetAdventureName;
    level.storeCheckpointRecord = &Checkpoint::WriteSummary;
    level.isCardHouseLevel = &CardHouse::IsCardHouseLevel;
    level.isCardHouseComplete = &CardHouse::IsChampionDefeated;
    level.getFishingCatchKind = &FishingDefines::GetCatchKind;
    level.createTalk = &CreateTalk;
}

/// The airship crew's, the rat rope balloon's and the credits' hooks into the heroes and menus.
void InstallCrewRopeAndCreditsHooks() {
    g_airshipCrewHooks.bardWarRoomSeat = &BardTakesWarRoomSeat;
    g_airshipCrewHooks.roosterWarRoomPose = &RoosterTakesWarRoomPose;
    g_airshipCrewHooks.setBowDelay = &SetCrewBowDelay;
    RatRopeBalloonHooks& rope = RatRopeBalloonHooks::Get();
    rope.grab = &KingGrabsRope;
    rope.isFlyerAnim = &IsRopeFairyAnim;
    rope.isFairyRiding = &IsRopeFairyRiding;
    rope.createSkipPrompt = &CreateRopeSkipPrompt;
    rope.setSkipPromptActive = &SetRopeSkipPromptActive;
    rope.isSkipRequested = &IsRopeSkipRequested;
    gkCreditsHooks& credits = gkCreditsHooks::Get();
    credits.createFairy = &CreateCreditsFairy;
    credits.followScroll = &FollowCreditsScroll;
}

void RegisterClasses() {
    MenuClasses::Register();
    ObjectClasses::Register();
    PickupClasses::Register();
    PlayerClasses::Register();
    HeroClasses::Register();
    VersusClasses::Register();
    FighterClasses::Register();
    DevScreens::Register();
    FrontendClasses::Register();
    EffectClasses::Register();
    EffectLinks::Install();
    FighterLinks::Install();
    EnemyClasses::Register();
    BossClasses::Register();
    TownClasses::Register();
    CutsceneClasses::Register();
    NpcClasses::Register();
    MinigameClasses::Register();
    GuestClasses::Register();
}

/// The endless spawners' set-ups, gates and warnings.
void InstallSpawnerHooks() {
    for (const int32 type : kCannonballSpawnTypes) EndlessSpawner::SetSpawnSetup(type, &SetUpSpawnedCannonball);
    for (const int32 type : kGemSpawnTypes) EndlessSpawner::SetSpawnSetup(type, &SetUpSpawnedGem);
    EndlessSpawner::SetSpawnSetup(kSkiffSpawnType, &SetUpSpawnedSkiff);
    FlyingSkiff::SetWreckReport(&ReportSpawnGone);
    EndlessSpawner::SetSpawnSetup(kGooSpawnType, &SetUpSpawnedGoo);
    GooBall::SpawnerHooks gooHooks = {nullptr, nullptr};
    gooHooks.mayFall = &GooMayFall;
    gooHooks.gone = &ReportSpawnGone;
    GooBall::SetSpawnerHooks(gooHooks);
    EndlessSpawnWarning::SetSpawnBlock(&MirrorBlocksSpawns);
    EndlessSpawnWarning::SetTreasureTest(&BattleSettings::IsRirozudoType);
    EndlessSpawnerManager::SetSpawnGate(&SplineControllerAllowsSpawn);
    EndlessSpawnWarning::EffectHooks warningEffects;
    warningEffects.ring = &WarningRing;
    warningEffects.burst = &WarningBurst;
    warningEffects.popGem = &PopWarnedGem;
    EndlessSpawnWarning::SetEffectHooks(warningEffects);
}

/// The rest: the scroll paper's maker, the map's classes, the mirror's bursts and the menus' links.
void InstallMenuLinks() {
    ZidevScrollBehavior::SetPaperMaker(&SkeletonHead::ThrowPaper);
    MapClasses::Register();
    MirrorMenu::Bursts().burstRadar = [](const tbVector3& at) { RadarBoss::SpawnBustIn(at); };
    // The magic mirror's glass lets the dark acolyte's transformation scene in.
    MirrorMenu::Bursts().acolyte = [] { DarkRirirBoss::SpawnBustIn(tbVector3()); };
    PauseScreens::Install();
    MenuPlayerLinks::Install();
    ShopMenuItem::SetStageNameSource(&LevelMapEnv::GetStageNameKey);
    CardLinks::Install();
    FishingLinks::Install();
}

/// The level's, the credits', the rope's and the crew's hooks and the versus battle's factories.
void UninstallLevelHooks() {
    gkLevelHooks::Get() = gkLevelHooks();
    gkCreditsHooks::Get() = gkCreditsHooks();
    RatRopeBalloonHooks::Get() = RatRopeBalloonHooks();
    g_airshipCrewHooks = AirshipCrewHooks();
    BattleManager::SetFighterFactory(nullptr);
    BattleManager::SetPlateFactory(nullptr);
    BattleManager::SetBrainSetter(nullptr);
    BattleManager::SetScoreHudFactory(nullptr);
    BattleManager::SetMatchClockFactory(nullptr);
    BattleManager::SetBossHooks(BattleManager::BossHooks());
    BattleNavManager::SetArenaReader(nullptr);
    BattleTallyScreen::SetCelebrationFactory(nullptr);
    BattleItemSpawner::SetItemMaker(nullptr);
    BonusBubbleItem::SetItemRelease(nullptr);
    VevavuzuZovaBattle::SetHooks(VevavuzuZovaBattle::Hooks());
}

/// The spawners' set-ups, the spawned classes' reports back and the warnings' effects.
void UninstallSpawnerHooks() {
    EndlessSpawner::ClearSpawnSetups();
    FlyingSkiff::SetWreckReport(nullptr);
    FlyingSkiff::SetSkySceneryReader(nullptr);
    GooBall::SetSpawnerHooks(GooBall::SpawnerHooks{nullptr, nullptr});
    EndlessSpawnWarning::SetSpawnBlock(nullptr);
    EndlessSpawnWarning::SetTreasureTest(nullptr);
    EndlessSpawnWarning::SetEffectHooks(EndlessSpawnWarning::EffectHooks());
    EndlessSpawnerManager::SetSpawnGate(nullptr);
    BattleBarSpawner::SetAdoptHook(nullptr);
    MuseumStage::SetGuardAppearanceTest(nullptr);
}

/// The areas' tables of hooks, whole: a boss or a test that set one entry leaves none behind.
void UninstallHookTables() {
    EffectHooks::Get() = EffectHooks();
    btFighterHooks::Get() = btFighterHooks();
    gkPauseHooks::Get() = gkPauseHooks();
    gkMenuPlayerHooks::Get() = gkMenuPlayerHooks();
    CardMenuHooks::Get() = CardMenuHooks();
    CardDataHooks::Get() = CardDataHooks();
    DialogueHooks::Get() = DialogueHooks();
    BlockHooks::Get() = BlockHooks();
    FishingHooks::Get() = FishingHooks();
    PickupHooks::Get() = PickupHooks();
    AnglerFishHooks::Get() = AnglerFishHooks();
    WizardDirtHooks::Get() = WizardDirtHooks();
    HeroTypeHooks::Get() = HeroTypeHooks();
    AssetManager::SetPreloadHooks(AssetManager::PreloadHooks());
    // The framework's own entries of these tables stay: the game's start installs them.
    SaveHooks::Get().onCardsGranted = nullptr;
    PlayerUtilHooks::Get().showCardNotice = nullptr;
    PlayerUtilHooks::Get().findBossRespawnPoint = nullptr;
    CardMatchLevel::Install(nullptr);
}

/// The single makers and reports the classes' registrations set.
void UninstallClassMakers() {
    gkAttackListener::SetSparkMaker(nullptr);
    gkMessagePrompt::SetFactory(nullptr);
    ChainMace::SetPlatformHooks(nullptr);
    LizardManEnemy::SetDeathBombHook(nullptr);
    CrowBomberPotion::SetBeltSpeedHook(nullptr);
    DoroDoduzu::InstallDirtMaker(nullptr);
    CameraSwitchEntity::SetDoubleMaker(nullptr);
    DoroDoduzuBlockTrail::s_update = nullptr;
    LavaDrop::Boss() = LavaDrop::BossHook();
    ShopCookBehavior::SetPlatterMaker(nullptr);
    DoroDoduzuConfettiHorn::SetCardMaker(nullptr);
    NPCAppearRules::s_hatRewards = nullptr;
    ConveyorBelt::SetWaterBreakHook(nullptr);
    AngleBouncer::SetBombMaker(nullptr);
    MirrorNPC::Bosses() = MirrorNPC::BossHooks();
    MirrorMenu::Bursts() = MirrorMenu::BurstHooks();
    CampFire::Figure() = CampFire::FigureHooks();
    TowerHubScene::Apparition() = TowerHubScene::ApparitionHooks();
    gkEnv::s_releasePasserbyTable = nullptr;
    Player::s_scriptedPickupHooks = Player::ScriptedPickupHooks();
    EnemyEssence::InstallMaker(nullptr);
    PlayerCompanion::SetCreator(nullptr);
    LanternFlame::InstallCastShotMaker(nullptr);
    BrakkleBikeManager::SetClearedHook(nullptr);
    ZidevScrollBehavior::SetPaperMaker(nullptr);
    ShopMenuItem::SetStageNameSource(nullptr);
}

/// The classes, heroes and screens the areas registered.
void UninstallRegistries() {
    EntityFactory::ClearRegistry();
    MenuWorld::ClearScreenBuilders();
    GameStatePopulator::SetWorldBuilder(kWorldType_DevMenu, nullptr);
}

}  // namespace

void GameAreas::Install() {
    InstallLevelHooks();
    InstallCrewRopeAndCreditsHooks();
    RegisterClasses();
    InstallSpawnerHooks();
    InstallMenuLinks();
}

void GameAreas::Uninstall() {
    UninstallLevelHooks();
    UninstallSpawnerHooks();
    UninstallHookTables();
    UninstallClassMakers();
    UninstallRegistries();
}
