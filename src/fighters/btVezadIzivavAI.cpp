#include "fighters/BattleAIBrain.h"
#include "fighters/btVezadIzivav.h"

bool btVezadIzivav::UpdateAICustomAttack(f32 dt) {
    const BattleAIBrain* brain = GetBrain();
    return m_aiWalkOut.Update(*this, brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr, dt);
}
