#include "bosses/ArmoryBattle.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "npc/NPCPasserbyRect.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace {

/// The guard variants the waves send in.
constexpr int32 kArmoryGuard = 201, kArmoryGuardShield = 202, kArmoryGuardCaptain = 203;
/// The NPCs the level places, and the ones the event makes for itself (which the searches for
/// the level's own must not meet).
constexpr int32 kArmoryLevelNpcKey = 90;
constexpr uint32 kArmoryMaxLevelNpcs = 30;
constexpr int32 kArmoryPasserbyRectKey = 143;
constexpr uint8 kArmoryMaxMinionPoints = 255;
/// The spawn point is not used again / is kept for good.
constexpr uint32 kArmoryPersistGone = 2, kArmoryPersistKept = 4;

struct ArmoryRecordRow {
    int32 entityType;
    bool right;  ///< at "marker_lr", facing left; else at "marker_ll", facing right
};
constexpr ArmoryRecordRow kArmoryRecords[ArmoryBattle::kSpawnRecordCount] = {
    {kArmoryGuard, false},       {kArmoryGuard, true},       {kArmoryGuard, false},       {kArmoryGuard, true},
    {kArmoryGuardShield, false}, {kArmoryGuardShield, true}, {kArmoryGuardCaptain, true},
};

// Townsfolk: placed inside the arena, away from its walls; they run at 10 to 20.
constexpr f32 kArmoryFolkInset = 3.2f;
constexpr f32 kArmoryFolkSpeedMin = 10.0f, kArmoryFolkSpeedMax = 20.0f;
// Crowds: 6 to 8 knights on the left, 3 to 5 on the right, at 8 to 15.
constexpr int32 kArmoryLeftBase = 6, kArmoryRightBase = 3, kArmoryCrowdSpread = 3;
constexpr f32 kArmoryCrowdSpeedBase = 8.0f, kArmoryCrowdSpeedSpread = 7.0f;
constexpr f32 kArmoryLeftMinX = -9.6f, kArmoryLeftMaxX = -3.2f;
constexpr f32 kArmoryRightMinX = 51.2f, kArmoryRightMaxX = 59.2f;
constexpr f32 kArmoryCameraNear = 16.0f, kArmoryCameraFar = 20.8f;
// Deck NPCs: on the ship's deck, 22.4 above the arena's floor.
constexpr f32 kArmoryDeckHeight = 22.4f;
constexpr f32 kArmoryDeckFirstX = 19.2f, kArmoryDeckSpan = 32.0f, kArmoryDeckJokerX = 11.2f;
constexpr f32 kArmoryDeckLimitX = 17.6f;

f32 ArmoryUnit() { return tbRandom::UnitF(); }
f32 ArmoryRandomSign() { return (tbRandom::Next() & 1u) != 0 ? -1.0f : 1.0f; }

}  // namespace

const char* const ArmoryBattle::kShipLayers[kShipLayerCount] = {"PF_SHIP",     "PF_BGClose_SHIP", "CLOSE_HOUSES_SHIP",
                                                                "PFMG_SHIP",   "PF_BG1_SHIP",     "PF_BG2_SHIP",
                                                                "PF_BG3_SHIP", "LADDER",          "LADDER_HIDE"};

const char* const ArmoryBattle::kTownsfolkBundles[kTownsfolkCount] = {
    "NPCs/lumben.anb", "NPCs/shoresman.anb", "NPCs/nombot.anb",  "NPCs/genericRuzeze.anb", "NPCs/maiden.anb",
    "NPCs/tunic.anb",  "NPCs/bagFella.anb",  "NPCs/peacock.anb", "NPCs/mushroom.anb",      "NPCs/lashetGrands.anb"};

const char* const ArmoryBattle::kCrowdBundle = "NPCs/genericRuzeze.anb";

ArmoryBattle::ArmoryBattle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size,
                           int32 spawnWord)
    : tbActor(env, spawnPoint), m_state(this), m_spawnWord(spawnWord) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    // The battle's floor and the ladder are out of the way until the minions come back.
    SetLayerCollision("collision_soft", 0, 0);
    SetLayerCollision("ladder", 0, 0);

    const bool done = IsDone();
    const int32 mode = g_sessionManager.GetEntryMarker();
    if (mode == SessionManager::kEntry_Catapult) {
        if (done) {
            ShowPostBattleNPCs(false, false);
            SetShipLayersVisible(false);
        }
        m_state.SetState(kState_Idle);
        return;
    }
    const int32 start = ChooseStartState(mode, done, AirshipHubScene::s_hubEvent);
    if (start != kState_Idle) {
        m_arena.GetCenterRef() = position;
        m_arena.GetHalfExtentsRef() = tbVector3(std::fabs(size.x) * 0.05f, std::fabs(size.y) * 0.05f, 0.0f);
        BuildWaves();
    }
    m_state.SetState(start);
}

