#include "objects/Checkpoint.h"

#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "combat/CombatFlags.h"
#include "core/tbAssert.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr Checkpoint::GemRow kGems[Checkpoint::kGemCount] = {
    {"igniteSilver", "idleSilver", 210, 1},    {"igniteSapphire", "idleSapphire", 250, 5},
    {"igniteEmerald", "idleEmerald", 350, 10}, {"igniteGold", "idleGold", 500, 20},
    {"igniteRuby", "idleRuby", 750, 50},       {"igniteDiamond", "idleDiamond", 1000, 200},
};

const tbVector3 kTriggerLift(0.0f, 3.2f, 0.0f);
constexpr f32 kTriggerHalfX = 1.2f, kTriggerHalfY = 4.0f, kTriggerHalfZ = 1.0f;
constexpr f32 kCooldown = 1.0f;
constexpr f32 kPlayerStartShift = 1.4f;
constexpr uint32 kHitAnswer = 33;
/// Attacks that pass a checkpoint by: sparks of its own kind, thrown things, blasts and the
/// moves that only carry a hero along.
constexpr int32 kCheckpointIgnoredTypes[] = {16, 32, 41, 43, 2, 7, 10, 11, 17, 18, 27, 28, 29, 39};
constexpr uint32 kHitFlag_PassThrough = 0x40000;
constexpr uint32 kCheckpointHitFlag_Spectral = 0x4000000;
constexpr uint32 kCheckpointHitFlag_Repeating = 0x2000000;

bool IsIgnoredType(int32 type) {
    for (int32 ignored : kCheckpointIgnoredTypes) {
        if (ignored == type) return true;
    }
    return false;
}

CheckpointRecord MakeRecord(const tbVector3& position, int32 order) {
    CheckpointRecord record = g_sessionManager.GetCheckpoint();
    record.m_position = position;
    record.m_levelId = tbGameFlow::GetState();
    record.m_order = order;
    record.m_valid = true;
    return record;
}

tbSpawnManager* SpawnManagerOfCurrentScreen() { return g_currentEnv ? g_currentEnv->GetSpawnManager() : nullptr; }

}  // namespace

const Checkpoint::GemRow& Checkpoint::GetGem(int32 gem) { return kGems[(gem >= 0 && gem < kGemCount) ? gem : 0]; }

const tbVector3& Checkpoint::GetRespawnOffset() { return gkEnv::kCheckpointRespawnOffset; }

Checkpoint::Checkpoint(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    if (spawnPoint) m_order = spawnPoint->GetPropertyInt("ORDER", 0);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->SetOwnerEntity(this);
    m_combat->SetRoundUpDamage(true);
    m_combat->SetHealthAndMax(kDefaultHealth);
    SetPosition(position);
    if (m_order == 1 && g_sessionManager.IsFlagSet(kTimedRunFlag)) m_unbreakable = 1;
    g_sessionManager.RefCheckpoint().m_word = m_order;
}

Checkpoint::~Checkpoint() = default;

void Checkpoint::Update(float dt) {
    if (!m_lit && !m_combat->IsDead()) {
        const tbShape box(GetPosition() + m_triggerOffset + kTriggerLift, kTriggerHalfX, kTriggerHalfY, kTriggerHalfZ);
        if (PlayerUtil::IsAnyActivePlayerInShape(box)) Activate();
    }
    if (m_hitCooldown > 0.0f) m_hitCooldown -= dt;
    tbActor::Update(dt);
}

void Checkpoint::Activate() {
    m_lit = 1;
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(1, 1.0f);
    g_sessionManager.SetCheckpoint(MakeRecord(GetPosition() + GetRespawnOffset(), m_order));
}

uint32 Checkpoint::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (attack.HasFlags(kHitFlag_PassThrough | kCheckpointHitFlag_Spectral)) return 0;
    if (m_combat->IsDead()) return 0;
    if (attack.HasFlags(kCheckpointHitFlag_Repeating) && m_hitCooldown > 0.0f) return 0;
    if (IsIgnoredType(type)) return 0;
    return kHitAnswer;
}

void Checkpoint::PrepareHit(AttackData& attack) { attack.SetDamage(m_unbreakable ? 0.0f : 1.0f); }

