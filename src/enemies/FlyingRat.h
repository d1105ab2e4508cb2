#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class EndlessSpawner;
class tbEnv;
class tbSpawnPoint;

/// The king hero's switch: while set, rats load their winged bundles.
extern int32 g_wingedRats;
/// Every kill and later hit of a scissors rat, over all rats; no gems drop past 200.
extern int32 g_ratJuggleCount;

/// A small rat under a propeller: it bobs in place and dives at the nearest player. The
/// scissors kind of the rappel section chases or sweeps and cuts ropes, and tumbles for gems
/// when struck on its way down.
class FlyingRat final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 33;
    enum : int32 {
        kRatState_Hover = EnemyEntity::kState_FirstOwn,
        kRatState_Dive,
        kRatState_Chase,
        kRatState_Sweep,
        kRatState_Hold,
        kRatState_Snip,
        kRatState_Tossed,
    };
    static constexpr f32 kBobAmplitude = 0.25f, kBobPeriod = 1.1333333f, kDiveTime = 0.5333f, kDiveSpeed = 5.0f;
    static constexpr f32 kDiveSpread = 45.0f;
    static constexpr f32 kBodyTime = 3.0f;
    static constexpr int32 kJuggleCap = 200;

    FlyingRat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 scissors);
    ~FlyingRat() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The endless spawner that made the rat: it is told when the rat goes. Held by reference,
    /// so a spawner that went first is not called.
    void SetSpawner(EndlessSpawner* spawner);
    EndlessSpawner* GetSpawner() const;
    /// Thrown by the confetti horn: it tumbles up and away, then dives as any rat.
    void Launch(bool faceRight);

    /// The gem amounts of one juggle hit, by the hits before it (0 ends the row).
    static const uint8* JuggleGems(int32 hitsBefore);
    /// The bundle a rat loads.
    static const char* Bundle(bool scissors);

    bool IsScissors() const { return m_scissors; }
    int32 GetJuggleHits() const { return m_juggleHits; }
    f32 GetBaseY() const { return m_baseY; }
    f32 GetDeathDrag() const { return m_deathDrag; }
    bool m_chaseAtOnce = false;
    bool m_sweeper = false;

private:
    void ReleaseSpawner();
    void StepSweep(f32 dt);
    void StepChase(f32 dt);
    bool IsAboveViewBy(f32 margin) const;
    bool IsBelowViewBy(f32 margin) const;

    f32 m_snipTimer = 0.0f;
    bool m_swerveSide = true;
    tbTween m_speedTween;
    tbTween m_swerveTween;
    f32 m_lastVelocityX = 0.0f;
    f32 m_deathDrag = 0.0f;
    bool m_scissors = false;
    f32 m_baseY = 0.0f;
    int32 m_juggleHits = 0;
    tbActorRef m_spawner;
};
