#pragma once

#include "anim/tbTween.h"
#include "fighters/BattleAICounterRun.h"
#include "fighters/btPlayer.h"
#include "scene/tbActorRef.h"

class BattleNavGraph;
class btBoltOrb;
class btBoltTeleportOrb;

/// The lightning sorcerer: a three-thrust foil combo on the ground and a swipe in the air, a
/// lightning strike that sends out a ball its player steers, a teleport through a ball thrown
/// ahead (with a robed re-appearance), and four lightning waves thrown on a parry counter.
class btBolt final : public btPlayer {
public:
    enum : int32 {
        kState_Combo = kStateFirstOwn,
        kState_AirSwipe,
        kState_Strike,
        kState_TeleportOut,
        kState_TeleportFlash,
        kState_RobedFall,
    };
    static constexpr int32 kCharacterId = 15;
    static constexpr const char* kBundle = "battle/btBolt.anb";
    /// The array of the fighter's object references that holds its lightning balls.
    static constexpr int32 kOrbGroup = 27;
    static constexpr f32 kCombatStanceTime = 3.0f;
    static constexpr f32 kStrikeRecoverTime = 0.23333333f;
    static constexpr f32 kStrikeMaxTime = 0.46666667f;
    static constexpr f32 kViewEdgeMargin = 0.8f;
    static constexpr f32 kTeleportReleaseTime = 1.0f / 3.0f;
    static constexpr f32 kTeleportExplodeTime = 1.8f;
    static constexpr f32 kRobedChoiceTime = 0.25f;
    static constexpr f32 kTeleportTargetTime = 0.26666668f;
    static constexpr uint32 kComboPermissions = 0x2480084;
    static constexpr uint32 kComboLastPermissions = 0x800000;
    static constexpr uint32 kAirSwipePermissions = 0x490080;
    static constexpr uint32 kStrikePermissions = 0x400080;
    static constexpr uint32 kRobedFallPermissions = 0x410080;
    static constexpr uint32 kComboThirdHitFlag = 0x8000;
    static constexpr int32 kAttackRowCount = 6;
    static constexpr int32 kStrikeRow = 4;
    static constexpr int32 kTeleportRow = 5;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btBolt(tbEnv* env, const FighterDef& def);
    ~btBolt() override;

