#pragma once

#include "anim/tbTween.h"
#include "fighters/btPlayer.h"
#include "heroes/JetMotion.h"
#include "scene/tbActorRef.h"

class tbAnimComponent;

/// The alchemist fighter: bombs thrown up to three in a row on the ground and in the air, a
/// charged burst that carries him on a steerable jet, a staff of surging that lifts him in a
/// shower of sparks (three times an airtime), and a parry behind a smoke bomb.
class btRidizoZedove final : public btPlayer {
public:
    enum : int32 {
        kStateBurstCharge = kStateFirstOwn,
        kStateBurstJet = 103,
        kStateThrow = 105,
        kStateThrowAir = 106,
        kStateThrowAirAlt = 107,
        kStateStaff = 108,
    };
    static constexpr int32 kCharacterId = 1;
    static constexpr int32 kChargeFlash = 8;
    /// How high his overhead markers sit.
    static constexpr f32 kOverheadHeight = 3.3f;
    static constexpr const char* kBundle = "battle/btRidizoZedove.anb";
    static constexpr const char* kBombBundle = "battle/btDevoveBomb.anb";
    static constexpr const char* kSmokeBundle = "battle/btDevoveSmokeBomb.anb";
    /// The array of the fighter's object references that holds its bombs.
    static constexpr int32 kBombGroup = FighterData::kGroup_ThrownBombs;
    static constexpr int32 kAttackRowCount = 5;
    static constexpr int32 kMaxThrows = 3, kMaxStaffUses = 3;
    static constexpr f32 kJetMaximum = 20.0f;
    static constexpr f32 kBurstRise = 29.0f, kBurstBounce = 32.0f, kBurstReverse = -0.75f;
    /// The jet's launch state lasts this long; the fall after it carries the jet on.
    static constexpr f32 kBurstJetTime = 0.2f;
    /// A clash on the jet: the jet keeps this share of its speed, turned the way the clash
    /// pushes, and a rise slower than kClashLiftBelow becomes kClashLift.
    static constexpr f32 kClashJetShare = 0.2f, kClashLiftBelow = 8.0f, kClashLift = 20.0f;
    static constexpr f32 kBombSpeed = 19.0f;
    /// The staff: a rise of kStaffRise a second slowing to none over kStaffRiseTime, then a fall
    /// under kStaffFallGravity of the body's gravity from kStaffFallSpeed up, for kStaffFallEnd;
    /// both carry him kStaffPush a second the way he faces.
    static constexpr f32 kStaffRiseTime = 0.31666667f, kStaffRise = 32.0f, kStaffPush = 3.0f;
    static constexpr f32 kStaffFallGravity = 0.9f, kStaffFallSpeed = 2.0f, kStaffFallEnd = 0.43333334f;
    static constexpr int32 kRowStaff = 4;
    /// The two rows that charge and let go of the burst.
    static constexpr int32 kRowBurstArc = 2, kRowBurstSpin = 3;
    /// A fall this long after the throws allows three more.
    static constexpr f32 kThrowResetFall = 0.2f;
    static constexpr int32 kBurstType = 48;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btRidizoZedove(tbEnv* env, const FighterDef& def);
    ~btRidizoZedove() override;

