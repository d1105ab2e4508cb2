#pragma once

#include "core/tbTypes.h"

class tbEnv;
class tbSpawnPoint;

/// Whether a placed NPC appears in the current save state: its point's "appearOn" text names a
/// condition of the slot, the session or the game state. The first rule whose name equals the
/// text decides; a text no rule has lets the NPC appear.
class NPCAppearRules {
public:
    enum Verdict : int32 {
        kVerdict_Appear = 0,
        /// The NPC removes itself once its construction is complete.
        kVerdict_Remove = 1,
        /// The NPC removes itself and builds nothing more.
        kVerdict_RemoveAndStop = 2,
    };
    /// What the demo rule asks of the NPC beyond appearing: its talking switched off and its
    /// sprite hidden.
    static constexpr const char* kDemoZova = "demoZova";

    /// The verdict for `text` (null appears). `point` may be null; the rule of the third route's
    /// last stage sets its persistence mode before removing the NPC.
    static Verdict Decide(const char* text, tbSpawnPoint* point);

    /// Drops the hat boss's rewards on a screen (rising into view with `appear`).
    using RewardSpawner = void (*)(tbEnv* env, bool appear);
    /// The bosses install it: the rule of the cleared hat shop drops what the keeper left.
    static RewardSpawner s_hatRewards;
};