ArmoryBattle::~ArmoryBattle() {
    // A battle that outlives the event must not call back into it nor read its records.
    if (BattleBar* battle = GetBattle()) {
        battle->SetCompletionCallback(nullptr, nullptr);
        battle->SetFlag(kFlag_DestroyPending);
    }
}

int32 ArmoryBattle::ChooseStartState(int32 entryMode, bool done, int32 hubScene) {
    if (entryMode == SessionManager::kEntry_Catapult) return kState_Idle;
    if (entryMode == SessionManager::kEntry_Enter && !done) return kState_Idle;
    int32 state = kState_SetUp;
    if (entryMode == SessionManager::kEntry_WaveA) state = kState_BattleCall;
    if (entryMode == SessionManager::kEntry_WaveB || done) state = kState_Done;
    if (hubScene == kHubSceneBattle) state = kState_BattleCall;
    return state;
}

void ArmoryBattle::AccelerateShip(tbVector3& velocity, f32 dt) {
    velocity.y = std::fmin(velocity.y + kShipAccelY * dt, kShipMaxSpeedY);
    velocity.x = std::fmin(velocity.x + kShipAccelX * dt, kShipMaxSpeedX);
}

// --- Waves -------------------------------------------------------------------------------------

void ArmoryBattle::BuildWaves() {
    tbSpawnManager* spawns = Spawns();
    auto marker = [spawns](const char* name) {
        if (spawns && spawns->FindMarker(name)) return spawns->GetMarkerPosition(name);
        tbLog("ArmoryBattle: the level has no marker \"%s\"; its guards come in at the origin\n", name);
        return tbVector3();
    };
    const tbVector3 left = marker("marker_ll");
    const tbVector3 right = marker("marker_lr");
    for (int32 i = 0; i < kSpawnRecordCount; ++i) {
        BattleBarSpawnDef& record = m_records[i];
        record = BattleBarSpawnDef();
        record.entityType = kArmoryRecords[i].entityType;
        record.position = kArmoryRecords[i].right ? right : left;
        record.scale = tbVector3(kArmoryRecords[i].right ? -1.0f : 1.0f, 1.0f, 1.0f);
        record.delay = 0.0f;
        record.countsAsEnemy = 1;
    }
    m_waves.Clear();
    // Threshold 0: each wave waits until every guard of the ones before has fallen.
    AddWave(0, 0.0f, {0, 1});
    AddWave(0, 0.0f, {4, 5, 2, 3});
    AddWave(0, 0.0f, {0, 1, 2, 3});
    AddWave(0, 0.0f, {6, 4, 5});
}

bool ArmoryBattle::AddWave(uint32 threshold, f32 startDelay, std::initializer_list<int32> records) {
    const BattleBarSpawnDef* list[kSpawnRecordCount * 2];
    int32 count = 0;
    for (int32 index : records) {
        if (index < 0 || index >= kSpawnRecordCount || count >= int32(TB_ARRAY_SIZE(list))) {
            tbLog("ArmoryBattle: a wave names spawn record %d of %d; it is refused\n", index, kSpawnRecordCount);
            return false;
        }
        list[count++] = &m_records[index];
    }
    // The table refuses (and logs) a wave past its four.
    return m_waves.AddWave(threshold, startDelay, list, count);
}

BattleBar* ArmoryBattle::CreateBattleBar() {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    if (BattleBar* running = GetBattle()) return running;
    auto* battle = new (std::nothrow) BattleBar(env, GetPosition());
    if (!battle) return nullptr;
    battle->SetCompletionCallback(&ArmoryBattle::OnBattleFinished, this);
    battle->SetWaves(m_waves.MakeTable(), true);
    env->AddActor(battle);
    m_battle.Set(battle);
    return battle;
}

void ArmoryBattle::OnBattleFinished(void* armoryBattle) {
    auto* event = static_cast<ArmoryBattle*>(armoryBattle);
    if (!event) return;
    event->m_battle.Set(nullptr);
    event->m_state.SetState(kState_Victory);
}

// --- The level's NPCs and layers -----------------------------------------------------------------

