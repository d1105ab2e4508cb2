#include "bosses/SunfelRuzezeSpark.h"

#include "objects/LevelObjectUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

SunfelRuzezeSpark::SunfelRuzezeSpark(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : SunfelRuzezeShot(env, position, velocity, kBundle, "projectile", -0.75f) {}

void SunfelRuzezeSpark::OnAttackLanded(CombatCore*, uint32) { m_state.SetState(kState_Removal); }

void SunfelRuzezeSpark::OnStruck(const AttackData& attack) {
    m_state.SetState(kState_StruckBack);
    TakeStrikerIndex(attack);
}

void SunfelRuzezeSpark::OnEnterState() {
    switch (GetState()) {
        case kState_Flying: EnterFlying(); break;
        case kState_StruckBack:
            m_velocity.x = -m_velocity.x;
            m_velocity.y = -m_velocity.y;
            m_combat.SetMasks(0, 2);
            break;
        case kState_Removal: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void SunfelRuzezeSpark::UpdateState() {
    const int32 state = GetState();
    if (state == kState_Removal) return;
    const f32 dt = m_state.GetDeltaTime();
    m_velocity.y -= kGravity * dt;
    SetPosition(GetPosition() + m_velocity * dt);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (state == kState_Flying) {
        if (!camera || camera->IsBelowView(GetPosition().y, kViewMargin, 1.0f, true)) m_state.SetState(kState_Removal);
    } else if (IsOutOfView()) {
        // A struck-back spark that hits nothing goes once it leaves the view.
        m_state.SetState(kState_Removal);
    }
}
