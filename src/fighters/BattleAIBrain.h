#pragma once

#include <algorithm>
#include <vector>

#include "core/tbTypes.h"
#include "fighters/BattleAIBombKicks.h"
#include "fighters/BattleAIMovementConfig.h"
#include "fighters/BattleAIMovementProfile.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAISkills.h"
#include "fighters/BattleAIStreamReader.h"
#include "fighters/BattleAIThreatObjects.h"
#include "fighters/BattleAITravelMoves.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class BattleAICommandInput;
class btPlayer;
class Bomb;

/// The computer brain of one fighter: each update watches the threats the opponents pose (and
/// parries some), and every reaction time thinks anew: it picks a target, weighs every row of
/// the fighter's attack table toward it with the chooser's tests and the fighter's own hooks,
/// and travels through the navigator to where the best row strikes; once the row would hit it
/// presses the row's buttons for the row's time. Its level's skills (BattleAISkills, one column
/// a knob) set the reaction time, the aim error, the parry rate, the choice's noise and the rest.
class BattleAIBrain {
public:
    /// `difficulty` 0 to 8 (the slot's computer level, 1 to 9, minus 1).
    explicit BattleAIBrain(int32 difficulty);

    /// Binds the brain to `fighter` and its pad; the brain travels by the running battle's
    /// navigation data (`GetBattleNavigationData`). `characterNumber` is the slot's character
    /// number (1 for the first); the fighter's travel constants are filled from its index, the
    /// number minus 1.
    void Init(btPlayer* fighter, int32 characterNumber);
    const BattleAIMovementProfile& GetMovementProfile() const { return m_profile; }
    /// A new computer level for the fighter (its difficulty is the level minus 1); the skill
    /// follows it.
    void SetLevel(int32 level);
    /// Binds the brain to `fighter` (a fighter that changed hands, say) and fills its travel
    /// constants from character index `character` (0 for the first); a negative index keeps
    /// the constants it has.
    void Attach(btPlayer* fighter, int32 character);
    int32 GetLevel() const { return m_difficulty + 1; }
    void Update(f32 dt);
    void OnHurt(int32 state);
    void Reset();
    void OnTeleported();
    /// A random wait of 0.3 to 1.2 s (shorter with fewer than three players in the match).
    void StartRespawnWait(int32 playersInMatch);
    bool IsRespawnWaitOver() const { return m_respawnWait <= 0.0f; }
    f32 GetRespawnWait() const { return m_respawnWait; }

    int32 GetDifficulty() const { return m_difficulty; }
    /// The general skill: min(1, max(0, difficulty x 0.125)); the knobs that set a level's
    /// strength have their own (BattleAISkills).
    f32 GetSkill() const { return m_skill; }
    /// `value` raised toward 1 by the level: all the way at level 8 and up.
    f32 ScaleByDifficulty(f32 value) const {
        return value + (1.0f - value) * std::clamp(f32(GetLevel()) * 0.125f, 0.0f, 1.0f);
    }
    /// x + (1 - x) x skill.
    f32 Blend(f32 x) const { return x + (1.0f - x) * m_skill; }
    btPlayer* GetFighter() const { return m_fighter; }
    const BattleAINavigator& GetNavigator() const { return m_navigator; }
    /// Off the arena, the way from the fighter's feet to where the brain steers it back (a little
    /// inside the nearest ledge); false with no graph or no surface.
    bool FindWayBack(tbVector3* toLedge) const;
    /// Where the brain's travel heads: an object (watched) and a point.
    void SetTravelTarget(tbActor* object, const tbVector3& point) {
        m_travelObject.Set(object);
        m_travelPoint = point;
    }
    tbActor* GetTravelObject() const { return m_travelObject.Get(); }
    const tbVector3& GetTravelPoint() const { return m_travelPoint; }

    /// The opportunity the brain is working on (its target kept current); `valid` is false
    /// when it has none.
    const BattleAIOpportunity& GetOpportunity() const { return m_opportunity; }
    /// The opponent the brain is after (null before it has chosen one).
    tbActor* GetTarget() const { return m_target.Get(); }
    /// How many opponents of the fighter can be fought now.
    int32 CountFoes() const;
    /// Whether the brain is on its way to light or kick a battle bomb.
    bool IsOnBombTrip() const;
    /// Whether a battle bomb worth a trip lies within the brain's item reach (a scan of the
    /// arena's bombs: a fighter's own plan asks it now and then, not every update).
    bool SeesBombWorthATrip() const;
    /// Whether `foe` attacks in a stream the brain reads (its skill allowing).
    bool ReadsStreamOf(const btPlayer* foe) const;
    /// A row's buttons are being pressed now.
    bool IsPressingRow() const { return m_pressRow >= 0; }
    /// Whether the row being pressed is a charged one (its move goes off when it is let go).
    bool IsChargeHeld() const;
    /// The pause after a row is running: no row starts before it is over.
    bool IsPausing() const { return m_attackCooldown > 0.0f; }
    /// Takes `o` as the current opportunity, its target watched (a scripted fight sets one).
    void SetOpportunity(const BattleAIOpportunity& o);
    /// Makes `row` the current opportunity's row (a fighter's hook may switch to a better row).
    void SwitchRow(int32 row);
    /// The way the brain travels: 0 right, counting in eighths of a turn counter-clockwise
    /// (2 up, 4 left, 6 down).
    int32 GetTravelDirection() const { return m_travelDirection; }
    /// Think steps in a row spent in the air (0 on the ground).
    int32 GetAirborneCount() const { return m_airborneCount; }
    /// Whether a blow has had the fighter since it last stood: a fall now is the blow's.
    bool IsBlownSinceGround() const { return m_blownSinceGround; }
    /// The battle item (or, in a match fought for gems, the gem) the brain is on its way to.
    const tbActor* GetItemTarget() const { return m_itemTarget.Get(); }
    /// Whether the stuck guard, finding the fighter still too long, has sent it wandering.
    bool IsWandering() const { return m_wanderTime > 0.0f; }

