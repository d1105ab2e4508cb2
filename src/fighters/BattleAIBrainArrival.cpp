// The strike on arrival: a brain thinks a few times a second, so between two thinks it travels
// to where its chosen row lands and then waits there for the next think to swing. Against a
// foe who walks in swinging, whoever swings first wins the trade, and a slow brain loses it
// while it waits. A fighter that says so (`btPlayer::IsAIArrivalStriker`) has its next think
// brought forward to the frame its row first reaches: the plan was made at the last think,
// only its moment is now, so no quicker sight of the foe's own moves is needed.
#include "fighters/BattleAIBrain.h"
#include "fighters/btPlayer.h"

void BattleAIBrain::WatchArrival() {
    const btPlayer* self = m_fighter;
    const int32 row = m_opportunity.row;
    const bool free = m_opportunity.valid && row >= 0 && m_pressRow < 0 && m_attackCooldown <= 0.0f;
    auto* foe = free && self->IsAIArrivalStriker(GetLevel()) ? dynamic_cast<btPlayer*>(m_target.Get()) : nullptr;
    if (!foe || !self->CanAct()) {
        m_arrived = false;
        return;
    }
    const int32 toward = foe->GetPosition().x < self->GetPosition().x ? -1 : 1;
    const bool reaches = self->GetAttacks().PredictsHitAt(row, foe, toward);
    // Only the first frame in reach: a think that found a reason not to strike there is not
    // asked again each frame.
    if (reaches && !m_arrived) m_thinkTimer = 0.0f;
    m_arrived = reaches;
}
