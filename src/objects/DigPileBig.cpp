#include "objects/DigPileBig.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "framework/MoveTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "pickups/RirozudoPickup.h"
#include "player/OxygenBubble.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kDigPileBigWaterProbe = 1.0f;
constexpr f32 kDigPileBigDigWaterProbe = 0.1f;
constexpr f32 kDigPileBigGemSpread = 1.6f, kDigPileBigGemRaise = 0.6f;
constexpr f32 kGemThrowX = 7.9f, kGemThrowMinX = 0.1f;
constexpr uint32 kGemThrowYRange = 12;
constexpr f32 kGemThrowMinY = 11.5f;
constexpr f32 kBubbleSpreadX = 4.8f, kBubbleSpreadY = 2.4f;
constexpr uint32 kBubbleFramesMin = 2, kBubbleFramesRange = 5;

/// A 31-bit random number as a fraction of 0 to 1.

struct GemRoll {
    int32 lastRoll;
    int32 kind;
};
/// Rolls of 0 to 99: up to 8 a 5, up to 18 a 10, up to 31 a 20, up to 37 a 200, else a 50.
constexpr GemRoll kGemRolls[] = {{8, 1}, {18, 2}, {31, 3}, {37, 5}};
constexpr int32 kGemRollOther = 4;

}  // namespace

uint32 DigPileBig::ReadMoney(const tbSpawnPoint* point) {
    if (!point || !point->HasProperty("MONEYDROP")) return kDefaultMoney;
    const int32 money = point->GetPropertyInt("MONEYDROP", int32(kDefaultMoney));
    if (money < 0) {
        tbLog("DigPileBig: MONEYDROP %d is below 0; the mound pays nothing\n", money);
        return 0;
    }
    return uint32(money);
}

int32 DigPileBig::KindForRoll(uint32 roll) {
    const GemRoll* row = MoveTable::Pick(kGemRolls, roll);
    return row ? row->kind : kGemRollOther;
}