    /// How the practice mode restricts the brain: moving only (no attacks), and whether it
    /// parries as its skill says, always or never.
    enum ParryMode : int32 { kParry_BySkill = 0, kParry_Always = 1, kParry_Never = 2 };
    void SetPracticeLimits(bool moveOnly, int32 parryMode) {
        m_moveOnly = moveOnly;
        m_parryMode = parryMode;
    }

    /// Counts strikes of `row` that struck nothing until the brain shifts its stand, as that
    /// many misses in a match would (tests set the shift up so).
    void MissRowUntilShiftForTest(int32 row);
    /// Starts pressing `row` toward `direction` as a strike of the brain's own would (tests ask
    /// a fighter's hooks what they do with such a press).
    void StartRowForTest(int32 row, int32 direction) { StartRow(row, direction); }
    /// A held brain presses nothing (its fighter stands) until let go.
    void SetHeld(bool on) { m_held = on; }
    bool IsHeld() const { return m_held; }
    /// Set aside, the brain neither presses nor lets go of anything: the pad is the caller's to
    /// press and to age (`BattleAICommandInput::Update`), as a headless search of a fighter's
    /// inputs does.
    void SetPadScripted(bool on) { m_padScripted = on; }
    /// Presses or lets go of jump as the travel asks, letting go for a frame of one held on the
    /// ground since before the fighter landed (it starts nothing).
    void PressJump(bool jump);

    /// The seconds between two think steps (random within a skill's range).
    f32 DrawReactionTime();
    /// The seconds from an opponent going off the arena to the think that sees it.
    f32 GetGuardSightTime() const;
    /// The chance that the brain parries a threat it sees coming.
    f32 GetParryRate() const;
    /// Whether a parry now would drop the fighter to its death: a parry stops it where it is, in
    /// the air (or cutting short a route's jump at its take-off) over the void, or drifting out
    /// over it, or on the ground standing on the lip of an end that kills. The fighters' own
    /// parries ask too.
    bool IsParryFatal() const;
    /// Whether an opponent's shot in flight meets the fighter's body carried from where it is at
    /// `velocity` for `time` (a move that rushes it along a line).
    bool IsShotOnCarry(const tbVector3& velocity, f32 time) const;
    /// Whether another body beside the fighter on the ground would push a parry over an end that
    /// kills on its other side before the parry is over.
    bool IsParryPushedOff() const;
    /// Whether a parry's drift toward `direction` (from where the fighter is, in the air) passes
    /// over a fall that is lost, looked at every `step` from `first` on to `reach` across; with
    /// `wallStops`, a wall the graph's body meets on the way ends the look (the body comes down
    /// where it was last looked at; a fighter whose box is narrower than the graph's body looks
    /// on past such walls, which catch that body in a gap the box falls down).
    bool IsParryDriftLost(int32 direction, f32 first, f32 reach, f32 step, bool wallStops) const;
    /// Whether the fighter hung still where it is (a parry in the air) comes straight down a fall
    /// that is lost, looked at the graph's margin either side: the box falls down a gap the graph's
    /// wider body sticks in.
    bool IsParryHungOverLostFall() const;
    /// Whether the fighter is in the air of its own accord (it has stood since its last blow),
    /// flying a route's jump or drop or just off an end, where a straight drop from where it is
    /// lost: a move started there stops or turns the drift that was to carry it across, so no
    /// strike starts.
    bool IsOverOwnLostFall() const;
    /// In the air, a stick whose fall lands the fighter where something that knocks out at a
    /// touch meets its box (the pumbis's tank, ridden or left lying) is let go or turned to one
    /// that lands it on ground that is no hazard and clear of it (true when it steers).
    bool KeepFallOffKill();
    /// Whether the fall from here with the stick held toward `side` (+1 right, 0 let go) meets a
    /// kill box that moves, or lands the box where something not its own knocks out at a touch.
    bool IsFallOntoKill(const BattleNavGraph& graph, int32 side) const;
    /// How far off the brain's travel aims, at most, in world units.
    f32 GetAimError() const { return kAimErrorMax * (1.0f - m_skills.aim); }
    static constexpr f32 kAimErrorMax = 2.0f;
    /// An air row started from the ground waits this long after the jump, and a row that turns
    /// the fighter round this long after the turn.
    static constexpr f32 kAirStartDelay = 0.12f;
    static constexpr f32 kTurnDelay = 1.0f / 60.0f;
    /// A target this much higher or lower is aimed at with up or down held.
    static constexpr f32 kAimHeight = 1.5f;
    /// No row is started toward an end of the ground that kills this near: the move could
    /// carry the fighter off it.
    static constexpr f32 kEdgeRowLook = 2.5f;
    /// A walk stops this far from an end that kills.
    static constexpr f32 kEdgeStop = 0.6f;

