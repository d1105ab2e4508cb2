#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvPickup.h"

/// What the gameplay screen asks of a money bag (entity type 89): what a restart keeps of it
/// and how it goes. The pickup side is shared (virtual) with the pickup base a bag derives from.
class gkEnvMoneyBag : public virtual gkEnvPickup {
public:
    /// 0 for a bag of no owner; otherwise the owner's identifier.
    virtual int32 GetIdentifier() const = 0;
    /// True when the bag belongs to the object (a player attachment).
    virtual bool BelongsTo(const tbActor* object) const = 0;
    virtual int32 GetValue() const = 0;
    virtual int32 GetKind() const = 0;
    /// Collected, or being taken.
    virtual bool IsTaken() const = 0;
    /// Resting on the ground.
    virtual bool IsOnGround() const = 0;
    /// The bag leaves unless it is being taken already.
    virtual void Vanish() = 0;
};
