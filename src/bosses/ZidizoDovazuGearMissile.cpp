#include "bosses/ZidizoDovazuGearMissile.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "effects/SpakEffect.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbMathUtil.h"
#include "world/tbEnv.h"

const AttackDef ZidizoDovazuGearMissile::kAttack = {1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 32.0f, 0,
                                                    nullptr, 0.0f};

namespace {
constexpr f32 kGearMissileDepth = -3.0f, kGearMissileLead = 0.1f;
constexpr uint32 kGearMissileAttackMask = 1, kGearMissileDefenseMask = 4, kGearMissileReflectedMask = 2;
constexpr int32 kGearMissileSoundBurst = 199;  // EFFECT_EXPLODE_SMALL
bool GearMissileReflects(int32 type) { return type == 26 || type == 33 || type == 34 || type == 35; }
}  // namespace

ZidizoDovazuGearMissile::ZidizoDovazuGearMissile(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : ZidizoDovazuShot(env, position + velocity * kGearMissileLead) {
    m_velocity = velocity;
    MakeSprite(kMachineBundle, "gearMissile", kGearMissileDepth);
    MakeCore();
    ChooseSprite();
}

void ZidizoDovazuGearMissile::ChooseSprite() {
    if (!m_anim) return;
    if (m_velocity.y != 0.0f && m_velocity.x != 0.0f) {
        m_anim->PlaySequence("gearMissileAngle", -1, 1.0f, false);
        m_anim->SetAngle(0.0f);
    } else if (m_velocity.x == 0.0f) {
        m_anim->PlaySequence("gearMissile", -1, 1.0f, false);
        m_anim->SetAngle(m_velocity.y > 0.0f ? kPi / 2.0f : -kPi / 2.0f);
    } else {
        m_anim->PlaySequence("gearMissile", -1, 1.0f, false);
        m_anim->SetAngle(0.0f);
    }
}

uint32 ZidizoDovazuGearMissile::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (m_state.GetState() == kState_Gone) return 0;
    if (type == 4 || type == 28 || type == 34 || type == 35 || type == 40) return 0;
    return 1;
}

void ZidizoDovazuGearMissile::OnKilled(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (g_saveSlot.uPlayerType == kPlayerType_Zova && (type == 4 || type == 40)) {
        m_state.SetState(kState_Gone);
        return;
    }
    if (type != 5 && !GearMissileReflects(type)) return;
    if (m_state.GetTimeInState() <= kReflectDelay) return;
    if (tbEnv* env = GetEnv()) env->AddActor(new SpakEffect(env, GetPosition(), 1.0f, attack.GetSubKind(), 0.0f));
    const f32 knock = attack.GetKnockbackDir().x;
    const bool against = (knock < 0.0f && m_velocity.x > 0.0f) || (knock > 0.0f && (m_velocity.x < 0.0f || m_backward));
    if (against) {
        if (type == 5) {
            m_velocity.x *= kBounceFactor;
        } else if (m_backward) {
            m_velocity.x = kBackwardReflectSpeed;
            m_backward = false;
        } else {
            m_velocity.x = -m_velocity.x;
        }
    }
    m_state.SetState(kState_Reflected, true);
    m_core.SetHealth(1.0f);
    m_core.SetDead(false);
}

void ZidizoDovazuGearMissile::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    if (m_state.GetState() == kState_Gone) return;
    Play(kGearMissileSoundBurst);
    m_state.SetState(kState_Gone);
    if (tbEnv* env = GetEnv()) env->AddActor(new Explosion(env, ExplosionDef(GetPosition(), 0)));
}

void ZidizoDovazuGearMissile::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly: Arm(kAttack, kGearMissileDefenseMask, kGearMissileAttackMask); break;
        case kState_Reflected: {
            AttackDef def = kAttack;
            def.m_damage = kReflectedDamage;
            Arm(def, kGearMissileDefenseMask, kGearMissileReflectedMask);
            m_reflected = true;
            break;
        }
        case kState_Gone:
            m_core.SetMasks(0, 0);
            Remove();
            break;
        default: break;
    }
}

void ZidizoDovazuGearMissile::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_backward || m_velocity.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    SetPosition(GetPosition() + m_velocity * dt);
    m_core.GetAttackData().SetKnockbackDirX(m_velocity.x < 0.0f ? -1.0f : 1.0f);
    const int32 state = m_state.GetState();
    if ((state == kState_Fly || state == kState_Reflected) && m_keep <= 0.0f && IsOffScreen(kOffScreenMargin))
        m_state.SetState(kState_Gone);
}