    /// Replaces the fighter's extra movements with `count` records of `table`; 0 clears them.
    void SetMovementConfigurations(int32 count, const BattleAIMovementConfig* table);
    const std::vector<BattleAIMovementConfig>& GetMovementConfigurations() const { return m_movements; }
    /// A movement the fighter started on its own: its kind, word and command sequence.
    struct MoveStart {
        int32 kind = -1;
        int32 word = 0;
        uint32 sequence = 0;
    };
    void NotifyMove(int32 kind, int32 word, uint32 sequence);

    /// The movement kinds the brain travels by, as the fighters' movement choices name them:
    /// 1 runs (a route's jumps cost more, so it walks and drops where it can), 2 goes the
    /// quickest way, jumps and all, 3 hops toward the travel point, 10 rides the fighter's own
    /// vehicle along the quickest way (the pumbis's tank). Kinds 4 to 9 are the fighter's own
    /// travelling moves (BattleAITravelMoves): the brain presses the row that performs one where
    /// it suits the trip.
    enum MovementKind : int32 { kMovement_Run = 1, kMovement_Jump = 2, kMovement_Hop = 3, kMovement_Ride = 10 };
    /// The kind the last think chose: the first of the fighter's choices from where it stands to
    /// where it travels that the brain can carry out.
    int32 GetMovementKind() const { return m_movementKind; }
    /// The row whose buttons are being pressed (-1 for none).
    int32 GetPressRow() const { return m_pressRow; }
    /// Seconds a jump costs more on a route while running.
    static constexpr f32 kRunJumpPenalty = 0.5f;
    const MoveStart& GetCurrentMove() const { return m_currentMove; }

