#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "framework/NPCEventListener.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class HatBossCarpet;
class HatBossHorse;
class KnockbackComponent;
class tbAnimComponent;
class NPCComponent;
class NPCWalkBehavior;
class OrbitProjectile;
class tbEnv;
class tbGameFlowTransitionFade;
class tbShapeDraw;
class tbSpawnPoint;

/// The hat-shop keeper who is fought as a boss (entity type 160). He talks in his shop until
/// the heroes have bought enough, then fights in phases between hat swaps: the fancy hat (high
/// jumps throwing crockery, cane bounces) and the military helmet (sword runs, javelin volleys).
/// The hats he is not wearing circle him while he summons them. In the king campaign he is
/// stalked through the level first and cannot fall before he crowns himself. Beaten, he talks,
/// drops his rewards and bounces away, and waits for the heroes again in his shop.
///
/// The spawn point keeps two values across culling and reloads: the stalk's marker (then 6,
/// the chase done, and 7, the crown reached) or, elsewhere, the after-defeat visits; and the
/// chase lines already spoken.
class HatBoss final : public BossEntity, public NPCEventListener {
public:
    static constexpr int32 kTypeKey = 160;
    static constexpr int32 kBundleRecord = 102;
    static constexpr const char* kBundle = "enemies/hatRuzeze.anb";
    static constexpr const char* kZovaBundle = "enemies/hatRuzezeZova.anb";
    static constexpr const char* kEndingBundle = "enemies/hatRuzezeEndingDevedid.anb";
    static constexpr const char* kIntroDialogue = "Hat_BossIntro_01";
    static constexpr const char* kDefeatDialogue = "Hat_BossDefeat_01";
    static constexpr uint16 kPalette = 95;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr f32 kGravity = -96.0f;
    static constexpr int32 kHatSlots = 6;
    static constexpr int32 kMarkerCount = 7;
    /// The king campaign's progress marks at which he comes back for the fight; at the late one
    /// he enters declaring his crown.
    static constexpr f32 kProgressReEntry = 6.0f, kProgressReEntryLate = 7.0f;
    /// Below this health the king's fight turns to the crown at the next swap.
    static constexpr f32 kCrownHealth = 6.0f;
    /// The orbiting hats' kinds: the fancy hat, the military helmet, the crown.
    static constexpr int32 kOrbitFancyHat = 2, kOrbitMilitaryHat = 3, kOrbitCrown = 4;
    static constexpr int32 kCatapultType = 178, kBalloonType = 323;

    static const AttackDef kTouchAttack;
    static const AttackDef kMilitarySlash;
    static const AttackDef kCrownSlash;
    static const AttackDef kShockwaveAttack;
    /// At or below this health the crowned boss calls his carpet.
    static constexpr f32 kCarpetHealth = 10.0f;
    /// The horse charge gallops at least this long unless the horse falls.
    static constexpr f32 kHorseChargeMin = 7.75f;

    enum State : int32 {
        kState_ReturnToIdle = 1,
        kState_Death = 4,
        kState_Shop = 16,
        kState_Lurk = 17,
        kState_Stalk = 18,
        kState_RopeRide = 19,
        kState_Drop = 20,
        kState_ReEntry = 21,
        kState_CrownBrandish = 22,
        kState_Intro = 23,
        kState_FightReady = 24,
        kState_FightStart = 25,
        kState_Defeated = 26,
        kState_DefeatTumble = 27,
        kState_Visit = 28,
        kState_EpilogueFades = 29,
        kState_EpilogueTalk = 30,
        kState_EpilogueWalk = 31,
        kState_CatapultFlight = 32,
        kState_RemoveHat = 33,
        kState_SummonHats = 34,
        kState_GrabHat = 35,
        kState_FancyIdle = 36,
        kState_JumpRise = 37,
        kState_RiseThrow = 38,
        kState_JumpFall = 39,
        kState_FallThrow = 40,
        kState_BounceContact = 41,
        kState_BounceRise = 42,
        kState_BounceFall = 43,
        kState_BounceWall = 44,
        kState_MilitaryIdle = 45,
        kState_MilitaryRun = 46,
        kState_MilitarySlash = 47,
        kState_JavelinThrow = 48,
        kState_CrownLeap = 49,
        kState_CrownSummon = 50,
        kState_CrownIdle = 51,
        kState_CrownRun = 52,
        kState_CrownJumpIn = 53,
        kState_CrownJumpBack = 54,
        kState_CrownLeapOff = 55,
        kState_CrownSlash = 56,
        kState_SwordDash = 58,
        kState_WallCling = 59,
        kState_DropJump = 60,
        kState_HorseCharge = 61,
        kState_CarpetCall = 62,
        kState_CreditPose = 63,
        kState_CreditStand = 64,
    };

