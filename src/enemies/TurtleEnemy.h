#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/WindReceiver.h"
#include "world/tbCameraShakeRandom.h"

class tbEnv;
class tbSpawnPoint;

/// The torpedo turtle: it walks and turns like the scarab, but when a hero comes into the
/// window in front of it, it winds up and charges until it bonks into a wall, runs out of
/// time or leaves the screen. Its shell shrugs off most blows; strong ones flip it. With
/// "BUG_FIGHT" two turtles charging each other head-on knock each other over.
class TurtleEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 8;
    static constexpr const char* kBundle = "enemies/suntap.anb";
    enum : int32 {
        kState_Idle = 1,
        kState_Flipped = EnemyEntity::kState_Stunned,
        kState_Walk = EnemyEntity::kState_FirstOwn,
        kState_Antic = 18,
        kState_Run = 19,
        kState_Bonk = 21,
    };
    static constexpr f32 kDefaultEngageX = 16.0f, kDefaultEngageY = 1.0f, kTooClose = 1.6f;

    /// Whether a target `dx`, `dy` away (target minus turtle) lies in the engage window of a
    /// turtle facing right (`facingRight`) with the ranges given.
    static bool IsInEngageWindow(f32 dx, f32 dy, bool facingRight, f32 rangeX, f32 rangeY);
    /// What strikes the shell, for the hit table.
    struct Blow {
        int32 type;
        bool heavy;  // hit flag 0x400
        bool fromTurtle;
        /// Both turtles charge (state 19) and face opposite ways.
        bool headOn;
    };
    /// The hit flags the turtle answers `blow` with; `requestsDeath` is set when the blow
    /// finishes a flipped turtle.
    static uint32 HitAnswer(const Blow& blow, bool clash, bool flipped, bool* requestsDeath);
    /// Whether an attack of `type` (heavy: hit flag 0x400) does its damage on the shell.
    static bool Hurts(int32 type, bool heavy);
    /// The throw of a flip of `cause`, x as for a turtle facing left.
    static tbVector3 FlipVelocity(int32 cause);

    TurtleEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~TurtleEnemy() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // What tests read.
    f32 GetEngageX() const { return m_engageX; }
    f32 GetEngageY() const { return m_engageY; }
    bool Clashes() const { return m_clash != 0; }
    int32 GetFlipCause() const { return m_flipCause; }

private:
    void Flip(const AttackData& attack);
    bool ShouldEngage();

    WindReceiver m_wind;
    f32 m_engageX = kDefaultEngageX;
    f32 m_engageY = kDefaultEngageY;
    tbCameraShakeRandom m_shake;
    tbVector3 m_spriteOffset;
    int32 m_flipCause = 0;
    uint8 m_clash = 0;
    f32 m_turnCooldown = 0.0f;
    bool m_upsideDown = false;
};
