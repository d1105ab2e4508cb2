#pragma once

#include "anim/tbTween.h"
#include "fighters/btPlayer.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "world/tbCameraShakeRandom.h"

class AnimTrailComponent;
class btHesmalinProj;
struct BattleNavMover;

/// The floating sorceress: she hovers down slowly with jump held and bobs while she stands;
/// her attack fires an energy ball forward or on a diagonal (aimed while the shot winds up, and
/// chained once from the charge loop), her special is a short diagonal dash and a full charge
/// a fast flight in any of eight directions; two dashes and two flights per airtime.
class btHesmalin final : public btPlayer {
public:
    enum : int32 {
        kStateShot = kStateFirstOwn,
        kStateShotAir = 103,
        kStateDash = 104,
        kStateDashEnd = 105,
        kStateFlightStart = 106,
        kStateFlight = 107,
    };
    static constexpr int32 kCharacterId = 11;
    static constexpr const char* kBundle = "battle/btHesmalin.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXHesmalin.anb";
    static constexpr const char* kFlightBurstBundle = "battle/gigaOrb.anb";
    static constexpr int32 kAttackRowCount = 6;
    /// Her shot rows: level, up and down.
    static constexpr int32 kRowFireball = 0, kRowFireballUp = 1, kRowFireballDown = 2;
    static constexpr int32 kFlightRow = 5;
    /// Her dash rows: up and down.
    static constexpr int32 kRowDashUp = 3, kRowDashDown = 4;
    /// The step at which the brain flies a dash to see where it ends.
    static constexpr f32 kAIDashStep = 1.0f / 60.0f;
    /// Her live energy balls (six at most are tracked).
    static constexpr int32 kBallGroup = 22;
    static constexpr int32 kMaxDashes = 2, kMaxFlights = 2;
    static constexpr f32 kBallSpeed = 20.0f;
    static constexpr f32 kHoverFall = -2.0f;
    static constexpr f32 kBobHeight = 0.1f, kBobHalfCycle = 0.8f;
    static constexpr f32 kDashRise = 21.0f, kDashSpeed = 28.0f;
    static constexpr f32 kFlightStartSpeed = 25.0f, kFlightSpeed = 18.0f, kFlightTime = 0.6333333f;
    static constexpr f32 kFlightSlowdown = 0.2666667f, kFlightEndPush = 8.0f;
    static constexpr f32 kLiftSpeed = 11.2f, kLiftSpeedAboveView = 3.0f;
    static constexpr f32 kAirTimeUnlockAt = 30.0f;
    static constexpr int32 kAirTimeUnlock = 26;
    static constexpr f32 kTrailRadius = 0.8f;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btHesmalin(tbEnv* env, const FighterDef& def);
    ~btHesmalin() override;

