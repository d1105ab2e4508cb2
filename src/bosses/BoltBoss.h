#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "bosses/BossEntity.h"
#include "math/tbVector3.h"
#include "player/WindSource.h"

class AttackData;
class KnockbackComponent;
class tbParticleEffectComponent;
class tbShapeDraw;

/// The lightning sorcerer. He waits hidden until the screen reaches his arena, darkens the sky,
/// strikes, speaks, throws off his robe and fights with falling bolts, melee combos that release
/// lightning waves, jumps, teleport hops and wind gusts; in the reaper and king campaigns also
/// with lightning balls and a storm. Beaten, he speaks, teleports away and ends the stage.
/// Entity type 157.
class BoltBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 157;
    enum BoltState : int32 {
        kBolt_CombatIdle = 1,
        kBolt_Dying = kState_Death,
        kBolt_Waiting = 16,
        kBolt_SkyDarkening = 17,
        kBolt_IntroLightning = 18,
        kBolt_IntroDialogue = 19,
        kBolt_RobeOff = 20,
        kBolt_FightStart = 21,
        kBolt_Defeated = 22,
        kBolt_Vanished = 23,
        kBolt_TeleportAway = 24,
        kBolt_Walk = 25,
        kBolt_Jump = 26,
        kBolt_Fall = 27,
        kBolt_Thrust = 28,
        kBolt_Parry = 29,
        kBolt_Strike = 30,
        kBolt_Combo = 31,
        kBolt_TeleportOut = 32,
        kBolt_TeleportHop = 33,
        kBolt_WindChange = 34,
        kBolt_BallSummon = 35,
        kBolt_Storm = 36,
    };
    /// Entries of the attack pattern.
    enum Pattern : uint8 {
        kPattern_StrikeCombo = 0,
        kPattern_StrikeTeleport = 1,
        kPattern_Wind = 2,
        kPattern_Summon = 3
    };
    static constexpr int32 kPatternLength = 7;
    static constexpr int32 kOrbCount = 6;
    static constexpr uint32 kHit_Deflect = 10, kHit_Recoil = 6;
    static constexpr const char* kBundle = "enemies/bolt.anb";

    BoltBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BoltBoss() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    /// Back on his feet at home height, his body hurting on touch again.
    void EnterCombatIdle();
    void EnterIntroLightning(int32 previous);
    void EnterRobeOff();
    void EnterDefeated();
    void EnterWalk(int32 previous);
    void EnterThrustOrParry(bool thrust);
    void EnterCombo();
    void EnterTeleportOut();
    void EnterStorm();
    void EnterDying();
    void EnterWaiting();
    void EnterFightStart();
    void EnterVanished();
    void EnterJump();
    void EnterStrike();
    void EnterTeleportHop();
    void UpdateState() override;
    void OnExitState() override;

    f32 GetWalkSpeed() const;
    bool IsZovaCampaign() const { return GetCampaign() == 3; }
    void SpawnTeleportExplosion(bool silent);
    void StartWind(f32 direction, f32 amount);
    void SpawnLightningBolt();
    void SpawnLightningWave(const tbVector3& point);
    void SpawnLightningWavePair(const tbVector3& point);
    void SpawnLightningBall(const tbVector3& point, const tbVector3& direction);
    void SummonOrbBalls();
    void RemoveStormProjectiles();
    void ClearBreakableWall();
    void SetDoorOffset(f32 x, f32 y, f32 z);
    void UpdateDoor(f32 dt);
    bool IsGoodDefeat() const;
    /// Presses each active player's walk button until it stands `distance` inside the view's
    /// edge on that side; true once all of them do.
    static bool WalkPlayersToScreenEdge(tbEnv* env, bool right, f32 distance);
    /// An active player stands within 1.6 of the view's left or right edge.
    static bool IsAnyPlayerAtViewEdge(tbEnv* env);

    // Pure rules, shared with the tests.
    /// The flash colour of a step; reduced flashing keeps the black of the last step.
    static uint32 GetFlashColor(int32 step, bool reduced);
    /// The controller light of a sky step 0 to 5.
    static uint32 GetSkyLightColor(int32 step);
    /// The first bolt's time and the interval between bolts of a strike.
    static void GetBoltTimes(int32 campaign, f32* start, f32* interval);
    /// The orbs a summon step fires at (-1 for an unused entry); the step's successor.
    static int32 GetSummonOrbs(int32 index, bool targetLeft, int32 out[2]);
    static int32 NextSummonIndex(int32 index) { return index >= 5 ? 3 : index + 1; }
    /// The delay of the next storm strike by campaign and health fraction.
    static f32 GetStormInterval(int32 campaign, f32 healthFraction);
    /// The x of the column a storm strike hits above a player at `x`.
    static f32 GetStormColumnX(f32 x);
    /// The knockback sign of an attack against a boss at `bossX`.
    static f32 GetKnockbackSign(const AttackData& attack, f32 bossX);

    // What tests read.
    int32 GetStrikes() const { return m_strikes; }
    int32 GetComboLength() const { return m_comboLength; }
    int32 GetTeleports() const { return m_teleports; }
    int32 GetTeleportCountdown() const { return m_teleportCountdown; }
    int32 GetSummonIndex() const { return m_summonIndex; }
    int32 GetPatternIndex() const { return m_patternIndex; }
    const uint8* GetPattern() const { return m_pattern; }
    bool IsSkippingIntro() const { return m_skipIntro; }
    bool HasChallengeFlag() const { return m_challenge; }
    bool IsStorming() const { return m_storm; }
    f32 GetStormTimer() const { return m_stormTimer; }
    int32 GetFlashStep() const { return m_flashStep; }
    f32 GetFlashTimer() const { return m_flashTimer; }
    bool IsDark() const { return m_darkness; }
    f32 GetWalkDirection() const { return m_walkDirection; }
    f32 GetRetreatTimer() const { return m_retreatTimer; }
    const WindSource& GetWind() const { return m_wind; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetDoorOffset() const { return m_doorOffset; }
    const tbVector3& GetOrbPosition(int32 i) const { return m_orbs[i < 0 || i >= kOrbCount ? 0 : i]; }
    void SetAttackCooldown(f32 seconds) { m_attackCooldown = seconds; }
    void SetTeleportCountdown(int32 count) { m_teleportCountdown = count; }
    void SetTeleportAfter(bool on) { m_teleportAfter = on; }
    void SetTeleports(int32 count) { m_teleports = uint8(count); }
    /// The gem ring's kind and total value chosen at the end: (5, 2000) or (0, 10).
    int32 GetRingKind() const { return m_ringKind; }
    int32 GetRingTotal() const { return m_ringTotal; }

private:
    void UpdateFlash(f32 dt);
    void UpdateStorm();
    void StartFlash(bool darkness);
    void ApplySkyStep(int32 step);
    void SetSkyPalette(int32 swap, uint32 light);
    void SetBodyContactAttack(f32 damage, f32 timeout);
    void SetLightsColor(uint32 colour);
    void LockPlayers(bool locked);
    void ProtectPlayers();
    void StartKnockback(const AttackData& attack, f32 speed, f32 time, f32 deceleration);
    void StopKnockback();
    void RetreatFrom(const AttackData& attack, bool turnAway);
    void EnterIntroSetup(bool king);
    void UpdateDeathMotion();
    void WalkMove(bool withRetreat);
    void EdgeStep();
    void UpdateIntro(int32 state, f32 t, f32 dt);
    void UpdateWalk(f32 dt);
    void UpdateJump();
    void UpdateStrike();
    void UpdateCombo(f32 dt);
    void UpdateTeleportOut();
    void UpdateTeleportHop();
    void UpdateWindChange();
    void UpdateBallSummon();
    void UpdateStormState();
    void UpdateDefeated();
    void UpdateVanished();
    void ComboStep(const char* sequence, f32 tweenSeconds);
    bool Playing(const char* name) const;
    void Play(const char* name, int32 loops);
    bool ShowDialogue(const char* key);
    tbVector3 GetAnimOffset() const;
    tbVector3 CameraCentre() const;
    void GetView(tbVector3* centre, f32* halfW, f32* halfH) const;
    void SetShown(bool shown);
    void SetSpriteDepth(f32 z);
    void SnapHome(f32 lift);

    bool m_challenge = false;
    tbTween m_lunge;
    BossDeathFlash m_deathFlash;
    tbVector3 m_home;
    KnockbackComponent* m_knockback = nullptr;
    tbVector3 m_arenaCentre;
    bool m_dialogue = false;
    bool m_skipIntro = false;
    bool m_gathered = false;
    uint8 m_strikes = 0;
    uint8 m_comboLength = 0;
    f32 m_attackCooldown = 0.0f;
    f32 m_walkDirection = -1.0f;
    f32 m_jumpHold = 0.0f;
    bool m_teleportAfter = false;
    uint8 m_teleports = 0;
    uint8 m_introSteps = 0;
    f32 m_introTimer = 0.0f;
    uint8 m_flashStep = 0;
    f32 m_flashTimer = 0.0f;
    bool m_darkness = false;
    tbShapeDraw* m_flashDrawer = nullptr;
    WindSource m_wind;
    tbParticleEffectComponent* m_leaves = nullptr;
    uint8 m_patternIndex = 0;
    uint8 m_pattern[kPatternLength] = {};
    f32 m_approachCooldown = 0.0f;
    f32 m_retreatTimer = 0.0f;
    uint32 m_tonicAtStart = 0;
    f32 m_stormTimer = 0.0f;
    bool m_storm = false;
    tbVector3 m_doorOffset;
    tbVector3 m_orbs[kOrbCount];
    int32 m_summonIndex = 0;
    int32 m_teleportCountdown = 4;
    f32 m_comboTimer = 0.0f;

    int32 m_ringKind = -1;
    int32 m_ringTotal = 0;
    bool m_postDialogue = false;
    bool m_done = false;
};
