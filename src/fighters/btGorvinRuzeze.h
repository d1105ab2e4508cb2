#pragma once

#include "fighters/btPlayer.h"
#include "scene/tbActorRef.h"

class BattleAINavigator;
class BattleNavGraph;
class WizardFireball;

/// The first hero's fighter, a close-range digger: a dig slash on the ground and in the air, a
/// down thrust that bounces off whatever it strikes, a dashing slash released after a full
/// charge, and an ember baton that keeps one flare in flight at a time (a press while the flare
/// lives only fizzles). Walking, jumping, the parry and being hit are the base's.
class btGorvinRuzeze final : public btPlayer {
public:
    enum : int32 {
        kStateDigSlash = kStateFirstOwn,
        kStateDigSlashAir,
        kStateDownThrust,
        kStateChargeSlash,
        kStateWand,
        kStateWandEmpty,
    };
    static constexpr int32 kCharacterId = 0;
    /// The palette flash shown while his charge builds.
    static constexpr int32 kChargeFlash = 2;
    static constexpr const char* kBundle = "battle/btGorvinRuzeze.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXGorvinRuzeze.anb";
    /// The array of the fighter's object references that holds its flares.
    static constexpr int32 kFlareGroup = FighterData::kGroup_FirstShots;
    static constexpr int32 kAttackRowCount = 4;
    static constexpr int32 kDigSlashRow = 0, kWandRow = 2, kChargeRow = 3;
    static constexpr uint32 kDigSlashGroundPermissions = 0x2C00088;
    static constexpr uint32 kDigSlashAirPermissions = 0x1C90080;
    static constexpr uint32 kDownThrustPermissions = 0x16104D0;
    static constexpr uint32 kChargeSlashPermissions = 0x2C80080;
    static constexpr uint32 kWandGroundPermissions = 0x2480880;
    static constexpr uint32 kWandAirPermissions = 0x490880;
    /// A hit that carries this flag marks its victim for the knock-out records.
    static constexpr uint32 kMarkHitFlag = 0x80000;
    static constexpr f32 kFlareSpeed = 20.0f, kFlareLifetime = 1.1f;
    /// The wand holds the fighter in the air this long, under a lighter gravity.
    static constexpr f32 kWandHangTime = 0.31666667f, kWandAirGravity = -48.0f;
    static constexpr f32 kWandEmptyTime = 0.23333333f;
    static constexpr int32 kTargetModeType = 425;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btGorvinRuzeze(tbEnv* env, const FighterDef& def);
    ~btGorvinRuzeze() override;

