#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// A crystal-covered blob that jumps back and forth over a fixed path for ever: from its home
/// up and over to a far point, a wait, and back. Its place in the cycle comes from the screen's
/// clock, so the geodes of a room keep in step and one spawned again appears where it would
/// have been. A king's shove while it waits pushes the whole path a tile along.
class BlobThwimp final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 240;
    static constexpr const char* kBundle = "enemies/blobGeode.anb";
    static constexpr uint16 kPaletteIndex = 452;
    enum : int32 {
        kState_GeodeWait = 1,
        kState_GeodeInert = EnemyEntity::kState_FirstOwn,
        kState_GeodeLeg,
        kState_GeodeBump,
    };

    BlobThwimp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale, f32 angle);
    ~BlobThwimp() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // What tests read.
    f32 GetLegTime(int32 leg) const { return m_legTimes[leg]; }
    const tbVector3& GetLeg(int32 leg) const { return m_legs[leg]; }
    const tbVector3& GetHome() const { return m_home; }
    f32 GetCycleTime() const;
    int32 GetLegIndex() const { return m_legIndex; }
    bool IsSideways() const { return m_sideways; }
    const tbVector3& GetLegSign() const { return m_legSign; }

private:
    void ReadKeys(const tbSpawnPoint& point);
    void PlaceFromClock(f32 clock);
    void PlaceAtLegStart(int32 leg);
    void FollowTweens();
    /// The seconds the spawn point keeps for its geode across respawns.
    void AddStoredTime(f32 seconds);

    bool m_sideways = false;
    bool m_nextWaitIsFirst = false;
    tbTween m_tweenX, m_tweenY;
    f32 m_waitOne = 1.25f, m_waitTwo = 1.25f;
    tbVector3 m_legSign;
    f32 m_aboveOne = 0.0f, m_aboveTwo = 0.0f, m_sideOne = 0.0f, m_sideTwo = 0.0f;
    tbVector3 m_legs[4];
    tbVector3 m_moveStart, m_moveEnd;
    f32 m_legTimes[4] = {};
    f32 m_moveTime = 1.5f, m_moveTimeTwo = 1.5f;
    f32 m_timeCarry = 0.0f;
    int32 m_legIndex = 0;
    tbVector3 m_home;
    bool m_spawnedFacingLeft = false;
    f32 m_bumpWaited = 0.0f;
    f32 m_bumpDirX = 0.0f;
};