    /// A pending palette flash ends here: his own palette comes back once no flash runs.
    void UpdateControl(f32 dt) override;
    void PostUpdate(f32 dt) override;
    void OnLand() override;
    void ResetAirActions() override;
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    bool IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const override;
    /// Knock-outs by a burst, or of a victim a burst struck last, count; a person's second
    /// earns the burst unlock.
    void RecordDamageDealt(btPlayer* victim, const AttackData* hit) override;
    static constexpr int32 kBurstUnlockEntry = 16;
    int32 GetBurstTally() const { return m_burstTally; }
    /// The palette the smoke-bomb counter shows `seconds` in: -1 (none yet), 8, 7, then `own`.
    static int32 ParryPaletteAt(f32 seconds, int32 own);
    bool IsPaletteFlashPending() const { return m_flashPending; }
    bool RequestAction(int32 kind) override;
    bool IsCooldownOver() const override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    void GetAIMoveDefaults(int32* a, int32* b, int32* c) const override;
    bool IsAIAttackStateActive(int32 row) const override;
    /// From afar a skilled brain more often jets (4, 5) before it walks or runs.
    void GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) override;
    static constexpr f32 kAIFarSq = 92.16f;
    /// The ground bomb is not thrown at a target level with him that stands inside its flight:
    /// it flies through and bursts beyond.
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    /// A bomb strikes him only when it bursts within its blast's reach of him: a level one at
    /// the end of its fuse, one thrown down where it meets his ground.
    f32 GetAIThreatImpact(const tbActor* object, f32 impact) const override;
    /// Where another alchemist's bombs burst around him, he runs in under their flight.
    bool UpdateAICustomAttack(f32 dt) override;
    bool IsAIOwnMoveHeld() const override;
    bool KeepAIRespawn() const override;
    /// Over another alchemist hopping at him from close below: beyond its air bombs' reach.
    bool GetAIWaitPoint(tbVector3* point) const override;
    /// The staff flown from where he is: its rise and its fall carry him on whatever he holds.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// As a climb back the staff is judged the same: pressed at once past the plains' floor's end,
    /// it came down on the corner and slipped off.
    bool IsAIClimbLost(int32 row, int32 direction) const override { return IsAIRowLost(row, direction); }
    /// Whether the staff started now toward `direction` brings him down where a fall kills: flown
    /// from where he is through its rise and push, landing only with his middle over a surface.
    bool IsAIStaffLost(int32 direction) const;
    /// Whether the staff started with his middle at `x` and his feet at `feet`, pushing him
    /// toward `side`, brings him down where a fall kills.
    bool IsAIStaffFlightLost(const BattleNavGraph& graph, f32 x, f32 feet, int32 side) const;
    /// The side (-1, 1) another body whose box overlaps his shoves him to; 0 for none, or bodies
    /// on both sides.
    int32 GetAIShoveSide() const;
    /// Whether the staff the computer's brain presses, starting now with the stick as held, brings
    /// him down where a fall kills from over ground: the brain asked where it chose the row, and
    /// the press comes later. Off the ground's reach the staff is his way back, and goes.
    bool IsAIStaffStartLost() const;
    /// Whether the burst let go of now toward `direction` (0 straight up) brings him down where a
    /// fall kills: the jet flown through its launch, then braked to a stop at once, and the fall
    /// from there.
    bool IsAIJetLost(int32 direction) const;
    /// Whether the burst let go of now toward `foe`, another alchemist, is high enough by the far
    /// end of its blasts to fly over them (a blast is all that strikes him on the jet).
    bool IsAIJetOverBlasts(const btPlayer* foe) const;
    /// Where and when (seconds from now) a bomb of his kind in flight bursts, for a fighter whose
    /// feet stand at `feetY` on the ground it falls toward: false for anything else.
    static bool GetAIBombBurst(const tbActor* object, f32 feetY, tbVector3* at, f32* seconds);
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnAttackRegistered(CombatCore* other, uint32 flags) override;
    bool CanBeHit(const AttackData& hit) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    JetMotion& GetJet() { return m_jet; }
    int32 GetGroundThrows() const { return m_groundThrows; }
    int32 GetAirThrows() const { return m_airThrows; }
    int32 GetStaffUses() const { return m_staffUses; }
    tbAnimComponent* GetSmokeOverlay() const { return m_smoke; }
    /// The burst jet runs: its launch state, or the fall that carries "burstJet2" on.
    bool IsJetting() const;

