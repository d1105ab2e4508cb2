#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "world/tbCameraShakeRandom.h"

class AttackData;
class WaterListener;
class tbEnv;
class tbSpawnPoint;

/// A small fish of ponds and moats. It waits under the surface, rises, and leaps out in an arc
/// when a player comes within its trigger range; the spitting kind stops at the top of its leap
/// and spits a glob of ichor at the player. Landed on dry ground it slides and flops until it
/// falls back into the water; a rowboat overhead sends it under. A dead fish rises again after
/// a wait unless told otherwise.
///
/// Bosses build it without a spawn point and drive its leaps (QueueLeap, CountDownLeap); an
/// endless spawn zone's fish chase and search and leave at their splash; a stranded fish slides
/// along the ground and blows up at what blocks it.
class VevavuzuFishEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 351;
    /// The spawn record type of the endless spawn zone, which has the factory make its fish on it.
    static constexpr uint32 kEndlessZoneType = 352;
    static constexpr int32 kRowboatTypeKey = 341;
    static constexpr const char* kBundle = "enemies/lilVevavuzu.anb";
    static constexpr uint16 kPalette = 551, kSpitPalette = 552, kStrandedPalette = 553;
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kLeapGravity = -40.0f, kBossGravity = -64.0f, kFlopGravity = -72.0f;
    static constexpr f32 kRiseTime = 0.3f, kRiseBelow = 1.0f, kRiseAbove = 0.6f;
    static constexpr f32 kBoatRangeX = 8.0f, kBoatRangeY = 4.8f, kBoatSinkRange = 9.0f, kBoatLeaveRange = 8.3f;
    static constexpr f32 kArmDelay = 0.1f;
    static constexpr f32 kSpitAt = 0.2f, kSpitEnd = 0.5f;

    enum : int32 {
        kFishState_Swim = EnemyEntity::kState_FirstOwn,
        kFishState_Rise,
        kFishState_Leap,
        kFishState_Spit,
        kFishState_Fall,
        kFishState_Slide,
        kFishState_Flop,
        kFishState_BossLeap,
        kFishState_Hang,
        kFishState_Hidden,
    };

    /// What a boss that launches fish hears of them: a fish that spits at the top of its leap
    /// tells it.
    class BossListener {
    public:
        virtual ~BossListener() = default;
        virtual void OnFishSpat(VevavuzuFishEnemy* fish) = 0;
    };
    /// The live boss that launched fish answer to; null when none is alive.
    static BossListener* s_liveBoss;

    VevavuzuFishEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~VevavuzuFishEnemy() override;

    /// The sprite's pose in the leap and the fall: the sequence and the angle by vertical speed
    /// (the angle applies only while falling, negated facing right).
    struct LeapPose {
        const char* sequence;
        f32 angle;
    };
    static LeapPose LeapPoseFor(bool up, bool fromSpawnPoint, f32 vy, bool facingRight);

    /// Hides the fish for a boss-driven leap from `leapInX` at `velocity`, launched by the
    /// `count`th CountDownLeap.
    void QueueLeap(f32 leapInX, const tbVector3& velocity, int32 count, f32 hangTime);
    void CountDownLeap();

    /// The body's gravity (its acceleration; zero without a body).
    tbVector3 GetGravity() const;
    void SetStranded(f32 firstWait);

    void Update(float dt) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // What the boss sets directly after QueueLeap.
    f32 m_queuedDelay = 0.0f;
    bool m_spitAtApex = false;
    bool m_oneShot = false;

    // What tests read.
    bool IsSpitter() const { return m_spit; }
    bool IsUp() const { return m_up; }
    bool Respawns() const { return m_respawn; }
    bool PassesThrough() const { return m_passThrough; }
    bool IsChaser() const { return m_chase; }
    bool IsLeaping() const { return m_leaping; }
    f32 GetTriggerRangeX() const { return m_triggerRangeX; }
    f32 GetTriggerRangeY() const { return m_triggerRangeY; }
    f32 GetDistanceX() const { return m_distanceX; }
    f32 GetDistanceY() const { return m_distanceY; }
    f32 GetSearchHalfWidth() const { return m_searchHalfWidth; }
    f32 GetRespawnTimer() const { return m_respawnTimer; }
    f32 GetWaitTimer() const { return m_waitTimer; }
    f32 GetSurfaceHeight() const { return m_surfaceHeight; }
    const tbVector3& GetLeapVelocity() const { return m_leapVelocity; }
    const tbVector3& GetHome() const { return m_home; }
    /// The in-range test of the swim: the target within the trigger ranges (each 0 skips its
    /// axis), and faced unless either side triggers.
    bool IsTargetInTrigger();

private:
    void EnterRise(int32 previous);
    void EnterHang();
    void ReadKeys(const tbSpawnPoint& point);
    void MakeEndlessFish();
    void ResetForState();
    void SetBodyFilter(bool on);
    void Arm();
    void SetLandingTimers();
    void ApplyLeapPose();
    void ApplyJumpPose();
    void UpdateSwim(f32 dt);
    void UpdateRise(f32 dt);
    void UpdateSlide(f32 dt);
    void LaunchBossLeap();
    void BlowUp();
    bool IsRowboatWithin(f32 rangeX, f32 rangeY) const;
    bool IsInWater() const;
    static bool RejectsContactsInLeap(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other,
                                      const tbVector3& normal);

    LightningFlashComponent m_flash;
    f32 m_turnCooldown = 0.0f;
    tbTween m_rise;
    tbVector3 m_riseStart, m_riseEnd, m_home;
    f32 m_triggerRangeX = 9.6f, m_triggerRangeY = 0.0f;
    tbVector3 m_leapVelocity;
    f32 m_respawnTimer = 0.0f;
    WaterListener* m_water = nullptr;
    bool m_initialLeft = false;
    bool m_respawn = true;
    bool m_up = false, m_spit = false, m_passThrough = true;
    bool m_fromSpawnPoint = false;
    f32 m_distanceX = 7.2f, m_distanceY = 10.4f;
    f32 m_searchHalfWidth = 0.0f, m_searchOffsetX = 0.0f, m_searchSpeed = 5.0f;
    tbCameraShakeRandom m_shake;
    tbVector3 m_spriteOffset;
    bool m_alwaysFacePlayer = false, m_triggerBothSides = false, m_battle = false;
    f32 m_waitTimer = 0.0f;
    f32 m_hangTime = 0.0f, m_bossHangTime = 0.0f;
    int32 m_leapCount = -1;
    f32 m_bossDelay = 0.0f;
    f32 m_leapInX = 0.0f;
    tbVector3 m_bossVelocity;
    bool m_leaping = false, m_wasLeaping = false;
    bool m_countdownLeap = false;
    tbVector3 m_storedVelocity;
    f32 m_surfaceHeight = 0.0f, m_surfaceTop = 0.0f;
    tbVector3 m_lastPosition, m_lastVelocity;
    f32 m_armDelay = 0.0f;
    bool m_chase = false, m_removeOnSplash = false;
    f32 m_maxSwimWait = 0.0f;
    f32 m_respawnWaitMin = 3.0f, m_respawnWaitMax = 4.0f;
    f32 m_waitMin = 1.5f, m_waitMax = 2.0f;
    f32 m_jumpWaitMin = 0.2f, m_jumpWaitMax = 0.4f;
    bool m_stranded = false;
    bool m_spat = false;
};
