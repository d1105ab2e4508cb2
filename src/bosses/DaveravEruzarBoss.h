#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BGFlash.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class DevedidScythe;
class KnockbackComponent;
class tbAnimComponent;

/// The flying reaper knight: he patrols the top of his arena from edge to edge, throws his
/// scythe in looping arcs and teleports to catch it, dives at the hero with the scythe, raises
/// skeletons from the ground and later blows them up, and calls down the lightning once when his
/// health runs low. At the boss-rush table he is beaten without dying, flung to his seat and
/// talks there; in the reaper's and king's campaigns his summons are quicker and his defeat is
/// left to the level's script. Entity type 124 outside the king's campaign.
class DaveravEruzarBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 124;
    /// The body-swap records of his bundle and of the table's eating figure.
    static constexpr int32 kBundleRecord = 51, kTableRecord = 52;
    static constexpr int32 kPalette = 58;
    static constexpr int32 kSkeletonTypeKey = 106;
    static constexpr int32 kPatternCount = 6;
    /// The session flag of the weaker fight.
    static constexpr int32 kWeakFlag = 233;
    static constexpr f32 kRageFraction = 0.3f;
    static constexpr f32 kSummonCooldown = 8.0f, kDetonateCooldown = 12.0f;
    static constexpr int32 kSummonSkeletons = 3, kMaxDetonated = 12;
    static constexpr const char* kIntroKey = "DdvK_BossIntro_01";
    static constexpr const char* kGuestKey = "RoundTableNPC_DDVK";

    enum State : int32 {
        kState_Engage = 1,
        kState_Death = 4,
        kState_TableRise = 6,
        kState_TableHang = 7,
        kState_TableFling = 8,
        kState_TableGuest = 9,
        kState_WaitRoom = 16,
        kState_Intro = 17,
        kState_Music = 18,
        kState_FightStart = 19,
        kState_AltDefeated = 20,
        kState_Defeated = 21,
        kState_LevelEnd = 22,
        kState_Flung = 23,
        kState_FlungFall = 24,
        kState_Hover = 25,
        kState_Fly = 26,
        kState_Parked = 27,
        kState_JoinFight = 28,
        kState_VolleyStart = 29,
        kState_Throw = 30,
        kState_WaitScythe = 31,
        kState_Catch = 32,
        kState_Teleport = 33,
        kState_Dash = 34,
        kState_Summon = 35,
        kState_Detonate = 36,
        kState_Rage = 37,
    };

    /// One scythe throw pattern: the throw, its pauses, where the boss teleports to meet the
    /// scythe (facing-signed when `facingTeleport`) and the pattern of a volley's second throw
    /// (-1: drawn at random).
    struct ThrowRow {
        f32 x, y, startDegrees, endDegrees, turnRate;
        f32 pause, pauseRun;
        bool teleports, facingTeleport;
        tbVector3 teleport;
        int32 next;
    };
    static const ThrowRow kThrows[kPatternCount];
    static const AttackDef kTouchAttack;
    static const AttackDef kDashAttack;

    DaveravEruzarBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~DaveravEruzarBoss() override;

    /// The living boss, or null.
    static DaveravEruzarBoss* GetInstance();

    // The rules of the fight as plain functions.
    static const ThrowRow& GetThrowRow(int32 pattern);
    /// A volley's first pattern: every third volley 5, else 3 for the very first (clearing
    /// `firstThrow`), else 0 or 3 by `roll`.
    static int32 PickVolleyPattern(uint32 throwCount, bool* firstThrow, uint32 roll);
    /// A volley's second pattern after `pattern`.
    static int32 NextPattern(int32 pattern, uint32 roll);
    static f32 HealthFor(bool coop, bool weak);
    /// The enemy base's hit flags as this boss answers them.
    static uint32 RewriteHitFlags(uint32 flags);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Every lightning area strikes now (`on`) or stops.
    static void SetLightningStrike(bool on);
    /// Holds every lightning area from striking by itself.
    static void SetLightningHold(bool on);

    DevedidScythe* GetScythe() const;
    tbAnimComponent* GetArenaAnim() const { return m_arenaAnim; }
    int32 GetThrowPattern() const { return m_throwPattern; }
    int32 GetVolleyThrows() const { return m_volleyThrows; }
    int32 GetPassCount() const { return m_passCount; }
    int32 GetThrowCount() const { return m_throwCount; }
    bool IsRageDone() const { return m_rageDone; }
    bool IsDefeated() const { return m_defeated; }
    bool SkipsIntroDialogue() const { return m_skipIntroDialogue; }
    f32 GetSummonCooldown() const { return m_summonCooldown; }
    void SetSummonCooldown(f32 seconds) { m_summonCooldown = seconds; }
    int32 GetSkeletonCount() const { return m_skeletonCount; }
    const tbVector3& GetFlightDir() const { return m_flightDir; }
    void SetFlightDirX(f32 x) { m_flightDir.x = x; }
    const tbVector3& GetTeleportTarget() const { return m_teleportTarget; }
    const tbVector3& GetRoomCenter() const { return m_roomCenter; }
    f32 GetLightningReleaseTimer() const { return m_lightningReleaseTimer; }
    const BGFlash& GetBGFlash() const { return m_bgFlash; }