void ArmoryBattle::ShowPostBattleNPCs(bool hide, bool hideShip) {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kArmoryMaxLevelNpcs];
    const uint32 count = env->FindActorsByType(kArmoryMaxLevelNpcs, found, kArmoryLevelNpcKey);
    for (uint32 i = 0; i < count; ++i) {
        tbActor* actor = found[i];
        tbSpawnPoint* point = actor->GetSpawnPoint();
        const char* post = point ? point->GetProperty("postBattle") : nullptr;
        if (!post) {
            if (point) point->SetPersistMode(kArmoryPersistGone);
            actor->SetFlag(kFlag_DestroyPending);
            continue;
        }
        const bool hidden = (hideShip && std::strcmp(post, "ship") == 0) || hide;
        if (auto* npc = dynamic_cast<NPCEntity*>(actor); npc && npc->GetAnim()) npc->GetAnim()->SetVisible(!hidden);
    }
}

void ArmoryBattle::RespawnArmorerMinions() {
    tbSpawnManager* spawns = Spawns();
    if (!spawns) return;
    tbSpawnPoint* points[kArmoryMaxMinionPoints];
    const uint8 count = spawns->FindSpawnPointsOfType(points, kArmoryMaxMinionPoints, uint32(kArmoryLevelNpcKey));
    for (uint8 i = 0; i < count; ++i) {
        const char* behavior = points[i]->GetProperty("behavior");
        if (!behavior || std::strcmp(behavior, "armorerMinion") != 0) continue;
        points[i]->SetKeptValue(0, 1.0f);
        points[i]->Spawn(GetEnv()->GetRootActor(), false);
        points[i]->SetPersistMode(kArmoryPersistKept);
    }
}

void ArmoryBattle::SetLayerCollision(const char* layer, uint32 category, uint32 mask) {
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    const int32 index = level ? level->FindLayerIndex(layer) : -1;
    if (index < 0) {
        tbLog("ArmoryBattle: the level has no collision layer \"%s\"; its collision stays\n", layer);
        return;
    }
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
    const uint32 count = level->GetLayerBodyCount(index);
    for (uint32 i = 0; bodies && i < count; ++i) {
        if (bodies[i]) bodies[i]->SetCollisionFilter(category, mask);
    }
}

void ArmoryBattle::SetShipLayersVisible(bool visible) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (!layers || !layers->IsSetup()) return;
    for (const char* name : kShipLayers) {
        const int32 index = layers->GetLayerIndex(name);
        if (index >= 0) layers->SetLayerVisible(index, visible);
    }
}

void ArmoryBattle::SetPasserbyFlag() {
    tbActor* found = nullptr;
    if (GetEnv() && GetEnv()->FindActorsByType(1, &found, kArmoryPasserbyRectKey) == 1) {
        if (auto* rect = dynamic_cast<NPCPasserbyRect*>(found)) rect->SetEventFlag(true);
    }
}

tbSpawnManager* ArmoryBattle::Spawns() const {
    auto* env = dynamic_cast<gkEnv*>(GetEnv());
    return env ? env->GetSpawnManager() : nullptr;
}

// --- Townsfolk, crowds and the deck ---------------------------------------------------------------

NPCEntity* ArmoryBattle::MakeNPC(const tbVector3& at, const char* bundle) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    auto* npc = new (std::nothrow) NPCEntity(env, nullptr, at, tbVector3(1.0f, 1.0f, 1.0f), m_spawnWord, bundle);
    if (!npc) return nullptr;
    npc->SetTypeKey(NPCEntity::kSceneFigureTypeKey);
    npc->SetCullMode(kCull_Never);
    env->AddActor(npc);
    return npc;
}

NPCEntity* ArmoryBattle::GetTownsfolk(int32 index) const {
    return index >= 0 && index < kTownsfolkCount ? static_cast<NPCEntity*>(m_folk[index].Get()) : nullptr;
}
NPCEntity* ArmoryBattle::GetLeftCrowd(int32 index) const {
    return index >= 0 && index < m_left.count ? static_cast<NPCEntity*>(m_left.slots[index].Get()) : nullptr;
}
NPCEntity* ArmoryBattle::GetRightCrowd(int32 index) const {
    return index >= 0 && index < m_right.count ? static_cast<NPCEntity*>(m_right.slots[index].Get()) : nullptr;
}

