#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "bosses/RirirBossPlan.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "scene/tbActorRef.h"
#include "effects/BossDeathFlash.h"
#include "math/tbVector3.h"

class OrbitProjectile;

/// The boomerang boy boss (entity type 158): a hopping fighter who throws two ricocheting
/// boomerangs at a time, dive-kicks from the air, hops back when hit and, once below 40 %
/// health, summons five orbiting fireballs. Beaten, he hops away through the floor leaving
/// money and a music sheet, and the level ends once a hero walks to the edge of the view.
class RirirBoss final : public BossEntity {
public:
    static constexpr const RirirBossPlan::Row& kPlan = RirirBossPlan::kBoomerangBoy;
    static constexpr int32 kTypeKey = kPlan.entityType;
    static constexpr const char* kBundle = kPlan.bundle;
    static constexpr uint16 kPalette = kPlan.palette;
    static constexpr f32 kHealth = RirirBossPlan::kHealth, kCoopHealth = RirirBossPlan::kCoopHealth;
    static constexpr f32 kRunSpeed = RirirBossPlan::kRunSpeed;
    static constexpr f32 kGravity = RirirBossPlan::kGravity;
    static constexpr f32 kJumpDelay = kPlan.jumpWait;
    /// A hit in a wait leaves at most this much of it.
    static constexpr f32 kHitJumpDelay = 0.4f;
    static constexpr int32 kFireballCount = 5;
    static constexpr uint32 kIntroSeenFlag = RirirBossPlan::kIntroSeenFlag;
    static constexpr int32 kMusic = kPlan.music;
    static constexpr int32 kRewardMoney = 300;
    static constexpr int32 kSongItem = 31;
    static constexpr uint32 kSummonHitFlags = 10;
    static constexpr const char* kIntroDialogue = "Ririr_BossIntro_01";
    static constexpr const char* kDefeatDialogue = "Ririr_BossDefeat_01";
    static const AttackDef kTouchAttack;
    static const AttackDef kDiveKickAttack;

    enum RirirState : int32 {
        kState_Idle = 1,
        kState_DropIn = 16,
        kState_Wait = 17,
        kState_IntroTalk = 18,
        kState_Ready = 19,
        kState_FightStart = 20,
        kState_Defeated = 21,
        kState_Leave = 22,
        kState_Jump = 23,
        kState_Fall = 24,
        kState_Hit = 25,
        kState_Throw = 26,
        kState_DiveKick = 27,
        kState_FireSummon = 28,
    };
    enum JumpKind : uint8 { kJump_Throw = 0, kJump_Dive = 2 };

    /// The boss while one exists (the heroes' fairy companion reads it).
    static RirirBoss* s_instance;

    RirirBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~RirirBoss() override;

    // Pure rules, shared with the tests.
    /// The x of the hop a hit gives: far from the camera centre (14.4 or more) he is thrown
    /// toward it; nearer, away from the side the hit came from.
    static f32 HitHopX(f32 bossX, f32 centreX, bool hitFromLeft);
    /// The dive kick starts only this near the target, facing it, and not too low.
    static bool IsInDiveWindow(f32 distanceX, bool facingTarget, f32 belowCentre);
    /// The jump delay after a hit.
    static f32 DelayAfterHit(f32 delay) { return delay > kHitJumpDelay ? kHitJumpDelay : delay; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override { EnemyEntity::OnAttackLanded(target, flags); }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Sends every boomerang out to its vanish state.
    void RemoveBoomerangs();
    /// Catches the boomerangs within 3.0; true when none is left outside (none found included).
    bool CatchBoomerangs();
    /// State 27 when the target stands in the dive window; true when it started.
    bool TryDiveKick();
    /// Launches the orbiting fireballs outward and forgets them; true when they were orbiting.
    bool DispelFireballs();

    // What tests read.
    bool HasBoomerang() const { return m_hasBoomerang; }
    bool IsIntroSkipped() const { return m_introSkipped; }
    bool HasSummoned() const { return m_fireSummoned; }
    bool IsOrbitActive() const { return m_orbitActive; }
    f32 GetJumpDelay() const { return m_jumpDelay; }
    void SetJumpDelay(f32 seconds) { m_jumpDelay = seconds; }
    uint8 GetJumpKind() const { return m_jumpKind; }
    int32 GetFireballsMade() const { return m_fireballCount; }
    OrbitProjectile* GetFireball(int32 i) const;
    const tbVector3& GetSpawnPosition() const { return m_spawnPosition; }
    const tbVector3& GetArenaCentre() const { return m_arenaCentre; }
    bool ArePlayersGathered() const { return m_playersGathered; }

private:
    void Play(const char* name, int32 loops, bool restart = false);
    bool Playing(const char* name) const;
    const char* WithBoomerang(const char* with, const char* without) const { return m_hasBoomerang ? with : without; }
    void SetAttack(const AttackDef& def);
    void FaceCentreWhenFar();
    f32 CameraCentreX() const;
    f32 HealthFraction() const;
    void ThrowBoomerang(const char* node, const tbVector3& direction, bool steer);
    void SummonFireball();
    void UpdateDefeated();
    void UpdateLeave();
    void UpdateIntroTalk(f32 t);
    void UpdateIdle(f32 dt);
    void UpdateJump(f32 t);
    void UpdateFall();
    void UpdateThrow();
    void UpdateDiveKick(f32 dt);
    void UpdateFireSummon(f32 dt);
    void DropRewards();
    void EnterDropIn();
    void EnterFightStart(gkEnv* screen);
    void EnterJump();
    void EnterDiveKick();
    void EnterDeath(gkEnv* screen);
    void EnterDefeated();
    void EnterLeave(gkEnv* screen);
    void UpdateCatching(const char* sequence);

    tbTween m_moveTween;
    tbVector3 m_lerpStart, m_lerpEnd;
    BossDeathFlash m_deathFlash;
    tbVector3 m_spawnPosition;
    tbVector3 m_arenaCentre;
    bool m_sceneFlag = false;
    bool m_introSkipped = false;
    bool m_playersGathered = false;
    bool m_talkStarted = false;
    bool m_levelEnded = false;
    f32 m_jumpTime = 0.2f;
    /// The "throw" frame last seen, so that each frame's hand throws once.
    int32 m_throwFrame = -1;
    bool m_hasBoomerang = true;
    bool m_fireSummoned = false;
    bool m_orbitActive = false;
    f32 m_jumpDelay = kJumpDelay;
    uint8 m_jumpKind = kJump_Throw;
    /// Watched: a fireball the screen removes leaves its slot empty.
    tbActorRef m_fireballs[kFireballCount];
    f32 m_fireballTime = 0.0f;
    uint8 m_fireballCount = 0;
};
