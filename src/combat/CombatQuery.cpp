#include "combat/CombatQuery.h"

bool CombatQuery::OnResult() {
    m_bStopped = m_bStopOnFirstHit && m_uLastFlags != 0;
    return m_bStopped;
}

bool CombatQuery::Report(const AttackData& attack, CombatCore* target, const tbShape* attackBox,
                         const tbShape* defenseBox, uint32 flags) {
    m_pAttack = &attack;
    m_pTarget = target;
    m_pAttackBox = attackBox;
    m_pDefenseBox = defenseBox;
    m_uLastFlags = flags;
    // A callback of its own that answers true stops every level of the query.
    if (OnResult()) m_bStopped = true;
    return m_bStopped;
}
