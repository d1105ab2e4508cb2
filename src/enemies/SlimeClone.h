#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "enemies/PauseModeRule.h"
#include "math/tbVector3.h"

class WaterListener;

/// A slime copy of the first hero that imitates his moves: it runs back and forth, digs at a
/// player in front of it, jumps when the player jumps and drops onto players from above in a
/// downward thrust that bounces it back up. The hop-out start makes it leap out in a random
/// arc first (the alchemist's ending makes four so). Entity type 94.
class SlimeClone final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 94;
    static constexpr const char* kBundle = "enemies/slimeClone.anb";
    enum MoveSet : int32 { kMove_Dig = 0x2, kMove_Jump = 0x8, kMove_Thrust = 0x10 };
    static constexpr int32 kMoveSet = kMove_Dig | kMove_Jump | kMove_Thrust;
    enum SlimeCloneState : int32 {
        kCloneState_Run = 15,
        kCloneState_Wait,
        kCloneState_Turn,
        kCloneState_Dig,
        kCloneState_Jump,
        kCloneState_ShortHop,
        kCloneState_Fall,
        kCloneState_Thrust,
        kCloneState_HopOut,
    };
    static constexpr f32 kRunSpeed = 9.75f;
    static const AttackDef kDigAttack;
    static const AttackDef kThrustAttack;
    static const PauseModeRule kWaitRule;

    /// What the reaction tests read, gathered by the clone.
    struct Senses {
        tbVector3 v;  ///< own position minus the target's
        int32 moveSet = kMoveSet;
        f32 cooldown = 0.0f;
        bool facingTarget = false, ceilingBump = false, targetJumping = false, clearAbove = true;
        bool onBlock = false;
    };
    /// Reaction tests 1 to 3 in order: 18, 19, 20 or 0.
    static int32 React(const Senses& s);
    /// Reaction test 4 (the thrust) with the fall speed: true when it fires.
    static bool ShouldThrust(const tbVector3& v, f32 vy, int32 moveSet, bool armed);
    /// The bounce speed of a landed thrust by its hit flags (0 for none).
    static f32 BounceSpeed(uint32 flags);

    SlimeClone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing, bool hopOut);
    ~SlimeClone() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    bool IsHopOut() const { return m_hopOut != 0; }
    f32 GetCooldown() const { return m_cooldown; }
    void SetCooldown(f32 seconds) { m_cooldown = seconds; }
    int32 GetWaitMode() const { return m_waitMode; }
    /// Wait modes 1 and 2 are given by the code that sends the clone to wait.
    void SetWaitMode(int32 mode) { m_waitMode = mode; }
    bool IsThrustArmed() const { return m_thrustArmed; }
    bool IsThrustStruck() const { return m_thrustStruck; }
    bool IsThrustBounced() const { return m_thrustBounced; }

private:
    bool IsInWater() const;
    Senses Sense(const tbVector3& v);
    bool RunReactions(const tbVector3& v);
    bool RunThrustTest(const tbVector3& v);
    void MoveForward(f32 speed);
    void Launch(f32 up);
    void EndGroundUpdate();
    /// Runs along its facing; a wall or the camera's edge turns it, a target behind it for long
    /// enough turns it round.
    void UpdateRun(const f32 dt, const bool hasTarget, const tbVector3& v, const f32 facing);
    void UpdateWait(const f32 dt, const f32 t, const tbVector3& v);
    /// Turning at a wall: facing its target far enough from its last take-off, it jumps it.
    void UpdateTurn(const f32 dt, const f32 t, const bool hasTarget, const tbVector3& v, const f32 facing);
    /// A jump (moving forward) or a short hop (in place) until it falls or lands.
    void UpdateJump(const int32 state, const f32 t, const tbVector3& v, const bool water);
    void UpdateFall(const tbVector3& v, const bool water);
    void UpdateThrust(const tbVector3& v, const bool water);

    int32 m_hopOut = 0;
    int32 m_moveSet = kMoveSet;
    f32 m_cooldown = 0.0f;
    WaterListener* m_waterListener = nullptr;
    int32 m_waitMode = 0;
    f32 m_turnTimer = 0.0f;
    bool m_ceilingBump = false;
    f32 m_jumpHeight = 0.0f;
    bool m_thrustBounced = false;
    bool m_thrustStruck = false;
    bool m_thrustArmed = false;
    tbVector3 m_takeOff;
    bool m_credits = false;
};