void Checkpoint::OnDamaged(const AttackData& attack) {
    if (attack.HasFlags(kCheckpointHitFlag_Repeating)) m_hitCooldown = kCooldown;
    // Striking an unlit torch lights it.
    if (!m_lit) Activate();
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, m_combat->GetHealth());
}

void Checkpoint::OnKilled(const AttackData&) {
    m_combat->SetDead(true);
    if (tbSpawnPoint* point = GetSpawnPoint()) {
        point->SetKeptValue(0, -1.0f);
        point->SetKeptValue(1, 0.0f);
    }
    UpdateRespawnPoint();
}

bool Checkpoint::IsIntact() const { return !m_combat->IsDead(); }

void Checkpoint::Shatter() {
    if (m_unbreakable || m_combat->IsDead()) return;
    m_combat->SetHealth(1.0f);
    AttackData hit;
    hit.SetDamage(1.0f);
    m_combat->ApplyHit(kHitFlag_Damage, hit);
}

int32 Checkpoint::GetCrackStage() const {
    const f32 maximum = m_combat->GetMaxHealth();
    const int32 lost = int32(maximum - m_combat->GetHealth());
    const int32 cap = int32(maximum) - 1;
    return lost < cap ? lost : cap;
}

void Checkpoint::UpdateRespawnPoint() {
    tbSpawnManager* spawns = SpawnManagerOfCurrentScreen();
    if (!spawns) return;
    tbSpawnPoint* torches[kMaxListed] = {};
    const int32 count = spawns->FindSpawnPointsOfType(torches, uint8(kMaxListed), uint32(kTypeKey));
    int32 best = -1;
    int32 bestOrder = 0;
    for (int32 i = 0; i < count; ++i) {
        const tbSpawnPoint* torch = torches[i];
        if (torch->GetKeptValue(0) < 0.0f || torch->GetKeptValue(1) != 1.0f) continue;
        const int32 order = torch->GetPropertyInt("ORDER", 0);
        if (best < 0 || order > bestOrder) {
            best = i;
            bestOrder = order;
        }
    }
    if (best >= 0) {
        g_sessionManager.SetCheckpoint(MakeRecord(torches[best]->GetPosition(), bestOrder));
        return;
    }
    tbSpawnPoint* starts[kMaxListed] = {};
    if (spawns->FindSpawnPointsOfType(starts, uint8(kMaxListed), uint32(kPlayerStartType)) > 0) {
        const tbVector3 start = starts[0]->GetPosition() - tbVector3(kPlayerStartShift, 0.0f, 0.0f);
        g_sessionManager.SetCheckpoint(MakeRecord(start, -1));
        return;
    }
    g_sessionManager.RefCheckpoint().m_valid = false;
}

void Checkpoint::WriteSummary(const tbSpawnPoint* spawnPoint, int32 index) {
    if (!spawnPoint) return;
    if (index < 0 || index >= SessionManager::kCheckpointTableSize) {
        tbLog("Checkpoint: the summary keeps %d checkpoints; torch %d is not written\n",
              SessionManager::kCheckpointTableSize, index);
        return;
    }
    CheckpointTableEntry& entry = g_sessionManager.GetCheckpointTableEntry(index);
    const int32 gem = spawnPoint->GetPropertyInt("VALUE", 0);
    entry.m_value = uint8(gem < 0 ? 0 : (gem > 255 ? 255 : gem));
    entry.m_order = spawnPoint->GetPropertyInt("ORDER", 0);
    if (spawnPoint->GetPropertyBool("UNBREAKABLE") ||
        (entry.m_order == 1 && g_sessionManager.IsFlagSet(kTimedRunFlag))) {
        entry.m_state[1] = true;
    }
    if (spawnPoint->GetKeptValue(0) < 0.0f) {
        entry.m_state[0] = true;
    } else if (spawnPoint->GetKeptValue(1) == 1.0f) {
        entry.m_state[2] = true;
    }
}

const char* Checkpoint::GetSequenceName(int32 gem, bool unbreakable, bool broken, bool lit) {
    if (g_sessionManager.IsFlagSet(kDemoFlag)) return lit ? "idleUnbreakable" : "unlit";
    if (broken) return "broken";
    if (!lit) return "unlit";
    if (unbreakable) return "idleUnbreakable";
    return GetGem(gem).idle;
}
