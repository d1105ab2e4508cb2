#pragma once

#include "anim/tbTween.h"
#include "bosses/HatBossThrown.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "world/tbCameraShakeRandom.h"

/// The javelin of the hat boss's military phase. It flies in an arc, sticks in the arena floor
/// and quivers there until its owner calls it back: then it rises, spins and dives at the
/// nearest hero. A swing can knock a stuck one loose or bat a flying one back. The boss keeps
/// his javelins as child actors so that one call recalls them all.
class HatBossJavelin final : public HatBossThrown {
public:
    enum State : int32 {
        kState_Thrown = 0,
        kState_Stuck = 1,
        kState_Rise = 2,
        kState_Hover = 3,
        kState_Dive = 4,
        kState_KnockedLoose = 6,
        kState_BattedBack = 7,
        kState_Removed = 8,
    };
    static constexpr int32 kTypeKey = 9160;
    static constexpr const char* kBundle = "enemies/hatRuzezeJavelin.anb";
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kRiseHeight = 15.2f, kRiseTime = 0.5f, kHoverTime = 0.2f, kDiveSpeed = 22.0f;
    /// It sticks below this height over the arena floor, this far inside the arena's sides.
    static constexpr f32 kStickHeight = 2.4f, kStickInset = 1.6f;
    static constexpr f32 kBatSpeed = 15.0f, kBatKeep = 0.6f;
    static const AttackDef kJavelinAttack;

    HatBossJavelin(tbEnv* env, const tbVector3& position, const tbVector3& velocity);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// The owner's call: a stuck javelin rises at its next update.
    void Release() { m_released = true; }
    bool IsReleased() const { return m_released; }

    /// The pose for a flight velocity: the straight or diagonal frame and the anim's turn.
    struct Pose {
        int32 frame;
        f32 rotation;
    };
    static Pose PoseForVelocity(f32 vx, f32 vy);
    /// The pose of a spin step (only its low two bits count).
    static Pose PoseForSpin(int32 step);

private:
    void SetPose(const Pose& pose);
    void OrientToVelocity();
    void UpdateSpin();
    void RemoveWhenOffScreen();
    void PlayStill();

    bool m_released = false;
    tbVector3 m_riseFrom, m_riseTo;
    tbTween m_tween;
    tbVector3 m_baseOffset;
    tbCameraShakeRandom m_wobble;
    int32 m_spinStep = 0;
    f32 m_spinTimer = 0.0f;
};