void ArmoryBattle::SpawnTownsfolk() {
    RemoveTownsfolk();
    const tbVector3 lo = m_arena.GetMin(), hi = m_arena.GetMax();
    const Player* hero = Hero();
    for (int32 i = 0; i < kTownsfolkCount; ++i) {
        const f32 x = tbRandom::RangeF(lo.x + kArmoryFolkInset, hi.x - kArmoryFolkInset);
        NPCEntity* npc = MakeNPC(tbVector3(x, lo.y, 0.0f), kTownsfolkBundles[i]);
        if (!npc) continue;
        npc->PlaySequence("idle", -1);
        f32 speed = tbRandom::RangeF(kArmoryFolkSpeedMin, kArmoryFolkSpeedMax);
        // Everyone runs away from the hero.
        if (hero && x < hero->GetPosition().x) speed = -speed;
        npc->FaceDirection(speed);
        m_folk[i].Set(npc);
        m_folkVelocity[i] = tbVector3(speed, 0.0f, 0.0f);
    }
}

void ArmoryBattle::WalkTownsfolk() {
    const f32 dt = m_state.GetDeltaTime();
    for (int32 i = 0; i < kTownsfolkCount; ++i) {
        NPCEntity* npc = GetTownsfolk(i);
        if (!npc) continue;
        const f32 vx = m_folkVelocity[i].x;
        npc->PlaySequence("walk", -1, TownsfolkAnimRate(vx), false);
        npc->SetPosition(npc->GetPosition() + m_folkVelocity[i] * dt);
        npc->FaceDirection(vx);
    }
}

void ArmoryBattle::SpawnCrowd(Crowd& crowd, int32 size, f32 x0, f32 x1, bool faceLeft) {
    for (int32 i = 0; i < crowd.count; ++i) {
        if (tbActor* old = crowd.slots[i].Get()) old->SetFlag(kFlag_DestroyPending);
        crowd.slots[i].Set(nullptr);
    }
    crowd.count = 0;
    const f32 y = m_arena.GetMin().y;
    for (int32 i = 0; i < size && crowd.count < kCrowdMax; ++i) {
        NPCEntity* npc = MakeNPC(tbVector3(tbRandom::RangeF(x0, x1), y, 0.0f), kCrowdBundle);
        if (!npc) continue;
        npc->PlaySequence("walk", -1);
        if (faceLeft) npc->FaceLeft();
        crowd.slots[crowd.count].Set(npc);
        crowd.velocity[crowd.count] =
            tbVector3(kArmoryCrowdSpeedBase + ArmoryUnit() * kArmoryCrowdSpeedSpread, 0.0f, 0.0f);
        ++crowd.count;
    }
}

void ArmoryBattle::SpawnLeftRuzezes(bool aroundCamera) {
    const int32 size = int32(tbRandom::Next() % uint32(kArmoryCrowdSpread)) + kArmoryLeftBase;
    const f32 base = aroundCamera ? CameraPosition().x : m_arena.GetMin().x;
    const f32 x0 = aroundCamera ? base - kArmoryCameraFar : base + kArmoryLeftMinX;
    const f32 x1 = aroundCamera ? base - kArmoryCameraNear : base + kArmoryLeftMaxX;
    SpawnCrowd(m_left, size, x0, x1, false);
}

void ArmoryBattle::SpawnRightRuzezes(bool aroundCamera) {
    const int32 size = int32(tbRandom::Next() % uint32(kArmoryCrowdSpread)) + kArmoryRightBase;
    const f32 base = aroundCamera ? CameraPosition().x : m_arena.GetMin().x;
    const f32 x0 = aroundCamera ? base + kArmoryCameraNear : base + kArmoryRightMinX;
    const f32 x1 = aroundCamera ? base + kArmoryCameraFar : base + kArmoryRightMaxX;
    SpawnCrowd(m_right, size, x0, x1, aroundCamera);
}

void ArmoryBattle::WalkRuzezes(bool leaving) {
    const f32 dt = m_state.GetDeltaTime();
    auto walk = [&](const Crowd& crowd, f32 towards) {
        for (int32 i = 0; i < crowd.count; ++i) {
            auto* npc = static_cast<NPCEntity*>(crowd.slots[i].Get());
            if (!npc) continue;
            const f32 speed = crowd.velocity[i].x;
            // Leaving, each crowd turns back the way it came, at half speed.
            const f32 vx = leaving ? -towards * speed * 0.5f : towards * speed;
            npc->PlaySequence("walk", -1, leaving ? 1.0f : CrowdAnimRate(speed), false);
            npc->SetPosition(npc->GetPosition() + tbVector3(vx * dt, 0.0f, 0.0f));
            npc->FaceDirection(vx);
        }
    };
    walk(m_left, 1.0f);
    walk(m_right, -1.0f);
}

