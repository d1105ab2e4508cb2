#include "bosses/BossClasses.h"

#include <new>

#include "bosses/ArmoryBattle.h"
#include "bosses/BigGhost.h"
#include "bosses/BoltBoss.h"
#include "bosses/BoltBossIntroLightning.h"
#include "bosses/CrushingPlatform.h"
#include "bosses/DarkRirirBoss.h"
#include "bosses/DaveravEruzarBoss.h"
#include "bosses/DaveravEruzarEXBoss.h"
#include "bosses/DoderUvedirBoss.h"
#include "bosses/DoroDoduzuBoss.h"
#include "bosses/DoroDoduzuBossCard.h"
#include "bosses/GigaZovaBoss.h"
#include "bosses/GigaCardiaBlock.h"
#include "bosses/GigaCardiaBlockTrail.h"
#include "bosses/GigaCardiaBoss.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "bosses/BossRoundTable.h"
#include "bosses/HatBoss.h"
#include "bosses/HatBossDepthTrigger.h"
#include "bosses/HesmalinBoss.h"
#include "bosses/HesmalinNPC.h"
#include "bosses/MoleMinionBoss.h"
#include "bosses/Platter.h"
#include "bosses/PlayerBlocker.h"
#include "bosses/RirirBoss.h"
#include "bosses/PotionMaster.h"
#include "bosses/PotionMasterBottle.h"
#include "bosses/RainbowBird.h"
#include "bosses/RadarBoss.h"
#include "npc/MirrorNPC.h"
#include "npc/NPCAppearRules.h"
#include "npc/ShopCookBehavior.h"
#include "bosses/ReriruVovadeBoss.h"
#include "bosses/RidizoZedoveBoss.h"
#include "bosses/ReriruVovadeFall.h"
#include "bosses/RirozudoRuzezeBoss.h"
#include "bosses/VezadIzivavBoss.h"
#include "bosses/VevavuzuZovaBoss.h"
#include "versus/VevavuzuZovaBattle.h"
#include "enemies/VevavuzuFishEnemy.h"
#include "bosses/VevavuzuZovaBossSpit.h"
#include "bosses/SunfelRuzezeBoss.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "bosses/ZidevBoss.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "bosses/ZovaHawfelBomb.h"
#include "bosses/ZovaHawfelBoss.h"
#include "bosses/ZovaVuvavaruvBoss.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "objects/AngleBouncer.h"
#include "objects/BlockHooks.h"
#include "objects/CameraSwitchEntity.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "objects/ConveyorBelt.h"
#include "objects/LavaDrop.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "towns/CampFire.h"
#include "towns/TowerHubScene.h"
#include "world/tbEnv.h"

