#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;

/// The fish king of the versus pond stage. He keeps count of the pond fish each player kills
/// and, at one player's 50th, reports the stage's fish event for that player; the pond king's
/// spit tells him when a versus blob has landed on a fighter. He has no dance, no spit of his
/// own and no fish volleys: how the stage's king moves and when he fires is defined nowhere,
/// so he stands where the stage puts him. The event is kept per player (`GetReportedEvent`);
/// nothing in the game hears it, as no receiver of event 51 is defined.
class VevavuzuZovaBattle : public tbActor {
public:
    static constexpr int32 kPlayerCount = 8;
    static constexpr int32 kKillsForEvent = 50;
    static constexpr int32 kKillEvent = 51;

    /// The live stage king, or null.
    static VevavuzuZovaBattle* s_instance;

    VevavuzuZovaBattle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~VevavuzuZovaBattle() override;

    void SetLanded(bool landed) { m_landed = landed; }
    bool HasLanded() const { return m_landed; }

    /// A pond fish died to `player` (its index; anything outside 0 to 7 counts for nobody).
    void OnFishKilled(int32 player);
    int32 GetKills(int32 player) const;
    /// The event this king reported for the player: kKillEvent once its 50th kill came, else -1.
    int32 GetReportedEvent(int32 player) const;

private:
    bool m_landed = false;
    int32 m_kills[kPlayerCount] = {};
    int32 m_reported[kPlayerCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
