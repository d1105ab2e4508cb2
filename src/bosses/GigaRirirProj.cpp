#include "bosses/GigaRirirProj.h"

#include <algorithm>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/SpakEffect.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kGigaRirirProjDepth = -1.0f;
constexpr uint32 kGigaRirirProjDefense = 4, kGigaRirirProjAttack = 1;
// Attack types the shots answer to in their own way.
constexpr int32 kGigaRirirProjNeverHits = 29, kGigaRirirProjBulletProofA = 28, kGigaRirirProjBulletProofB = 4;
constexpr int32 kGigaRirirProjNoKnock = 27, kGigaRirirProjSlash = 1, kGigaRirirProjSwing = 26;
constexpr int32 kGigaRirirProjLanternSound = 146;
constexpr f32 kGigaRirirProjLanternVolume = 0.75f;
constexpr f32 kGigaRirirProjKnockRise = 10.0f, kGigaRirirProjKnockBounce = 0.75f;

}  // namespace

AttackDef GigaRirirProj::ShotAttack() {
    AttackDef def;
    def.m_damage = 2.0f;
    def.m_force = 10.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_type = 2;
    def.m_invulnerableTime = 0.5f;
    def.m_damageTimeout = 0.5f;
    return def;
}

tbVector3 GigaRirirProj::StruckVelocity(const tbVector3& velocity) {
    return tbVector3(velocity.x, std::max(-kGigaRirirProjKnockBounce * velocity.y, kGigaRirirProjKnockRise),
                     -velocity.z);
}

GigaRirirProj::GigaRirirProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : EnemyShot(env, nullptr), m_state(this), m_velocity(velocity), m_kind(kind) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kState_Fly);
    AddComponent(&m_state, false);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kGigaRirirProjDepth));
    if (m_pAnim) m_pAnim->PlaySequence(IsLantern() ? "lanternProjectile" : "chestBulletProjectile", -1, 1.0f, true);
    m_lightningFlash.SetTargets(this, m_pAnim);
    AddComponent(&m_lightningFlash, false);
    AddSound();
    SetUpCombat(env, 0, 0, nullptr);
    m_combat.SetFollowFacing(false);
    SetPosition(position);
    // A high lob must come back down into the view, so a lantern is not culled while above it.
    if (IsLantern()) SetCullMode(kCull_Never);
}

GigaRirirProj::~GigaRirirProj() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_state);
}

uint32 GigaRirirProj::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (m_state.GetState() == kState_Spent || type == kGigaRirirProjNeverHits) return 0;
    if (!IsLantern() && (type == kGigaRirirProjBulletProofA || type == kGigaRirirProjBulletProofB)) return 0;
    return 1;
}

void GigaRirirProj::OnKilled(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (IsLantern()) {
        PickupUtil::PlaySound(m_sound, kGigaRirirProjLanternSound, kGigaRirirProjLanternVolume);
        if (type == kGigaRirirProjSlash || type == kGigaRirirProjSwing) {
            m_combat.SetMasks(m_combat.GetDefenseMask(), 0);
            m_velocity = StruckVelocity(m_velocity);
            m_state.SetState(kState_Deflected);
        }
        return;
    }
    if (tbEnv* env = GetEnv()) {
        // The sprite follows the actor's transform, so it faces as the actor does.
        const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
        if (auto* spark = new (std::nothrow) SpakEffect(env, GetPosition(), facing, 0, 0.0f)) env->AddActor(spark);
    }
    m_state.SetState(kState_Spent);
}

void GigaRirirProj::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly:
            m_combat.SetMasks(kGigaRirirProjDefense, kGigaRirirProjAttack);
            ArmAttack(ShotAttack());
            break;
        case kState_Spent: SetFlag(kFlag_DestroyPending); break;
        case kState_Deflected: m_combat.SetMasks(0, 0); break;
        default: break;
    }
}

void GigaRirirProj::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (IsLantern() && camera && GetPosition().y < camera->GetPosition().y) SetCullMode(kCull_OutsideActive);
    const tbVector3 half = m_gravity * (dt * 0.5f);
    m_velocity = m_velocity + half;
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity = m_velocity + half;
}
