#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class BattleManager;
class GigaMirrorAttack;
class GigaMirrorGround;
class btPlayerHUD;
class gkEnvPlayer;
class tbAnimComponent;
class tbEnv;
class tbParticleEffectComponent;
class tbSpawnPoint;
class tbTexture;
class gkEnv;

/// The machine boss that ends the versus story. A giant mirror framed by machinery and eight
/// eyes fights first under the treasure rule and cannot be hurt; once the humans win that round
/// the battle manager has it reveal the monster behind the glass, which fights under the
/// survival rule with health, until its long death ends the story stage. In the other battle
/// kinds it stands as an inert mirror.
class GigaMirrorBoss : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 432;
    static constexpr const char* kBundle = "enemies/gigaMirror.anb";
    static constexpr const char* kGlassBundle = "enemies/gigaMirrorGlass.anb";
    static constexpr const char* kGlassDeathBundle = "enemies/gigaMirrorGlassDeath.anb";
    /// The body's and the throat's bundles as the mirror absorbs the arena.
    static constexpr const char* kBodyDeathBundle = "enemies/gigaMirrorDeath.anb";
    static constexpr const char* kAbsorbBundle = "effects/mirrorAbsorb.anb";
    static constexpr const char* kPipesBundle = "levels/tilesets/tower_of_end/animatedTiles/battleMirrorPipes.anb";
    static constexpr int32 kEyeCount = 8;
    /// The eyes 0 to 4 are small, 5 to 7 large.
    static constexpr int32 kFirstLargeEye = 5;
    enum State : int32 {
        kState_MirrorFight = 1,
        kState_Death = 4,
        kState_Inert = 16,
        kState_Intro = 17,
        kState_Arrival = 18,
        kState_FightStart = 19,
        kState_MonsterFight = 20,
        kState_PhaseWon = 21,
        kState_Reveal = 22,
        kState_SecondPhase = 23,
        kState_EyePops = 24,
        kState_Absorb = 25,
        kState_GlassDeath = 26,
        kState_Over = 27,
    };
    /// The state in which the first phase is over (kept for the fighters' own checks).
    static constexpr int32 kState_Defeated = kState_Reveal;
    /// Health with exactly two joined players, and otherwise.
    static constexpr f32 kHealthTwoPlayers = 40.0f, kHealthOther = 20.0f;
    /// Attacks from the mirror clones' slots and of this type never hurt the boss.
    static constexpr int32 kFirstCloneSlot = 5;
    /// What the boss makes of the battle manager's captive fighter's slot: the stage's own
    /// attribute and a strong computer.
    static constexpr int32 kCaptiveAttribute = 2, kCaptiveComputerLevel = 3;
    static constexpr int32 kRefusedAttackType = 44;
    /// The defence mask of the monster form; the mirror form has none.
    static constexpr uint32 kMonsterDefense = 2;
    /// The boss plate's name colour and the portrait it takes once the monster shows.
    static constexpr uint32 kHudColor = 0xFFC42840u;
    static constexpr const char* kMonsterPortrait = "dialogue/charPortraitGigaMirror2.anb";

    GigaMirrorBoss(tbSpawnPoint* spawnPoint, tbEnv* env, const tbVector3& position);
    ~GigaMirrorBoss() override;

    /// The boss of the screen (null when there is none).
    static GigaMirrorBoss* GetInstance() { return s_instance; }
    /// The current or previous state is the reveal and the match is still played for treasure.
    static bool IsDefeatedState();
    /// The stage's spawners wait: after the first round, in the monster form, or once the match
    /// rule is no longer treasure.
    static bool BlocksSpawns();
    /// The health the boss starts with for a number of joined players.
    static f32 HealthFor(int32 joinedPlayers);
    /// The mirror-form rest between attacks on a story difficulty.
    static f32 RestFor(int32 difficulty);

    // Battle manager hand-offs.
    /// Enters 21, 22 or 23 (`retry` marks a second phase begun again after a lost attempt).
    void RequestPhase(int32 state, bool retry);
    bool IsDefeated() const { return m_defeated; }
    bool IsFightActive() const { return m_fightActive; }
    bool IsMonsterForm() const { return m_monsterForm; }
    bool IsMirrorForm() const { return m_mirrorForm; }
    bool IsRetry() const { return m_retry; }

    /// The slot of the fighter the boss holds for the stage, -1 none.
    int32 GetHeldPlayer() const { return m_captiveSlot; }
    /// The boss's own plate in the story kind while the battle manager shows plates (null otherwise).
    btPlayerHUD* GetHud() const { return m_bossHud; }
    void SetHeldPlayer(int32 slot) { m_captiveSlot = slot; }

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetBody() const { return m_pAnim; }
    tbAnimComponent* GetGlass() const { return m_glass; }
    tbAnimComponent* GetThroat() const { return m_throat; }
    tbAnimComponent* GetEye(int32 index) const { return (index >= 0 && index < kEyeCount) ? m_eyes[index] : nullptr; }
    bool IsEyePresent(int32 index) const { return index >= 0 && index < kEyeCount && m_eyePresent[index]; }
    tbAnimComponent* GetPupil() const { return m_pupil; }
    tbAnimComponent* GetMaceBlob() const { return m_maceBlob; }
    const tbVector3& GetLookDir() const { return m_lookDir; }
    const tbVector3& GetStartPosition() const { return m_startPosition; }
    const tbVector3& GetBoundsCenter() const { return m_boundsCenter; }
    int32 GetDriftPattern() const { return m_driftPattern; }
    int32 GetBodyPalette() const { return m_bodyPalette; }

    // Eyes and attacks.
    /// Queues an attack of `kind` to start after `startDelay` seconds.
    void QueueAttack(f32 startDelay, int32 kind);
    /// The next kind of the current order: 5, 3, 7, 6 (shuffled after the first round) in the
    /// mirror form, 8, 0, 2, 1 in the monster form.
    int32 NextAttackKind();
    /// Ends a running attack: its sound fades and the eyes and pupil return to their idle loops.
    void EndAttack(GigaMirrorAttack* attack);
    /// A random fighting human; null when none and `nullWhenNone`, else the leading player.
    gkEnvPlayer* RandomHumanTarget(bool nullWhenNone);
    int32 GetAttackCount() const { return m_attackQueue.GetSize(); }
    /// The first queued or running record, null when none.
    GigaMirrorAttack* GetFirstAttack() const;
    f32 GetAttackRestTime() const { return m_attackRestTime; }
    void SetAttackHoldTime(f32 seconds) { m_attackHoldTime = seconds; }
    f32 GetAttackHoldTime() const { return m_attackHoldTime; }
    /// The monster form's step sequencer.
    int32 GetStepKind() const { return m_stepKind; }
    f32 GetStepWait() const { return m_stepWait; }
    /// Timers of the beam and the clone; set by the monster sequencer's steps.
    f32 GetBeamTimer() const { return m_beamTimer; }
    f32 GetCloneTimer() const { return m_cloneTimer; }
    void SetBeamTimer(f32 seconds) { m_beamTimer = seconds; }
    void SetCloneTimer(f32 seconds) { m_cloneTimer = seconds; }
    f32 GetEyeAttackTimer() const { return m_attackRestTime; }
    /// Seconds of the floor's rebuild timer (0 idle).
    f32 GetRebuildTimer() const { return m_rebuildTimer; }
    /// The eye `index`'s position on the screen.
    tbVector3 GetEyePosition(int32 index) const;
    /// The pupil's firing point.
    tbVector3 GetPupilPoint() const;
    /// The difficulty and player-count scale of the attack timers.
    bool IsEasy() const;
    bool IsMedium() const;
    bool HasTwoHumans() const;
    /// The pupil, an eye or the boss's own sound, as the attacks drive them.
    void PlayPupil(const char* sequence);
    void PlayEye(int32 eye, const char* sequence);
    bool IsEyePlaying(int32 eye, const char* sequence) const;
    void PlayEvent(int32 event) { PlaySound(event); }
    /// The shots fired since the boss was made.
    void CountShot() { ++m_shotsFired; }
    int32 GetShotsFired() const { return m_shotsFired; }
    // Floor.
    static constexpr int32 kBlockCount = 30;
    /// The bob offset of a floor block's segment, which its raised position follows.
    tbVector3 GetSlotOffset(int32 slot) const;
    /// Regroups the floor: the first call only re-sends the starting levels.
    void RebuildFloor();
    /// A random regrouping of the floor: every segment's last position and its level (-1 sunk,
    /// 0 level, 1 raised) in `last` and `levels`; the count of the segments that end within the
    /// row (the one holding the row's last block comes after them).
    static int32 DrawFloorLayout(bool low, bool easy, int32 last[kBlockCount], int32 levels[kBlockCount]);
    int32 GetBlockCount() const { return m_blockCount; }
    GigaMirrorGround* GetBlock(int32 index) const;
    int32 GetSegmentCount() const { return m_segmentCount; }
    int32 GetSegmentLast(int32 segment) const;
    int32 GetBlockSegment(int32 block) const {
        return (block >= 0 && block < kBlockCount) ? m_blockSegment[block] : -1;
    }
    int32 GetBlockLevel(int32 block) const { return (block >= 0 && block < kBlockCount) ? m_blockLevel[block] : 0; }
    // Glass, beams and clones.
    static constexpr int32 kCloneMax = 3;
    static constexpr int32 kBeamMax = 2;
    static constexpr int32 kGemHolderType = 302;
    enum GlassPhase : int32 {
        kGlass_Hidden = 0,
        kGlass_Idle = 1,
        kGlass_Beaming = 2,
        kGlass_Forming = 3,
        kGlass_Released = 4,
        kGlass_Breaking = 6,
        kGlass_Broken = 7,
    };
    // Staging: intro, hall, screen flash and outro.
    /// The hall layers for a step count: each walks its palette swaps four steps after the one
    /// before it, up to `limit`, and hides at its hide level (the hanging mirrors at 5, the
    /// others at 4). A layer once hidden stays hidden.
    void SetHallLayers(int32 step, int32 limit);
    /// The palette swap a hall layer shows for a step count, or -1 when it is hidden.
    static int32 HallLayerSwap(int32 layer, int32 step, int32 limit);
    /// Shatters the screen's soft blocks (with their effects unless `silent`) and clears the
    /// soft collision and its layer.
    void ShatterSoftBlocks(bool silent);
    /// The arena's lava pools go for good and its lava layer hides.
    void RetireLavaPools();
    /// Starts the screen flash: seven blinks, slowing, ending dark.
    void StartScreenFlash();
    bool IsFlashOn() const { return m_flashOn; }
    int32 GetFlashCount() const { return m_flashCount; }
    /// The flash draws its outline now (never with the minimal screen effects).
    bool IsFlashDrawn() const;
    /// The controller light of the reveal's hall steps: red rising with the step count, an
    /// elastic ease over 40 steps (red in the lowest byte).
    static uint32 RevealLightColor(int32 step);
    /// The controller lights back to the stage's own colour.
    static void ShowStageLight();
    /// The pixels an ellipse is cut from: `width` x `height` texels of `texelBytes` each,
    /// `pitch` bytes a row.
    struct HoleImage {
        uint8* pixels;
        int32 width, height, pitch;
        int32 texelBytes = 1;
    };
    /// Clears the texels of `image` inside (or, with `outside`, beyond `scale` of) the ellipse at
    /// `centre`'s x and y with `radius`'s x and y as its radii; a zero radius with `outside`
    /// clears all. The texels cleared.
    static int32 ClearEllipse(const HoleImage& image, const tbVector3& centre, const tbVector3& radius, bool outside,
                              f32 scale = 1.0f);
    /// The outro's holes draw on the boss's own copies of the body's and the glass's textures
    /// (null until the first step, or when the sprite keeps no pixels to cut).
    tbTexture* GetBodyHoleTexture() const { return m_bodyHoleTexture; }
    tbTexture* GetGlassHoleTexture() const { return m_glassHoleTexture; }
    const tbVector3& GetHoleRadius() const { return m_holeRadius; }
    /// Where a fighter of the walk-in stops: its start x, 4.8 further for the first player and
    /// 28 short for the second when two or more play.
    static f32 WalkInTarget(f32 startX, int32 playerIndex, bool twoOrMore);
    int32 GetPopCount() const { return m_popCount; }
    /// The burst left where an eye popped (null before it did).
    tbParticleEffectComponent* GetEyeBurst(int32 eye) const {
        return eye >= 0 && eye < kEyeCount ? m_eyeBursts[eye] : nullptr;
    }
    /// The reveal's hall step count.
    int32 GetHallStep() const { return m_hallStep; }
    /// How hard the body shudders in a state, with the time scale times the shake clock; 0 in
    /// the states that leave it still.
    static f32 ShudderMagnitude(int32 state, f32 scaledClock);
    const tbVector3& GetBodyShift() const { return m_bodyShift; }
    /// A mirror clone of the boss still fights.
    bool IsCloneAlive() const;
    /// The first of the clone slots 5 to 7 the difficulty allows (one on easy, two on medium,
    /// three otherwise) that no live clone holds; -1 none.
    int32 FreeCloneSlot() const;
    /// The next character of the shuffled bag of available characters, refilled when used up;
    /// never a character of the story's first or second player. -1 when none can be drawn.
    int32 NextCloneCharacter();
    /// Kills the live clones and every fighter the mirror made that still stands.
    void KillMirrorClones();
    /// Lets both beams go.
    void ReleaseBeams();
    int32 GetGlassPhase() const { return m_glassPhase; }
    tbActor* GetClone(int32 index) const { return (index >= 0 && index < kCloneMax) ? m_clones[index].Get() : nullptr; }
    tbActor* GetBeam(int32 index) const { return (index >= 0 && index < kBeamMax) ? m_beams[index].Get() : nullptr; }
    bool IsFirstBeamPending() const { return m_firstBeamPending; }
    /// The chances of a second beam with two humans playing and with three treasures in play.
    static void SecondBeamChances(int32 difficulty, f32* withTwoHumans, f32* withThreeTreasures);
    /// The treasures a beam may pull: treasure pickups other than gem holders that no beam
    /// pulls yet, in the screen's order; their count (at most two).
    int32 ChooseBeamPickups(tbActor* out[kBeamMax]) const;
    /// Throws the floor's loose blocks at the fighters.
    void LaunchFloorBlocks();
    /// The fighter the boss holds for the stage, whom its shots act for.
    gkEnvPlayer* GetCaptiveFighter() const;

    // EnemyEntity.
    gkEnvPlayer* GetTarget(bool fresh = false) override;
    bool ApplySizeCheat() override { return false; }
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32 flags, const AttackData& attack) override {
        (void)flags;
        (void)attack;
        return 0.0f;
    }
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    bool CanBeHit(const AttackData& attack) override {
        (void)attack;
        return true;
    }
    void OnEnterState() override;
    void EnterArrival(gkEnv* screen);
    void EnterFightStart(gkEnv* screen);
    void EnterPhaseWon();
    void EnterReveal();
    void EnterSecondPhase();
    void EnterMonsterFight();
    void EnterDeath(gkEnv* screen);
    void UpdateState() override;
    void OnExitState() override {}

