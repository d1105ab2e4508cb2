#pragma once

#include <limits>

#include "fighters/VudiDescent.h"
#include "fighters/VudiHighShot.h"
#include "fighters/VudiPotionStandOff.h"
#include "fighters/BattleAICounterRun.h"
#include "fighters/btPlayer.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class tbAnimComponent;
struct BattleAIAttackParameters;

/// The alchemist girl: a book swing that throws a page of light, a finger snap that conjures a
/// potion ahead of her (held longer for a stronger one, and chained up to three snaps, each
/// further ahead), and a bomb burst that blasts her up or sideways through the air.
class btVudi final : public btPlayer {
public:
    enum : int32 {
        kStateBook = kStateFirstOwn,
        kStateSnap = 103,
        kStateBurstWindUp = 104,
        kStateBurst = 105,
    };
    static constexpr int32 kCharacterId = 16;
    /// The sound her landings play instead of the heroes' common one.
    static constexpr int32 kLandSound = 568;
    static constexpr const char* kBundle = "battle/btVudi.anb";
    static constexpr const char* kBombBundle = "battle/btVudiBomb.anb";
    static constexpr const char* kSparkleBundle = "effects/pickupSparklePal.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXVudi.anb";
    static constexpr int32 kAttackRowCount = 16;
    static constexpr int32 kBookGroup = FighterData::kGroup_FirstShots;
    static constexpr int32 kBombGroup = FighterData::kGroup_FireShot;
    static constexpr int32 kPotionGroup = 21;
    static constexpr int32 kMaxSnaps = 3, kMaxAirSnapChains = 3;
    static constexpr f32 kSnapAhead = 4.0f, kSnapStep = 4.8f, kSnapRise = 6.0f, kSnapTopMargin = 3.7f;
    static constexpr f32 kPower1Charge = 1.0f / 3.0f, kPower2Charge = 2.0f / 3.0f;
    static constexpr f32 kThrowSpeedX = 5.4f, kThrowSpeedY = 12.0f;
    static constexpr f32 kBurstSideSpeed = 22.0f, kBurstRise = 34.0f, kBurstDecay = 50.0f, kFallDecay = 80.0f;
    static constexpr f32 kBookHop = 18.5f;
    /// The burst ends, and she falls, once its rise has turned to a fall this fast.
    static constexpr f32 kBurstFallSpeed = -24.0f;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];
    /// Her hazard rows: a book swing on the ground or in the air that strikes one of her potions
    /// back at an opponent.
    static constexpr int32 kHazardGroundRow = 14, kHazardAirRow = 15;
    btVudi(tbEnv* env, const FighterDef& def);
    ~btVudi() override;

    void PostUpdate(f32 dt) override;
    /// The computer's pad is kept off a side burst that ends past an end, and held into a face at
    /// her back out of a swinger's reach, before she steers.
    void UpdateControl(f32 dt) override;
    void ResetAirActions() override;
    bool RequestAction(int32 kind) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    bool IsAIAttackStateActive(int32 row) const override;
    bool GetAIAttackHoldTime(int32 row, f32* seconds) const override;
    void GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) override;
    /// The hazard rows' wish: 1 while the hazard test finds a shot, for the row of where she is.
    f32 AIQuery133(const BattleAIOpportunity& o) const override;
    /// No move starts over a swinger of her kind within its jump (VudiDescent), nor a snap in the
    /// air near one below level 9, nor a snap at one under cover at level 9, nor at level 9 a snap
    /// within the page's reach of one of her kind that is no swinger, nor any row at level 9
    /// while her stand-off steps her in, nor at level 9 a swing on the run from short of a
    /// swinger's reach, nor any from level 5 while she stands meeting one coming in from its
    /// return, nor at level 9 any in the air just after her counter while one reels near her, but
    /// her way back.
    bool AIQuery131(const BattleAIOpportunity& o) const override;
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    /// How far across from a swinger of her kind she starts no snap of the brain's in the air
    /// below level 9: just outside its page's reach (6.3) and the drift she makes toward it while
    /// the snap holds her up (traced: 1 to 2).
    static constexpr f32 kAISnapKeepOff = 7.5f;
    /// Whether `o` is a snap row of the brain's that would hold her up in the air, below level 9,
    /// within `kAISnapKeepOff` across and a tier's height of a swinger of her kind.
    bool IsAISnapIntoPages(const BattleAIOpportunity& o) const;
    /// Whether `row` is one of her attack rows that begins with a snap.
    static bool IsSnapRow(int32 row);
    /// The first level whose brain starts no snap at a swinger of her kind under cover.
    static constexpr int32 kAICoveredFoeLevel = 9;
    /// Whether `o` is a snap row of the brain's, at `kAICoveredFoeLevel` and up, at a swinger of her
    /// kind within the stand-off's reach standing where nothing she conjures can fall on it:
    /// something her potions land on lies over its head (`VudiPotionStandOff::DropClear`).
    bool IsAISnapAtCoveredFoe(const BattleAIOpportunity& o) const;
    /// The first level whose brain starts no snap whose potion a swinger of her kind strikes back:
    /// the stand-off's, against the same foe.
    static constexpr int32 kAIStruckBackLevel = 5;
    /// How far in front of a swinger's middle a potion conjured low enough for its swings is
    /// struck back: nearer, it is conjured on its body and bursts there; the far end is its
    /// page's reach (6.35 between two middles) less her half width.
    static constexpr f32 kAIStruckBackNear = 1.5f, kAIStruckBackFar = 5.65f;
    /// How far under a swinger's middle a potion may be conjured and still meet its page: down to
    /// its feet (the lab's block top beside it).
    static constexpr f32 kAIStruckBackBelow = 1.5f;
    /// Whether `o` is a snap row of the brain's, from `kAIStruckBackLevel` up, that conjures the
    /// potion in front of a swinger of her kind past its body, within its pages' reach and lower
    /// than its swings strike (`VudiHighShot::kOverSwings`): the next page strikes it back at her.
    bool IsAISnapStruckBack(const BattleAIOpportunity& o) const;
    /// The first level whose brain starts no snap within the page's reach of a foe of her kind
    /// that does not swing on and on.
    static constexpr int32 kAISnapInReachLevel = 9;
    /// How long neither she nor her target may have gone unstruck for that rule to hold: two
    /// level-9 brains, each with no snap and no row that lands first, walked about within each
    /// other's reach until the match ran out.
    static constexpr f32 kAISnapQuietLimit = 10.0f;
    /// Whether `o` is a snap row of the brain's, at `kAISnapInReachLevel` and up, at a foe of her
    /// kind (one swinging on and on is the stand-off's) within its page's reach
    /// (`VudiPotionStandOff::kTooNear` across, `VudiPotionStandOff::kHoldAbove` up or down), with
    /// a blow either way within `kAISnapQuietLimit`, once her brain has run for
    /// `VudiPotionStandOff::kShareTime`: its page strikes her before the potion is out.
    bool IsAISnapInPageReach(const BattleAIOpportunity& o) const;
    /// The first level whose brain starts no burst at a reeling swinger of her kind within its
    /// pages' reach.
    static constexpr int32 kAIBurstAtSwingerLevel = 9;
    /// Whether `o` is the brain's burst row, at `kAIBurstAtSwingerLevel` and up, at a swinger of her
    /// kind reeling (struck, flung or getting up) within `VudiPotionStandOff::kTooNear` across: its
    /// charge holds her still beside it as it gets up swinging.
    bool IsAIBurstAtSwinger(const BattleAIOpportunity& o) const;
    /// The first level whose brain starts no swing on the run short of a swinger of her kind.
    static constexpr int32 kAIRunInLevel = 9;
    /// Whether `o` is a book swing of the brain's, at `kAIRunInLevel` and up, pressed on the ground
    /// as she runs toward a swinger of her kind on her level from beyond her stand-off's swing
    /// point (`VudiPotionStandOff::kSwingAt`), the window after a blow shut: her page comes out
    /// short of the swinger, and her slide carries her on into its next page.
    bool IsAISwingRunShort(const BattleAIOpportunity& o) const;
    /// The first level whose brain starts no row while her stand-off steps her in (held at level
    /// 5 as well, that level lost a few more matches than it won back).
    static constexpr int32 kAIStepInHeldLevel = 9;
    /// Whether the brain's rows are held back because her stand-off is stepping her in for its
    /// own swing, at `kAIStepInHeldLevel` and up.
    bool IsAIStepInHeld() const;
    void BeginAIAttack(int32 row) override;
    /// Her wait for an opponent up where she cannot go (VudiHighShot), else her wait over a
    /// swinger below (VudiDescent), else her stand-off with potions (VudiPotionStandOff), steers
    /// her while it applies.
    bool UpdateAICustomAttack(f32 dt) override;
    /// Her leap, her high shot, her meeting a swinger reeling at a wall and a fall that kills
    /// under her in the air (`IsAIParryOverLostFall`) hold the brain's parries and answers back.
    bool IsAIOwnMoveHeld() const override;
    /// Whether she is in the air where the straight fall from her, her box looked at the graph
    /// body's margin either side, is lost: a parry there hangs her, cuts her rise, and its miss
    /// drops her into it.
    bool IsAIParryOverLostFall() const;
    /// Beyond the wall her stand-off picks while a swinger comes back over a walled-in floor.
    bool GetAIWaitPoint(tbVector3* point) const override;
    bool IsAIWaitHeld() const override;
    /// The hazard test: one of her potions, not yet struck, lies in her book's reach ahead of her
    /// as the swing strikes (the ground or the air swing by where she is), and struck back from
    /// there, its flight meets `target`. The row to swing (14 or 15) and the side to face (-1 or +1) come out.
    /// Falling onto the ground within `seconds`.
    bool IsLandingSoon(f32 seconds) const;
    /// Whether a potion struck at `from` toward `side` on `flight`'s arc meets the target's body.
    static bool HazardFlightMeets(const BattleAIAttackParameters& flight, const tbVector3& from, f32 side,
                                  const tbActor* target);
    bool FindHazardShot(const tbActor* target, int32* row, int32* direction) const;
    /// Remembers an opponent her hazard struck last (and forgets one struck by anything else).
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    /// A knock-out by her hazard, or of an opponent her hazard struck last who fell without a blow.
    bool IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Her hazards: a struck-back strong potion, or a chain explosion that carries the hazard tag.
    static bool IsOwnHazard(const AttackData* hit);
    /// The power of a potion by the seconds the snap was held: 0, 1 from 1/3 s, 2 from 2/3 s.
    static int32 PowerForCharge(f32 charge);
    /// Where the next snap conjures its potion (its sparkle shows there).
    tbVector3 GetSnapTargetPoint() const;
    /// Where a snap toward `side` (-1 or +1) pressed now would conjure its potion.
    tbVector3 GetSnapPointToward(f32 side) const;
    /// The potion of a snap held `charge` seconds, thrown from the snap target point.
    void ThrowPotion(f32 charge);

    int32 GetSnapCount() const { return m_snapCount; }
    uint32 GetAirSnapCount() const { return m_airSnapCount; }
    f32 GetBurstSpeed() const { return m_burstSpeed; }
    f32 GetBurstDirection() const { return m_burstDirection; }
    f32 GetThrowDirection() const { return m_throwDirection; }
    f32 GetSnapCharge() const { return m_snapCharge; }
    int32 GetBookProjectileCount() const { return m_bookProjectileCount; }
    tbAnimComponent* GetSparkle() const { return m_sparkleAnim; }
    tbActor* GetHazardVictim(int32 index) const {
        return (index >= 0 && index < 8) ? m_hazardVictims[index].Get() : nullptr;
    }
    tbActor* GetParryEffect() const { return m_parryEffect.Get(); }
    const VudiPotionStandOff& GetStandOff() const { return m_standOff; }

    /// Knocked off with no air jump left: from about the ledge's height or higher, falling or
    /// level, her air attack holds her up as she drifts back onto it (her recovery move there
    /// carries her up and out, past the ledge); lower or flung upward, her recovery move at once,
    /// which stops the fall out there (drifted in first, or held for a burst's time out of a
    /// blow's window, it starts too low).
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override;
    /// Whether her burst, its wind-up ending here with the stick held toward `side` (-1, +1),
    /// leaves her where its carry is spent (or against a wall that stops it) over nothing but a
    /// fall that kills.
    bool IsAIBurstLost(int32 side) const;
    /// Lets go of the computer's stick in her burst's wind-up where the side burst that way is
    /// lost, so that she bursts straight up: whatever pressed it (a row, a route's burst). Not in
    /// a blow's window in the air nor over a fall already lost, where the burst may be the way
    /// back; standing, the window left open after a blow counts for nothing.
    void KeepAIBurstOffLostFall();
    /// The first level whose stick holds her into a face in the air over a swinger's floor.
    static constexpr int32 kAIFacePressLevel = 9;
    /// The nearest across from a swinger of her kind she is held so: within a face's margin of its
    /// pages' reach (6.35); and how far beside her body a face counts as at her back.
    static constexpr f32 kAIFacePressNear = 6.0f, kAIFaceProbe = 0.2f;
    /// How long each press of the stick into the face lasts (pressed again each frame it holds).
    static constexpr f32 kAIFacePress = 1.0f / 60.0f;
    /// How long before she lands the stick lets go of the face.
    static constexpr f32 kAIFaceLandLead = 0.1f;
    /// The side (-1, +1) of a face at her back to press into, 0 for none: in the air, free, with no
    /// row of the brain's pressed, a swinger of her kind before her from `kAIFacePressNear` to
    /// `VudiPotionStandOff::kTooNear` across and within a tier's height.
    int32 GetAIFaceToPressInto() const;
    /// Holds the computer's stick into that face, letting go of it toward the swinger.
    void KeepAIPressedToFace();
    /// The first level whose brain, out of her parry's counter, lets her fall and meets a swinger
    /// of her kind reeling against a wall as it comes down where it was struck.
    static constexpr int32 kAIWallReelLevel = 9;
    /// How long after her counter the brain's moves in the air wait while a swinger reels near her.
    static constexpr f32 kAIAfterCounterHold = 0.6f;
    /// How far over her middle a swinger coming down may be for her swing, pressed now, to meet it
    /// as her page comes out.
    static constexpr f32 kAIReelSwingAbove = 1.0f;
    /// Whether `o` is a row of the brain's in the air, at `kAIWallReelLevel` and up, within
    /// `kAIAfterCounterHold` of her counter, with a swinger of her kind reeling (struck, flung or
    /// bursting out) within `VudiPotionStandOff::kStepFar` across: she falls straight instead.
    bool IsAIRowAfterCounter(const BattleAIOpportunity& o) const;
    /// The swinger of her kind she meets, free on the ground at `kAIWallReelLevel` and up: struck or
    /// flung against a wall at its back (within `kAIFaceProbe` of its body), within
    /// `VudiPotionStandOff::kStepFar` across, on her level or coming down to it; null for none.
    const btVudi* GetAIWallReelFoe() const;
    /// Runs her in to her swing point at that swinger and swings as it comes down to her: true
    /// while it steers her.
    bool UpdateAIMeetWallReel();

