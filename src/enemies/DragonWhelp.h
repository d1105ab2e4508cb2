#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class CameraBoundComponent;
class DragonWhelpFireball;

/// A small flying dragon of four elements. It patrols an ellipse round its spawn point or flies
/// straight across the view, may dive at the hero in a three-phase swoop, and the fire whelp
/// spits fireballs aimed by a simple interception test.
class DragonWhelp final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 147;
    enum Element : int32 { kElement_Normal = 0, kElement_Ice, kElement_Fire, kElement_Electric, kElementCount };
    enum Behavior : int32 { kBehavior_Patrol = 0, kBehavior_Straight = 1, kBehavior_RappelSwoop = 2 };
    struct ElementRow {
        const char* key;  ///< the "TYPE" text (null for the default)
        const char* bundle;
        uint16 palette;
    };
    static const ElementRow kElements[kElementCount];
    enum : int32 {
        kState_Fly = 1,
        kState_Fire = 17,
        kState_SwoopDown = 18,
        kState_SwoopForward = 19,
        kState_SwoopUp = 20,
        kState_Hover = 21,
        kState_SpawnDelay = 22,
    };
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kSwoopSpeed = 16.0f;
    static constexpr f32 kShotPoseTime = 0.4f;
    /// Shots whose two arrival times differ by less than this are taken.
    static constexpr f32 kInterceptWindow = 0.75f;

    /// `rappel` 1 is the rappel section's swooping variant; the factory passes 0.
    DragonWhelp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
                int32 rappel = 0);
    ~DragonWhelp() override;

    void OffsetStoredPositions(const tbVector3& offset) override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Whether the fire whelp may shoot now; counts its fire timer down by dt x `t`.
    bool CanFire(f32 t);
    /// The interception answer for the whelp's own position against `target`.
    bool TestIntercept(const tbVector3& target) const;
    /// The swoop counter every whelp shares.
    static int32& SwoopCounter();
    /// The rappel section sets it once the whelp may join.
    void SetRappelReady(bool ready) { m_rappelReady = ready; }

    // What tests read.
    int32 GetElement() const { return m_element; }
    int32 GetBehavior() const { return m_behavior; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetSwoopTarget() const { return m_swoopTarget; }
    const tbVector3& GetWhelpVelocity() const { return m_velocity; }
    f32 GetFireTimer() const { return m_fireTimer; }
    f32 GetFireTime() const { return m_fireTime; }
    f32 GetSwoopRange() const { return m_swoopRange; }
    f32 GetSpawnTime() const { return m_spawnTime; }
    const tbVector3& GetFireDirection() const { return m_fireDir; }
    bool IsFireInRange() const { return m_fireInRange; }
    bool IsShooting() const { return m_shooting; }
    f32 GetPatrolTime() const { return m_patrolTime; }

private:
    /// The element the point's TYPE names; an unknown one keeps the default.
    void ReadElement(const tbSpawnPoint* sp);
    void ReadBehavior(const tbSpawnPoint* sp, int32 rappel);
    /// The shot's direction made unit length and its times, shorter for a rappelling whelp.
    void SetupFire(int32 rappel);
    tbVector3 StartAt(const tbVector3& position, tbEnv* env) const;
    void ReadPatrolKeys(const tbSpawnPoint& sp);
    /// The fire's keys, and whether the whelp keeps its facing and stays on screen.
    void ReadFireKeys(const tbSpawnPoint& sp);
    bool IsFire() const { return m_element == kElement_Fire; }
    bool IsHorizontalFire() const;
    const char* Sequence(const char* name) const;
    void PlayShotForm();
    void EndShotPose();
    void Move(f32 t);
    void FireShot();
    void UpdateSwoopShot();
    bool RappelChecks(bool hover);
    void UpdateFly();
    void UpdateFire();
    void UpdateHover();
    void EnterSwoopDown();
    bool OffScreen(f32 margin) const;
    bool AboveView(f32 margin) const;
    f32 Facing() const { return IsFacingLeft() ? -1.0f : 1.0f; }

    bool m_rappelReady = false, m_rappelActive = false, m_rappelSwoop = false;
    bool m_firedThisState = false;
    bool m_keepFacing = false;
    tbVector3 m_swoopTarget;
    f32 m_swoopNear = 0.0f;
    f32 m_swoopRange = 0.0f;
    f32 m_swoopLead = 0.0f;
    f32 m_firePredict = 3.2f;
    bool m_fireInRange = false;
    bool m_fireEase = true;
    f32 m_speed = 9.0f;
    f32 m_fireVel = 10.0f;
    f32 m_patrolTime = 0.0f;
    f32 m_fireTime = 0.0f;
    f32 m_fireTimer = 0.0f;
    tbVector3 m_home;
    f32 m_period = 5.0f, m_timeOffset = 0.0f, m_timeOffsetX = 0.0f;
    tbVector3 m_patrolSize{16.0f, 1.6f, 0.0f};
    tbVector3 m_patrolOffset;
    tbVector3 m_patrolSign{1.0f, 1.0f, 0.0f};
    int32 m_behavior = kBehavior_Straight;
    int32 m_element = kElement_Normal;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    bool m_shooting = false;
    f32 m_shotTime = 0.0f;
    tbVector3 m_fireDir{1.0f, -1.0f, 0.0f};
    bool m_screenBound = false;
    tbVector3 m_lastCameraPos;
    f32 m_fireInRangeY = 0.0f;
    bool m_fireCullScreen = false;
    f32 m_spawnTime = 0.0f;
    bool m_fireCycleFix = false;
    f32 m_fireEaseTime = 0.0f;
    bool m_fireReverse = false;
    tbTween m_fireTween;
    int32 m_rappelCounter = 0;
    CameraBoundComponent* m_cameraBound = nullptr;
    LightningFlashComponent m_flash;
};