private:
    static GigaMirrorBoss* s_instance;

    tbAnimComponent* MakePart(const char* sequence, const tbVector3& offset, bool visible);
    void Play(tbAnimComponent* anim, const char* sequence, int32 loops, bool restart = false);
    static bool Playing(const tbAnimComponent* anim, const char* sequence);
    static bool Ended(const tbAnimComponent* anim);
    void SetForm(bool mirror);
    void SetBodyPalette(int32 palette);
    void Shake(f32 magnitude, f32 seconds);
    void ClearTimers();
    void ClearAttackQueue();
    void StartSlide(const tbVector3& to, f32 seconds);
    void UpdateSlide(f32 dt);
    void UpdateSecondPhase(BattleManager* battle);
    void UpdateDeath(f32 dt, f32 t);
    void UpdateGlassDeath(BattleManager* battle, f32 dt, f32 t);
    void UpdateDrift(f32 dt);
    void NewDriftX();
    void NewDriftY();
    void UpdateBody(f32 dt);
    /// Takes over the fighter the battle manager keeps for the stage, once there is one.
    void TakeCaptive();
    void UpdateEyes(f32 dt);
    void UpdatePupil(f32 dt);
    void UpdateMaceBlob();
    void UpdateAttackQueue(f32 dt);
    void StartQueuedAttack(GigaMirrorAttack* attack);
    void UpdateMaceBlob(const GigaMirrorAttack& attack);
    void UpdateMirrorSchedule(f32 dt);
    void UpdateSequencer(f32 dt);
    void UpdateReveal(f32 t);
    void UpdateSpawnHold(f32 dt);
    void BuildGround();
    void StartingLayout();
    void UpdateFloor(f32 dt);
    /// Every floor block into `state` (with its throw timer cleared when `stopThrows`).
    void RequestBlocks(int32 state, bool stopThrows);
    void UpdateGlass(f32 dt);
    /// The body's own shudder in the states that shake it (the phase won, death, the eye pops
    /// and the absorb); the eyes and the glass shudder with it.
    void UpdateShudder(f32 dt);
    /// The glass's humming loops run while it beams, forms a clone or breaks.
    void UpdateGlassLoops();
    void UpdateIntro(f32 t);
    /// Frames 0 to `frames` - 1 of a machine sequence fly off from the body, the first
    /// `firstBias` in front and each next one 0.05 further back.
    void ThrowMachinePieces(const char* sequence, int32 frames, f32 firstBias, f32 direction, f32 scaleX);
    void UpdateScreenFlash(f32 dt);
    void UpdateEyePops(f32 t);
    void EnterAbsorb();
    void UpdateAbsorb(f32 dt, f32 t);
    /// The body hole grows, the glass shrinks from its rim: a step at most every 0.02 s.
    void UpdateBodyHole(f32 dt);
    void EnterGlassDeath();
    /// The outro's sprites turn to their dying frames: `anim` takes `bundle` playing `sequence`
    /// (its hole copy let go first); a missing bundle is told once and the sprite keeps its own.
    void SwapFrames(tbAnimComponent* anim, tbTexture** holeTexture, const char* bundle, const char* sequence,
                    bool* told);
    void UpdateGlassHole(f32 dt);
    /// Counts the hole's step timer down; true when a step is due (the timer is then rewound).
    bool HoleStepDue(f32 dt);
    f32 HoleSpeed() const;
    void ClearHole(tbAnimComponent* anim, tbTexture** slot, const tbTexture** source, bool outside, f32 scale);
    void GatherHumansOnScreen();
    /// A particle burst riding on the boss at `offset`, emitting, owned by the boss.
    tbParticleEffectComponent* AddBurst(bool large, const tbVector3& offset);
    void SetCollisionLayerOff(const char* name);
    void UpdateFallingBase(f32 dt);
    void UpdateCloneTimer(f32 dt);
    void UpdateBeamTimer(f32 dt);
    void BuildClone();
    void MakeBeam(tbActor* fighter, tbActor* pickup, f32 wait);
    int32 CountTreasures() const;
    gkEnvPlayer* LeadingPlayer() const;
    bool IsStoryKind() const;

    bool m_fightActive = false;
    /// Set while the fight holds the screen's room changes off (from the fight start on).
    bool m_roomsHeld = false;
    bool m_retry = false;
    bool m_defeated = false;
    bool m_monsterForm = false;
    bool m_mirrorForm = true;
    tbVector3 m_startPosition;
    tbVector3 m_driftOffset;
    tbVector3 m_driftFrom, m_driftTo;
    f32 m_driftTimeX = 0.0f, m_driftLengthX = 0.0f;
    f32 m_driftTimeY = 0.0f, m_driftLengthY = 0.0f;
    int32 m_driftPattern = 0;
    bool m_driftUp = false;
    bool m_driftDirty = true;
    int32 m_lastDriftPattern = 0;
    tbVector3 m_boundsCenter;
    f32 m_halfRange = 0.0f;
    f32 m_hitRecoilTime = 0.0f;
    bool m_hitRecoilFlip = false;
    f32 m_recentHitTime = 100.0f;
    int32 m_recentHitCount = 0;
    int32 m_lastHitters[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32 m_repeatHitCount = 0;
    f32 m_spawnHoldTime = 5.0f;
    f32 m_liftRise = 1.0f, m_liftFall = 1.0f;
    // Watched, so that a captive deleted mid-frame reads as none.
    tbActorRef m_captiveFighter;
    int32 m_captiveSlot = -1;
    /// The session's player count before the story's boss seated its clones; restored when the
    /// boss goes, so that the levels played afterwards see their own players only. -1: untouched.
    int32 m_keptPlayerCount = -1;
    btPlayerHUD* m_bossHud = nullptr;
    f32 m_shakeClock = 0.0f;
    // Only its offset is read: the camera never sees it.
    tbCameraShakeRandom m_shake;
    tbVector3 m_bodyShift;
    /// The slide of states 4 and 21: from, to, seconds run and its length.
    tbVector3 m_slideFrom, m_slideTo;
    f32 m_slideTime = 0.0f, m_slideLength = 0.0f;
    int32 m_slideCurve = 2;
    int32 m_bodyPalette = 1097;
    int32 m_revealPaletteStep = 0;
    f32 m_revealPaletteTimer = 0.0f;
    f32 m_revealStepLength = 1.0f;
    f32 m_revealStepTimer = 0.025f;
    int32 m_revealStep = 0;
    f32 m_revealTween = 0.0f;
    bool m_revealTweenRunning = false;
    bool m_revealPupilShown = false;

    // Eyes.
    tbAnimComponent* m_eyes[kEyeCount] = {};
    f32 m_eyeBlinkTime[kEyeCount] = {};
    bool m_eyeIsLarge[kEyeCount] = {};
    bool m_eyePresent[kEyeCount] = {};
    tbVector3 m_eyeOffsets[kEyeCount];
    tbAnimComponent* m_throat = nullptr;
    tbAnimComponent* m_monsterEye = nullptr;
    tbAnimComponent* m_pupil = nullptr;
    tbAnimComponent* m_maceBlob = nullptr;
    tbVector3 m_lookDir;

    // Attacks.
    tbList m_attackQueue;
    int32 m_attackOrder[4] = {};
    int32 m_attackOrderCount = 0;
    int32 m_attackOrderNext = 0;
    bool m_attackOrderBuilt = false;
    bool m_attackOrderMonster = false;
    f32 m_attackRestTime = 1.0f;
    f32 m_attackHoldTime = 0.0f;
    int32 m_stepList[5] = {};
    int32 m_stepIndex = 0, m_stepCount = 0;
    int32 m_stepKind = -1;
    int32 m_stepAttack = -1;
    f32 m_stepWait = 4.0f;
    f32 m_stepTime = 0.0f;

    // Floor.
    tbActorRef m_blocks[kBlockCount];
    int32 m_blockCount = 0;
    bool m_firstRebuild = true;
    int32 m_blockSegment[kBlockCount] = {};
    int32 m_blockPosInSegment[kBlockCount] = {};
    int32 m_segmentCount = 9;
    int32 m_segmentLast[kBlockCount] = {};
    int32 m_blockLevel[kBlockCount] = {};
    f32 m_bobTime[kBlockCount] = {};
    f32 m_bobLength[kBlockCount] = {};
    uint32 m_bobCurve[kBlockCount] = {};
    tbVector3 m_bobOffset[kBlockCount];
    tbVector3 m_bobFrom[kBlockCount];
    tbVector3 m_bobTo[kBlockCount];

    // Timers of the glass, the beams, the clones and the floor.
    int32 m_shotsFired = 0;
    f32 m_cloneTimer = 27.5f;
    f32 m_beamTimer = 17.5f;
    f32 m_rebuildTimer = 0.0f;
    tbAnimComponent* m_pipesTop = nullptr;
    tbAnimComponent* m_pipesBack = nullptr;
    tbAnimComponent* m_machine = nullptr;
    tbAnimComponent* m_base = nullptr;
    bool m_baseFalling = false;
    tbVector3 m_baseVelocity;
    bool m_flashOn = false;
    f32 m_flashTimer = 0.0f, m_flashInterval = 0.0f;
    int32 m_flashCount = 0;
    bool m_hallHidden[10] = {};
    int32 m_hallStep = 0;
    f32 m_hallStepTimer = 0.0f;
    int32 m_popCount = 0;
    // Owned by the boss as components; kept to know where each eye burst.
    tbParticleEffectComponent* m_eyeBursts[kEyeCount] = {};
    f32 m_blockSpawnTimer = 0.0f;
    tbVector3 m_walkStart[8];
    bool m_holeStarted = false;
    tbVector3 m_holeCenter, m_holeRadius;
    f32 m_holeTimer = 0.0f, m_holeElapsed = 0.0f;
    tbTexture* m_bodyHoleTexture = nullptr;
    tbTexture* m_glassHoleTexture = nullptr;
    /// The frame textures the copies were taken from: a new frame is copied afresh.
    const tbTexture* m_bodyHoleSource = nullptr;
    const tbTexture* m_glassHoleSource = nullptr;
    tbAnimComponent* m_glass = nullptr;
    int32 m_glassPhase = kGlass_Idle;
    f32 m_glassTime = 0.0f;
    tbActorRef m_beams[kBeamMax];
    bool m_firstBeamPending = true;
    tbActorRef m_clones[kCloneMax];
    bool m_firstCloneDone = false;
    int32 m_cloneBag[20] = {};
    int32 m_cloneBagCount = 0;
    int32 m_cloneBagNext = 0;
};
