#pragma once

#include "core/tbTypes.h"

class tbActor;
class tbActorRef;

/// The notable characters a companion fairy looks out for, one slot each: NPCs, item pickups
/// and bosses put themselves into their slot when they are made (a newer one replaces an older
/// one), and only the companions read them. Each slot empties itself when its character goes.
class FairyObjectLists {
public:
    static constexpr int32 kSlotCount = 13;
    /// The slot the dancer fills.
    static constexpr int32 kSlot_DanceTarget = 1;
    /// The slot the item pickups fill.
    static constexpr int32 kSlot_ItemPickup = 2;

    /// Slots outside 0..12 are ignored.
    static void Set(int32 slot, tbActor* actor);
    /// Null for an empty slot or one outside 0..12.
    static tbActor* Get(int32 slot);
    /// Empties the slots and the single targets below.
    static void ClearAll();

    static bool IsAttentionRaised();

    /// An NPC the companion attends to, the pet, and the cloaked passer-by it watches: each
    /// reads null once its actor is gone.
    static tbActorRef s_fairyNpcTarget;
    static tbActorRef s_fairyPet;
    static tbActorRef s_cloakedPasserby;
    /// The companion who walks through a level with the heroes; the reaper's fairy attends to him.
    static tbActorRef s_walkingCompanion;
    /// The reaper boss while he lives, put here by the boss himself: the companions cannot see
    /// the bosses, and the reaper's fairy turns to him from this.
    static tbActorRef s_reaperBoss;
    /// The reaper's mirror in the king's campaign while it lives, put here by the mirror itself;
    /// the king's fairy leaves it alone while it waits hidden for its partner.
    static tbActorRef s_mirrorReaperBoss;
    /// The bird king while he lives, put here by the king himself: the reaper's fairy leaves the
    /// first slot alone while he is there.
    static tbActorRef s_birdKingBoss;
    /// The boomerang boy and the dark acolyte while they live, put here by the bosses
    /// themselves; the reaper's fairy turns to them.
    static tbActorRef s_ririrBoss;
    static tbActorRef s_darkRirirBoss;
    /// The hesmalin boss while she lives: the reaper's fairy leaves the first slot alone while
    /// she is there. The reriru vovade boss, his giant form and the hesmalin NPC draw her eye.
    static tbActorRef s_hesmalinBoss;
    static tbActorRef s_reriruBoss;
    static tbActorRef s_gigaReriru;
    static tbActorRef s_hesmalinNpc;
    /// The first hero's double while it lives; the first hero's fairy turns to it.
    static tbActorRef s_gorvinBoss;

private:
    static tbActorRef s_fairyObjectLists[kSlotCount];
};

/// Raised by the fairy glade's NPC behaviour; the companions mark their region flag while it is
/// set.
extern uint8 g_fairyAttention;