    void OnWrapped(const tbVector3& offset) override;
    void PostUpdate(f32 dt) override;
    uint32 ComputeHitFlags(const AttackData& attack) override;
    void ResetAirActions() override;
    bool RequestAction(int32 kind) override;
    bool IsCooldownOver() const override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // The battle AI's questions.
    bool FighterQuery118() const override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    void GetAIMoveDefaults(int32* a, int32* b, int32* c) const override;
    bool IsAIAttackStateActive(int32 row) const override;
    /// A foil row or the strike pressed in the air comes out as the air swipe
    /// (`IsAIBurstSwipeLost`, `IsAIStilledSwipeLost`).
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// In a blow's recovery window a press in the air bursts first, the stick drifting him, and
    /// the air swipe after it stills him across and drops him straight: whether that drop, from
    /// anywhere the burst may leave him toward the stick or `direction`, is a fall that is lost.
    bool IsAIBurstSwipeLost(int32 direction) const;
    /// Out of that window the swipe stills him across and the stick drifts him on: whether a
    /// straight drop from anywhere along that drift toward the stick or `direction` is lost.
    bool IsAIStilledSwipeLost(int32 direction) const;
    /// In the teleport's flash, whether a row's swipe or strike is lost where the ball lets him
    /// out: judged as `IsAIStilledSwipeLost` judges one pressed there.
    bool IsAITeleportRowLost(int32 direction) const;
    /// Whether a straight drop from (x, feet), from anywhere along a drift of `drift` toward the
    /// stick or toward `direction`, is lost or comes down on a hazard.
    bool IsAIDriftDropLost(const BattleAINavigator& navigator, f32 x, f32 feet, f32 drift, int32 direction) const;
    bool GetAIAttackHoldTime(int32 row, f32* seconds) const override;
    /// For the strike's row, whether the target stands where the strike or its ball reaches:
    /// ahead, or behind when the row lets the fighter turn.
    bool AIQuery132(const BattleAIOpportunity& opportunity) const override;
    /// The score of an opportunity: the strike by the brain's tests, the other rows only for a
    /// target in open ground not far above or below.
    f32 AIQuery133(const BattleAIOpportunity& opportunity) const override;
    /// Steering while the brain's attack runs: the lightning ball toward the target's height,
    /// and the teleport ball too, with the item key let go where the teleport should end.
    bool AIQuery134(f32 seconds) const override;
    /// The strike fired from afar: the brain stands off the target and starts it from there.
    void AIQuery136(int32 row, int32* kind, tbVector3* vector, f32* value) const override;
    int32 AIQuery135(const BattleAIOpportunity& opportunity) const override;
    /// While the brain charges his strike, he holds still; off the arena he steers his
    /// teleport back himself.
    bool UpdateAICustomAttack(f32 dt) override;
    /// The teleport pressed as the way back (not by his teleport row): its ball raised toward the
    /// ground nearest it and the key let go where he would come out over ground (by no hazard's
    /// end, teleporting from over ground), and held on where the stopped ball would let him out
    /// over none (true for the updates it presses).
    bool SteerAITeleportBack();
    /// Whether a teleport toward that side (+1 right) would bring him back onto ground.
    bool IsAITeleportSideBack(int32 side) const;
    /// Whether a release now would let him out where he falls onto no ground or to his death.
    bool IsAITeleportOutLost() const;
    /// Whether a release now would let him out where his straight drop comes down with his box
    /// over a hazard's top or within a hair of its end.
    bool IsAITeleportOutOnHazard() const;
    /// Whether a body dropped straight from (x, feet) comes down within a hair of a hazard's top.
    static bool IsAIDropOnHazard(const BattleNavGraph& graph, f32 x, f32 feet);
    /// Where the teleport's ball launched from there toward that side stands at the release.
    f32 GetAITeleportStop(const tbVector3& launch, int32 side) const;
    /// Off the arena, the teleport toward the side that comes back when the held one does not.
    bool PressAITeleportBack();
    /// Sets the side the way back's teleport goes when it should not go the brain's way.
    bool ChooseAITeleportSide(const BattleAIBrain& brain, const BattleNavGraph& graph);
    /// A thrust tapped at a foe who has swung at him up close for a while without striking him
    /// (true for the updates it turns and presses).
    bool AnswerAIHarmlessSwing(f32 dt);
    /// How far ahead his parry's counter strikes a body of the foe's width.
    f32 CounterReach(const btPlayer& foe) const;
    /// A step toward a foe swinging at him from beyond his counter's reach (true when pressed).
    bool StepIntoCounterReach(const tbVector3& toFoe, const btPlayer& foe);
    /// A foe facing him at his height in a swing begun anew a moment ago (a tap), one of a stream.
    bool IsTapping(const btPlayer& foe) const;
    /// Another sorcerer's air swipe begun as it lands slides to a stop short of him from afar.
    f32 GetAIThreatImpact(const tbActor* object, f32 impact) const override;
    /// Times how long the brain's target has swung moves of its own without a break.
    void NoteAIFoeSwing(f32 dt);
    /// Counts his counters in a row that harmed nobody, and his parries in a row that missed a
    /// foe tapping from past his counter's reach (`IsTappingFromAfar`) with nobody struck.
    void NoteAIParryRuns();
    /// After a run of counters in the air that harmed nobody, he drifts away from the foe with
    /// his parries held back until he lands (true for the updates it steers).
    bool BreakAIAirCounterRun();
    /// Notes whether he has stood on ground since the last blow struck him.
    void NoteAIStand();
    /// In his parry and its miss, the stick is held away from a side whose drift carries him over
    /// a fall that is lost (true when it is).
    bool KeepAIParryDriftOverGround();
    /// A foe of a stream of taps facing him about his height, past his counter's reach and
    /// within the strike's near end.
    bool IsTappingFromAfar(const btPlayer& foe) const;
    /// After a few parries in a row missed such a foe, the brain's parries wait while it stays so.
    bool IsAIParryWaiting() const;
    /// Once a close swing has been harmless long enough, the thrust into it is due: the brain's
    /// parry, which came first the moment he was free to act, waits for it.
    bool IsAIOwnMoveHeld() const override;
    /// Whether the target stands high over him and close across, where the strike's ball lands
    /// nowhere.
    bool IsAIStrikeOverhead(const tbActor* target) const;
    /// No strike started at a target overhead (`IsAIStrikeOverhead`).
    bool AIQuery131(const BattleAIOpportunity& opportunity) const override;
    /// The foil rows are not chosen in front of a foe swinging toward him.
    bool AIQuery138(const BattleAIOpportunity& opportunity) const override;
    bool FighterQuery139(int32 row, int32 b, int32 c) const override;
    /// Behind the wall a foe stands walled in against, the place his strike lands on it from.
    bool GetAIWaitPoint(tbVector3* point) const override;
    bool IsAIWaitHeld() const override;
    /// Where he stands to strike over the wall of the block a foe on the floor stands against
    /// (on ground beyond the block, across about the ball's flight); false when the foe is not
    /// walled in so or no ground lies there.
    bool FindAIWallStrikePlace(tbVector3* out) const;
    /// Whether he stands at that place now, the foe walled in as it says.
    bool IsAtAIWallStrikePlace() const;
    /// Counts the strikes begun from that place that struck nothing, and gives the place up for
    /// a while after a few.
    void NoteAIWallStrike(f32 dt);
    void GiveUpAIWallStrike();
    /// The ball of a strike fired from that place steered down to the foe every update (true
    /// while it flies).
    bool SteerAIWallStrikeBall();
    /// The box the teleport would land in, about the teleport ball; false without a ball.
    bool GetTeleportLandingBox(tbShape* out) const;

