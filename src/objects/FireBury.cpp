#include "objects/FireBury.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "objects/DigMoney.h"
#include "system/tbAchievements.h"

namespace {
constexpr const char* const kBuried[FireBury::kBuriedStages] = {"fireBuried1", "fireBuried2", "fireBuried3",
                                                                "fireBuried4", "fireBuried5"};
}  // namespace

FireBury::FireBury(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : DigObject(env, spawnPoint), m_state(this) {
    // The state machine goes first: the dig test must see the protection time before the combat
    // core counts it down.
    AddComponent(&m_state, false);
    m_state.SetState(kState_Night);
    SetupDig(env, kBundle, tbVector3(0.0f, 0.0f, kDepth), kHealth, false);
    m_pAnim->PlaySequence("fire", -1, 1.0f, false);
    SetPosition(position + kShift);
}

FireBury::~FireBury() { RemoveComponent(&m_state); }

void FireBury::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Night:
            m_pAnim->SetVisible(true);
            m_pAnim->PlaySequence("fire", -1, 1.0f, false);
            break;
        case kState_Hidden: m_pAnim->SetVisible(false); break;
        case kState_Day:
            m_pAnim->SetVisible(true);
            m_pAnim->PlaySequence("fireDay", -1, 1.0f, false);
            m_hitDirX = 0.0f;
            break;
        default: break;
    }
}

uint32 FireBury::GetHitFlags(const AttackData& attack) {
    if (m_combat->IsDead()) return 0;
    if (m_state.GetState() != kState_Day || m_state.GetUpdateCount() < kDaySettleUpdates) return 0;
    return (attack.GetType() == kAttack_DigSlash || attack.HasFlags(kHitFlag_Digs | kHitFlag_Breaks)) ? 1u : 0u;
}

void FireBury::OnDamaged(const AttackData& attack) {
    m_hitDirX = attack.GetKnockbackDir().x;
    if (attack.GetType() == kAttack_Wave) m_digNow = 1;
    if (attack.HasFlags(kHitFlag_Breaks)) {
        m_dugByBreaker = m_digNow = 1;
        m_combat->SetDead(true);
    }
    if (attack.GetType() != kAttack_DigSlash) CutProtection();
}

void FireBury::OnKilled(const AttackData& attack) {
    m_hitDirX = attack.GetKnockbackDir().x;
    m_combat->SetDead(true);
    if (attack.HasFlags(kHitFlag_Breaks)) m_dugByBreaker = 1;
    if (attack.GetType() != kAttack_DigSlash) CutProtection();
}

void FireBury::UpdateState() {
    if (m_digNow || (IsDigDue(GetDeltaTime()) && !m_pAnim->IsPlaying(kBuried[kBuriedStages - 1]))) Dig();
}

void FireBury::Dig() {
    const tbVector3 at = GetPosition() + kSprayShift;
    DebrisEffect::SpawnSpread(GetEnv(),
                              DebrisSpreadDef(at, kDirtCount).Toward(m_hitDirX).Rise(kDirtSpeedMin, kDirtSpeedMax));
    PlaySound(kSound_Dig);
    // A dig asked for at once happens once: an attack that asks for it without digging the pit
    // out must not pay a portion every frame.
    m_digNow = 0;
    if (m_combat->IsDead()) {
        if (m_dugByBreaker) {
            while (m_combat->GetHealth() > 0.0f) {
                DropMoneyPortion(at);
                m_combat->ReduceHealth(1.0f, true);
            }
        }
        DropDigMoney(DigMoney::FinalPayout(m_moneyDropped), at, 0);
        m_pAnim->PlaySequence(kBuried[kBuriedStages - 1], -1, 1.0f, false);
        if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kDigAchievement, 0.0f, false);
        return;
    }
    m_pAnim->PlaySequence(kBuried[m_digCount < kBuriedStages ? m_digCount : kBuriedStages - 1], -1, 1.0f, false);
    ++m_digCount;
    DropMoneyPortion(at);
}

void FireBury::DropMoneyPortion(const tbVector3& at) { DropDigMoney(DigMoney::RollPortion(), at, 0); }
