#include "bosses/GigaHesmalinProj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaHesmalinBoss.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/SpakEffect.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kGigaFireDepth = -4.0f;
constexpr uint32 kGigaFireDefense = 4, kGigaFireAttack = 1;
constexpr int32 kGigaFireNoHitAttack = 4, kGigaFireBatAttack = 5;
constexpr f32 kGigaFireBatDelay = 0.1f;
constexpr int32 kGigaFireCompanionType = 172;
constexpr int32 kGigaFireCrossEffect = 10, kGigaFireCrossMinimalEffect = 11;
constexpr f32 kGigaFireWeaveRate = 2.75f, kGigaFireWeaveNear = 10.0f, kGigaFireWeaveFar = 16.0f;
constexpr f32 kGigaFireOrbitRadius = 2.25f, kGigaFireJitter = 0.4f, kGigaFireJitterTime = 0.5f;
constexpr f32 kGigaFireBelowMargin = 2.0f, kGigaFireOffScreenMargin = 3.0f;
constexpr int32 kGigaFireLaunchSound = 213;
constexpr uint32 kGigaFireMinimalEffects = 1u;

f32 GigaFireRandomUnit() { return f32(tbRandom::Next()) / 2147483647.0f; }

}  // namespace

GigaHesmalinProj::GigaHesmalinProj(tbEnv* env, const tbVector3& position, const Def& def)
    : EnemyShot(env, nullptr), m_kind(def.kind), m_hand(def.hand), m_state(this), m_acceleration(def.acceleration) {
    m_owner.Set(def.owner);
    m_state.SetState(kState_Fly);
    AddComponent(&m_state, false);
    const char* sequence = !def.hand ? "smallProjectile" : (Minimal() ? "fireballMinimal" : "fireball");
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kGigaFireDepth));
    if (m_pAnim) m_pAnim->PlaySequence(sequence, -1, 1.0f, true);
    AddSound();
    SetUpCombat(env, 0, 0, nullptr);
    SetPosition(position);
    SetCullMode(kCull_Never);
    SetTypeKey(kTypeKey);
    if (def.kind == kKind_Orbit || def.kind == kKind_OrbitSpiral) {
        m_base = position - OwnerPosition();
    } else {
        m_velocity = def.velocity;
        m_base = position;
    }
}

GigaHesmalinProj::~GigaHesmalinProj() { RemoveComponent(&m_state); }

bool GigaHesmalinProj::Minimal() const { return (g_saveRecord.uScreenEffectType & kGigaFireMinimalEffects) != 0; }

void GigaHesmalinProj::SetAimed(bool aimed) {
    m_aimed = aimed;
    // The attack is chosen on entering the flight; a shot already flying is re-armed.
    if (m_state.GetState() == kState_Fly && !m_state.IsStatePending()) OnEnterState();
}

GigaHesmalinProj* GigaHesmalinProj::GetPartner() const { return static_cast<GigaHesmalinProj*>(m_partner.Get()); }

tbVector3 GigaHesmalinProj::OwnerPosition() const {
    const tbActor* owner = m_owner.Get();
    return owner ? owner->GetPosition() : tbVector3();
}

f32 GigaHesmalinProj::WeaveOffset(f32 age, f32 vx) {
    f32 w = std::sin(kGigaFireWeaveRate * age);
    if (vx < 0.0f) w = -w;
    const bool sameSide = vx != 0.0f && (w == 0.0f || (w > 0.0f) == (vx > 0.0f));
    return w * (sameSide ? kGigaFireWeaveNear : kGigaFireWeaveFar);
}

uint32 GigaHesmalinProj::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_Explode || attack.GetType() == kGigaFireNoHitAttack) return 0;
    return 1;
}

void GigaHesmalinProj::OnAttackLanded(CombatCore* /*target*/, uint32 /*flags*/) { m_state.SetState(kState_Explode); }

void GigaHesmalinProj::OnKilled(const AttackData& attack) {
    const bool exploding = m_state.GetState() == kState_Explode;
    if (attack.GetType() == kGigaFireBatAttack && !exploding && m_state.GetTimeInState() > kGigaFireBatDelay) {
        if (tbEnv* env = GetEnv()) {
            const f32 angle = GetTransform().GetAngle();
            if (auto* spark = new (std::nothrow) SpakEffect(env, GetPosition(), angle, 0, 0.0f)) env->AddActor(spark);
        }
        m_state.SetState(kState_Explode);
    }
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker->GetTypeKey() == kGigaFireCompanionType) m_state.SetState(kState_Explode);
}

