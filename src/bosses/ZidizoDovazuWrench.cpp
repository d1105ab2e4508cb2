#include "bosses/ZidizoDovazuWrench.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "combat/AttackData.h"
#include "framework/BodySwap.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef ZidizoDovazuWrench::kAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0, nullptr, 0.0f};

namespace {
constexpr f32 kWrenchSpinSpeed = 3.0f, kWrenchSpriteDepth = -0.75f, kWrenchGoneDelay = 0.02f;
constexpr uint32 kWrenchAttackMask = 1, kWrenchDefenseMask = 4;
constexpr uint32 kWrenchClank = 2;
constexpr int32 kWrenchSoundCatch = 412;
}  // namespace

ZidizoDovazuWrench::ZidizoDovazuWrench(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 mode)
    : ZidizoDovazuShot(env, position), m_mode(mode) {
    SetTypeKey(kTypeKey);
    const char* variant = BodySwap::GetVariantPathByName(kBundle, 0);
    MakeSprite(variant ? variant : kBundle, "wrench", kWrenchSpriteDepth, kWrenchSpinSpeed);
    MakeCore();
    m_velocity = velocity;
    m_speed = velocity.Length();
    m_gravity = GravityFor(mode);
}

tbVector3 ZidizoDovazuWrench::GravityFor(int32 mode) {
    if (mode == kMode_Lob) return tbVector3(0.0f, kLobGravity, 0.0f);
    if (mode == kMode_Variant) return tbVector3(0.0f, kVariantGravity, 0.0f);
    return tbVector3();
}

uint32 ZidizoDovazuWrench::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 28 || type == 57 || type == 5 || type == 11) return 0;
    if (type == 4 && g_saveSlot.uPlayerType != kPlayerType_Zova) return 0;
    return kWrenchClank;
}

void ZidizoDovazuWrench::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly: Arm(kAttack, kWrenchDefenseMask, kWrenchAttackMask); break;
        case kState_Gone:
            if (m_anim) m_anim->SetVisible(false);
            m_core.SetMasks(0, 0);
            break;
        default: break;
    }
}

void ZidizoDovazuWrench::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const tbVector3 half = m_gravity * (dt * 0.5f);
    m_velocity += half;
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity += half;

    if (m_state.GetState() == kState_Gone) {
        if (m_state.GetTimeInState() >= kWrenchGoneDelay) Remove();
        return;
    }
    if (m_state.GetState() != kState_Fly) return;
    if (m_mode == kMode_Straight && m_state.GetTimeInState() >= kOutTime) m_mode = kMode_Return;
    if (m_mode == kMode_Return) {
        const ZidizoDovazuBoss* boss = ZidizoDovazuBoss::Get();
        if (!boss) {
            // Nobody to come back to: it vanishes.
            m_state.SetState(kState_Gone);
            return;
        }
        const tbVector3 d = boss->GetPosition() - GetPosition();
        const f32 angle = std::atan2(d.y, d.x);
        m_velocity = tbVector3(m_speed * std::cos(angle), m_speed * std::sin(angle), 0.0f);
        if (d.x * d.x + d.y * d.y < kCatchDistanceSq) {
            Play(kWrenchSoundCatch);
            m_state.SetState(kState_Gone);
        }
    } else if (m_mode == kMode_Lob || m_mode == kMode_Variant) {
        if (IsOffScreen(kOffScreenMargin)) m_state.SetState(kState_Gone);
    }
    // The victim is knocked the way the wrench flies.
    m_core.GetAttackData().SetKnockbackDirX(m_velocity.x < 0.0f ? -1.0f : 1.0f);
}
