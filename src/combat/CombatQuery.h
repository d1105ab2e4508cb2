#pragma once

#include "core/tbTypes.h"

class AttackData;
class CombatCore;
class tbShape;

/// Receives each contact a registry query tests: the tested attack copy, the target core, both
/// boxes and the hit flags the target would give. The default stops the query at the first
/// contact with non-zero flags; a query that never stops collects the OR of all of them.
class CombatQuery {
public:
    explicit CombatQuery(bool stopOnFirstHit = true) : m_bStopOnFirstHit(stopOnFirstHit) {}
    virtual ~CombatQuery() = default;

    /// True stops the query. The attack copy lives only during the call.
    virtual bool OnResult();

    /// Stores one contact and asks OnResult.
    bool Report(const AttackData& attack, CombatCore* target, const tbShape* attackBox, const tbShape* defenseBox,
                uint32 flags);

    bool IsStopped() const { return m_bStopped; }
    void SetStopOnFirstHit(bool on) { m_bStopOnFirstHit = on; }
    const AttackData* GetAttack() const { return m_pAttack; }
    CombatCore* GetTarget() const { return m_pTarget; }
    const tbShape* GetAttackBox() const { return m_pAttackBox; }
    const tbShape* GetDefenseBox() const { return m_pDefenseBox; }
    uint32 GetLastFlags() const { return m_uLastFlags; }

protected:
    const AttackData* m_pAttack = nullptr;
    CombatCore* m_pTarget = nullptr;
    const tbShape* m_pAttackBox = nullptr;
    const tbShape* m_pDefenseBox = nullptr;
    bool m_bStopOnFirstHit;
    uint32 m_uLastFlags = 0;
    bool m_bStopped = false;
};