    enum Hat : int32 { kHat_Fancy = 0, kHat_Military = 1, kHat_Crown = 2 };

    // --- Rules, as tests read them -------------------------------------------------------------
    /// The shop's count of the three purchase flags (4 in the alchemist's campaign once his
    /// story flag is set while the session's aux value is not 5).
    static int32 ShopFlagCount(uint32 dialogueFlags, bool alchemist, int32 auxValue);
    /// The shop line for a count below 3; null for 3 or more.
    static const char* ShopDialogue(int32 count);
    /// The fancy pattern's state for a phase and a step; 0 past the row's end.
    static int32 FancyPatternState(int32 phaseCount, int32 step);
    /// The military idle's choice for a phase of `rounds` attacks at `step`: javelins or a run.
    static int32 MilitaryAttack(int32 rounds, int32 step);
    /// A javelin's x speed by the volley's size and the throws left.
    static f32 JavelinSpeed(int32 volleySize, int32 volleyLeft);
    /// The rising throws' speed and height above the boss, by the throws made before it.
    struct CupThrow {
        f32 speed, height;
    };
    static CupThrow CupThrowFor(int32 throwsBefore);
    /// A bounce whose remaining count is a multiple of 3 turns toward the target.
    static bool BounceTurns(int32 bouncesLeft) { return bouncesLeft % 3 == 0; }
    /// Whether a hat that swept from `previous` to `angle` (radians) passed the boss's hand.
    static bool PassesHand(f32 previous, f32 angle, bool facingLeft);
    /// The stalk marker for a stored value: its whole part, within the markers that exist
    /// (a value outside them is told and taken as 0).
    static int32 StalkMarker(f32 progress, int32 markers);
    /// The drop jump's landing x for the low two bits of the jump count: X the target's x, B
    /// the boss's, C the centre of the camera's `bounds`, f the facing; the preferred spot is
    /// kept strictly inside the bounds' x range, more than 1.6 and less than 32 from the boss.
    static f32 DropLandingX(uint32 bits, f32 targetX, f32 bossX, f32 facing, const tbShape& bounds);
    /// The extra wall clings of a sword dash run for a jump count.
    static int32 DashClings(uint32 jumpCount) { return ((jumpCount & 3u) == 0u || (jumpCount & 3u) == 2u) ? 1 : 0; }
    /// The horse's gallop pause for a gallop count.
    static f32 GallopPause(uint32 step);
    /// An after-defeat visit's departure: the next visit number and the spawn point's move.
    struct VisitMove {
        f32 next;
        tbVector3 move;
    };
    static VisitMove VisitDeparture(f32 progress);

    /// The song scrolls the boss drops (also the shop's keeper's after his defeat): at the
    /// centre of the camera's bounds override, rising into view with `appear`.
    static void SpawnRewards(tbEnv* env, bool appear);
    /// The landing's two shockwaves (none while the carpet lies).
    void SpawnShockwaves();
    /// The landing's carpet billows (only while the carpet lies).
    void SpawnCarpetBillows();

    HatBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~HatBoss() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // NPCEventListener.
    void OnEvent(int32 code) override;

    /// The marker of `index` lifted by the body's half height (zero for a missing one).
    tbVector3 GetHatMarkerPosition(int32 index) const;
    /// The hiding spot beside the stalk marker: 4.8 short of it or past it.
    tbVector3 ComputeHidePosition();

