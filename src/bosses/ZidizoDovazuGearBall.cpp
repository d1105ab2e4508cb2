#include "bosses/ZidizoDovazuGearBall.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "framework/PaletteManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "world/tbEnv.h"

const AttackDef ZidizoDovazuGearBall::kAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 32.0f, 0, nullptr, 0.0f};

namespace {
constexpr f32 kGearBallDepth = 0.7f;
constexpr uint32 kGearBallCategory = 0, kGearBallMask = 1, kGearBallVariantMask = 4;
constexpr uint32 kGearBallAttackMask = 1, kGearBallDefenseMask = 4;
constexpr int32 kGearBallSoundBounce = 422, kGearBallSoundExplode = 423;
constexpr int32 kGearBallExplosionType = 1;
const tbVector3 kGearBallBursts[] = {
    {-1.6f, -1.6f, 0.0f}, {-1.6f, 0.0f, 0.0f}, {0.0f, -1.6f, 0.0f}, {0.0f, 0.0f, 0.0f}};
}  // namespace

ZidizoDovazuGearBall::ZidizoDovazuGearBall(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : ZidizoDovazuShot(env, position) {
    MakeSprite(kMachineBundle, "gearBall", kGearBallDepth);
    MakeCore();
    MakeBody(kGearBallCategory, m_variant ? kGearBallVariantMask : kGearBallMask);
    if (m_body) m_body->m_acceleration.y = kGravity;
    SetBodyVelocity(velocity);
    if (m_variant) m_fuse = kVariantFuse;
}

uint32 ZidizoDovazuGearBall::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 28) return 0;
    if (type == 26 || type == 27) return 65;
    if (type == 4 || type == 34 || type == 35 || type == 40) return 0x8041;
    if (type != 5 && !attack.HasFlags(128, 0)) return 1;
    return 0;
}

void ZidizoDovazuGearBall::OnKilled(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 26 || type == 27 || type == 34 || type == 35) {
        Play(kGearBallSoundBounce);
        tbVector3 v = BodyVelocity();
        v.x = -v.x;
        SetBodyVelocity(v);
    }
    // A bat never ends the ball: it keeps its point of health.
    m_core.SetHealth(1.0f);
    m_core.SetDead(false);
}

void ZidizoDovazuGearBall::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Armed: Arm(kAttack, kGearBallDefenseMask, kGearBallAttackMask); break;
        case kState_Flashing:
            if (m_anim && PaletteManager::Exists())
                m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kFlashPalette, true));
            break;
        case kState_Burst:
            Play(kGearBallSoundExplode);
            if (tbEnv* env = GetEnv()) {
                for (const tbVector3& at : kGearBallBursts)
                    env->AddActor(new Explosion(
                        env, ExplosionDef(GetPosition() + at, kGearBallExplosionType).Attack(m_bursting)));
            }
            m_core.SetMasks(0, 0);
            Remove();
            break;
        default: break;
    }
}

void ZidizoDovazuGearBall::Bounce(bool landed, bool wall) {
    tbVector3 v = BodyVelocity();
    if (landed) {
        Play(kGearBallSoundBounce);
        v.y = kBounceSpeed;
    }
    if (wall) {
        Play(kGearBallSoundBounce);
        v.x = -v.x;
        if (m_variant && m_state.GetState() != kState_Burst) {
            m_bursting = false;
            m_state.SetState(kState_Burst);
        }
    }
    SetBodyVelocity(v);
    if (v.x < 0.0f) {
        FaceLeft();
    } else if (v.x > 0.0f) {
        FaceRight();
    }
}

void ZidizoDovazuGearBall::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const int32 state = m_state.GetState();
    if (state == kState_Burst) return;
    if (m_fuse > 0.0f) {
        m_fuse -= dt;
        if (m_fuse <= 0.0f) {
            m_fuse = 0.0f;
            if (state == kState_Armed) m_state.SetState(kState_Flashing);
        }
    }
    if (m_body) {
        // A wall counts only on the side the ball flies toward, so it turns once per wall.
        const tbVector3 v = m_body->GetVelocity();
        const bool wall = (v.x < 0.0f && m_body->IsTouchingWallLeft()) || (v.x > 0.0f && m_body->IsTouchingWallRight());
        Bounce(m_body->IsOnGround() && v.y <= 0.0f, wall);
    } else {
        SetPosition(GetPosition() + m_velocity * dt);
    }
    if (state == kState_Flashing) {
        m_flash += kFlashRate * dt;
        m_paletteRow += m_flash * dt;
        if (m_state.GetTimeInState() >= kFlashTime) m_state.SetState(kState_Burst);
    }
}