    void PostUpdate(f32 dt) override;
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    bool IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const override;
    bool RequestAction(int32 kind) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    void GetAIMoveDefaults(int32* a, int32* b, int32* c) const override;
    bool GetAIAttackHoldTime(int32 row, f32* seconds) const override;
    void GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) override;
    /// No ground slash (nor the charge that begins with one) at a foe coming down on him from
    /// above: its air slash strikes first.
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    /// No charge slash whose dash and hop, flown from where he stands (or from a step on, the
    /// charge being walked toward the foe), free or steered back at the foe, come down nowhere, on
    /// a hazard (his box's edge in its reach) or on a corner; nor any begun on a hazard's top
    /// (`IsAIOnHazardTop`); held as he comes down in the air, flown from where he is
    /// (`IsAIAirChargeLost`).
    /// No wand pressed in the air (or bursting into it out of a blow's window) whose hang's drift
    /// comes down onto a hazard (`IsAIWandDriftLost`) or whose fall the route's steer carries into a
    /// lost fall (`IsAIWandRouteFallLost`), nor on the ground where a body against him
    /// pushes him over a deadly end through it (`IsAIWandPushedOff`) or the speed he has slides
    /// him there (`IsAIWandSlideLost`).
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Whether the wand toward `direction` (both ways where 0), pressed in the air or out of a
    /// blow's recovery window, drifts him at his run speed through its hang (and the burst's
    /// `kRecoveryBurstHold` first) where a straight drop comes down on a hazard, anywhere on the
    /// way (looked at every `kAIWandLookStep`); one pressed over the void is the way back's. On
    /// the ground, whether `IsAIWandPushedOff` (in a window too: the burst there holds him as the
    /// wand does) or, outside one, `IsAIWandSlideLost`.
    bool IsAIWandDriftLost(int32 direction) const;
    /// Whether the wand pressed in the air (or bursting into it), with a route's jump or drop under
    /// way or taken up once he is off the ground, is steered through its hang (`reach` at most,
    /// his middle at `x`, feet at `feet`) and the fall after it toward that flight's landing over
    /// a fall that is lost or onto a hazard.
    bool IsAIWandRouteFallLost(const BattleAINavigator& navigator, f32 x, f32 feet, f32 reach) const;
    /// How far the hang sinks him before its fall (0.2 to 0.25 traced).
    static constexpr f32 kAIWandHangSink = 0.3f;
    /// Whether a body against him (within `kAIWandPushNear`) can push him, held in the wand's
    /// stance on the ground, over a deadly end within `kAIWandPushReach` of his middle, or as far
    /// as the speed it pushes him at already carries him through `kAIWandStanceTime`.
    bool IsAIWandPushedOff(const BattleAINavigator& navigator) const;
    /// Whether he stands on a surface the graph reads as a hazard's top (the citadel's goo strips):
    /// no charge is begun or held on one.
    bool IsAIOnHazardTop() const;
    /// How far his feet may stand from a hazard's top and still be on it (the box stands a little
    /// into its ground).
    static constexpr f32 kAIHazardTopTolerance = 0.25f;
    static constexpr f32 kAIWandPushNear = 0.3f, kAIWandPushReach = 1.5f;
    /// How long the wand holds him on the ground (30 frames in the traced pushes).
    static constexpr f32 kAIWandStanceTime = 0.5f;
    /// Whether the wand pressed on the ground, sliding on with the speed he has under its
    /// friction, takes his middle to a deadly end.
    bool IsAIWandSlideLost(const BattleAINavigator& navigator) const;
    /// The wand's drift is looked at every this far, and a wall in its way this far over his feet.
    static constexpr f32 kAIWandLookStep = 0.1f, kAIWandWallLift = 0.1f;
    /// Whether the charge slash toward `direction`, held (attack down) as he comes down in the air
    /// and let go where he is, comes down lost (`IsAIChargeSlashLost`, free and steered back at
    /// the foe); over the void, or pressed or held on the way up, no.
    bool IsAIAirChargeLost(const BattleNavGraph& graph, int32 direction) const;
    /// Whether the charge slash toward `side` let go with his middle at `x` is lost; with a `foe`,
    /// flown as the brain steers it back at that foe once he has passed it, where only a landing
    /// on a hazard is lost.
    bool IsAIChargeSlashLost(const BattleNavGraph& graph, f32 x, int32 side, const tbActor* foe) const;
    /// Whether the dash's step from `x` to `nextX`, the feet at `feet`, runs into a hazard's side.
    bool IsAIDashIntoHazardSide(const BattleNavGraph& graph, f32 x, f32 nextX, f32 feet) const;
    /// Whether his box, come down to `feet` at `x`, is over a hazard's run within its reach.
    bool IsAIBoxInHazardReach(const BattleNavGraph& graph, f32 x, f32 feet) const;
    /// The goo takes a body whose feet come down this near its top (1.14 over it in every hop
    /// traced into it).
    static constexpr f32 kAIHazardReach = 1.1f;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    bool CanBeHit(const AttackData& hit) override;
    void OnEnterState() override;
    void UpdateState() override;
    /// The computer's stick is let go, in the dig slash begun in the air, of the way its drift
    /// (or, landed, its run) would slide him over an end whose fall is lost
    /// (`KeepAIDigSlashOffLostSlide`); and his parry, where its hang would stop a flight of his
    /// own over such a fall (`ReleaseAIParryOverOwnLostFall`); and the charge on a hazard's top
    /// (`ReleaseAIChargeOnHazardTop`).
    void UpdateControl(f32 dt) override;
    /// On landing the dig slash slides on with the drift it came down with, under its friction
    /// alone (about 1.2 from a full drift of 9.7 a second): this far, with the landing's step.
    static constexpr f32 kAIDigSlashSlide = 1.6f;
    /// The recovery's burst or wand, landed, runs at his walk and slides on (0.75 seen): this
    /// far, with a margin.
    static constexpr f32 kAIRecoveryLandSlide = 1.0f;
    void OnExitState() override;

    /// A flare still in flight, if any.
    tbActor* GetFlare() const;
    bool HasFiredFlare() const { return m_flareFired; }
    /// The victim last marked under a player index; null outside 0 to 7.
    const btPlayer* GetMarkedVictim(int32 index) const;
    tbActor* GetParryEffect() const { return m_parryEffect.Get(); }

    /// Knocked off with no air jump left: its recovery move stops the fall out there; drifted in first, it starts too low.
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override { return (void)toLedge, kAIOffStage_Recovery; }

private:
    void KeepAIDigSlashOffLostSlide();
    /// Lets go of a charge held (or its slash still swung) on a hazard's top (`IsAIOnHazardTop`).
    void ReleaseAIChargeOnHazardTop();
    void UpdateDigSlash(f32 t, f32 dt);
    void UpdateChargeSlash(f32 t, f32 dt);
    void UpdateWand(f32 t, f32 dt);
    void FireFlare();
    void ShowParryEffect();
    /// A move entered out of a jump (or the recovery) keeps the jump's rise.
    void KeepRisingJump();

    tbActorRef m_markedVictims[8];
    tbActorRef m_parryEffect;
    bool m_flareFired = false;
    bool m_parryEffectShown = false;
    bool m_wasOnGround = false;
    /// How fast he moved across between his last two control steps (the wand's slide reads it).
    // Not `GetHorizontalSpeed` (the run's own speed): it misses a body's push (18.8 moved where it read 8.5).
    f32 m_aiSpeedX = 0.0f, m_aiLastX = 0.0f;
    bool m_aiHasLastX = false;
};
