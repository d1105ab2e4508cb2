#pragma once

#include "fighters/btPlayer.h"
#include "scene/tbActorRef.h"

class AnimTrailComponent;
class BattleAINavigator;
class btRirirBoomerang;

/// The boomerang fighter: special throws a boomerang forward, or angled up or down, and with
/// both out calls them back; attack spins a tornado on the ground and in the air, attack with
/// down in the air is a steep dive kick that bounces him back up when it strikes, and jump in
/// the air is a forward jump that drifts him sideways with after-images. While both
/// boomerangs are out he blinks every two seconds, and his parry counter rings him with fire.
class btRirir final : public btPlayer {
public:
    enum : int32 {
        kStateThrow = kStateFirstOwn,
        kStateThrowAir = 103,
        kStateRecall = 104,
        kStateTornado = 105,
        kStateTornadoAir = 106,
        kStateDiveKick = 107,
        kStateDiveLand = 108,
        kStateDiveBounce = 109,
        kStateForwardJump = 110,
    };
    static constexpr int32 kCharacterId = 13;
    static constexpr const char* kBundle = "battle/btRirir.anb";
    static constexpr int32 kBoomerangSlots = 2;
    /// The array of the fighter's object references that also holds his boomerangs.
    static constexpr int32 kBoomerangGroup = FighterData::kGroup_FirstShots;
    static constexpr int32 kOrbitShots = 5;
    static constexpr int32 kAttackRowCount = 6;
    static constexpr int32 kThrowRow = 1, kThrowUpRow = 2, kThrowDownRow = 3;
    static constexpr int32 kRecallRow = 4, kDiveRow = 5, kTornadoRow = 0;
    static constexpr f32 kGravity = -72.0f;
    static constexpr f32 kThrowSpeed = 35.0f, kThrowAngle = 0.7f;
    static constexpr f32 kBoostTime = 0.73333335f, kShortBoostTime = 0.4f, kBoostSpeed = 12.5f;
    static constexpr f32 kForwardJumpSpeed = 30.0f;
    /// In the first this-many seconds of the launch (base state 34) he may not dive-kick.
    static constexpr f32 kLaunchDiveLock = 0.13333334f;
    static constexpr f32 kDiveSpeedX = 20.45f, kDiveSpeedY = -44.0f, kDiveSteer = 4.0f;
    static constexpr f32 kHitBounceY = 24.0f, kWallBounceY = 14.0f, kBounceBackX = -15.0f;
    static constexpr f32 kOrbitShotParam = 6.0f, kOrbitShotSpin = -7.5f, kOrbitShotGap = 1.2566371f;
    static constexpr f32 kOrbitShotRelease = 0.4f;
    /// The blink: four frames on and four off in the first 31 of every 120 while both are out.
    static constexpr int32 kBlinkPeriod = 120, kBlinkFrames = 30, kBlinkStep = 8;
    static constexpr int32 kFlashPreset = 30;
    static constexpr int32 kTrailPalette = 998;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btRirir(tbEnv* env, const FighterDef& def);
    ~btRirir() override;

