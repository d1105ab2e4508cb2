#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbActor;
class tbAnimComponent;

/// What a companion needs of a rope-balloon ride: the rope's hold points for its anim and the
/// ride's animation slots, each with the slot's actor, a slot state and a player index. The
/// king hero's rope balloon (RatRopeBalloon) answers it.
class FairyRopeRide {
public:
    static constexpr int32 kSlot_Ready = 5;
    static constexpr int32 kSlot_Taken = 9;
    /// The ride's state in which it calls the companions.
    static constexpr int32 kState_CallFairies = 135;

    virtual ~FairyRopeRide() = default;

    virtual int32 GetSlotCount() const = 0;
    virtual tbActor* GetSlotActor(int32 slot) const = 0;
    /// The animation the slot shows; a slot belongs to a companion whose bundle it shows.
    virtual const tbAnimComponent* GetSlotAnim(int32 slot) const = 0;
    virtual int32 GetSlotState(int32 slot) const = 0;
    virtual void SetSlotState(int32 slot, int32 state) = 0;
    virtual int32 GetSlotPlayer(int32 slot) const = 0;
    virtual tbVector3 HangOnFeet(tbAnimComponent* anim, bool flip) = 0;
    virtual tbVector3 HangOnHands(tbAnimComponent* anim) = 0;
    /// The flag byte handed to the session with a rope-balloon entry.
    virtual uint8 GetFlagByte() const = 0;
    virtual bool IsCallingFairy() const = 0;
    virtual int32 GetRideState() const = 0;
};