void ArmoryBattle::CheerRuzezes() {
    auto cheer = [](const Crowd& crowd) {
        for (int32 i = 0; i < crowd.count; ++i) {
            auto* npc = static_cast<NPCEntity*>(crowd.slots[i].Get());
            if (npc) npc->PlaySequence((tbRandom::Next() & 1u) != 0 ? "celebrate" : "idle", -1);
        }
    };
    cheer(m_left);
    cheer(m_right);
}

void ArmoryBattle::RemoveCrowds() {
    for (int32 i = 0; i < kCrowdMax; ++i) {
        if (tbActor* npc = m_left.slots[i].Get()) npc->SetFlag(kFlag_DestroyPending);
        if (tbActor* npc = m_right.slots[i].Get()) npc->SetFlag(kFlag_DestroyPending);
        m_left.slots[i].Set(nullptr);
        m_right.slots[i].Set(nullptr);
    }
    m_left.count = m_right.count = 0;
}

void ArmoryBattle::RemoveTownsfolk() {
    for (tbActorRef& ref : m_folk) {
        if (tbActor* npc = ref.Get()) npc->SetFlag(kFlag_DestroyPending);
        ref.Set(nullptr);
    }
}

void ArmoryBattle::SpawnDeckNPCs() {
    RemoveTownsfolk();
    const tbVector3 lo = m_arena.GetMin();
    const f32 y = lo.y + kArmoryDeckHeight;
    for (int32 i = 0; i < kTownsfolkCount; ++i) {
        const bool joker = i == 0;
        const f32 x = joker ? lo.x + kArmoryDeckJokerX : lo.x + kArmoryDeckFirstX + (f32(i) / 10.0f) * kArmoryDeckSpan;
        NPCEntity* npc = MakeNPC(tbVector3(x, y, 0.0f), kTownsfolkBundles[i]);
        if (!npc) continue;
        f32 speed = 0.0f;
        if (joker) {
            npc->FaceRight();
            npc->PlaySequence("jokeReact", -1);
        } else {
            npc->PlaySequence("idle", -1, 2.0f);
            speed = (2.0f + ArmoryUnit() * 2.0f) * ArmoryRandomSign();
            npc->FaceDirection(speed);
            m_deckTimer[i] = 0.1f + ArmoryUnit() * 0.1f;
        }
        m_folk[i].Set(npc);
        m_folkVelocity[i] = tbVector3(speed, 0.0f, 0.0f);
    }
    m_deckLeftLimit = lo.x + kArmoryDeckLimitX;
}

void ArmoryBattle::UpdateDeckNPCs() {
    const f32 dt = m_state.GetDeltaTime();
    const bool walking = m_state.GetState() > kState_LiftOff;
    for (int32 i = 0; i < kTownsfolkCount; ++i) {
        NPCEntity* npc = GetTownsfolk(i);
        if (!npc) continue;
        f32 step = 0.0f;
        if (i > 0 && walking) {
            f32& vx = m_folkVelocity[i].x;
            npc->PlaySequence("walk", -1, DeckAnimRate(vx), false);
            npc->FaceDirection(vx);
            m_deckTimer[i] -= dt;
            if (m_deckTimer[i] <= 0.0f) {
                m_deckTimer[i] = 0.05f + ArmoryUnit() * 0.05f;
                vx = (8.0f + ArmoryUnit() * 4.0f) * ArmoryRandomSign();
            }
            step = vx * dt;
        }
        tbVector3 at = npc->GetPosition() + m_shipVelocity * dt + tbVector3(step, 0.0f, 0.0f);
        if (i > 0 && at.x <= m_deckLeftLimit) {
            // The deck's left end turns a walker back.
            m_deckTimer[i] = 0.05f + ArmoryUnit() * 0.05f;
            m_folkVelocity[i].x = 8.0f + ArmoryUnit() * 4.0f;
            at.x = m_deckLeftLimit;
        }
        npc->SetPosition(at);
    }
    m_deckLeftLimit += m_shipVelocity.x * dt;
}

void ArmoryBattle::UpdateShipDeparture() {
    const f32 dt = m_state.GetDeltaTime();
    AccelerateShip(m_shipVelocity, dt);
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (!layers || !layers->IsSetup()) return;
    for (const char* name : kShipLayers) {
        const int32 index = layers->GetLayerIndex(name);
        if (index < 0) continue;
        const tbVector3 offset = layers->GetLayerOffset(index) + m_shipVelocity * dt;
        layers->SetLayerOffset(index, offset.x, offset.y, offset.z);
    }
}
