#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbSpawnPoint;

/// The checkpoint torches' records in the session: what a restart keeps of each torch of the
/// level.
class Checkpoint {
public:
    /// Session flag under which the first torch can never break.
    static constexpr int32 kTimedRunFlag = 266;

    /// The offset of a hero's respawn point from its torch.
    static const tbVector3& GetRespawnOffset();
    /// Writes record `index` of the session's checkpoint table from a torch's spawn point: its
    /// "VALUE" and "ORDER", and whether it is broken, unbreakable and lit. An index outside
    /// the table is logged and writes nothing.
    static void StoreRecord(const tbSpawnPoint* torch, int32 index);
};
