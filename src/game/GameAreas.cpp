#include "game/GameAreas.h"

#include <new>

#include "bosses/BossClasses.h"
#include "combat/CombatEnv.h"
#include "devscreens/DevScreens.h"
#include "effects/EffectClasses.h"
#include "enemies/EnemyClasses.h"
#include "game/CardLinks.h"
#include "game/EffectLinks.h"
#include "framework/gkCreditsHooks.h"
#include "framework/gkLevelHooks.h"
#include "frontend/FrontendClasses.h"
#include "game/MenuPlayerLinks.h"
#include "game/PauseScreens.h"
#include "heroes/FairyFollower.h"
#include "heroes/HeroClasses.h"
#include "maps/MapClasses.h"
#include "menus/MenuClasses.h"
#include "menus/TitleBanner.h"
#include "minigames/ChallengeManager.h"
#include "minigames/ChallengeTable.h"
#include "minigames/FishingDefines.h"
#include "npc/NPCComponent.h"
#include "npc/NpcClasses.h"
#include "objects/Checkpoint.h"
#include "objects/CountdownTimerComponent.h"
#include "objects/ObjectClasses.h"
#include "pickups/PickupClasses.h"
#include "player/PlayerClasses.h"
#include "player/PlayerHUD.h"
#include "towns/CardHouse.h"
#include "towns/TownClasses.h"
#include "versus/BattleManager.h"
#include "versus/BattleStageTable.h"
#include "versus/VersusClasses.h"
#include "world/tbEnv.h"

namespace {

gkEnvCombat* CreateCombatEnv() { return new (std::nothrow) CombatEnv(); }

gkEnvHud* CreatePlayerHud(gkEnvPlayer* player, int32 kind, bool introDisplay, int32 slot) {
    return new (std::nothrow) PlayerHUD(player, kind, introDisplay, slot);
}

gkEnvBanner* CreateTitleBanner(const char* title) { return new (std::nothrow) TitleBanner(title); }

gkEnvBanner* CreatePlayerBanner(const char* key, int32 number, const tbTransformComponent* follow) {
    return new (std::nothrow) TitleBanner(key, number, follow);
}

gkEnvTimer* CreateCountdownTimer(tbLevel* level, tbLayerManager* layers, const char* name) {
    return new (std::nothrow) CountdownTimerComponent(level, layers, name);
}

tbActor* CreateCreditsFairy(tbEnv* env, int32 kind) {
    if (!FairyFollower::IsValidKind(kind)) return nullptr;
    auto* fairy =
        new (std::nothrow) FairyFollower(env, nullptr, nullptr, tbVector3(), kind, false, FairyFollower::kMode_Credits);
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

}  // namespace

void GameAreas::Install() {
    gkLevelHooks& level = gkLevelHooks::Get();
    level.createCombatEnv = &CreateCombatEnv;
    level.createPlayerHud = &CreatePlayerHud;
    level.createTitleBanner = &CreateTitleBanner;
    level.createPlayerBanner = &CreatePlayerBanner;
    level.createCountdownTimer = &CreateCountdownTimer;
    level.createBattleManager = &CreateBattleManager;
    level.createChallengeManager = &CreateChallengeManager;
    level.getChallengeHero = &GetChallengeHero;
    level.getBattleStageSize = &BattleStageTable::GetSizeClass;
    level.storeCheckpointRecord = &Checkpoint::WriteSummary;
    level.isCardHouseLevel = &CardHouse::IsCardHouseLevel;
    level.getFishingCatchKind = &FishingDefines::GetCatchKind;
    level.createTalk = &CreateTalk;
    gkCreditsHooks& credits = gkCreditsHooks::Get();
    credits.createFairy = &CreateCreditsFairy;
    credits.followScroll = &FollowCreditsScroll;
    MenuClasses::Register();
    ObjectClasses::Register();
    PickupClasses::Register();
    PlayerClasses::Register();
    HeroClasses::Register();
    VersusClasses::Register();
    DevScreens::Register();
    FrontendClasses::Register();
    EffectClasses::Register();
    EffectLinks::Install();
    EnemyClasses::Register();
    BossClasses::Register();
    TownClasses::Register();
    NpcClasses::Register();
    MapClasses::Register();
    PauseScreens::Install();
    MenuPlayerLinks::Install();
    CardLinks::Install();
}