    // What tests and the pieces read.
    bool IsZovaCampaign() const { return m_zovaCampaign; }
    int32 GetHatKind() const { return m_hatKind; }
    int32 GetHatCount() const { return m_hatCount; }
    OrbitProjectile* GetHat(int32 i) const;
    int32 GetAttackStep() const { return m_attackStep; }
    int32 GetAttackRounds() const { return m_attackRounds; }
    void SetAttackRounds(int32 rounds) { m_attackRounds = rounds; }
    int32 GetFancyPhaseCount() const { return m_fancyPhaseCount; }
    int32 GetBouncesLeft() const { return m_bouncesLeft; }
    int32 GetVolleyLeft() const { return m_volleyLeft; }
    int32 GetCupThrows() const { return m_cupThrows; }
    bool IsFirstSummon() const { return m_firstSummon; }
    bool HasFightStarted() const { return m_fightStarted; }
    bool IsIntroSeen() const { return m_introSeen; }
    bool IsLayerRevealActive() const { return m_layerRevealActive; }
    bool IsExitingRight() const { return m_exitRight; }
    bool IsAfterTalkDone() const { return m_afterTalkDone; }
    bool HasDeathBounced() const { return m_deathBounced; }
    bool HasDeathSettled() const { return m_deathSettled; }
    bool IsTalkStarted() const { return m_talkStarted; }
    int32 GetStalkStep() const { return m_stalkStep; }
    f32 GetRevealOffset() const { return m_revealOffset; }
    const tbVector3& GetHomePosition() const { return m_homePosition; }
    const tbShape& GetArenaBounds() const { return m_arenaBounds; }
    NPCComponent* GetNPC() const { return m_npc; }
    HatBossHorse* GetHorse() const;
    HatBossCarpet* GetCarpet() const;
    uint32 GetCrownJumpCount() const { return m_crownJumpCount; }
    int32 GetFadeIndex() const { return m_fadeIndex; }
    const tbGameFlowTransitionFade* GetFade(int32 i) const { return i >= 0 && i < 2 ? m_fades[i] : nullptr; }
    const tbShapeDraw* GetScreenTint() const { return m_screenTint; }
    f32 GetProgress() const;
    f32 GetTalkLevel() const;

private:
    // Helpers.
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    void Sound(int32 event);
    void Music(int32 event);
    void Shake(f32 magnitude, f32 seconds);
    void SetTouch();
    void SetSlash();
    void SetAttackBoxes(int32 count);
    void PlaceAt(const tbVector3& p);
    /// The sprite's draw depth (its offset's z).
    void SetDepth(f32 z);
    void SetFilter(uint32 category, uint32 mask);
    void SetAccelerationX(f32 x);
    f32 GetAccelerationX() const;
    bool TouchesWall() const;
    bool IsKingHealthLow() const;
    void SetProgress(f32 value);
    void SetTalkLevel(f32 value);
    void GetRoomBounds(tbShape* out, const tbVector3& at) const;
    void SetHiddenLayerOffset();
    void ReleaseChildren();
    void RemoveHats();
    bool RemoveSelf();
    void HideLevelLayers(const char* const* layers, int32 layerCount, const char* const* collision,
                         int32 collisionCount);
    bool StartDialogue(const char* key);
    tbActor* FindActorOfType(int32 type) const;

    // Construction's steps.
    /// True when the boss is gone before he is built: the king beat him for good, or the others
    /// revisit a beaten shop.
    bool LeavesAtOnce(tbEnv* env);
    /// True when he plays a credits role; picks his first state either way.
    bool ReadCreditsRole(const tbSpawnPoint* spawnPoint);
    const char* PickBundle() const;
    void MakeBodyAndCombat(tbEnv* env, const tbVector3& position);
    void PlaceInShop(f32 progress, bool challenge);

    // The frame's prelude; false when the boss left.
    bool RunPrelude();

    // Scenes before the fight.
    void EnterScene(int32 state);
    void EnterLurk();
    void EnterStalk();
    void EnterRopeRide();
    void EnterDrop();
    void EnterReEntry();
    void EnterFightReady(gkEnv* screen);
    void UpdateScene(int32 state);
    void UpdateShop();
    void UpdateIntro();
    void UpdateLurk();
    void UpdateStalk();
    void UpdateStalkHop(const tbVector3& marker, f32 leftmost);
    void Hop(int32 step, f32 x, const tbVector3& marker);
    void UpdateStalkTalk(const tbShape& bounds, bool has1, bool has3);
    void UpdateReEntry();

    // The fight.
    void EnterFight(int32 state);
    void EnterSummonHats(int32 previous);
    void EnterJumpRise(int32 previous);
    void EnterRiseThrow();
    void EnterBounceRise(int32 state, int32 previous);
    void UpdateFight(int32 state);
    /// After a short pause picks the next move of the fancy pattern, or takes the hat off when low.
    void UpdateFancyIdle(f32 t, int32 previous);
    /// Throws a saucer on the second frame and falls on.
    void UpdateFallThrow();
    /// The bounce across the room: contact, rise and fall, turned off the walls.
    void UpdateBounce(int32 state, f32 t);
    /// Throws a javelin on the third frame; the volley's last one ends it.
    void UpdateJavelinThrow();
    void EnterFightStart();
    void UpdateSummon();
    /// Partners within reach of the first summon step in behind the lead hero.
    void GatherPartnersBehindLead();
    void UpdateGrab();
    void GrabHats(bool* anyHeld);
    void UpdateJumpRise();
    void UpdateMilitaryIdle();
    void StopRule();