private:
    /// The brain's target when it is a swinger of her kind in the fight, else null.
    const btVudi* GetAISwinger() const;
    /// Whether `fighter` reels: struck, flung, or bursting out of a blow.
    static bool IsReeling(const btPlayer* fighter);
    /// Her health and her target's together, which a blow either way changes.
    /// The target's health (0 with none): with hers, what a counter run watches.
    f32 GetAIFoeHealth() const;
    /// Counts the seconds her brain has run and those since her health or her target's last changed.
    void UpdateAIQuiet(f32 dt);
    void CountAICounter();
    bool IsAICounterRunLong() const;
    /// Off the arena in her snap, the brain's own plan: let go, then jump out of it.
    bool UpdateAISnapOffStage();
    void EnterSnap(int32 previous);
    void UpdateBook(f32 t, f32 dt);
    void UpdateSnap(f32 t, f32 dt);
    void UpdateBurst(f32 t, f32 dt);
    void SpawnBookProjectile(bool air);
    void SpawnBurstObjects();
    void SpawnChargeSparkle(f32 dt);
    void ShowSparkle(bool restart);
    void RearmBuffers(bool attack, bool jump);
    void Play(const char* name, int32 loops, bool restart = false);
    void SwitchTo(const char* name);
    /// Where a snap toward `side` conjures its potion, `chained` snaps into its chain.
    tbVector3 SnapPointAt(f32 side, int32 chained) const;
    bool Playing(const char* name) const { return IsAnimPlaying(name); }
    void ClearAnimX();
    bool HasBool(const char* name) const;

    tbActorRef m_hazardVictims[8];
    int32 m_snapCount = 0;
    f32 m_burstSpeed = 0.0f;
    f32 m_burstDirection = 0.0f;
    /// Whether she stood as her burst's wind-up began (the wind-up lifts her off at once).
    bool m_burstFromGround = false;
    f32 m_sparkleTimer = 0.0f;
    int32 m_sparkleCount = 0;
    int32 m_bookProjectileCount = 0;
    f32 m_snapCharge = 0.0f;
    bool m_chargeReleased = false;
    bool m_bookHopDone = false;
    tbAnimComponent* m_sparkleAnim = nullptr;
    uint32 m_airSnapCount = 0;
    f32 m_throwDirection = 0.0f;
    bool m_parryEffectShown = false;
    tbActorRef m_parryEffect;
    VudiPotionStandOff m_standOff;
    VudiHighShot m_highShot;
    VudiDescent m_descent;
    BattleAICounterRun m_aiCounterRun;
    /// The seconds her brain has run, for the stand-off's reading of a foe's swings to be known.
    f32 m_aiWatched = 0.0f;
    /// The seconds since a blow either way (see `UpdateAIQuiet`), and the two healths then.
    f32 m_aiQuiet = 0.0f;
    f32 m_aiQuietMine = -1.0f, m_aiQuietTheirs = -1.0f;
    /// The seconds since her parry's counter last ran.
    f32 m_aiSinceCounter = std::numeric_limits<f32>::infinity();
};
