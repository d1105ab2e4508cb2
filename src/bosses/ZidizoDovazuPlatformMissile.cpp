#include "bosses/ZidizoDovazuPlatformMissile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "effects/SpakEffect.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {
constexpr f32 kPlatformMissileDepth = 0.7f, kPlatformMissileJitter = 0.1f, kPlatformMissileLevel = 0.1f;
constexpr uint32 kPlatformMissileCategory = 4, kPlatformMissileMask = 1;
constexpr int32 kPlatformMissileSoundExplode = 419;
constexpr int32 kPlatformMissileExplosionType = 1;
const tbVector3 kPlatformMissileCruise(-15.0f, 0.0f, 0.0f);
}  // namespace

ZidizoDovazuPlatformMissile::ZidizoDovazuPlatformMissile(tbEnv* env, const tbVector3& position,
                                                         const tbVector3& launchVelocity, f32 launchTime)
    : ZidizoDovazuShot(env, position), m_cruise(kPlatformMissileCruise), m_launchTime(launchTime) {
    SetTypeKey(kTypeKey);
    MakeSprite(kMachineBundle, "platformMissile", kPlatformMissileDepth);
    if (m_anim && launchVelocity.x < 0.0f) m_anim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    MakeCore();
    MakeBody(kPlatformMissileCategory, m_variant ? 0u : kPlatformMissileMask);
    // It flies level: no gravity.
    if (m_body) m_body->m_acceleration = tbVector3();
    if (m_body && m_variant) {
        m_body->AddCollisionFlags(kPassThroughFlag, 0);
        m_passThrough = true;
    }
    SetBodyVelocity(launchVelocity);
    if (m_anim) m_spriteRest = m_anim->GetOffset();
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
}

uint32 ZidizoDovazuPlatformMissile::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (m_state.GetState() == kState_Explode || type == 4 || type == 40) return 0;
    return 1;
}

void ZidizoDovazuPlatformMissile::OnKilled(const AttackData& attack) {
    m_core.SetHealth(1.0f);
    m_core.SetDead(false);
    if (attack.GetType() != 5 || m_state.GetTimeInState() <= kBounceDelay) return;
    const int32 state = m_state.GetState();
    if (state != kState_Fly && state != kState_Bounced) return;
    if (tbEnv* env = GetEnv()) env->AddActor(new SpakEffect(env, GetPosition(), 1.0f, attack.GetSubKind(), 0.0f));
    tbVector3 v = BodyVelocity();
    const f32 knock = attack.GetKnockbackDir().x;
    if ((knock < 0.0f && v.x > 0.0f) || (knock > 0.0f && v.x < 0.0f)) v.x *= -0.5f;
    v.y = -v.y;
    SetBodyVelocity(v);
    m_state.SetState(kState_Bounced, true);
}

void ZidizoDovazuPlatformMissile::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    if (m_state.GetState() != kState_Explode) m_state.SetState(kState_Explode);
}

void ZidizoDovazuPlatformMissile::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Bounced: m_bounced = true; break;
        case kState_Shake:
            m_shake.SetMagnitude(kShakeMagnitude);
            m_shake.SetDuration(-1.0f);
            SetBodyVelocity(tbVector3());
            if (m_body) m_body->m_acceleration = tbVector3();
            m_launchTime = 0.0f;
            break;
        case kState_Explode: {
            if (tbEnv* env = GetEnv()) {
                const tbVector3 side(GetTransform().GetScale().x, 0.0f, 0.0f);
                for (const tbVector3& at : {GetPosition() + side, GetPosition() - side}) {
                    auto* blast = new Explosion(env, ExplosionDef(at, kPlatformMissileExplosionType));
                    blast->GetCombat().GetAttackData().SetDamage(kBlastDamage);
                    env->AddActor(blast);
                }
            }
            Play(kPlatformMissileSoundExplode);
            m_core.SetMasks(0, 0);
            Remove();
            break;
        }
        default: break;
    }
}

void ZidizoDovazuPlatformMissile::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const int32 state = m_state.GetState();
    if (state == kState_Explode) return;
    if (m_launchTime > 0.0f) {
        m_launchTime -= dt;
        if (m_launchTime <= 0.0f) {
            m_launchTime = 0.0f;
            SetBodyVelocity(m_cruise);
        }
    }
    if (!m_body) SetPosition(GetPosition() + m_velocity * dt);
    if (m_passThrough && std::fabs(BodyVelocity().y) < kPlatformMissileLevel) {
        // It becomes solid once it levels off.
        if (m_body) m_body->ClearCollisionFlags(kPassThroughFlag, 0);
        m_passThrough = false;
    }
    if (state == kState_Fly) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && camera->IsRightOfView(GetPosition().x, kRightMargin, 1.0f, false)) {
            Remove();
            return;
        }
    }
    if ((state == kState_Fly || state == kState_Bounced) && m_body && (m_body->GetContactBits() & 1u) != 0) {
        m_state.SetState(kState_Shake);
        return;
    }
    if (state == kState_Shake) {
        m_shake.Update(dt);
        if (m_anim) m_anim->SetOffset(m_spriteRest + m_shake.GetOffset() * kPlatformMissileJitter);
        const f32 wait = m_variant ? kVariantShakeTime : kShakeTime;
        if (m_state.GetTimeInState() >= wait) {
            if (m_anim) m_anim->SetOffset(m_spriteRest);
            m_state.SetState(kState_Explode);
        }
    }
}
