#pragma once

#include "core/tbTypes.h"
#include "heroes/RidizoZedoveBomb.h"
#include "math/tbVector3.h"

class tbEnv;
class tbSpawnPoint;

/// The alchemist's fishing bomb once it has fallen below the view into a pit: it bounces off
/// the pit's walls, sinks and bursts there, throwing its catch up to where it was thrown from;
/// one that falls into lava sinks and bursts with nothing. The fishing spot it passes decides
/// the catch.
class FishingBomb : public RidizoZedoveBomb {
public:
    enum State : int32 {
        kState_Falling = 0,
        kState_Waiting = 9,
        kState_Sinking = 10,
        kState_Burst = 11,
        kState_LavaBurst = 12
    };
    /// The bounces off the pit's walls it survives; the next one bursts it as a plain bomb.
    static constexpr uint8 kMaxBounces = 3;

    /// (screen, where the bomb fell, where it was thrown from, its velocity).
    FishingBomb(tbEnv* env, const tbVector3& position, const tbVector3& origin, const tbVector3& velocity);
    ~FishingBomb() override;

    /// The catch of a bomb without a stocked spot for a draw: one in ten "magicLarge", else
    /// trash (which only the pond king's shower brings up).
    static int32 RandomCatchKind(uint32 draw);
    /// The catch of a stocked spot: the alchemist never brings up the ichor or health fish (a
    /// health potion instead).
    static int32 SpotCatchKind(const tbSpawnPoint* spot);

    void SetFishingSpot(tbSpawnPoint* spot) { m_spot = spot; }
    tbSpawnPoint* GetSpot() const { return m_spot; }
    const tbVector3& GetAnchor() const { return m_anchor; }
    uint8 GetBounces() const { return m_bounces; }

    void OnEnterState() override;
    void UpdateState() override;
    void OnCollision(const tbCollisionContact& contact) override;

private:
    void UpdateFalling();
    void Burst(bool inLava);
    void SpawnCatch();
    bool LavaBelow() const;

    tbSpawnPoint* m_spot = nullptr;
    tbVector3 m_anchor;
    uint8 m_bounces = 0;
    bool m_poolLookedUp = false;
    int32 m_ownerIndex = -1;
};
