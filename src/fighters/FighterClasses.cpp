#include "fighters/FighterClasses.h"

#include <new>

#include "fighters/BattleItemMaker.h"
#include "fighters/BonusBubbleItem.h"
#include "fighters/GigaMirrorBoss.h"
#include "fighters/GigaMirrorHangingBG.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/gkEnvPlayer.h"
#include "player/Player.h"
#include "versus/BattleManager.h"

namespace {

// Row 422: (screen, spawn point, position, ...): a placed bubble holds no item.
tbActor* CreateBonusBubble(const EntityCreateArgs& args) {
    return new (std::nothrow) BonusBubbleItem(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

// Row 432: (spawn point, screen, position); the boss alone takes its spawn point first.
tbActor* CreateGigaMirror(const EntityCreateArgs& args) {
    return new (std::nothrow) GigaMirrorBoss(args.GetSpawnPoint(), args.GetEnv(), args.GetVector(2));
}

// Row 462: (screen, spawn point, position, extents, the layer it lies on).
tbActor* CreateGigaMirrorHanging(const EntityCreateArgs& args) {
    return new (std::nothrow)
        GigaMirrorHangingBG(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4));
}

bool GigaMirrorPresent() { return GigaMirrorBoss::GetInstance() != nullptr; }

bool GigaMirrorDefeated() { return GigaMirrorBoss::GetInstance() && GigaMirrorBoss::GetInstance()->IsDefeated(); }

void GigaMirrorRequest(int32 state, bool retry) {
    if (GigaMirrorBoss* boss = GigaMirrorBoss::GetInstance()) boss->RequestPhase(state, retry);
}

void GigaMirrorHoldCaptive(gkEnvPlayer* fighter) {
    auto* player = fighter ? dynamic_cast<Player*>(fighter->GetActor()) : nullptr;
    if (!player) return;
    player->Deactivate();
    player->RequestPlayerState(Player::kPlayerState_ExitStageQuiet);
}

}  // namespace

void FighterClasses::Register() {
    EntityFactory::RegisterClass("BonusBubbleItem", &CreateBonusBubble);
    EntityFactory::RegisterClass("GigaMirrorBoss", &CreateGigaMirror);
    EntityFactory::RegisterClass("GigaMirrorHangingBG", &CreateGigaMirrorHanging);
    BattleManager::BossHooks hooks;
    hooks.present = &GigaMirrorPresent;
    hooks.defeated = &GigaMirrorDefeated;
    hooks.request = &GigaMirrorRequest;
    hooks.holdCaptive = &GigaMirrorHoldCaptive;
    BattleManager::SetBossHooks(hooks);
    BattleItemMaker::Install();
}
