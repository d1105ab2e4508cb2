#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "guests/GuestHeroEnemy.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class PlayerRappelRope;
class tbEnv;
class tbSpawnPoint;
class gkEnv;
class tbPhysicsCharacterBox2D;

/// A guest hero on foot or on a rope. On the rope it is the rival of the chasm descent: it
/// drops in, fights with punches and wrecking-ball swings, rises out of the fight at half
/// health while the waves run, and beaten, sweeps the screen of enemies while flying rats
/// carry the heroes' ropes. Scripted (SetMode), it is one of the three guests of the story's
/// scenes: dropped from the ship, hopping, posing, leaving, or summoned by the guest boss.
/// One hero index picks the guest's look: 0, 1 or 2. The last one made is reachable.
class BrakkleRappel final : public GuestHeroEnemy {
public:
    static constexpr int32 kTypeKey = 211;
    enum GuestState : int32 {
        kState_RopeFight = 1,
        kState_Defeat = EnemyEntity::kState_Death,
        kState_DropIn = 16,
        kState_Descend = 17,
        kState_FightStart = 18,
        kState_Rise = 19,
        kState_Return = 20,
        kState_Beaten = 21,
        kState_RatsGone = 22,
        kState_Punch = 25,
        kState_WindUp = 26,
        kState_WreckingBall = 27,
        kState_Hurt = 28,
        kState_Summoned = 29,
        kState_SwingOut = 30,
        kState_SwingHold = 31,
        kState_Chase = 32,
        kState_Leave = 33,
        kState_ShipDrop = 36,
        kState_ShipLand = 37,
        kState_HopOff = 38,
        kState_FloorSmash = 39,
        kState_RunAtHero = 40,
        kState_Boot = 41,
        kState_LeaveHop = 42,
        kState_RunOffHop = 43,
        kState_HopInPlace = 44,
        kState_Pose = 45,
        kState_PoseLoop = 46,
        kState_PoseOnce = 47,
        kState_FarewellDrop = 48,
    };
    /// How the body meets the level outside the rope: 2 stands and walks on it, 3 is a
    /// scripted hop that passes through it.
    enum BaseMode : uint8 { kBase_Rope = 0, kBase_Ground = 2, kBase_Scripted = 3 };
    enum Hero : uint8 { kHero_Quibb = 0, kHero_Grobble = 1, kHero_Vurl = 2 };
    static constexpr const char* kRopeBundle = "enemies/zareRappelling.anb";
    static constexpr const char* kVurlBattleBundle = "enemies/vurlBattle.anb";
    static constexpr int32 kRatsPerPlayer = 3;
    static constexpr int32 kMaxRats = 2 * kRatsPerPlayer;
    static constexpr f32 kCarryTime = 3.0f;
    static constexpr f32 kDropHeight = 19.2f;
    static constexpr int32 kRappelChallengeState = 213;
    /// Actor types the defeat's sweep never strikes: platforms and pickups.
    static constexpr int32 kSweepSpared[] = {29, 135, 137, 14};
    static constexpr f32 kSweepDamage = 100000.0f;
    static constexpr int32 kBreakableBlockType = 165;
    static constexpr const char* kHardLayer = "collision_hard1";