    /// True exactly while the robed fall is under way, whatever the key.
    bool HasActiveEffect(int32 key) const override;
    btBoltOrb* GetLightningOrb() const;
    btBoltTeleportOrb* GetTeleportOrb() const;
    int32 GetTeleportCount() const { return m_teleportCount; }
    bool IsTeleporting() const { return m_teleporting; }
    bool WillReappearRobed() const { return m_reappearRobed; }
    f32 GetCombatStanceTime() const { return m_combatStanceTime; }
    const tbVector3& GetTeleportTarget() const { return m_teleportTarget; }
    /// Where the teleport to `target` would land, by the landing rules; false when no place near
    /// it is free (the fighter would stay).
    bool FindTeleportPlace(const tbVector3& target, tbVector3* out) const;

    /// Knocked off with no air jump left: his recovery move stops the fall out there; drifted in first, it starts too low.
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override { return (void)toLedge, kAIOffStage_Recovery; }

private:
    void EnterCombo();
    void UpdateCombo(f32 dt);
    void UpdateStrike(f32 dt);
    void UpdateTeleportOut(f32 dt);
    void UpdateTeleportFlash();
    void UpdateRobedFall();
    void LaunchLightningOrb();
    void LaunchTeleportOrb();
    void ArriveAtTeleport();
    void SpawnTeleportExplosion();
    void ShedRobe();
    void ThrowLightningWaves();
    void EndTeleportState();
    void SwapCombatStance(f32 dt);
    bool InCancelWindow() const;
    bool IsPlaying(const char* name) const;
    void AddTeleportCollision(bool on);
    /// Holds up or down on the brain's pad while `target` is above or below `from`.
    void SteerTowardHeight(f32 from, f32 target);
    bool RayHits(const tbVector3& from, const tbVector3& to) const;

    tbActorRef m_teleportOrb;
    tbActorRef m_lightningOrb;
    tbVector3 m_teleportTarget;
    f32 m_combatStanceTime = 0.0f;
    f32 m_strikeRecoverTime = 0.0f;
    int32 m_teleportCount = 0;
    bool m_teleporting = false;
    bool m_teleportFromGround = false;
    bool m_robeDropPending = false;
    bool m_reappearRobed = false;
    bool m_orbStoppedAtEdge = false;
    tbTween m_attackTween;
    bool m_stanceOver = true;
    /// The brain may let go of the item key to finish a teleport.
    bool m_aiReleaseTeleport = false;
    /// The way back's teleport side taken from the brain (0: none), and whether its key is down.
    int32 m_aiTeleportSide = 0;
    bool m_aiTeleportPressed = false;
    /// How long a foe has stood swinging a move of its own at him up close without striking him,
    /// and his health when it was last looked at.
    f32 m_aiHarmlessSwing = 0.0f;
    f32 m_aiHealthSeen = -1.0f;
    /// The brain's target when last looked at, and how long it has swung its own moves since.
    tbActorRef m_aiSwingFoe;
    f32 m_aiFoeSwinging = 0.0f;
    /// Strikes over a wall: whether one is under way, the damage he had dealt when the last began,
    /// how many in a row struck nothing, and how long the place stays given up.
    bool m_aiWallStriking = false;
    f32 m_aiWallDealt = -1.0f;
    int32 m_aiWallMisses = 0;
    f32 m_aiWallOff = 0.0f;
    /// His counters in a row that harmed nobody, the state he was in at the last update, and the
    /// side he drifts to out of such a run in the air (0: none).
    BattleAICounterRun m_aiCounterRun;
    int32 m_aiSeenState = -1;
    int32 m_aiDriftSide = 0;
    /// His parries in a row that missed a foe tapping from afar, and the two healths at the last.
    int32 m_aiTapMisses = 0;
    /// Stood on ground since a blow last struck him (his strike's burst in the window is judged
    /// then).
    bool m_aiStoodSinceBlow = true;
    f32 m_aiTapMissHealths[2] = {-1.0f, -1.0f};
};
