#pragma once

#include "combat/CombatShape.h"
#include "core/tbList.h"
#include "core/tbTypes.h"

/// Where a combat core can be struck: the boxes and the defence mask an attack's mask must
/// share a bit with.
class DefenseShape : public CombatShape {
public:
    DefenseShape(CombatCore* owner, tbAnimComponent* anim);

    void SetMask(uint32 mask) { m_mask = mask; }
    uint32 GetMask() const { return m_mask; }
    /// Its link in one of the registry's defence lists.
    tbListNode& GetRegistryNode() { return m_registryNode; }

private:
    tbListNode m_registryNode;
    uint32 m_mask = 0;
};