    BrakkleRappel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool withRope);
    ~BrakkleRappel() override;

    static BrakkleRappel* GetInstance() { return s_instance; }
    /// The rappel section's rival: on a rope at `at`, added to the screen.
    /// With a parent the guest is the parent's child (updated and removed with it) rather than
    /// one of the screen's own actors.
    static BrakkleRappel* Create(tbEnv* env, const tbVector3& at, bool withRope = true, tbActor* parent = nullptr);
    /// The bundle a hero index shows off the rope.
    static const char* HeroBundle(int32 hero);
    /// The hop's offset toward the side it comes from and its delay, by hero index.
    static f32 HopOffset(int32 hero);
    static f32 HopDelay(int32 hero);

    // Scripted use.
    /// A scripted guest in `state` with a variant and a hero index, its health refilled.
    void SetMode(int32 state, uint8 variant, int32 hero);
    /// The hero's look, "idle", shadow hidden.
    void SetHero(int32 hero);
    /// Hops in place to `point` moved by its hero's offset (state 44), then poses.
    void HopTo(const tbVector3& point);
    /// Hops toward `point` and runs off (state 43).
    void RunOff(const tbVector3& point);
    /// Hops toward `point` as hero `hero` (state 42).
    void LeaveTo(const tbVector3& point, int32 hero);
    /// Disarmed; leaves by the wrecking ball unless already leaving.
    void Dismiss();
    void RequestState(int32 state) { m_state.SetState(state, true); }
    /// A custom anim keeps the pose and drop states from replacing the sequence.
    void SetCustomAnim(bool on) { m_customAnim = on ? 1 : 0; }
    /// Wears `bundle` in place of its hero's look, in `palette` when that is 0 or more, and
    /// leaves its sequences to the scene that chose the sheet (the custom-anim byte). A missing
    /// bundle is logged and the look stays.
    void UseCustomSheet(const char* bundle, int32 palette);
    /// A scene's cue on the worn sheet: `name` played `loops` times (-1 looping) from its start,
    /// shown from `frame` when that is 0 or more.
    void PlayCue(const char* name, int32 loops, int32 frame = -1);
    const char* GetBundle() const { return m_bundle; }
    bool HasCustomAnim() const { return m_customAnim != 0; }

    // What the rappel section and the scenes read.
    bool IsDone() const { return m_done != 0; }
    bool IsScripted() const { return m_scripted != 0; }
    bool HasSection() const { return m_section != 0; }
    bool IsHalfHealthSet() const { return m_halfHealth != 0; }
    bool IsFeint() const { return m_feint != 0; }
    int32 GetHeroIndex() const { return m_hero; }
    uint8 GetVariant() const { return m_variant; }
    uint8 GetBaseMode() const { return m_baseMode; }
    int32 GetRatCount() const { return m_ratCount; }
    tbActor* GetRat(int32 i) const { return i >= 0 && i < m_ratCount ? m_rats[i].Get() : nullptr; }
    PlayerRappelRope* GetRope() const { return m_rope; }
    const tbVector3& GetChasePoint() const { return m_chase; }
    const tbVector3& GetLerpEnd() const { return m_lerpEnd; }
    f32 GetAttackCooldown() const { return m_attackCooldown; }
    void SetAttackCooldown(f32 seconds) { m_attackCooldown = seconds; }
    int32 GetSwingCount() const { return m_swingCount; }
    int32 GetPunchCount() const { return m_punchCount; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    /// The rope's moves and the attacks from it; false when the state is not one of theirs.
    bool EnterRopeState(int32 state);
    bool EnterSwingState(int32 state, const tbVector3& cameraAt);
    void EnterDefeat(gkEnv* screen, const tbVector3& cameraAt, const f32 viewHalfH);
    void EnterFightStart(gkEnv* screen);
    void EnterSummoned(const tbVector3& cameraAt, const f32 viewHalfH, const f32 viewHalfW);
    void EnterOnFoot(int32 state);
    void EnterHopOff();
    void EnterRunOffHop();
    void EnterFarewellDrop(const tbVector3& cameraAt, const f32 viewHalfH);
    void UpdateState() override;
    void UpdateRopeFight();
    void UpdateDropIn(const f32 t);
    void UpdateDescend(const f32 dt, const f32 t);
    /// Rise and Return: the tween up or back down the rope.
    void UpdateRopeClimb(const f32 dt);
    void UpdatePunch(const f32 dt);
    void UpdateSwingOut();
    void UpdateSwingHold(const f32 dt, const f32 t);
    void UpdateBoot(const f32 t);
    void UpdateDefeat(const f32 dt, gkEnv* screen, tbPhysicsCharacterBox2D* body);
    void UpdateBeaten(const f32 dt, const f32 t);
    void UpdateWindUp(const f32 dt, const f32 t);
    void UpdateWreckingBall(const f32 t, tbPhysicsCharacterBox2D* body);
    void UpdateHurt(const f32 t);
    void UpdateSummoned(const f32 dt, const f32 t, tbPhysicsCharacterBox2D* body);
    void UpdateChase(const f32 t);
    void UpdateLeave(const f32 dt, const f32 t, tbPhysicsCharacterBox2D* body);
    void UpdateShipDrop(const f32 dt, const f32 t, tbPhysicsCharacterBox2D* body);
    void UpdateHopOff(tbPhysicsCharacterBox2D* body);
    void UpdateFloorSmash(const f32 dt);
    void UpdateRunOffHop(const f32 dt, const f32 t);
    void UpdateHopInPlace(const f32 dt, const f32 t);
    void UpdateFarewellDrop(const f32 dt, const f32 t, tbPhysicsCharacterBox2D* body);

    void Update(float dt) override;

private:
    static BrakkleRappel* s_instance;

    void UseBundle(const char* bundle);
    void SetBaseMode(uint8 mode);
    void StayInView();
    /// Eases toward the chase point on both axes; `tolerance` the horizontal one.
    void SteerOnRope(f32 tolerance);
    void Retarget(f32 rangeY);
    void Carry(f32 dt);
    void SweepEnemies();
    void SmashFloor();
    void KickPlayers();
    bool IsFacingTargetWithin(f32 x, f32 y);
    bool AtWall() const;

    tbTween m_tweens[3];
    uint8 m_halfHealth = 0;
    f32 m_carryTimer = 0.0f;
    tbActorRef m_rats[kMaxRats];
    int32 m_ratCount = 0;
    f32 m_turnTimer = 0.0f;
    uint8 m_done = 0;
    uint8 m_noHit = 0;
    tbVector3 m_lerpStart;
    tbVector3 m_lerpEnd;
    uint8 m_section = 0;
    PlayerRappelRope* m_rope = nullptr;
    tbVector3 m_anchor;
    tbVector3 m_chase;
    f32 m_retargetTimer = 0.0f;
    f32 m_swingTimer = 0.0f;
    f32 m_windUp = 0.0f;
    uint8 m_feint = 0;
    f32 m_attackCooldown = 0.0f;
    int32 m_hero = kHero_Quibb;
    uint8 m_variant = 0;
    uint8 m_scripted = 0;
    uint8 m_customAnim = 0;
    int32 m_punchCount = 0;
    int32 m_swingCount = 0;
    uint8 m_baseMode = kBase_Rope;
    uint8 m_hopStarted = 0;
    uint8 m_smashed = 0;
    uint8 m_kicked = 0;
    uint8 m_wallHit = 0;
    const char* m_bundle = kRopeBundle;
};