    void UpdateControl(f32 dt) override;
    void PostUpdate(f32 dt) override;
    void OnWrapped(const tbVector3& offset) override;
    void OnDownReleased() override;
    void ResetAirActions() override;
    void OffsetStoredPositionsWithCarried(const tbVector3& offset) override;
    bool RequestAction(int32 kind) override;
    bool IsCooldownOver() const override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    int32 GetAIGroundKind() const override;
    /// Her shot rows share their states, and her ball leaves from her hand in the air but from
    /// her middle on the ground (a ball from a hand inside the floor starts from its shooter):
    /// each row's ball from where she is now.
    bool GetAIShotRecord(int32 row, int32 index, BattleAIAttackParameters* record) const override;
    uint32 GetAIShotBlockMask() const override;
    /// Whether the ball of shot row `row`, fired now at `target` standing on the ground, runs into
    /// a firm box of the level before it reaches the target's box.
    bool IsAIShotCutShort(int32 row, const tbActor* target) const;
    /// Hovering 2 to 2.5 above a grounded opponent, her level shot from the hand strikes it and
    /// its own level balls pass under her; her down shot lifts her back up into that band.
    /// None while the perch is given up (`NoteAIStrikeDrought`).
    bool GetAIPerch(AIPerch* perch) const override;
    /// Times how long neither she nor her foe has been struck, and gives her perch up for a while
    /// after too long.
    void NoteAIStrikeDrought(f32 dt);
    /// The shot rows count their time only while the shot goes their way; the dash rows by its way.
    bool GetAIAttackHoldTime(int32 row, f32* seconds) const override;
    /// The flight's score: a usable row, the flight timer run out and the target within reach.
    f32 AIQuery133(const BattleAIOpportunity& o) const override;
    /// The flight under way: the next one waits 11 to 23 s.
    bool AIQuery134(f32 seconds) const override;
    void BeginAIAttack(int32 row) override;
    /// For the flight's row, whether a flight reaches the target (the direction it found kept).
    bool AIQuery132(const BattleAIOpportunity& o) const override;
    /// No shot on her way back from off the arena: each one pushes her back as it goes and
    /// holds her where she is, out there. No dash that ends over a deadly fall, nor, within a
    /// blow's recovery window, one facing the target while the stick is held away from it. No
    /// shot or dash while a route's jump carries her up beside a wall it goes over.
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    /// Her held jump floats her down slowly, however she left the arena, where a straight fall
    /// from her would kill; over a fall that only takes her through a wrap (the gym's pit) she
    /// drops, as before.
    bool IsAIHoverFall() const override;
    /// Whether a dash (up or down) toward `side` from where she is ends over a fall that kills.
    /// `closely` flies it closer to how it goes (walls, one-way tops, corners, its last part), for
    /// the brain's last look at a row it starts and for her way back. Her own choice of row keeps
    /// the plainer flight: asked there, the closer one cost her level 9 a third of its ladder
    /// matches over level 7 on the gym.
    /// A body in her way is flown both ways: holding her back and moving off it.
    bool IsAIDashLost(bool up, int32 side, bool closely) const;
    /// One flight of `IsAIDashLost`: closely, her speed across through another fighter's body is
    /// `bargedShare` of her dash's, and `barged` (if given) tells whether she met one.
    bool IsAIDashFlightLost(bool up, int32 side, bool closely, f32 bargedShare, bool* barged) const;
    /// Whether her body at `x`, feet at `feet`, runs through another fighter's, which slows a dash.
    bool IsAIBodyInDashWay(f32 x, f32 feet, const BattleNavMover& mover) const;
    /// In the air on a route's jump, beside the face of a wall between her and the landing, her
    /// feet still under its top.
    bool IsAIClimbingRouteWall() const;
    /// Off the arena, whether a dash down toward the ledge she steers for is lost: one toward the
    /// citadel's right platform from far out went under its end and down the gap beside it,
    /// where her held jump floats her in. (Her dash up, the way back's own move, rises whatever
    /// it ends over.)
    bool IsAIDashBackLost() const;
    /// On the ground with a wall at her back, a foe on her level firing at her from beyond
    /// her counter's reach: a parry there holds her where the next shot strikes its counter.
    bool IsAIPinnedUnderFire(const btPlayer* foe) const;
    /// Pinned so, a level 9 rises out over the stream herself, the brain's parries held back until her
    /// feet clear the foe's line.
    bool UpdateAICustomAttack(f32 dt) override;
    bool IsAIOwnMoveHeld() const override;
    /// A dash row, wherever the brain starts it from (a travel move too), flown as it goes; a shot
    /// row by where its recoil leaves her.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Whether shot row `row` fired in the air toward `direction` pushes her back to where a
    /// straight fall is lost.
    bool IsAIShotRecoilLost(int32 row, int32 direction) const;
    /// No way-back dash while her body settles onto a ledge, feet a hair under its top, where the
    /// dash up would carry her on past it over a fall that is lost.
    bool CanAIRecover() const override;
    /// The computer's flight: of three shuffled directions (down skipped on the ground) the first
    /// whose flight ends, and slides off what it meets, where her body fits, with the target
    /// within reach; false when none does.
    bool FindFlightDirection(const tbShape& target, int32* index) const;
    /// Unit direction `index` of the flight (0 right, 1 left, 2 up, 3 down, 4 to 7 the diagonals).
    static tbVector3 FlightDirection(int32 index);
    /// Where a flight along `d` that meets a surface of `normal` at `hit` (at `fraction` of the
    /// way) slides on to.
    static tbVector3 SlidePoint(const tbVector3& hit, const tbVector3& normal, const tbVector3& d, f32 fraction);
    static constexpr f32 kAIFlightReach = 12.8031f;
    int32 GetAIFlightDirection() const { return m_aiFlightIndex; }
    void ResetForRespawn() override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The virtual pad buttons (0 up, 1 down, 2 left, 3 right) of flight direction `index`
    /// (0 right, 1 left, 2 up, 3 down, 4 to 7 the diagonals up-right, up-left, down-left,
    /// down-right); -1 for none.
    static void FlightButtons(int32 index, int32 out[2]);
    /// The direction of held buttons for a shot's aim or a flight (x and y each -1, 0 or +1),
    /// starting from `current`: a horizontal press alone levels it, a vertical one alone (for a
    /// flight) centres it.
    static tbVector3 HeldDirection(const tbVector3& current, bool up, bool down, bool left, bool right, bool flight);
    /// The shot sequence for an aim (with "Air" appended in the air).
    static const char* ShotSequence(const tbVector3& aim, bool air);