private:
    // The state entries by phase; each is false for a state that is not its own.
    /// The waiting room, the intro and its music, and the start of the fight.
    bool EnterOpeningState(int32 state, gkEnv* screen);
    /// Flights, scythe volleys, teleports, dashes, summons and the rage.
    bool EnterCombatState(int32 state);
    /// Death and defeat, the level's end, and the table scenes after the fight.
    bool EnterEndState(int32 state, gkEnv* screen, tbPhysicsCharacterBox2D* body);

    void Play(const char* sequence, int32 loops, bool restart = false);
    bool IsPlaying(const char* sequence) const;
    bool HasFinished(const char* sequence) const;
    /// The current frame shows the bool node, on the frame it changed to.
    bool FrameShows(const char* node) const;
    /// The frame the anim reaches after this frame's time carries the bool node.
    bool NextFrameShows(const char* node) const;
    void Sound(int32 event);
    void StopSound(int32 event);
    tbVector3 CameraCentre() const;
    f32 HalfViewWidth() const;
    uint32 FindSkeletons(uint32 most, tbActor** out) const;
    void TurnSkeletonsToBoss();
    void StandDownSkeletons();
    void RetreatSkeletons();
    void ReleaseScythe();
    void MoveScytheHere();
    void StartFlight(f32 facingX);
    void TakeRoomCenter();
    void EaseVertical(f32 dt);
    void SpawnSkeleton();
    void EnterDeath();
    void EnterIntro();
    void EnterFightStart(gkEnv* screen);
    void EnterDash();
    void EnterSummon();
    void EnterFlung(tbPhysicsCharacterBox2D* body);
    void EnterTableGuest();
    void EnterJoinFight();
    void UpdateDeath(bool dying);

    void EnterFightState(int32 state);
    void UpdateWaitRoom();
    void UpdateSummon(f32 dt);
    void UpdateDetonate();
    void UpdateTableRise();
    void UpdateFly(f32 dt);
    void UpdateVolley(int32 state);
    void UpdateDash(f32 dt);
    void UpdateIntro();

    f32 m_lightningReleaseTimer = 0.0f;
    tbTween m_dashSpeedTween;
    tbTween m_dashDiveTween;
    bool m_defeated = false;
    BossDeathFlash m_deathFlash;
    tbVector3 m_spawnPosition;
    KnockbackComponent* m_knockback = nullptr;
    tbVector3 m_roomCenter;
    LightningFlashComponent m_lightningFlash;
    BGFlash m_bgFlash;
    f32 m_summonCooldown = kDetonateCooldown;
    uint8 m_skeletonCount = 0;
    f32 m_spawnTimer = 0.0f;
    tbVector3 m_flightGoal;
    tbVector3 m_flightDir;
    uint8 m_throwPattern = 0;
    uint8 m_volleyThrows = 0;
    tbVector3 m_teleportTarget;
    uint8 m_passCount = 0;
    uint8 m_throwCount = 0;
    bool m_rageDone = false;
    bool m_firstThrow = true;
    tbActorRef m_scythe;
    tbAnimComponent* m_arenaAnim = nullptr;
    bool m_introStarted = false;
    bool m_skipIntroDialogue = false;
    bool m_turnedThisFrame = false;
    bool m_essenceTriggered = false;
};

/// The living reaper boss (null otherwise); the fairy companion reads it.
extern DaveravEruzarBoss* g_devedidBoss;