    void OnWrapped(const tbVector3& offset) override;
    void OffsetStoredPositions(const tbVector3& offset) override;
    /// His dive kick struck a player; the key is not looked at.
    bool HasActiveEffect(int32 key) const override { return (void)key, m_diveKickHit; }
    bool RequestAction(int32 kind) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    /// His throws and his recall stop him dead in the air: one is lost wherever a straight fall
    /// from where he hangs is, and on a route's jump or drop across the void. His spin as
    /// `IsAITornadoSlideLost` says.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Whether the spin (`kTornadoRow`), which keeps his speed across on the ground and brakes it
    /// under its friction, slides him over a fall that is lost from where he stands or comes down.
    bool IsAITornadoSlideLost() const;
    /// Whether held still at `x` with his feet at `feet` he comes down into a fall that kills:
    /// straight down, slipping off a top his box hangs over by less than a foothold.
    bool IsAIHangFallLost(const BattleAINavigator& navigator, f32 x, f32 feet) const;
    /// The dive kick is not started toward where it would come down on nothing: in the air from
    /// where he is, on the ground from where the brain's jump first takes him.
    bool IsAIDiveRowLost(int32 direction) const;
    /// The dive row's turn, read by `IsAIDiveTurnLost`.
    bool IsAIRowTurnLost(int32 row, f32 way) const override { return row == kDiveRow && IsAIDiveTurnLost(way); }
    /// Whether, on the ground or in the jump the dive row starts with, the dive the other way from
    /// `way` (+1 right, -1 left), which a stick held that way turns him to as it goes off, comes
    /// down over a fall that kills.
    bool IsAIDiveTurnLost(f32 way) const;
    /// A throw or the recall whose press begins in the air (the jump it starts with from the
    /// ground gone, or never taken, and the body carried off a lip) is read again there: where it
    /// would hang him over a fall that kills, the special is let go and the press is over.
    void BeginAIAttack(int32 row) override;
    /// On the ground his spin and his dive's landing run by the stick, which a jump pressed with it
    /// does not leave, and brake slowly: a stick held toward where the slide from a full run, at
    /// the spin's friction, goes over a fall that is lost is let go.
    void KeepAISpinOffLostSlide();
    /// His throws and his recall hold him still in the air, and the flight his brain was steering
    /// is gone: falling from such a hang, a stick held toward where its drift, over the fall to
    /// the top below, comes down on a fall that kills is let go where straight down does not.
    void KeepAIHangDriftOffLostFall();
    bool IsAIRowPressSpent(int32 row) const override { return (void)row, m_aiThrowHeldBack; }
    /// The recall needs no reach: wherever the boomerangs are, they can come home through him.
    bool AIQuery132(const BattleAIOpportunity& o) const override { return (void)o, true; }
    /// The recall row's score; every other custom row scores nothing.
    f32 AIQuery133(const BattleAIOpportunity& o) const override;
    /// The recall is aimed as the fourth kind of custom attack.
    void AIQuery136(int32 row, int32* kind, tbVector3* vector, f32* value) const override {
        (void)row, (void)vector, (void)value, *kind = kAIAim_Target;
    }
    /// The computer player's wish to recall both boomerangs to strike `target`: 0 to 0.95,
    /// growing with the time both have been out and the distance to the target.
    f32 ScoreRecall(const tbActor* target) const;
    void UpdateControl(f32 dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    bool HasNoProjectiles() const { return !m_boomerangs[0].Get() && !m_boomerangs[1].Get(); }
    btRirirBoomerang* GetBoomerang(int32 slot) const;
    /// The first free slot, 0 before 1; -1 with both taken.
    int32 FindFreeBoomerangSlot() const;
    /// The throw's turn from the facing by the held direction (up while facing left is -0.7).
    static f32 ThrowAngle(bool up, bool down, bool facingLeft);
    /// Whether the blink shows at `clock` seconds since both boomerangs went out.
    static bool IsBlinkOn(f32 clock);
    tbActor* GetOrbitShot(int32 i) const { return (i >= 0 && i < kOrbitShots) ? m_orbitShots[i].Get() : nullptr; }
    AnimTrailComponent* GetTrail() const { return m_trail; }
    f32 GetBoostSpeed() const { return m_boostSpeed; }
    f32 GetBoostTime() const { return m_boostTime; }
    f32 GetBoostRunTime() const { return m_boostRunTime; }
    f32 GetFlashClock() const { return m_flashClock; }
    f32 GetBothOutTime() const { return m_bothOutTime; }
    f32 GetRunSpeedScale() const { return m_unacceleratedRun; }
    bool HasDiveKickHit() const { return m_diveKickHit; }
    f32 GetDiveStartY() const { return m_diveStartY; }
    /// Raised in the dive landing and bounce, the forward jump and the air tornado's first
    /// moment: he passes through other fighters.
    bool IsPassing() const { return m_passByte; }
    /// The forward jump's drift (also run in the fall and the air tornado).
    void UpdateBoost(f32 dt);

    /// Knocked off with no air jump left: the down air attack holds the fighter up while it
    /// drifts back; its recovery move carries it across under the ledge without rising.
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override {
        return (void)toLedge, kAIOffStage_DownAttackOnly;
    }
    /// His dive kick pressed flying out level past the window goes into the arena's side from
    /// where a burst would let it go, and lands on the top a frame or two later.
    int32 GetAIOffStageFirstPressWait() const override { return kAIOffStageFirstPressWait + 1; }

private:
    /// The dive's reading toward `direction` from where he is; `hazardLost` counts a hazard's top
    /// it comes down on as lost in the air.
    bool IsAIDiveLostToward(int32 direction, bool hazardLost) const;
    void Throw();
    void UpdateThrow();
    void UpdateRecall(f32 t, f32 dt);
    void UpdateTornado(f32 t, f32 dt);
    void EnterThrow(int32 state);
    void EnterRecall(bool ground);
    void EnterTornadoAir(int32 previous);
    void EnterDiveKick();
    void EnterDiveBounce();
    void EnterForwardJump();
    void UpdateDiveKick(f32 t, f32 dt);
    void UpdateDiveBounce(f32 t, f32 dt);
    /// Counts the kick's updates without a fall; true once it has stood still long enough.
    bool IsDiveHeldUp(f32 t, bool locked);
    void UpdateBlink(f32 dt);
    void EnterBaseState(int32 state, int32 previous);
    void MakeOrbitShots();
    void ReleaseOrbitShots();
    /// What 102, 103 and 105 to 108 share when they end.
    void EndAttackState();
    void SetPassByte(bool on);
    void SetTrailOn(bool on);
    /// His sprite shows his own palette (not a flash or another's).
    bool ShowsOwnPalette() const;
    /// Falling against the wall on his facing side.
    bool FallsAgainstWall() const;

    tbActorRef m_boomerangs[kBoomerangSlots];
    /// Held as watched references: a shot that struck something and went is skipped.
    tbActorRef m_orbitShots[kOrbitShots];
    AnimTrailComponent* m_trail = nullptr;
    f32 m_diveStartY = 0.0f;
    f32 m_diveLastY = 0.0f;
    int32 m_diveStillUpdates = 0;
    f32 m_boostSpeed = 0.0f;
    f32 m_boostRunTime = 0.0f;
    f32 m_flashClock = 0.0f;
    f32 m_boostTime = 0.0f;
    bool m_diveKickHit = false;
    f32 m_bothOutTime = 0.0f;
    bool m_passByte = false;
    tbVector3 m_landOffset;
    /// The throw or recall his brain is pressing was let go as it began (`BeginAIAttack`).
    bool m_aiThrowHeldBack = false;
};