private:
    void ThrowBomb(bool air);
    void UpdateThrow(bool air, f32 t, f32 dt);
    void UpdateStaff(f32 t, f32 dt);
    void StaffSpark();
    void EnterBurstJet();
    void EnterAirFromJet();
    void EnterSmokeCounter();
    void EnterBurstCharge();
    void EnterThrow();
    void EnterThrowAir(int32 previous);
    void EnterStaff();
    void UpdateJetJump(f32 t, f32 dt);
    void UpdateSmokeCounter(f32 t);
    /// The ring of smoke puffs round him at the counter's close.
    void RingSmokePuffs();
    void UpdateBurstJet(f32 t, f32 dt);
    void ShowSmoke(bool on);

    /// Whether the computer should run in under the bombs of `foe` now.
    bool WantsAIRunIn(const btPlayer* foe) const;
    /// How long before a blast due on him the run in presses his parry, at his level.
    f32 GetAIRunInParryLead() const;
    /// Whether he stands where the ground bombs of `foe`, another alchemist, burst.
    bool IsInAIBlastBand(const btPlayer* foe) const;
    /// Whether he stands level with `foe`, another alchemist, beyond its blasts' reach.
    bool IsAIChargeRoom(const btPlayer* foe) const;
    /// Whether a wall stands between him and `foe` at his middle or, on the ground, his knees.
    bool IsAIRunWalled(const btPlayer* foe) const;
    void EndAIRunIn();
    /// Whether `foe`, another alchemist, stands on lower ground close past the end of his own:
    /// its level bombs run into the face below him and burst at his feet.
    /// `edge`, when given, takes the end of his ground toward the foe.
    bool IsAIAboveFoeStep(const btPlayer* foe, f32* edge = nullptr) const;
    /// Walks him toward that end and leaps off it over the face, to come down where the foe's
    /// bombs fly through him; false when he is not there or not free to walk.
    bool UpdateAIStepDown(const btPlayer* foe);
    /// Steers that leap past the blasts' reach beyond the face, holding the brain back; false
    /// once he is down or struck.
    bool UpdateAIStepLeap(const btPlayer* foe);
    /// How far across the leap carries him, landing `drop` below where it left.
    f32 GetAIStepLeapCarry(f32 drop) const;
    /// The side (-1, 1) on which a wall stands within its blasts' reach of `foe`, another
    /// alchemist, so that its bombs thrown that way burst against it at once; 0 for none or both.
    int32 GetAIFoeWallSide(const btPlayer* foe) const;
    /// The side (-1, 1) on which a wall stands farther off than that but near enough to shut
    /// `foe` in on it, his bombs thrown that way bursting against it; 0 for none or both.
    int32 GetAIShutInSide(const btPlayer* foe) const;
    /// The side he steers his fall to, coming down on `foe` from above on the side of such a
    /// wall: its open side, where its ground reaches on; 0 when he is not so placed.
    int32 GetAIOpenSideFall(const btPlayer* foe) const;
    /// Steers that fall, holding the brain back meanwhile; false when there is none.
    bool UpdateAIOpenSideFall(const btPlayer* foe);
    /// The graph surface of the top of the wall beside `foe`, another alchemist, that its bombs
    /// burst on: a top above their blasts' reach and near enough for him to come down on; -1 for
    /// none.
    int32 GetAIWallTop(const btPlayer* foe) const;
    /// Steers his fall onto that top and holds him there while the foe stands below, the brain
    /// held back meanwhile; false when he is not so placed.
    bool UpdateAIWallTop(const btPlayer* foe, f32 dt);
    /// Once the foe hops up at him there, rises out of the reach of its air bombs on his staff,
    /// over the foe, turned that way first; false when he is not starting it.
    bool UpdateAIWallTopRise(f32 dt);
    /// Whether his last rise was off `top` and no blow has been struck by or at him since.
    bool IsAIWallTopSpent(int32 top) const;
    /// Which way to hold the stick in the air to come down on `x` (-1, 0 or 1).
    int32 GetAIFallSteer(f32 x) const;
    /// Whether he stands on ground above the blasts' reach of `foe`, another alchemist, that
    /// stands past its end, where the walk off that end comes down among its blasts.
    bool IsAIOverFoeBlasts(const btPlayer* foe) const;
    /// Holds him still up there, the brain held back, while he is so placed; false when not.
    bool UpdateAIHoldAbove(const btPlayer* foe);
    /// Whether he stands free to walk just above `foe`, another alchemist, close past the end
    /// of his ground: where a leap over it comes up into its hop.
    bool IsAICloseOverFoe(const btPlayer* foe) const;
    /// Holds him still there, the brain held back, until the foe's throw begins (or a while
    /// passes with none); false when he is not so placed or may go.
    bool UpdateAIOverFoeWait(const btPlayer* foe, f32 dt);
    /// The way (-1, 1) he walks when that walk takes him into one of `foe`'s blasts (another
    /// alchemist's) before it is over; 0 when it does not, or he already stands in one.
    int32 GetAIBlastAhead(const btPlayer* foe) const;
    /// Stops that walk, the brain held back until the blast is over; false when none lies ahead.
    bool UpdateAIBlastShy(const btPlayer* foe);
    /// Keeps the slot of the nearest other alchemist on its way back in: on its respawn point,
    /// or in the air since it left it.
    void WatchAIFoeReturn();
    /// That foe once its point has let it go, while it is still in the air; null for none.
    const btPlayer* GetAIReturningFoe() const;
    /// Whether that foe comes down at him within his staff's reach, no lower than his ground
    /// and up to the blasts' height above him: he rises on his staff at it, turned to it first.
    bool IsAIReturnRiseDue() const;
    /// Whether that foe comes down within its air bombs' reach across and no lower than his
    /// ground: the brain's parries of its throws are held back.
    bool IsAIReturnParryHeld() const;
    /// As the burst's charge goes off, holds the stick the way its row was started (the jet takes
    /// whatever is held then), or toward the target when no row charged it, or straight up where
    /// that jet is lost; false when no charge is going off.
    bool UpdateAIBurstAim();
    /// While he waits on his respawn point, holds the brain back (its first press would take him
    /// off it); also keeps the count of the foe's last throw, and begins the staff's rise as the
    /// point lets him go. False when he is neither waiting nor rising.
    bool UpdateAIRespawnKeep(const btPlayer* foe, f32 dt);
    /// Whether the respawn point's own end has just let him go over the foe it kept him from:
    /// he rises on his staff at it, turned to it first.
    bool IsAIRespawnRiseDue() const;
    /// Whether another alchemist hops up at him from close below, within his staff's reach and
    /// below the level that keeps the staff for such a target: he rises on it at the foe.
    bool IsAIHopRiseDue() const;
    /// Whether another alchemist is in the air on a hop of its own: jumping, rising or throwing.
    static bool IsAIHopping(const btPlayer* foe);
    /// The way (-1, 1) he leaves another alchemist hopping at him from close below, out past
    /// its air bombs' reach; 0 where he stays to the brain's way.
    int32 GetAIHopOutWay(const btPlayer* foe) const;
    /// Whether he stands or runs on the ground, free to walk whether or not he may attack.
    bool IsAIWalking() const;
    /// Whether he is free to walk and where the step down would take him.
    bool WantsAIStepDown(const btPlayer* foe) const;
    /// Whether this time among the blasts he runs in, at the level's rate.
    bool IsAIRunInDrawn() const;
    f32 RunInRate() const;

    /// The computer's run in under another alchemist's bombs: whether it runs, the share that
    /// spreads the level's rate evenly over the runs, and whether this one was drawn.
    struct AIRunIn {
        f32 share = 0.0f;
        bool active = false, drawn = false, go = false;
        /// A blast that catches him is due within a parry's lead: the brain may parry it.
        mutable bool burstDue = false;
    };
    AIRunIn m_aiRunIn;
    /// The step down holds the stick toward the foe.
    bool m_aiStepDown = false;
    /// The side (-1, 1) the step down's leap flies to; 0 when he is not leaping.
    int32 m_aiStepLeap = 0;
    /// Where that leap is steered to.
    f32 m_aiStepLeapTo = 0.0f;
    /// The fall to a foe's open side holds the stick that way.
    bool m_aiOpenSide = false;
    /// How long he has waited close above the foe for its throw to begin.
    f32 m_aiOverFoeTime = 0.0f;
    /// How long since the target was last in its throw.
    f32 m_aiFoeThrowAge = 0.0f;
    /// The player slot of another alchemist on its way back in; -1 for none.
    int32 m_aiReturnSlot = -1;
    /// Whether he stood on his respawn point at the last update.
    bool m_aiOnRespawn = false;
    /// The wall's top he steers his fall to or waits on; -1 for none.
    int32 m_aiWallTop = -1;
    /// How long he has waited on it.
    f32 m_aiWallTopTime = 0.0f;
    /// The way (-1, 1) of the staff pressed as the foe hops up at him there, and how long the
    /// stick is still held so for the staff to take it; no time left when none is starting.
    int32 m_aiWallTopRise = 0;
    f32 m_aiWallTopRiseTime = 0.0f;
    /// The top he last rose off (-1 for none), and the damage he had dealt and taken then.
    int32 m_aiWallTopRisen = -1;
    f32 m_aiWallTopRisenBlows = 0.0f;
    /// The way (-1, 1) of the burst row the brain pressed last, held as its charge goes off; 0
    /// for none under way.
    int32 m_aiBurstWay = 0;
    JetMotion m_jet;
    tbActorRef m_markedVictims[8];
    tbActorRef m_smokeBlast;
    tbAnimComponent* m_smoke = nullptr;
    tbVector3 m_lastMovement;
    tbTween m_rise;
    int32 m_groundThrows = 0, m_airThrows = 0, m_staffUses = 0;
    int32 m_burstTally = 0;
    int32 m_sparkCount = 0;
    f32 m_sparkTimer = 0.0f;
    bool m_bombThrown = false;
    bool m_rising = false;
    bool m_staffStop = false;
    bool m_smokePuffs = false;
    bool m_flashPending = false;
    int32 m_lastThrowFrame = -1;
    int32 m_smokeUpdates = 0;
};
