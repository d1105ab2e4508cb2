#pragma once

#include "core/tbTypes.h"
#include "enemies/GlideEnemy.h"
#include "math/tbVector3.h"

class tbEnv;
class tbSpawnPoint;

/// The skull floater: it glides between the screen's edges and drops a skull shot at
/// intervals. A weakened big ghost lets a pair of them loose and hides or shows them.
class DevedidBit final : public GlideEnemy {
public:
    static constexpr const char* kBundle = "enemies/skullFloater.anb";
    static constexpr f32 kShotInterval = 1.75f, kSlowShotInterval = 2.25f;
    /// How far past the screen's edge it glides before it turns.
    static constexpr f32 kEdgeMargin = 8.0f;
    enum : int32 { kBitState_Glide = kState_Glide, kBitState_Hidden, kBitState_End };

    /// `slowShot` fires at the longer interval.
    DevedidBit(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing, bool slowShot);
    ~DevedidBit() override;

    /// The start call its maker gives it once, right after construction.
    void Start(int32 mode);
    /// Hidden, it neither shows, hurts, moves nor shoots.
    void SetHidden(bool hidden);

    void OnEnterState() override;
    void UpdateState() override;

    bool IsSlowShot() const { return m_slowShot; }
    int32 GetShotCount() const { return m_shots; }
    int32 GetStartMode() const { return m_startMode; }
    bool IsStarted() const { return m_started; }

private:
    bool ShouldStartTurn() override;
    void OnTurnStarted() override;
    bool CanFinishTurn() const override { return IsPastHome(); }
    void OnTurnFinished() override;
    void Shoot();

    f32 m_shotTimer = kShotInterval;
    bool m_slowShot = false;
    int32 m_shots = 0;
    bool m_started = false;
    int32 m_startMode = -1;
};
