#include "bosses/SunfelRuzezeLavaProjectile.h"

#include "anim/tbAnimComponent.h"
#include "bosses/SunfelRuzezeBoss.h"
#include "combat/AttackData.h"
#include "framework/PaletteManager.h"

namespace {
constexpr f32 kLavaRockHalfPi = 1.57079633f, kLavaRockPi = 3.14159265f;
}  // namespace

SunfelRuzezeLavaProjectile::SunfelRuzezeLavaProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                                                       bool reflectable)
    : SunfelRuzezeShot(env, position, velocity, kBundle, "idle", 0.7f), m_reflectable(reflectable) {
    SetTypeKey(kTypeKey);
    if (m_anim && PaletteManager::Exists()) {
        const SunfelRuzezeBoss* boss = SunfelRuzezeBoss::GetInstance();
        if (reflectable) {
            m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kReflectPalette, true));
        } else if (boss) {
            m_anim->SetOverridePalette(boss->GetPalette());
        } else {
            m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(SunfelRuzezeBoss::kPalette, true));
        }
    }
}

f32 SunfelRuzezeLavaProjectile::ArtAngle(const tbVector3& v) {
    if (v.x > 0.0f) return v.y < 0.0f ? 0.0f : kLavaRockHalfPi;
    if (v.y > 0.0f) return -kLavaRockPi;
    return -kLavaRockHalfPi;
}

void SunfelRuzezeLavaProjectile::OnAttackLanded(CombatCore*, uint32) { m_state.SetState(kState_Removal); }

void SunfelRuzezeLavaProjectile::OnStruck(const AttackData& attack) {
    const bool opposes = (attack.GetKnockbackDir().x > 0.0f) != (m_velocity.x > 0.0f);
    if (opposes) m_velocity.x *= m_reflectable ? -1.0f : -1.3f;
    if (m_reflectable) TakeStrikerIndex(attack);
    m_velocity.y = -m_velocity.y;
    m_state.SetState(kState_StruckBack);
}

void SunfelRuzezeLavaProjectile::OnEnterState() {
    switch (GetState()) {
        case kState_Flying: EnterFlying(); break;
        case kState_StruckBack: m_combat.SetMasks(0, m_reflectable ? 2 : 0); break;
        case kState_Removal: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void SunfelRuzezeLavaProjectile::UpdateState() {
    if (GetState() == kState_Removal) return;
    const f32 dt = m_state.GetDeltaTime();
    // The rock's body collides with nothing (filter 0, 0): it flies on its own arc.
    m_velocity.y += kGravity * dt;
    SetPosition(GetPosition() + m_velocity * dt);
    if (m_anim) {
        m_anim->SetAngle(ArtAngle(m_velocity));
        // A rock that can be struck back glows on a clock of its own.
        if (m_reflectable) m_anim->SetEffectTime(m_anim->GetEffectTime() + dt);
    }
    // Struck back it never meets the contact that would end it either: it goes once out of view.
    if (IsOutOfView()) m_state.SetState(kState_Removal);
}
