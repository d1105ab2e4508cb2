#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// An iron ball, big or small, fired in a straight line sideways, up or down with a muzzle
/// flash. It hurts heroes once armed; a strike can send it back, a cut splits it into two
/// halves that drift apart and fade, and it bursts into debris on the wall it hits. Entity
/// types 43 (big) and 44 (small).
class Cannonball : public tbActor, public CombatListener, public tbStateListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeBig = 43;
    static constexpr int32 kTypeSmall = 44;
    static constexpr const char* kBundle = "objects/cannonBall.anb";
    enum Size : int32 { kSize_Big = 0, kSize_Small = 1 };
    enum State : int32 { kState_Flying = 0, kState_Burst = 1, kState_Cut = 2 };
    static constexpr f32 kDefaultSpeed = 8.0f;
    static constexpr f32 kArmTime = 0.2f;
    static constexpr uint32 kArmedMask = kPhysCategory_Level | kPhysCategory_Soft;
    static constexpr uint32 kBlockCategory = kPhysCategory_Block;
    static constexpr f32 kNudgeY = 0.22f;
    static constexpr f32 kCutDriftTime = 0.8f;
    static constexpr f32 kCutBlinkFrom = 0.4f;
    static constexpr f32 kCutBlinkStep = 0.05f;
    static constexpr f32 kCutTime = 1.0f;
    /// Entity types the ball treats on its own: blocks it flies through, and a solid it ignores.
    static constexpr int32 kType_PassBlock = 162;
    /// The actor flag (bit 4, 0x10) of a block the ball flies through.
    static constexpr uint32 kPassBlockBit = 4;
    static constexpr int32 kType_IgnoredSolid = 182;

    /// Where the ball starts from its spawn place, and which way it flies.
    struct Launch {
        tbVector3 offset;
        tbVector3 direction;
    };
    /// The launch of a ball of that size, facing sign (0 or more: right) and angle: between 1.4
    /// and 1.6 straight up, between -1.6 and -1.4 straight down, else sideways.
    static Launch LaunchFor(int32 size, f32 facing, f32 angle, bool nudgeY);
    /// The half size of a ball of that size, scaled.
    static tbVector3 HalfSizeFor(int32 size, f32 scale);
    /// The hit flags for an attack of that type id and knockback (a cut also picks the state and
    /// cut pose; `cutKind` and `state` are left alone otherwise).
    static uint32 HitFlagsFor(int32 attackType, const tbVector3& knockback, int32 size, int32* state, f32* cutKind);

    /// `facing` below 0 faces left.
    Cannonball(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 size, f32 facing, f32 angle);
    ~Cannonball() override;

    void SetSpeed(f32 speed) { m_speed = speed; }
    /// Drops the ball straight down at that speed, armed once below the camera.
    void Drop(f32 speed);

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    int32 GetState() const { return m_state.GetState(); }
    int32 GetSize() const { return m_size; }
    f32 GetSpeed() const { return m_speed; }
    const tbVector3& GetDirection() const { return m_direction; }
    const tbVector3& GetHalfSize() const { return m_halfSize; }
    bool IsArmed() const { return m_armed != 0; }
    bool IsFalling() const { return m_falling != 0; }
    f32 GetCutKind() const { return m_cutKind; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbAnimComponent* GetHalfAnim() const { return m_pHalf; }
    CombatCore& GetCombat() const { return *m_combat; }

private:
    void Burst();
    void Arm();

    tbAnimComponent* m_pAnim = nullptr;
    tbAnimComponent* m_pHalf = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    int32 m_size = kSize_Big;
    f32 m_speed = kDefaultSpeed;
    tbVector3 m_direction = tbVector3(1.0f, 0.0f, 0.0f);
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    uint32 m_armedMask = kArmedMask;
    f32 m_cutKind = 0.0f;
    uint8 m_falling = 0;
    uint8 m_armed = 0;
    tbVector3 m_halfSize;
    tbVector3 m_restOffset;
    f32 m_blinkTimer = 0.0f;
};