    /// Counts of what the brain did, for the tests and the row-use report: the brain only
    /// adds to them and never reads them back.
    struct Calls {
        int32 updates = 0;
        int32 hurts = 0;
        int32 lastHurtState = -1;
        int32 resets = 0;
        int32 teleports = 0;
        int32 movementSets = 0;
        int32 moveNotices = 0;
        /// Times the fighter was asked for its movement choices.
        int32 movementChoices = 0;
        /// Rows started, parries pressed and think steps taken.
        int32 attacks = 0;
        int32 parries = 0;
        int32 thinks = 0;
        /// Battle items gone after, and bombs kicked.
        int32 itemTrips = 0;
        int32 bombKicks = 0;
        /// Rows started on an opened opponent, and shots jumped over.
        int32 punishes = 0;
        /// Updates in which the brain read its target's moves as a stream.
        int32 streamReads = 0;
        int32 dodges = 0;
        /// Recovery moves pressed off the stage.
        int32 recoveries = 0;
        /// The fighter's own travelling moves started (kinds 4 to 9), and those of them that
        /// climbed back toward a ledge.
        int32 travelMoves = 0;
        int32 climbs = 0;
        /// Updates spent waiting at a ledge for an opponent off the arena.
        int32 edgeGuards = 0;
        /// Starts of each row of the fighter's table.
        int32 rowStarts[64] = {};
    };
    const Calls& GetCalls() const { return m_calls; }
    /// A tap on `input` toward `target`, held `press` seconds, turns the fighter to face it, unless
    /// an end that kills lies close that way (arrived with the stick let go, or as a parry begins).
    void FaceTarget(BattleAICommandInput& input, const tbActor* target, f32 press) const;

private:
    /// Reads how fast the fighter moved across since the last update (`m_speedX`).
    void TrackSpeedX(f32 dt);
    /// Every opponent of the fighter that can be fought now.
    btPlayer* ChooseTarget();
    /// The best row toward `target` (-1 for none), its opportunity flags, and whether it reaches
    /// the target and lands on it from where the fighter is.
    int32 ChooseRow(btPlayer* target, uint8* flags, bool* reaches, bool* lands);
    void Think();
    /// The battle items as the brain sees them.
    enum ItemKind : int32 { kItem_None, kItem_PowerUp, kItem_Bubble, kItem_Bomb, kItem_Gem };
    static ItemKind KindOfItem(const tbActor* item);
    /// What an item is worth to the fighter now (0 for nothing).
    f32 ItemValue(const tbActor* item, ItemKind kind) const;
    /// What the power-up with item id `id` does for the fighter now.
    f32 PowerUpValue(int32 id) const;
    /// Now and then (more often, and farther, with skill) picks the item most worth a trip;
    /// `searchFirst` looks over the arena before the roll, so an arena without items draws no
    /// number.
    void ChooseItem(bool searchFirst = false);
    /// Whether the match is fought for gems (a gem goal is set).
    bool IsPlayingForGems() const;
    /// In a match fought for gems, goes for the nearest gem within its reach (farther with
    /// skill); true when a gem is the trip now.
    bool ChooseGem();
    /// Even while a row lands, an unlit bomb lying by the target is gone for first by a fighter
    /// that lights one: always from the level that aims its kicks, below it as seldom as any
    /// item is looked for.
    void ChooseBombByTarget();
    /// Whether `item` is an unlit bomb within its blast of the target.
    bool IsBombByTarget(const tbActor* item) const;
    /// Where the fighter goes for its item (behind a bomb from the target); false when it has
    /// none or gave it up (a lit bomb by the target is left to go off there).
    bool GetItemPoint(f32 dt, tbVector3* point);
    /// Where the fighter gets clear of a bomb about to go off near it; false for none.
    bool GetBombClearPoint(f32 dt, tbVector3* point);
    /// Whether `bomb` is about to go off close enough to get clear of.
    bool IsBombToClear(const Bomb* bomb) const;
    /// Strikes the item the fighter went for when a row of its own reaches it: a bubble pops,
    /// a bomb is kicked so that it comes down by the target (an unlit one by the target struck
    /// down on first, which lights it).
    bool TryStrikeItem();
    /// Whether the brain means to light `bomb` where it lies: unlit, with the target near it and
    /// a strike that lights it, and (for a brain that aims its kicks) lying by the target or
    /// with no kick seen to bring it nearer.
    bool WantsBombLit(const Bomb* bomb) const;
    /// Whether a kick the brain has seen brings `bomb` nearer the target.
    bool KicksBombNearer(const Bomb* bomb) const;
    /// The arena's grounds for a brain skilled enough to aim a bomb by them, else null.
    const BattleNavGraph* BombGrounds() const;
    /// Where a kick aims `bomb` toward `direction`: a little short of the target, on the ground
    /// under the target for a brain that reads the grounds, else at the bomb's own height.
    tbVector3 BombAimPoint(const Bomb* bomb, int32 direction) const;
    /// Where `row`'s kick, as seen, brings `bomb` to rest toward `direction` and after how long
    /// (onto the grounds, for a brain that reads them); false for a row not seen kicking one or
    /// a flight that comes down on no ground.
    bool KickLanding(int32 row, const Bomb* bomb, int32 direction, tbVector3* at, f32* time) const;
    /// Whether `bomb` lies on another ground than the one under the target, for a brain that
    /// reads the grounds (a bomb lit there goes off with the target out of its blast).
    bool IsBombOffTargetGround(const Bomb* bomb) const;
    /// The fighter's strike that lights a bomb (a down move pressed in the air, not seen to fail
    /// at it), -1 for none.
    int32 FindLightRow() const;
    /// Hops at an unlit bomb and comes down on it with the lighting strike; true once started.
    bool TryLightBomb(Bomb* bomb);
    /// The row that kicks `bomb` toward `direction` best (-1 for none).
    int32 ChooseKickRow(const Bomb* bomb, int32 direction) const;
    /// Starts pressing the opportunity's row toward `direction`.
    void StartRow(int32 row, int32 direction);
    void UpdateRowPress(f32 dt);
    bool TryParry();
    /// Whether `row` started now toward `direction` could carry the fighter to its death: an
    /// end of its ground that kills lies near that way, and the move has not been seen to stop
    /// well short of it.
    bool IsRowRisky(int32 row, int32 direction) const;
    /// How far `row` carries the fighter across (all its states, each the farthest it was seen
    /// to go); below 0 before each of its states has been seen through. `way` is -1 for a move
    /// that carries the fighter back from the way it faces (a leap back), else 1.
    f32 RowCarry(int32 row, int32* way = nullptr) const;
    /// Whether a move that carries the fighter `carry` across toward `direction` ends over a fall
    /// that kills (give or take the margin its carry varies by).
    bool IsCarryDeadly(f32 carry, int32 direction) const;
    /// Whether a move that carries the fighter `carry` across toward `direction` passes over a
    /// fall that kills before a wall would stop it (a slide off a block's end flies on past the
    /// ground below it).
    bool IsCarryPathDeadly(f32 carry, int32 direction) const;
    /// Whether a charged row still being charged would be risky to let go of from where the
    /// fighter now is (on the ground as any row; in the air also whenever it is over the void).
    bool IsChargeRisky(int32 row) const;
    /// On the ground, lets go of a direction the row being pressed holds toward an end that
    /// kills close by: a move that ends with the stick still held walks the fighter over it.
    void KeepPressOffDeadlyEnd();
    /// While the row last started still winds up, lets go of a steer back from the way it was
    /// started toward when the row that way is risky: a move that turns to the stick as it
    /// goes off would carry the fighter where it was never judged to.
    void KeepWindUpOffRiskyTurn();
    /// With the parry pressed for `threat`, a tap toward its owner turns the fighter to it as the
    /// parry begins, for a fighter that says so.
    void FaceParriedFoe(const BattleAIThreatObjects::Threat& threat);
    /// Where a brain guarding the edge waits for `foe`, who is off the arena over nothing it can
    /// land on: a little inside the ledge it must come back to. False when the brain does not
    /// guard (too little skill) or the foe is not off the arena.
    bool GetEdgeGuardPoint(const btPlayer* foe, tbVector3* point) const;
    /// Lets go of the row being pressed (off the stage, the way back comes first).
    void AbandonRow();
    /// Whether `foe` is swinging away: it began a move of its own a moment ago, or is in one.
    bool IsSwinging(const btPlayer* foe) const;
    /// The record of parries against threats like `threat` (made when first needed).
    int32 FindParryRecord(const BattleAIThreatObjects::Threat& threat);
    /// The share of parries against such threats that caught them (near 1 before any): at full
    /// `exchange` skill from the threat's own band of distance, with less skill more from all
    /// bands together.
    f32 ParryReliability(const BattleAIThreatObjects::Threat& threat);
    /// The band of distance from the fighter to the owner of the move `threat` (0 for a shot).
    int32 ParryBand(const BattleAIThreatObjects::Threat& threat) const;
    /// Sees how the parry under way ends.
    void WatchParry();
    /// Jumps over a shot flying low toward the fighter from the way it travels; false when it
    /// does not.
    bool TryDodge(const BattleAIThreatObjects::Threat& threat);
    void Travel(f32 dt);
    /// Where the fighter travels this update: a chosen object, out of a bomb's blast, to an
    /// item, to the ledge an opponent comes back by (`guarding` set), to its stand by the
    /// target, or about the arena with nobody to fight.
    tbVector3 TravelPoint(f32 dt, const tbVector3& at, tbActor* target, bool* guarding);
    /// Where it stands to strike `target` with the chosen row: at the row's reach, on the
    /// line of a move that carries it, out of the target's reach while it could strike, on
    /// the target's level.
    tbVector3 TargetStandPoint(f32 dt, const tbVector3& at, tbActor* target);
    /// The stuck guard: somewhere else for a while (`point`) when the fighter has not moved.
    void UpdateStuckGuard(f32 dt, const tbVector3& at, const tbActor* target, bool guarding, tbVector3* point);
    void NoteGuarding(bool guarding, const tbVector3& at, const tbVector3& point);
    /// Off the arena: the way back to the nearest ledge, by the moves the fighter has.
    void SteerBackToLedge(f32 dt, const tbVector3& at, BattleAISteer* steer);
    void KeepSteerOffDeadlyEnds(BattleAISteer* steer);
    /// Presses what `steer` asks for (facing `target` when it stands).
    void PressSteer(const BattleAISteer& steer, tbActor* target, bool perch);
    /// Presses the recovery move's special, afresh on the first update the fighter's state takes
    /// one: a press held on from a state that took none would never start it.
    void PressRecovery();
    /// Asks the fighter for its movement choices from `from` to `to` and takes the first the
    /// brain can carry out.
    void ChooseMovement(const tbVector3& from, const tbVector3& to);
    bool CanMoveBy(int32 kind, const tbVector3& from, const tbVector3& to);
    /// Whether the fighter's own travelling move of `kind` (4 to 9) suits the trip from `from`
    /// to `to` now: a move across for a long run on the ground with no deadly end on the way,
    /// one that climbs for a point higher than a jump reaches.
    bool CanTravelBy(int32 kind, const tbVector3& from, const tbVector3& to);
    /// Starts the travelling move the last think chose (once), toward `to`.
    void StartTravelMove(const tbVector3& to);
    /// Off the arena, once the recovery move has had its go and the fighter is free and still
    /// below the ledge: a travelling move that climbs toward it, once a flight. False when none
    /// was started.
    bool TryClimbMove(const BattleAISteer& steer);
    /// Whether a climb carrying the fighter `across` toward `way` from over the ledge it is
    /// settling onto passes that ledge's end where a fall kills.
    bool IsSettlingClimbLost(f32 across, int32 way) const;
    /// Knocked off with no air jump left, presses once a flight what the fighter answers
    /// `btPlayer::GetAIOffStagePress` (the recovery move through `steer`).
    void PressOffStageFirst(f32 dt, BattleAISteer* steer);
    /// The travelling moves read from the movement records (again after they change).
    const BattleAITravelMoves& GetTravelMoves();
    /// -1 or +1: the way a fighter that has stood too long walks off.
    f32 WanderSide() const;
    /// `point` (where the fighter would stand to strike `target`) moved onto the surface the
    /// target stands on when it lies over ground on another level (or, `force`d, anywhere off
    /// it); as given otherwise.
    tbVector3 StandPointOnTargetLevel(const btPlayer* target, const tbVector3& point, bool force);
    /// A wall stands on the line at height y from x0 (out in the open) to x1.
    bool IsWallBetween(f32 x0, f32 x1, f32 y) const;
    /// For a fighter that hangs in the air above a grounded target (`btPlayer::GetAIPerch`):
    /// true while jump is to be held to rise to that height or hover in it.
    bool HoldsPerch(const tbActor* target) const;
    /// Whether the fighter keeps to its perch this update: a perch from which nothing has struck
    /// the target for a while is left for a while (the target's line may be out of reach there).
    bool UpdatePerch(f32 dt, const tbActor* target);
    /// At the perch: the shot row when it lands and the pace and caution allow, else the lift
    /// row once the fighter has sunk into the band's lower part.
    void KeepPerch(tbActor* target);
    /// Presses what keeps the perch over `target` this update (in the air: the hover, the drift,
    /// the shots; under a ceiling: the way out); true where the jump is to be held.
    bool SteerPerch(tbActor* target, BattleAISteer* steer);
    /// Whether a fighter at `x` could rise to `bandTop` above `target`'s middle (no firm ceiling).
    bool PerchRoomAt(f32 x, const tbActor* target, f32 bandTop) const;
    /// The way (-1, +1) to the nearest place with room to rise to the band; 0 where there is room.
    int32 PerchWayOut(const tbActor* target, f32 bandTop) const;
    /// Whether `target` has made a move of its own lately (a shooter keeps firing below the perch).
    bool IsPerchTargetFiring(const tbActor* target) const;
    /// At the perch: the way (-1, 0, +1) the fighter drifts across to keep its distance from
    /// `target`, never out over a deadly fall nor under a ceiling.
    int32 PerchDrift(const tbActor* target, f32 bandTop) const;
    /// A shot flying level below a fighter at its perch passes under it: no parry, which would
    /// stop its hover and drop it into the stream.
    bool PerchLetsPass(const BattleAIThreatObjects::Threat& threat) const;
    /// Whether `threat` is an airborne opponent's move high above that only the notes foretell.
    bool IsGuessFromHigh(const BattleAIThreatObjects::Threat& threat) const;
    /// Counts the starts in a row of `row` that struck nothing; after a few the brain strikes
    /// from another place for a while.
    void NoteRowOutcome(int32 row, bool hit);
    /// While the brain strikes from another place: sets the side it stands on and brings its
    /// stand in to `kShiftStand`; the time left (0 when it is not).
    f32 ShiftStand(f32 dt, f32* side, f32* stand);
    static constexpr f32 kShiftStand = 0.8f;
    /// Whether `row`'s strikes from here have missed and the brain has not yet left the place.
    bool IsStuckMissing(int32 row) const;
    /// A row risky toward the target (`direction`) but not away from it is struck from the
    /// target's other side: the stand point moves there for a while.
    void StrikeFromOtherSide(const tbActor* target, int32 row, int32 direction);
    /// The surface the fighter last stood on, or -1.
    int32 LastGroundSurface(const BattleNavGraph& graph) const;
    /// Whether the navigation's links lead from where the fighter last stood to `surface`.
    bool CanReachSurface(const BattleNavGraph& graph, uint32 revision, int32 surface);
    /// For a target on surface `own` that the fighter does not get onto (raised with no way up,
    /// or a way up that keeps failing): the end of a nearby surface to strike it from, the
    /// quickest to get to of those where the brain has seen a row strike a target standing so
    /// (else the nearest untried one); kept until it fails.
    bool FindStrikePlace(const BattleNavGraph& graph, const btPlayer* target, int32 own, bool reachable,
                         tbVector3* out);
    /// False once the fighter has stood at its strike place a while without striking anything.
    bool IsPlaceWorking();
    /// Whether the current row would strike its target now.
    bool IsRowReady(int32 row, btPlayer* target, int32 direction) const;
    void ClearPlan();
    /// How long `target` stays open to a hit from now: hurt, stunned, in a parry's miss, or
    /// in a move whose strikes are over; 0 when it may strike or parry at once.
    f32 TargetOpenTime(const btPlayer* target);
    /// Seconds from pressing `row` to its strike: measured once the brain has used it, else
    /// the row's own time and a frame.
    f32 GetRowStartup(int32 row) const;
    /// Measures the startup of the row being pressed, how long it keeps the fighter busy and
    /// what came of it.
    void WatchRowStartup(f32 dt);
    /// Ends the watch on the row last pressed, counting what came of it.
    void FinishRowWatch();
    /// Whether starting `row` now toward `direction` is safe: it strikes `target` before the
    /// target can strike back (a brain of little skill now and then starts it anyway).
    bool IsRowSafe(int32 row, const btPlayer* target, int32 direction);
    /// Seconds from pressing `row` now toward `direction` to its first strike on `target`, as
    /// the brain has seen the move strike before (by the row's records before it has); below
    /// 0 when it would miss.
    f32 RowHitTime(int32 row, const btPlayer* target, int32 direction) const;
    static constexpr f32 kHitMiss = -1.0f;
    /// The same from `from` (`here` when that is where the fighter stands: a move not yet seen
    /// is then judged by its row's records).
    f32 RowHitTimeFrom(int32 row, const btPlayer* target, int32 direction, const tbVector3& from, bool here) const;
    /// Whether a short run toward `target` and a row from there would strike it before it
    /// could strike back; the brain then closes in for that long.
    bool PlanCloseIn(const btPlayer* target);
    /// What the opponent's quick moves reach up to `farthest` ahead (a guess before the brain
    /// has seen any); false when it has none.
    bool GetFoeReach(const btPlayer* foe, f32 farthest, BattleAIMoveNotes::Reach* reach) const;
    /// Seconds before `foe` could strike the fighter: what it has under way, or a quick move
    /// once it is free and has come within reach.
    f32 FoeStrikeTime(const btPlayer* foe);
    /// How far from `foe` a brain keeping its distance stands: just outside its quick moves'
    /// reach (0 when they reach too far for that to help).
    f32 KeepAwayDistance(const btPlayer* foe) const;
    /// A row that lands on the target before it can strike back, started at once (an opening
    /// is taken as often as the skill says).
    bool TryPunish();
    /// Of the rows that strike `target` (toward `toward`) more than a margin before `before`
    /// seconds, the one that goes best and was least used lately (-1 for none); `mixed` adds a
    /// little chance to the choice and leaves out, as caution says, rows that seldom go well.
    int32 PickLandingRow(btPlayer* target, int32 toward, f32 before, bool mixed);
    /// Reads the target's rhythm of moves for this update.
    void WatchStream(f32 dt);
    /// Against a target attacking in a stream, a row that lands in the gap before its next
    /// move, started at once (in as many gaps as the skill says).
    bool TryAnswerStream();
    /// For a fighter that strikes on arrival, brings the next think forward to the first
    /// frame its chosen row reaches the target.
    void WatchArrival();
    /// Seconds before a target attacking in a stream strikes: what it has under way, or the
    /// first strike of its next move (on the rhythm's next beat, or as soon as it is free).
    f32 StreamStrikeTime(const btPlayer* target);
    /// Whether `threat` comes from a target whose stream of moves the brain reads.
    bool IsStreamThreat(const BattleAIThreatObjects::Threat& threat) const;
    /// The chance that the brain parries `threat`: its parry rate times how well its parries
    /// against such threats have caught, and for a stream's threat at least the stream skill.
    f32 ParryChance(const BattleAIThreatObjects::Threat& threat);
    /// More than 1 for a row the brain has seldom started: a player mixes their moves up.
    f32 RarityBonus(int32 row) const;
    /// How well `row` has gone: the share of its starts that struck the target, less the share
    /// in which the fighter was struck (a half before the first).
    f32 RowSuccess(int32 row) const;