void GigaHesmalinProj::Launch(const tbVector3& from) {
    tbActor* target = nullptr;
    if (GigaHesmalinBoss* boss = GigaHesmalinBoss::s_instance) {
        target = boss->GetTargetActor();
    } else if (auto* screen = dynamic_cast<gkEnv*>(GetEnv())) {
        if (gkEnvPlayer* player = screen->GetPlayer(0)) target = player->GetActor();
    }
    const tbVector3 to = target ? target->GetPosition() : from + tbVector3(0.0f, -1.0f, 0.0f);
    tbVector3 way = to - from;
    const f32 length = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
    way = length > 0.0f ? way * (1.0f / length) : tbVector3(0.0f, -1.0f, 0.0f);
    m_velocity = way * kLaunchSpeed;
    if (m_kind == kKind_Orbit) m_kind = kKind_Straight;
    tbSoundManager& manager = tbSoundManager::GetInstance();
    if (m_sound && manager.IsInitialised() && manager.GetSceneCount() > 0) {
        tbSoundHandle handle;
        m_sound->Play(handle, kGigaFireLaunchSound, 0);
        handle.Release();
    }
}

void GigaHesmalinProj::Fly(f32 dt) {
    const tbVector3 half = m_acceleration * (dt * 0.5f);
    const f32 age = GetClock();
    switch (m_kind) {
        case kKind_Straight:
            m_velocity = m_velocity + half;
            SetPosition(GetPosition() + m_velocity * dt);
            m_velocity = m_velocity + half;
            break;
        case kKind_Weave: {
            m_velocity = m_velocity + half;
            tbVector3 p = GetPosition();
            p.y += m_velocity.y * dt;
            p.z += m_velocity.z * dt;
            const f32 offset = WeaveOffset(age, m_velocity.x);
            p.x = m_base.x + offset;
            SetPosition(p);
            const bool crossed = (offset < 0.0f) != (m_previousWave < 0.0f) && offset != 0.0f && m_previousWave != 0.0f;
            if (crossed && m_velocity.x < 0.0f && GetPartner()) {
                if (tbEnv* env = GetEnv()) {
                    const int32 type = Minimal() ? kGigaFireCrossMinimalEffect : kGigaFireCrossEffect;
                    if (auto* puff = new (std::nothrow) AnimEffect(env, p, type, false)) env->AddActor(puff);
                }
            }
            m_previousWave = offset;
            m_velocity = m_velocity + half;
            break;
        }
        case kKind_Orbit:
        case kKind_OrbitSpiral: {
            const bool launched = m_velocity.x != 0.0f || m_velocity.y != 0.0f || m_velocity.z != 0.0f;
            if (age > m_delay && !launched) {
                Launch(m_kind == kKind_Orbit ? GetPosition() : OwnerPosition() + m_base);
                if (m_kind == kKind_Straight) break;
            }
            if (launched) m_base = m_base + m_velocity * dt;
            const f32 r = std::min(std::max(age, 0.0f), 1.0f);
            const f32 radius = kGigaFireOrbitRadius * r;
            const f32 angle = (2.0f * r + 4.0f) * age;
            tbVector3 p =
                OwnerPosition() + m_base + tbVector3(std::sin(angle) * radius, std::cos(angle) * radius, 0.0f);
            if (age <= m_delay && age > m_delay - kGigaFireJitterTime) {
                p.x += (GigaFireRandomUnit() * 2.0f - 1.0f) * kGigaFireJitter;
                p.y += (GigaFireRandomUnit() * 2.0f - 1.0f) * kGigaFireJitter;
            }
            SetPosition(p);
            break;
        }
        default: break;
    }
}

void GigaHesmalinProj::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly: {
            m_combat.SetMasks(kGigaFireDefense, kGigaFireAttack);
            AttackDef def;
            def.m_damage = m_aimed ? kVolleyDamage : (m_hand ? kHandDamage : kMouthDamage);
            def.m_force = 10.0f;
            def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
            def.m_type = 2;
            def.m_invulnerableTime = 0.5f;
            def.m_damageTimeout = 0.5f;
            ArmAttack(def);
            break;
        }
        case kState_Explode: {
            const char* sequence =
                !m_hand ? "smallProjectileContact" : (Minimal() ? "fireballExplodeMinimal" : "fireballExplode");
            if (m_pAnim) m_pAnim->PlaySequence(sequence, 1, 1.0f, true);
            m_velocity = tbVector3();
            m_combat.SetMasks(0, 0);
            m_kind = kKind_Straight;
            if (GigaHesmalinProj* partner = GetPartner()) partner->SetPartner(nullptr);
            break;
        }
        case kState_Gone: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void GigaHesmalinProj::UpdateState() {
    const int32 state = m_state.GetState();
    if (state == kState_Gone) return;
    Fly(m_state.GetDeltaTime());
    if (state == kState_Fly) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const tbVector3 at = GetPosition();
        const bool gone = camera && (m_kind == kKind_Weave
                                         ? camera->IsBelowView(at.y, kGigaFireBelowMargin, 1.0f, false)
                                         : !camera->IsPointOnScreen(at.x, at.y, at.z, kGigaFireOffScreenMargin, false));
        if (gone) m_state.SetState(kState_Gone);
    } else if (state == kState_Explode) {
        if (!m_pAnim || m_pAnim->GetLoopsRemaining() == 0) m_state.SetState(kState_Gone);
    }
}
