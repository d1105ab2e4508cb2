#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "pickups/Pickup.h"

class tbEnv;
class tbSpawnPoint;

/// The king campaign's heart: a pickup that heals its collector by 2. Enemies throw it out when
/// they fall (or, after a completed campaign, it rises from them and heals the first player at
/// once), and the king's healing tears lay a row of them above him and send them to him one by
/// one.
class ZovaHeart : public Pickup {
public:
    static constexpr int32 kTypeKey = 446;
    static constexpr const char* kBundle = "objects/zovaHeart.anb";
    enum State : int32 {
        kState_Launched = 36,
        kState_Sway = 37,
        kState_LayIn = 38,
        kState_Dismissed = 39,
        kState_Ready = 40,
        kState_Flying = 41,
        kState_Rising = 42,
    };
    static constexpr int32 kHeal = 2;
    static constexpr uint32 kOpenMask = 58063u;

    /// Thrown with the velocity (throwFactor x 30, 18); the player index is not used.
    ZovaHeart(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 throwFactor, int32 playerIndex);
    ~ZovaHeart() override;

    void Update(float dt) override;
    bool ApplyTo(Player* collector) override;

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void Rise() { m_state.SetState(kState_Rising); }
    void Dismiss() { m_state.SetState(kState_Dismissed); }
    void GetReady() { m_state.SetState(kState_Ready); }
    void FlyTo(const tbVector3& point);
    void LayAt(const tbVector3& point);
    /// Moves the heart and both of its points by the offset.
    void MoveBy(const tbVector3& offset);

    const tbVector3& GetStartPoint() const { return m_start; }
    const tbVector3& GetTargetPoint() const { return m_target; }

    /// A heart thrown out of an enemy (`rising`: it rises and heals the first player instead),
    /// added to the screen; null when none could be made.
    static ZovaHeart* Drop(tbEnv* env, const tbVector3& position, f32 throwFactor, bool rising);

private:
    void UpdateDebris(f32 dt);
    void FollowTween(f32 dt);
    void SetZOffset(f32 z);

    tbVector3 m_start;
    tbVector3 m_target;
    tbVector3 m_savedOffset;
    tbTween m_tween;
    f32 m_debrisTimer = 0.0f;
};