    int32 m_difficulty;
    f32 m_skill;
    BattleAISkills m_skills;
    btPlayer* m_fighter = nullptr;
    BattleAICommandInput* m_input = nullptr;
    f32 m_respawnWait = 0.0f;
    Calls m_calls;
    tbActorRef m_travelObject;
    tbVector3 m_travelPoint;
    std::vector<BattleAIMovementConfig> m_movements;
    BattleAITravelMoves m_travelMoves;
    bool m_travelMovesDirty = true;
    /// This flight's climbing move was started (its row), and seconds since the recovery move
    /// was pressed in it (below 0 before).
    bool m_climbUsed = false;
    /// This flight's first press off the arena was made.
    bool m_offStagePressed = false;
    /// What the fighter answered for its first press off the arena this flight.
    int32 m_offStageFirst = 0;
    f32 m_offStageDownHold = 0.0f;
    int32 m_climbRow = -1;
    f32 m_recoverAge = -1.0f;
    BattleAIMovementProfile m_profile;
    MoveStart m_currentMove;

    BattleAINavigator m_navigator;
    BattleAIThreatObjects m_threats;
    BattleAIOpportunity m_opportunity;
    tbActorRef m_target;
    /// A battle item the brain goes for, and how long it has been on its way.
    tbActorRef m_itemTarget;
    f32 m_itemTime = 0.0f;
    BattleAIBombKicks m_bombKicks;
    /// The last travel went out of a bomb's blast: no row starts until it is clear. The bomb it
    /// gets clear of, and seconds to the next look for one.
    bool m_clearingBomb = false;
    tbActorRef m_clearBomb;
    f32 m_clearLook = 0.0f;
    f32 m_thinkTimer = 0.0f;
    /// The chosen row reached the target on the last frame (a think then would have struck).
    bool m_arrived = false;
    f32 m_opportunityTime = 0.0f;
    /// The row being pressed: its remaining press time and direction.
    int32 m_pressRow = -1;
    f32 m_pressTime = 0.0f;
    f32 m_pressDelay = 0.0f;
    bool m_pressStarted = false;
    /// A charged row's attack has been let go; its other buttons go on the next update.
    bool m_chargeLetGo = false;
    int32 m_pressDirection = 1;
    /// Seconds before the brain may start another row.
    f32 m_attackCooldown = 0.0f;
    tbVector3 m_aimOffset;
    int32 m_travelDirection = 0;
    int32 m_airborneCount = 0;
    /// Where the fighter last stood (the way back after a knock-off).
    tbVector3 m_lastGround;
    bool m_hasGround = false;
    /// How fast the fighter moved across between its last two updates on the ground (a run moves
    /// the body by the fighter's own means, which its velocity does not show); 0 off it.
    f32 m_groundSpeedX = 0.0f;
    /// How fast the fighter moved across between its last two updates, on the ground or off it
    /// (in the air too the body is carried by the fighter's own means).
    f32 m_speedX = 0.0f;
    f32 m_lastX = 0.0f;
    bool m_hasLastX = false;
    /// A blow has struck the fighter since it last stood: it is off the ground by the blow's doing.
    bool m_blownSinceGround = false;
    /// Updates in a row the jump button has been held on the ground.
    int32 m_groundJumpHeld = 0;
    /// The jump held now was pressed from a stand on the ground, and the fighter has not left it.
    bool m_jumpFromStand = false;
    /// The fighter's state took a special press on the last update.
    bool m_specialWasOpen = false;
    /// It takes one on this update and took none on the last.
    bool m_specialJustOpen = false;
    /// A dodge's jump is held this much longer.
    f32 m_dodgeHold = 0.0f;
    /// The threat a parry was last decided for.
    uint32 m_parryThreat = 0;
    /// What came of the parries against each kind of threat (an opponent's move or its shots):
    /// a brain parries what it has seen itself catch, and less what its parries missed.
    /// A move's record is kept for each band of distance to its owner (see ParryBand): a swing
    /// started farther off may fall short of the parry, and the counter may not reach its owner.
    struct ParryRecord {
        int32 owner = -1;
        int32 state = -1;
        int32 band = 0;
        bool move = false;
        int32 caught = 0;
        int32 missed = 0;
    };
    static constexpr int32 kParryRecords = 32;
    ParryRecord m_parryRecords[kParryRecords];
    int32 m_parryRecordCount = 0;
    /// Where a full table's next record goes (its oldest).
    int32 m_parryRecordOldest = 0;
    /// The record of the parry under way, and of the counter it led to (-1 for none): a
    /// counter struck through counts as a miss.
    int32 m_parryWatch = -1;
    int32 m_counterWatch = -1;
    /// The stuck guard: where the fighter was, and how long it has stayed there.
    tbVector3 m_stillAt;
    f32 m_stillTime = 0.0f;
    tbVector3 m_wanderPoint;
    f32 m_wanderTime = 0.0f;
    /// Whether this update's travel point is the fighter's own wait point.
    bool m_ownWait = false;
    bool m_moveOnly = false;
    bool m_held = false;
    bool m_padScripted = false;
    int32 m_movementKind = kMovement_Jump;
    /// A think asks for the movement choices once the travel point is known.
    bool m_chooseMovement = true;
    int32 m_parryMode = kParry_BySkill;
    /// The measured startup of each row (below 0 before its first use), and the watch on the
    /// row being pressed.
    f32 m_rowStartup[64];
    /// How often the brain started each row.
    int32 m_rowUses[64] = {};
    f32 m_startupWatch = -1.0f;
    int32 m_startupRow = -1;
    bool m_startupStrike = false;
    bool m_startupEntered = false;
    /// What came of each row the brain started: how often, how often it struck its target,
    /// and how often the fighter was struck during it; the watch on the row being pressed.
    struct RowOutcome {
        int32 tries = 0;
        int32 hits = 0;
        int32 hurts = 0;
    };
    RowOutcome m_rowOutcomes[64];
    f32 m_watchHealth = 0.0f;
    /// Time at the perch since the fighter last struck, the rest from it still to run, and the
    /// damage the fighter had dealt when last seen.
    f32 m_perchTime = 0.0f, m_perchRest = 0.0f, m_perchDealt = 0.0f;
    /// The perch's lift under way faces away from the target (its recoil pushes the fighter in).
    bool m_perchFaceAway = false;
    /// Over the rest's time after a perch struck nothing, the fighter drifts in (still hovering).
    bool m_perchShift = false;
    /// The pause before the next shot as the perch's lift started (below 0: no lift under way).
    f32 m_perchLiftPause = -1.0f;
    bool m_watchHit = false;
    bool m_watchHurt = false;
    /// How long each row kept the fighter busy (below 0 before its first use).
    f32 m_rowCommitment[64];
    /// How long the target has been open (a brain needs its reaction time to see it).
    f32 m_openSeen = 0.0f;
    bool m_openTaken = false;
    /// The target's rhythm of moves, and the start whose gap the brain last drew for (and
    /// whether it strikes in it).
    BattleAIStreamReader m_stream;
    int32 m_streamDrawn = -1;
    bool m_streamTaken = false;
    /// This think keeps out of the opponent's reach while it is free.
    bool m_keepAway = false;
    /// This think's brain fights up close (see kCloseStand).
    bool m_fightClose = false;
    /// Seconds the brain runs in at an opening it means to take.
    f32 m_closeIn = 0.0f;
    /// Whether the last update met an opponent off the arena at its ledge.
    bool m_guarding = false;
    /// Whether the guard stands at its ledge already.
    bool m_atGuardPoint = false;
    f32 m_targetOpen = 0.0f;
    /// The last answer of the reach test and the ends it was asked for.
    const BattleNavGraph* m_reachGraph = nullptr;
    uint32 m_reachRevision = 0;
    int32 m_reachFrom = -1;
    int32 m_reachGoal = -1;
    bool m_reachable = false;
    /// The route onto it comes down off a hazard.
    bool m_reachFromHazard = false;
    /// The strike place: for which surface, the point, and (with none) the frames before the
    /// next search.
    int32 m_placeGoal = -1;
    bool m_placeFound = false;
    tbVector3 m_placePoint;
    int32 m_placeFrames = 0;
    /// The target's surface and the frames the fighter has made for it without standing on it.
    int32 m_ownGoal = -1;
    int32 m_ownTry = 0;
    /// Frames stood at the place since the last strike, and the damage dealt then.
    int32 m_placeStay = 0;
    f32 m_placeDealt = 0.0f;
    /// Where (across) strikes from a place missed, on that surface.
    static constexpr size_t kMaxPlacesMissed = 8;
    std::vector<f32> m_placesMissed;
    /// Rows started in a row without a strike, and the other place tried after them.
    int32 m_missStreak = 0;
    int32 m_missRow = -1;
    /// The row being watched was started by the brain's own reach (no other way in).
    bool m_watchPlain = false;
    f32 m_shiftTime = 0.0f;
    f32 m_shiftSide = 1.0f;
    tbVector3 m_shiftFrom;
};