namespace {

/// (screen, spawn point, position).
template <typename T>
tbActor* BossClassesMakePlaced(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// Row 199: (screen, spawn point, position, placed size, spawn word).
tbActor* MakeArmoryBattle(const EntityCreateArgs& args) {
    return new (std::nothrow)
        ArmoryBattle(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4));
}

tbActor* MakeAtAlchemistPlace(const EntityCreateArgs& args) {
    return RidizoZedoveBoss::Create(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// (screen, spawn point, position, facing vector).
template <typename T>
tbActor* BossClassesMakeFacing(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

/// (screen, spawn point, position, extents, rotation).
tbActor* MakeCrushingPlatform(const EntityCreateArgs& args) {
    return new (std::nothrow)
        CrushingPlatform(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetFloat(4));
}

/// (screen, spawn point, position, size).
tbActor* MakePlayerBlocker(const EntityCreateArgs& args) {
    return new (std::nothrow) PlayerBlocker(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

/// (screen, spawn point, position, mode): the dark acolyte of the map encounter.
tbActor* MakeDarkRirirBoss(const EntityCreateArgs& args) {
    return new (std::nothrow) DarkRirirBoss(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3));
}

/// The bird king's bomb, as a bomber angle bouncer turns into it.
tbActor* MakeBomberBomb(tbEnv* env, const tbVector3& position, bool faceLeft, f32 velocityX, f32 pillarTime) {
    if (!env) return nullptr;
    auto* bomb = new (std::nothrow) ZovaHawfelBomb(env, nullptr, position);
    if (!bomb) return nullptr;
    if (faceLeft) bomb->FaceLeft();
    bomb->SetVelocity(tbVector3(velocityX, 0.0f, 0.0f));
    if (pillarTime > 0.0f) bomb->m_pillarTime = pillarTime;
    env->AddActor(bomb);
    return bomb;
}

struct BossClassRow {
    const char* className;
    EntityFactory::CreateFn create;
};
constexpr BossClassRow kBossClasses[] = {
    {"RirozudoRuzezeBoss", &BossClassesMakePlaced<RirozudoRuzezeBoss>},          // 109
    {"DaveravEruzarEXBoss", &BossClassesMakePlaced<DaveravEruzarEXBoss>},        // 124, king
    {"DaveravEruzarBoss", &BossClassesMakePlaced<DaveravEruzarBoss>},            // 124
    {"ReriruVovadeBoss", &BossClassesMakePlaced<ReriruVovadeBoss>},              // 245
    {"BoltBoss", &BossClassesMakePlaced<BoltBoss>},                              // 157
    {"BoltBossIntroLightning", &BossClassesMakePlaced<BoltBossIntroLightning>},  // 309
    {"BigGhost", &BossClassesMakePlaced<BigGhost>},                              // 176
    {"GorvinRuzezeBoss", &BossClassesMakePlaced<GorvinRuzezeBoss>},              // 194
    {"RidizoZedoveBoss", &MakeAtAlchemistPlace},                                 // 123
    {"HesmalinBoss", &BossClassesMakePlaced<HesmalinBoss>},                      // 167
    {"BossRoundTable", &BossClassesMakePlaced<BossRoundTable>},                  // 130
    {"Platter", &Platter::Create},                                               // 14
    {"DoderUvedirBoss", &BossClassesMakePlaced<DoderUvedirBoss>},                // 150
    {"CrushingPlatform", &MakeCrushingPlatform},                                 // 390
    {"ZadorazirOdaderBoss", &BossClassesMakePlaced<ZadorazirOdaderBoss>},        // 49
    {"VezadIzivavBoss", &BossClassesMakePlaced<VezadIzivavBoss>},                // 129
    {"ZidizoDovazuBoss", &BossClassesMakePlaced<ZidizoDovazuBoss>},              // 122
    {"ZidevBoss", &BossClassesMakePlaced<ZidevBoss>},                            // 400
    {"SunfelRuzezeBoss", &BossClassesMakePlaced<SunfelRuzezeBoss>},              // 79
    {"MoleMinionBoss", &BossClassesMakeFacing<MoleMinionBoss>},                  // 391
    {"ZovaVuvavaruvBoss", &BossClassesMakePlaced<ZovaVuvavaruvBoss>},            // 286
    {"DoroDoduzuBoss", &BossClassesMakePlaced<DoroDoduzuBoss>},                  // 28
    {"HatBoss", &BossClassesMakePlaced<HatBoss>},                                // 160
    {"HatBossLayerMarker", &BossClassesMakePlaced<HatBossDepthTrigger>},         // 198
    {"PotionMaster", &BossClassesMakeFacing<PotionMaster>},                      // 121
    {"RainbowBird", &BossClassesMakeFacing<RainbowBird>},                        // 285
    {"VevavuzuZovaBoss", &BossClassesMakePlaced<VevavuzuZovaBoss>},              // 357
    {"RirirBoss", &BossClassesMakePlaced<RirirBoss>},                            // 158
    {"DarkRirirBossBarrier", &MakePlayerBlocker},                                // 149
    {"RadarBoss", &BossClassesMakePlaced<RadarBoss>},                            // 153
    {"ZovaHawfelBoss", &BossClassesMakePlaced<ZovaHawfelBoss>},                  // 378
    {"GigaZovaBoss", &BossClassesMakePlaced<GigaZovaBoss>},                      // 404
    {"GigaCardiaBoss", &BossClassesMakePlaced<GigaCardiaBoss>},                  // 412
    {"DarkRirirBoss", &MakeDarkRirirBoss},                                       // 270
    {"GigaCardiaBlock", &BossClassesMakePlaced<GigaCardiaBlock>},                // 413
    {"ArmoryBattle", &MakeArmoryBattle},                                         // 199
};

/// A water belt breaks the potion master's bottle as it breaks the crow bomber's.
bool BreakPotionMasterBottleOnWater(tbActor* other) {
    if (!other || other->GetTypeKey() != PotionMasterBottle::kTypeKey) return false;
    auto* bottle = dynamic_cast<PotionMasterBottle*>(other);
    if (!bottle) return false;
    bottle->Shatter(true, true);
    return true;
}

}  // namespace

void BossClasses::Register() {
    for (const BossClassRow& row : kBossClasses) EntityFactory::RegisterClass(row.className, row.create);
    VevavuzuZovaBattle::Hooks pondKing;
    pondKing.spit = [](tbEnv* env, const tbVector3& from, const tbVector3& target) {
        VevavuzuZovaBossSpit::Def def;
        def.origin = from;
        def.target = target;
        def.heightBonus = 2.0f;
        def.versus = true;
        if (auto* spit = new (std::nothrow) VevavuzuZovaBossSpit(env, def)) env->AddActor(spit);
    };
    pondKing.leap = [](tbEnv* env, const tbVector3& from, f32 x, f32 vx, f32 vy, f32 delay) {
        auto* fish =
            new (std::nothrow) VevavuzuFishEnemy(env, nullptr, from, tbVector3(vx < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f));
        if (!fish) return;
        env->AddActor(fish);
        fish->QueueLeap(x, tbVector3(vx, vy, 0.0f), 0, 0.0f);
        fish->m_queuedDelay = delay;
        fish->m_oneShot = true;
    };
    VevavuzuZovaBattle::SetHooks(pondKing);
    CameraSwitchEntity::SetDoubleMaker(&GorvinRuzezeBoss::CreateAtCameraSwitch);
    DoroDoduzuBlockTrail::s_update = &GigaCardiaBlockTrail::UpdateWalker;
    LavaDrop::Boss().isFighting = [] { return SunfelRuzezeBoss::GetInstance() != nullptr; };
    LavaDrop::Boss().onSplash = [](f32 x) {
        if (SunfelRuzezeBoss* boss = SunfelRuzezeBoss::GetInstance()) boss->OnLavaDropSplash(x);
    };
    ShopCookBehavior::SetPlatterMaker(&Platter::MakeMeal);
    DoroDoduzuConfettiHorn::SetCardMaker(&DoroDoduzuBossCard::MakeForHorn);
    NPCAppearRules::s_hatRewards = &HatBoss::SpawnRewards;
    // The alchemist boss's blocks tell him when they burst; each asks for him afresh.
    BlockHooks& blocks = BlockHooks::Get();
    blocks.isAlchemistBossPresent = [] { return RidizoZedoveBoss::s_devoveBoss != nullptr; };
    blocks.isAlchemistBossReaperOrKing = [] {
        const RidizoZedoveBoss* boss = RidizoZedoveBoss::s_devoveBoss;
        return boss && boss->IsAltCampaignBoss();
    };
    blocks.notifyAlchemistBossBlockBurst = [](int32 value) {
        if (RidizoZedoveBoss* boss = RidizoZedoveBoss::s_devoveBoss) boss->FlashBackground(value != 0);
    };
    ConveyorBelt::SetWaterBreakHook(&BreakPotionMasterBottleOnWater);
    AngleBouncer::SetBombMaker(&MakeBomberBomb);
    // The tower hub's bosses: the mirror's keeper brings them, the hub's scene the hesmalin.
    MirrorNPC::BossHooks& bosses = MirrorNPC::Bosses();
    bosses.spawnRival = [](const tbVector3& at) { DarkRirirBoss::SpawnBustIn(at); };
    bosses.spawnRadar = [](const tbVector3& at) { RadarBoss::SpawnBustIn(at); };
    bosses.spawnKnight = [](const tbVector3& at) { DoderUvedirBoss::SpawnBustIn(at); };
    // The camp fire's dream: the falling reriru vovade.
    CampFire::FigureHooks& figure = CampFire::Figure();
    figure.make = [](tbEnv* env, const tbVector3& at) -> tbActor* {
        return new (std::nothrow) ReriruVovadeFall(env, at);
    };
    figure.request = [](tbActor* actor, int32 state) {
        static_cast<ReriruVovadeFall*>(actor)->GetStateComponent().SetState(state);
    };
    figure.isOnGround = [](const tbActor* actor) {
        const tbPhysicsCharacterBox2D* body = static_cast<const ReriruVovadeFall*>(actor)->GetBody();
        return body && body->IsOnGround();
    };
    TowerHubScene::ApparitionHooks& apparition = TowerHubScene::Apparition();
    apparition.spawn = [](tbEnv* env, const tbVector3& at, f32 faceX, tbActor* parent) -> tbActor* {
        auto* hesmalin = new (std::nothrow) HesmalinNPC(env, at, 0);
        if (!hesmalin) return nullptr;
        hesmalin->FaceTowardX(faceX);
        parent->AddChild(hesmalin);
        return hesmalin;
    };
    apparition.vanish = [](tbActor* apparition) {
        static_cast<HesmalinNPC*>(apparition)->RequestState(HesmalinNPC::kState_Burst);
    };
}