    f32 GetBobOffset() const { return m_bobOffset; }
    const tbVector3& GetAimDirection() const { return m_aimDir; }
    const tbVector3& GetRecoilDirection() const { return m_recoilDir; }
    const tbVector3& GetFlightDirection() const { return m_flightDir; }
    bool IsFlying() const { return m_flightSpeed > 0.0f; }
    f32 GetFlightSpeed() const { return m_flightSpeed; }
    int32 GetShotCount() const { return m_shotCount; }
    uint32 GetDashesUsed() const { return m_dashesUsed; }
    uint32 GetFlightsUsed() const { return m_flightsUsed; }
    bool IsDashUp() const { return m_dashUp; }
    f32 GetHesmalinAirTime() const { return m_airborneTime; }
    f32 GetAITimer() const { return m_aiTimer; }
    AnimTrailComponent* GetFlightTrail() const { return m_flightTrail; }
    btHesmalinProj* GetBall(int32 i) const;
    int32 CountBalls() const { return m_objectRefs.Count(kBallGroup); }
    tbActor* GetParryEffect() const { return m_parryEffect.Get(); }
    /// Her point 2.8 below her position lies above the view.
    bool IsAboveView() const;

private:
    void UpdatePrelude(f32 dt);
    void UpdateBob(f32 dt);
    void UpdateFlightMovement(f32 dt);
    void EnterShot(int32 previous);
    void UpdateShot(f32 dt);
    void ReadShotNodes(bool ground);
    void AimOrEndShot(bool ground);
    void SwitchShotForm(bool ground);
    void ApplyShotRecoil(f32 dt);
    void ReleaseBall();
    void EnterDash(int32 previous);
    void UpdateDash(f32 t, f32 dt);
    void UpdateDashEnd(f32 t, f32 dt);
    void UpdateFlightStart(f32 t);
    void UpdateFlight();
    void EnterFlightStart();
    void FlightReset();
    void CollisionFlags(bool on);
    void RearmBuffers(bool jump);
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    bool Playing(const char* name) const { return IsAnimPlaying(name); }
    static f32 RandomUnit();

    f32 m_bobOffset = 0.0f;
    bool m_bobFalling = false;
    tbTween m_bobTween;
    f32 m_baseAnimOffsetY = 0.0f;
    bool m_shotFired = false;
    tbVector3 m_aimDir;
    tbVector3 m_recoilDir;
    tbVector3 m_savedAnimOffset;
    tbCameraShakeRandom m_jitter;
    int32 m_shotCount = 0;
    uint32 m_dashesUsed = 0;
    uint32 m_flightsUsed = 0;
    bool m_dashUp = false;
    bool m_dashFromGround = false;
    bool m_dashLanded = false;
    bool m_rebounded = false;
    tbVector3 m_flightDir;
    f32 m_flightSpeed = 0.0f;
    f32 m_flightTimeLeft = 0.0f;
    f32 m_flightElapsed = 0.0f;
    tbTween m_flightTween;
    tbTween m_recoilTween;
    tbTween m_generalTween;
    AnimTrailComponent* m_flightTrail = nullptr;
    f32 m_airborneTime = 0.0f;
    int32 m_animSwitchDelay = 0;
    f32 m_aiTimer = 0.0f;
    mutable int32 m_aiFlightIndex = -1;
    bool m_aiRiseOut = false;
    /// The damage she had dealt and her health when last looked at, how long since either last
    /// changed, and how long her perch stays given up after too long a time without a strike.
    f32 m_aiDealtSeen = -1.0f;
    f32 m_aiHealthSeen = -1.0f;
    f32 m_aiNoStrikeTime = 0.0f;
    f32 m_aiPerchOff = 0.0f;
    bool m_parryEffectShown = false;
    tbActorRef m_parryEffect;
};
