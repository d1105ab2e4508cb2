#include "bosses/SunfelRuzezeDirtProjectile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/SunfelRuzezeBoss.h"
#include "framework/PaletteManager.h"

SunfelRuzezeDirtProjectile::SunfelRuzezeDirtProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : SunfelRuzezeShot(env, position, velocity, kBundle, "idle", -0.75f) {
    if (m_anim) {
        // A clod built with no boss about takes the boss's usual palette.
        const SunfelRuzezeBoss* boss = SunfelRuzezeBoss::GetInstance();
        if (boss) {
            m_anim->SetOverridePalette(boss->GetPalette());
        } else if (PaletteManager::Exists()) {
            m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(SunfelRuzezeBoss::kPalette, true));
        }
        m_anim->SetAngle(std::atan2(velocity.y, velocity.x) + 0.78539816f);
    }
}

void SunfelRuzezeDirtProjectile::OnAttackLanded(CombatCore*, uint32) { m_state.SetState(kState_Removal); }

void SunfelRuzezeDirtProjectile::OnStruck(const AttackData&) { m_state.SetState(kState_Removal); }

void SunfelRuzezeDirtProjectile::OnEnterState() {
    if (GetState() == kState_Flying) {
        EnterFlying();
    } else if (GetState() == kState_Removal) {
        SetFlag(kFlag_DestroyPending);
    }
}

void SunfelRuzezeDirtProjectile::UpdateState() {
    if (GetState() != kState_Flying) return;
    SetPosition(GetPosition() + m_velocity * m_state.GetDeltaTime());
    if (IsOutOfView()) m_state.SetState(kState_Removal);
}
