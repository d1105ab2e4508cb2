#pragma once

#include "core/tbTypes.h"

class tbActor;

/// The battle AI's description of a possible attack: its target and the row of the fighter's
/// attack table, with a flag byte (BattleAIAttacks::OpportunityFlag) and what the brain is
/// doing about it.
struct BattleAIOpportunity {
    /// The brain's movement toward an opportunity.
    enum MoveKind : int32 {
        /// Closing in on an attack position.
        kMove_Approach = 0,
        /// The row's buttons are pressed: the move is being performed.
        kMove_Attack = 1,
        /// Back toward the arena after a knock-off.
        kMove_Recover = 2,
    };

    tbActor* target = nullptr;
    int32 row = -1;
    uint8 flags = 0;
    bool valid = false;
    int32 moveKind = kMove_Approach;
};
