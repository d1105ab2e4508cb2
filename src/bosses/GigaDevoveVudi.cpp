#include "bosses/GigaDevoveVudi.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaDevoveBoss.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

const AttackDef GigaDevoveVudi::kAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0, nullptr, 0.0f};

namespace {
enum GigaDevoveVudiSound : int32 {
    kGigaDevoveVudiSound_Launch = 211,
    kGigaDevoveVudiSound_Launch2 = 459,
    kGigaDevoveVudiSound_Pop = 96,
    kGigaDevoveVudiSound_Pop2 = 200,
};
constexpr int32 kGigaDevoveVudiBodyAttack = 1;
constexpr int32 kGigaDevoveVudiPopEffect = 19;
constexpr f32 kGigaDevoveVudiBlink = 1.0f / 30.0f;
constexpr uint32 kGigaDevoveVudiOutQuad = 1, kGigaDevoveVudiInOutQuad = 2;
}  // namespace

GigaDevoveVudi::GigaDevoveVudi(tbEnv* env, const tbVector3& start, const tbVector3& target, GigaDevoveBoss* boss,
                               f32 delay)
    : EnemyShot(env, nullptr), m_delay(delay), m_target(target.x, target.y, 0.0f), m_start(start.x, start.y, 0.0f),
      m_state(this), m_lightning(this) {
    m_boss.Set(boss);
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(m_start);
    if (m_start.x > m_target.x) FaceLeft();
    m_state.SetState(kState_Wait);
    AddComponent(&m_state, false);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, -0.75f));
    if (m_pAnim) {
        m_pAnim->PlaySequence("phantomVudiIdle", -1, 1.0f, true);
        m_pAnim->SetVisible(false);
        m_lightning.SetTargets(this, m_pAnim);
        AddComponent(&m_lightning, false);
    }
    AddSound();
    SetUpCombat(env, 0, 0, nullptr);
    m_combat.SetFollowFacing(false);
}

GigaDevoveVudi::~GigaDevoveVudi() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_state);
}

uint32 GigaDevoveVudi::GetHitFlags(const AttackData& attack) {
    if (attack.GetType() == kGigaDevoveVudiBodyAttack) return 0;
    return m_state.GetState() <= kState_Armed ? 1u : 0u;
}

void GigaDevoveVudi::Pop() {
    if (m_state.GetState() <= kState_Armed && !m_state.IsStatePending()) m_state.SetState(kState_Pop);
}

void GigaDevoveVudi::OnDamaged(const AttackData& /*attack*/) { Pop(); }

void GigaDevoveVudi::OnKilled(const AttackData& /*attack*/) { Pop(); }

void GigaDevoveVudi::OnAttackLanded(CombatCore* /*target*/, uint32 /*flags*/) { Pop(); }

void GigaDevoveVudi::Burst(bool many) {
    PickupUtil::PlaySound(m_sound, kGigaDevoveVudiSound_Pop);
    PickupUtil::PlaySound(m_sound, kGigaDevoveVudiSound_Pop2);
    tbEnv* env = GetEnv();
    const tbVector3 at = GetPosition();
    if (env) {
        if (auto* puff = new (std::nothrow) AnimEffect(env, at, kGigaDevoveVudiPopEffect, IsFacingLeft()))
            env->AddActor(puff);
        if (many) {
            // Six explosions ringing the one at its heart.
            Explosion::SpawnCluster(env, at, 0, true, false, -1);
        } else if (auto* blast = new (std::nothrow) Explosion(env, ExplosionDef(at, 0))) {
            env->AddActor(blast);
        }
    }
    SetFlag(kFlag_DestroyPending);
}

void GigaDevoveVudi::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Wait:
            if (m_pAnim) m_pAnim->SetVisible(false);
            break;
        case kState_Fly:
            m_flight.m_begin = 0.0f;
            m_flight.m_change = 1.0f;
            m_flight.Start(kGigaDevoveVudiOutQuad, 1.75f);
            PickupUtil::PlaySound(m_sound, kGigaDevoveVudiSound_Launch);
            PickupUtil::PlaySound(m_sound, kGigaDevoveVudiSound_Launch2);
            m_blinkTimer = kGigaDevoveVudiBlink;
            break;
        case kState_Armed:
            m_combat.SetMasks(2, 1);
            ArmAttack(kAttack);
            if (m_pAnim) m_pAnim->SetVisible(true);
            m_start = m_target;
            m_target = m_target + tbVector3(0.0f, 0.5f, 0.0f);
            m_flight.m_begin = 0.0f;
            m_flight.m_change = 1.0f;
            m_flight.Start(kGigaDevoveVudiInOutQuad, 1.0f);
            break;
        case kState_Warn:
            if (m_pAnim) m_pAnim->PlaySequence("phantomVudiGonnaBlow", -1, 1.0f, true);
            break;
        case kState_Pop:
            if (m_pAnim) m_pAnim->SetVisible(true);
            Burst(false);
            break;
        case kState_Blow: Burst(true); break;
        default: break;
    }
}

void GigaDevoveVudi::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Wait: {
            if (m_pAnim) m_pAnim->SetVisible(false);
            const auto* boss = static_cast<const GigaDevoveBoss*>(m_boss.Get());
            if (!boss || !boss->IsAnyPartSummoning()) {
                SetFlag(kFlag_DestroyPending);
                break;
            }
            if (t >= m_delay) m_state.SetState(kState_Fly);
            break;
        }
        case kState_Fly:
            m_blinkTimer -= dt;
            if (m_blinkTimer <= 0.0f) {
                m_blinkTimer = kGigaDevoveVudiBlink;
                if (m_pAnim) m_pAnim->SetVisible(!m_pAnim->IsVisible());
            }
            m_flight.Update(dt);
            SetPosition(m_start + (m_target - m_start) * m_flight.m_value);
            if (m_flight.IsDone()) m_state.SetState(kState_Armed);
            break;
        case kState_Armed:
            m_flight.Update(dt);
            SetPosition(m_start + (m_target - m_start) * m_flight.m_value);
            if (m_flight.IsDone()) {
                const tbVector3 was = m_start;
                m_start = m_target;
                m_target = was;
                m_flight.Start(kGigaDevoveVudiInOutQuad, 1.0f);
            }
            if (t > 4.0f) m_state.SetState(kState_Warn);
            break;
        case kState_Warn:
            if (t > 1.0f) m_state.SetState(kState_Blow);
            break;
        default: break;
    }
}