DigPileBig::DigPileBig(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : DigObject(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    m_idleTimer = kFirstTimeOut;
    SetupDig(env, kBundle, tbVector3(0.0f, 0.0f, kDepth), kHealth, true);
    m_pAnim->PlaySequence("idle", -1, 0.0f, false);
    SetPosition(position);
    m_moneyTotal = ReadMoney(spawnPoint);
    if (spawnPoint && g_sessionManager.IsFlagSet(kFlag_NoTreasure)) spawnPoint->SetFlag(false);
    if (g_sessionManager.IsFlagSet(kFlag_WaterPiles)) m_inWater = 1;
    if (IsWaterAt(kDigPileBigWaterProbe)) m_inWater = m_recheckWater = 1;
}

DigPileBig::~DigPileBig() = default;

uint32 DigPileBig::GetHitFlags(const AttackData& attack) { return attack.GetType() == kAttack_Thrust ? 1u : 0u; }

void DigPileBig::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void DigPileBig::OnDamaged(const AttackData& attack) {
    m_hitDirX = attack.GetKnockbackDir().x;
    if (attack.GetType() == kAttack_Thrust) m_digging = 1;
}

void DigPileBig::OnKilled(const AttackData& attack) {
    m_hitDirX = attack.GetKnockbackDir().x;
    m_combat->SetDead(true);
    if (attack.GetType() == kAttack_Thrust) m_digging = 1;
}

void DigPileBig::Update(float dt) {
    if (!IsDestroyPending()) {
        if (m_digging) {
            UpdateDigging(dt);
        } else {
            UpdateIdle(dt);
        }
    }
    tbActor::Update(dt);
}

void DigPileBig::UpdateIdle(f32 dt) {
    if (m_idleTimer < kTimeOutWait) {
        m_idleTimer += dt;
        return;
    }
    if (m_pAnim->IsPlaying("idle")) {
        m_pAnim->PlaySequence("timeOut", 1, 1.0f, false);
    } else if (LevelObjectUtil::IsSequenceDone(m_pAnim, "timeOut")) {
        m_idleTimer = 0.0f;
        m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    }
}

void DigPileBig::UpdateDigging(f32 dt) {
    m_stepTimer -= dt;
    if (m_recheckWater) {
        m_inWater = IsWaterAt(kDigPileBigDigWaterProbe) ? 1 : 0;
    } else {
        DebrisEffect::SpawnSpread(
            GetEnv(), DebrisSpreadDef(GetPosition(), kDirtCount).Toward(m_hitDirX).Rise(kDirtSpeedMin, kDirtSpeedMax));
    }
    const f32 actorDt = GetDeltaTime();
    if (m_inWater) {
        m_bubbleTimer -= actorDt;
        if (m_bubbleTimer <= 0.0f) {
            m_bubbleTimer = f32(kBubbleFramesMin + tbRandom::Next() % kBubbleFramesRange) / 60.0f;
            ReleaseBubbles(1);
        }
    }
    m_gemTimer -= actorDt;
    if (m_gemTimer <= 0.0f && m_combat->GetHealth() > 0.0f) {
        DropGem();
        m_gemTimer = kGemTime;
    }
    if (m_stepTimer > 0.0f) return;
    m_stepTimer = kStepTime;
    if (--m_stepCount > 0) return;
    m_stepCount = kStepsPerStage;
    m_combat->ReduceHealth(1.0f, true);
    PlaySound(kSound_Dig);
    if (m_combat->GetHealth() > 0.0f) {
        const f32 lost = m_combat->GetMaxHealth() - m_combat->GetHealth();
        LevelObjectUtil::ShakeCamera(GetEnv(), lost * kStageShakeGrowth + kStageShakeBase, kStageShakeTime);
        ShowStageFrame();
        return;
    }
    FinishDig();
}

void DigPileBig::FinishDig() {
    LevelObjectUtil::ShakeCamera(GetEnv(), kFinalShake, kFinalShakeTime);
    m_combat->SetDead(true);
    PlaySound(kSound_DugOut);
    ++g_saveSlot.rStats[kStatPilesDug];
    SetFlag(kFlag_DestroyPending);
    m_idleTimer = 0.0f;
    for (int32 i = 0; i < kMaxFinalGems && m_moneyDropped < m_moneyTotal; ++i) {
        const uint32 before = m_moneyDropped;
        DropGem();
        // Nothing fits what is left: no further gem would either.
        if (m_moneyDropped == before) break;
    }
    if (m_inWater) ReleaseBubbles(kFinalBubbles);
}

void DigPileBig::DropGem() {
    if (m_moneyDropped > m_moneyTotal) return;
    m_gemSide = m_gemSide >= 0.0f ? -1.0f : 1.0f;
    int32 kind = KindForRoll(tbRandom::Next() % 100u);
    while (kind >= 0 && m_moneyDropped + uint32(RirozudoPickup::GetKindRow(kind).value) > m_moneyTotal) --kind;
    if (kind < 0) return;
    tbEnv* env = GetEnv();
    const f32 u = tbRandom::UnitF(), v = tbRandom::UnitF();
    const tbVector3 at =
        GetPosition() + tbVector3(u * kDigPileBigGemSpread - kDigPileBigGemSpread * 0.5f,
                                  v * kDigPileBigGemSpread - kDigPileBigGemSpread * 0.5f + kDigPileBigGemRaise, 0.0f);
    auto* gem = new RirozudoPickup(env, nullptr, at, kind);
    const f32 w = tbRandom::UnitF();
    const tbVector3 velocity((w * kGemThrowX + kGemThrowMinX) * m_gemSide,
                             f32(tbRandom::Next() % kGemThrowYRange) + kGemThrowMinY, 0.0f);
    gem->Launch(velocity);
    if (m_inWater) gem->LaunchInWater(velocity);
    env->AddActor(gem);
    gem->SetCollectDelay(kGemCollectDelay);
    gem->AddPickupFlags(kGemPickupFlag);
    gem->SetTimed(false);
    m_moneyDropped += uint32(RirozudoPickup::GetKindRow(kind).value);
}

void DigPileBig::ReleaseBubbles(int32 count) {
    tbEnv* env = GetEnv();
    for (int32 i = 0; i < count; ++i) {
        const f32 u = tbRandom::UnitF(), v = tbRandom::UnitF();
        const tbVector3 at =
            GetPosition() + tbVector3(u * kBubbleSpreadX - kBubbleSpreadX * 0.5f, v * kBubbleSpreadY, 0.0f);
        env->AddActor(new OxygenBubble(env, at, kBubbleBurst));
    }
}