    // The crown phase.
    void EnterCrown(int32 state);
    void EnterCrownLeap();
    void EnterCrownSummon();
    void EnterCrownJump(int32 state, const int32 previous, const tbShape& view);
    void EnterCrownLeapOff(const tbShape& view);
    void EnterCrownSlash(const int32 previous);
    void EnterDropJump(tbEnv* env);
    void EnterHorseCharge(tbEnv* env, const f32 f);
    void EnterCarpetCall(tbEnv* env, const tbShape& view);
    void UpdateCrown(int32 state);
    void UpdateCrownLeap(f32 t);
    void UpdateCrownSummon();
    void UpdateCrownIdle();
    void UpdateCrownRun();
    void UpdateCrownJump(int32 state);
    void UpdateCrownSlash();
    void UpdateWallCling(f32 t);
    void UpdateDropJump();
    void UpdateHorseCharge();
    void LandCrownJump();
    void EndHorseCharge(int32 next);
    bool Playing(const char* name) const;
    tbShape ViewBounds() const;

    // Defeat and after.
    void EnterDefeat(int32 state);
    void EnterDying(gkEnv* screen);
    void EnterDefeatTumble(gkEnv* screen);
    void EnterEscapeBounce();
    void UpdateDefeat(int32 state);
    void UpdateDeathLanding(bool releaseEssence);
    /// A boss killed in a charge or a leap off screen is brought back into the view.
    void ReturnIntoView();
    void UpdateDefeatTalk();
    void UpdateEpilogueFades();
    void EnterVisit();
    void UpdateVisit();

    KnockbackComponent* m_knockback = nullptr;
    BossDeathFlash m_deathFlash;
    NPCComponent* m_npc = nullptr;

    bool m_hidePartnersAfterTalk = false;
    bool m_hitThisFrame = false;
    bool m_deathSettled = false, m_deathBounced = false;
    int32 m_fancyPhaseCount = -1;
    f32 m_throwTimer = 0.0f;
    int32 m_cupThrows = 0;
    tbVector3 m_lastPosition;
    int32 m_bouncesLeft = 0;
    int32 m_attackStep = 0;
    int32 m_volleySize = 0, m_volleyLeft = 0;
    bool m_firstSummon = true;
    f32 m_hatsDoneTimer = 0.0f;
    tbActorRef m_hats[kHatSlots];
    f32 m_hatAngles[kHatSlots] = {};
    f32 m_hatSpawnTimer = 0.0f;
    int32 m_hatCount = 0;
    int32 m_hatKind = kHat_Fancy;
    tbTween m_tween;
    tbVector3 m_hopFrom, m_hopTo;
    tbVector3 m_cameraFrom, m_cameraTo;
    tbVector3 m_homePosition;
    tbVector3 m_arenaCenter;
    tbShape m_arenaBounds;
    bool m_talkStarted = false;
    bool m_introSeen = false;
    int32 m_attackRounds = 0;
    int32 m_stateWhenIntroDone = kState_SummonHats;
    f32 m_ropeTimer = -1.0f;
    f32 m_revealOffset = 0.0f;
    int32 m_lastTalkIndex = -1;
    bool m_creditsFlag = false, m_creditsWindowBreakFlag = false;
    bool m_layerRevealActive = false;
    bool m_exitRight = false;
    bool m_afterTalkDone = false;
    bool m_playersGathered = false;
    tbActorRef m_catapult;
    bool m_zovaCampaign = false;
    bool m_inRoom = false;
    bool m_fightStarted = false;
    int32 m_stalkStep = 0, m_prevStalkStep = 0;
    int32 m_retryCount = 0;
    bool m_landed = false;
    uint32 m_crownJumpCount = 0;
    f32 m_horseTimer = 0.0f;
    uint32 m_horseStep = 0;
    tbAnimComponent* m_stoneAnim = nullptr;
    tbAnimComponent* m_haloAnim = nullptr;
    int32 m_runHits = 0;
    tbActorRef m_horse;
    tbActorRef m_carpet;
    bool m_afterHorse = false;
    NPCWalkBehavior* m_walkBehavior = nullptr;
    /// The king epilogue's two fades (owned; the current one is deleted once it is done).
    int32 m_fadeIndex = 0;
    tbGameFlowTransitionFade* m_fades[2] = {};
    /// The outline drawn round the view while the crowning's halo shows (an owned component).
    tbShapeDraw* m_screenTint = nullptr;
    f32 m_haloSparkTimer = 0.0f;
};
