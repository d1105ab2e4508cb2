#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbShape.h"
#include "anim/tbTween.h"
#include "math/tbVector3.h"
#include "bosses/GigaCardiaDissolve.h"
#include "effects/BossDeathFlash.h"
#include "world/tbCameraShakeRandom.h"

class AnimTrailComponent;
class DialogueCardMatch;
class GigaCardiaCrystal;
class KnockbackComponent;
class tbGameCamera;
class tbParticleEffectComponent;
class tbShapeDraw;
class tbTexture;
class gkEnvPlayer;

/// The giant card sorceress of the king hero's airship card hall (entity type 412, her own type
/// word 306 once built). She summons, plays the hero a card match at her table and transforms
/// into her giant form, then floats over her arena running her attack script with the crystals
/// of her orbit; health phases and repeated air hits send her into a hop sequence that carries
/// her off screen and back in. Beaten, her giant form dissolves, the sorceress is built up
/// again, gives her reward and teleports away to the airship.
class GigaCardiaBoss final : public EnemyEntity {
public:
    static constexpr int32 kEntityType = 412;
    static constexpr int32 kTypeKey = 306;
    static constexpr const char* kBundle = "enemies/gigaCardia.anb";
    static constexpr const char* kTableBundle = "objects/cardiaTable.anb";
    static constexpr uint16 kPalette = 677;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr uint32 kEnemyFlags = 0xC01C;
    static constexpr int32 kMaxScript = 32;
    static constexpr int32 kLastPhase = 5;
    static constexpr int32 kMaxHitPlayers = 8;
    static constexpr uint64 kChallengeBit = 0x4;
    static const AttackDef kBodyAttack;

    enum State : int32 {
        kState_Fight = 1,
        kState_Death = 4,
        kState_Summon = 16,
        kState_Rise = 17,
        kState_Landing = 18,
        kState_SummonOutro = 19,
        kState_CardMatch = 20,
        kState_Flight = 21,
        kState_Transform = 22,
        kState_HealthBar = 23,
        kState_FightSetUp = 24,
        kState_Idle25 = 25,
        kState_Idle26 = 26,
        kState_Idle27 = 27,
        kState_HopStart = 28,
        kState_HopAcross = 29,
        kState_HopRest = 30,
        kState_HopReturn = 31,
        kState_Fall = 32,
        kState_Reassemble = 33,
        kState_Parting = 34,
        kState_Teleport = 35,
        kState_Leave = 36,
    };
    /// The states of her intro (16 to 24) and of her defeat (4, 32 to 36).
    static bool IsIntroState(int32 s) { return s >= kState_Summon && s <= kState_FightSetUp; }
    static bool IsDefeatState(int32 s) { return s == kState_Death || (s >= kState_Fall && s <= kState_Leave); }
    /// The king ability she gives at parting, and the item the hero holds up for it.
    static constexpr int32 kRewardItem = 222, kPresentedItem = 170;
    /// The game state her defeat leaves for: the airship.
    static constexpr int32 kAirshipState = 79;

    /// One entry of the attack script.
    struct ScriptEntry {
        int32 kind = 0;
        int32 slot = 0;
        f32 time = 0.0f;
        uint8 spawn = 0;
        int32 param = 0;
    };
    /// Script entry kinds (kind 1 does nothing).
    enum ScriptKind : int32 {
        kScriptHop = 0,
        kScriptNothing = 1,
        kScriptLaunch = 2,
        kScriptPlace = 3,
        kScriptWait = 4,
        kScriptPattern = 5,
        kScriptEnd = 6,
    };
    /// The slot of a spawning entry that spawns no crystal.
    static constexpr int32 kNoCrystal = 4;
    static constexpr int32 kMaxCrystals = 32;
    static constexpr int32 kCrystalKinds = 4;
    /// The orbit of her crystals: its centre above her, its tilt and radii.
    static constexpr tbVector3 kOrbitCentre = tbVector3(0.0f, 0.8f, 0.0f);
    static constexpr f32 kOrbitTilt = 0.3f, kOrbitRadiusX = 6.0f, kOrbitRadiusY = 0.4f;

    /// What a crystal's placement aims by: `bossX` her x, `side` her facing (-1 left), `homeY`
    /// her home height, `playerX` the targeted player's x and `centreX` the camera's.
    struct PlacementScene {
        f32 bossX = 0.0f;
        f32 side = 1.0f;
        f32 homeY = 0.0f;
        f32 playerX = 0.0f;
        f32 centreX = 0.0f;
    };
    /// Where a crystal of `kind` placed in `mode` goes. Draws from `tbRandom`. Sets `extraDelay`
    /// to the seconds the crystal waits beyond its placement delay.
    static tbVector3 PlacementTarget(int32 kind, int32 mode, const PlacementScene& scene, f32* extraDelay);

    GigaCardiaBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~GigaCardiaBoss() override;

    /// The starry backdrop: one field per frame of the stars' sequence, far behind her.
    static constexpr int32 kStarFieldCount = 5;
    static constexpr int32 kStarFieldFrames[kStarFieldCount] = {0, 4, 8, 2, 10};
    /// Where a star field of `frame` stands, seen from a camera at `camera`.
    static tbVector3 StarFieldPlace(const tbVector3& camera, int32 frame);

    /// The living boss, or null.
    static GigaCardiaBoss* s_instance;
    /// Where her crystals and shots aim: the living boss's targeted player, else (no boss, or
    /// no target) the centre of the camera view of `env`.
    static tbVector3 AimPoint(tbEnv* env);
    /// The living boss's hit grace or cancel grace is running (her hop or defeat cancels what
    /// she has out).
    static bool IsCancelling();
    /// The living boss is invulnerable (dying), or there is no boss: what she left out ends.
    static bool IsGoneOrDying();
    /// The index of the card battle named `name` in the card data, or -1.
    static int32 FindCardBattle(const char* name);
    /// Palette `index`, or null while no palettes are loaded.
    static const tbTexture* Palette(uint16 index);
    /// A camera shake on `env`'s game camera, when it has one.
    static void ShakeCamera(tbEnv* env, f32 magnitude, f32 seconds);

    /// The phase that `phase` reaches at the health fraction `fraction`: phases pass while the
    /// fraction is below the current phase's threshold (several can pass in one hit).
    static int32 AdvancePhase(int32 phase, f32 fraction);
    /// Hits in a row after which a hit in `phase` starts an escape hop (the count must exceed it).
    static int32 RepeatHitLimit(int32 phase) { return phase >= kLastPhase ? 0 : 1; }

    bool ApplySizeCheat() override { return false; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // The attack script and the crystal pool.
    void RunScript();
    void BuildScript();
    /// The next run builds a fresh script (as a phase change does).
    void RestartScript();
    void AddScriptEntry(int32 kind, int32 slot, f32 time, uint8 spawn, int32 param);
    void SpawnCrystal(int32 kind);
    void PlaceCrystal(int32 mode);
    void RemoveCrystal(GigaCardiaCrystal* crystal);
    void CancelCrystals();
    void DelayFlameCrystals(f32 seconds, GigaCardiaCrystal* crystal);
    GigaCardiaCrystal* GetCrystal(int32 index) const {
        return index >= 0 && index < m_crystalCount ? m_crystals[index] : nullptr;
    }
    /// `p` lies inside the living boss's first attack box (her body).
    static bool IsInsideBody(const tbVector3& p);

    int32 GetPhase() const { return m_phase; }
    int32 GetCycle() const { return m_cycle; }
    int32 GetRepeatHits() const { return m_repeatHits; }
    int32 GetHitGrace() const { return m_hitGrace; }
    int32 GetCancelGrace() const { return m_cancelGrace; }
    int32 GetHopParity() const { return m_hopParity; }
    int32 GetHoverPattern() const { return m_hoverPattern; }
    void SetHoverPattern(int32 pattern) { m_hoverPattern = pattern; }
    void SetPhase(int32 phase) { m_phase = phase; }
    void SetCycle(int32 cycle) { m_cycle = cycle; }
    bool IsEscapeHop() const { return m_escapeHop; }
    bool IsInvulnerable() const { return m_invulnerable; }
    void SetInvulnerable(bool on) { m_invulnerable = on; }
    f32 GetCastTimer() const { return m_castTimer; }
    void SetCastTimer(f32 seconds) { m_castTimer = seconds; }
    f32 GetOrbitClock() const { return m_orbitClock; }
    void PauseOrbit(f32 seconds) { m_orbitPause = seconds; }
    f32 GetOrbitPause() const { return m_orbitPause; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetArenaCentre() const { return m_arenaCentre; }
    const tbVector3& GetFightCentre() const { return m_fightCentre; }
    f32 GetStartOffset() const { return m_startOffset; }
    const ScriptEntry& GetScriptEntry(int32 index) const { return m_script[index]; }
    int32 GetScriptCursor() const { return m_scriptCursor; }
    int32 GetScriptLength() const { return m_scriptLength; }
    bool IsFirstCycle() const { return m_firstCycle; }
    int32 GetCrystalCount() const { return m_crystalCount; }
    const tbVector3& GetHoverTarget() const { return m_hoverTarget; }
    f32 GetHoverXDuration() const { return m_hoverX.m_duration; }
    f32 GetHoverYDuration() const { return m_hoverY.m_duration; }
    /// The palette steps of her rise: at `time` seconds the sprite takes `palette` (and the
    /// speed and the endless camera shake, 0 for unchanged).
    struct PaletteStep {
        f32 time;
        uint16 palette;
        f32 speed;
        f32 shake;
    };
    static const PaletteStep kRiseSteps[];
    static const int32 kRiseStepCount;
    /// The blinking screen flash: on, and how many blinks it has counted.
    bool IsFlashOn() const { return m_flashOn; }
    /// What the screen flash draws this frame.
    const tbShapeDraw* GetScreenFlash() const { return m_screenFlash; }
    int32 GetFlashCount() const { return m_flashCount; }
    f32 GetFlashInterval() const { return m_flashInterval; }
    /// Restarts the blinking: interval and timer 0.025, on, no blinks counted.
    void ResetFlash();
    /// One frame of the blinking over `dt` seconds.
    void UpdateFlashBlink(f32 dt);
    /// Cells of her giant form the transformation's particles have filled (8 by 12).
    static constexpr int32 kGridColumns = 8, kGridRows = 12;
    int32 CountFilledCells() const;
    /// Where a particle that fills cell `cell` (row by row) flies.
    tbVector3 CellTarget(int32 cell) const;
    /// One step of the pixel dissolve of her frame in the dissolve's mode (her own copy of the
    /// frame's texture: the bundle's is shared); the copy and the buffers go with FreeDissolve.
    void UpdateDissolve();
    void FreeDissolve();
    const GigaCardiaDissolve& GetDissolve() const { return m_dissolve; }
    tbTexture* GetDissolveTexture() const { return m_dissolveTexture; }
    f32 GetOutroTimer() const { return m_outroTimer; }
    DialogueCardMatch* GetCardMatch() const { return m_cardMatch; }
    bool IsMatchOver() const { return m_matchOver; }
    tbAnimComponent* GetTable() const { return m_table; }
    AnimTrailComponent* GetTrail() const { return m_trail; }
    tbAnimComponent* GetRingFront() const { return m_ringFront; }
    tbAnimComponent* GetRingBack() const { return m_ringBack; }
    tbParticleEffectComponent* GetStarField(int32 i) const {
        return i >= 0 && i < kStarFieldCount ? m_starFields[i] : nullptr;
    }
    void SetRingsShown(bool shown) { m_ringsShown = shown; }
    BossDeathFlash& GetDeathFlash() { return m_deathFlash; }
    KnockbackComponent* GetKnockback() const { return m_knockback; }
    /// The camera her defeat draws the HUD through, while it does (null otherwise).
    tbGameCamera* GetHudCamera() const { return m_hudCamera; }

private:
    void Play(const char* name, int32 loops, bool restart = false);
    bool Playing(const char* name) const;
    void UpdateCasting();
    void UpdateHover();
    void PickHoverTargetX();
    void PickHoverTargetY();
    void ResetScript(f32 waitTime);
    void StartTween(tbTween& tween, uint32 curve, f32 seconds);
    /// The y the boss takes from the hover y tween between `m_hoverStart.y` and `m_hoverTarget.y`.
    f32 HoverY() const;
    tbVector3 MovePoint() const;
    void EnterHopStart();
    void EnterHopAcross();
    void EnterHopReturn();
    void UpdateHop();
    /// The card rings follow the main sprite while they are shown and it is.
    void UpdateRings();

    // The intro, the card match, the transformation and the fight set-up.
    void EnterIntro(int32 state);
    void UpdateIntro(int32 state);
    void UpdateRise(f32 t);
    void UpdateCardMatch(f32 dt);
    void UpdateFlight();
    void UpdateTransform(f32 t);
    void EnterFightSetUp();
    /// Her main sprite shows `path`'s `sequence` (loaded when it is another bundle).
    void ShowSequence(const char* path, const char* sequence, int32 loops);
    void ShowPalette(uint16 palette);
    /// The sprite trembles harder as the shake clock runs; `xOnly` keeps it level.
    void Tremble(f32 dt, bool xOnly);
    void RestoreBaseOffset();
    /// The hover y tween bobs about the hover origin once it has run its course.
    void Bob();
    /// The hover tweens carry her to `to` over `seconds` (x on a sine out, y on a sine in-out).
    void StartHover(const tbVector3& to, f32 seconds);
    void EmitParticle(bool toCell);
    void RemoveTrail();
    void StopSounds();
    void ShakeCamera(f32 magnitude, f32 seconds) { ShakeCamera(GetEnv(), magnitude, seconds); }
    void ClearCameraShakes();
    void DrawScreenFlash(bool on);

    // The defeat, the dissolve, the parting words and the teleport.
    void EnterDefeat(int32 state);
    /// Her last hit: the players held, the fight's music and clock stopped, the win saved, and
    /// her slow sink toward the centre begun.
    void EnterDefeatDeath(gkEnv* screen);
    /// The dissolving fall; the king's campaign collects the hearts and gems on the way.
    void EnterDefeatFall(gkEnv* screen);
    void EnterReassemble();
    void UpdateDefeat(int32 state);
    void UpdateDeath(f32 t);
    void UpdateFall(f32 t);
    void UpdateParting(f32 t);
    void UpdateTeleport(f32 t);
    void FlashWithin(f32 moveJump);
    bool OwnsReward() const;
    void FacePlayersToCentre();
    /// The HUD draws through a scene camera of her own from her defeat until her teleport.
    void BindHudCamera();
    void ReleaseHudCamera();

    // The construction's steps, in order.
    tbAnimComponent* SetupLooks();
    void SetupBody(const tbVector3& position, tbAnimComponent* anim);
    void SetupRingsAndTable(const tbVector3& spriteOffset);
    void SetupCombat(tbEnv* env, tbAnimComponent* anim);
    void PlaceInArena(tbEnv* env, const tbVector3& position, const tbVector3& spriteOffset);
    void SetupEffects(tbAnimComponent* anim);
    void HoldArena(tbSpawnPoint* spawnPoint);
    void CreateStarFields();
    void PlaceStarFields();

    tbParticleEffectComponent* m_starFields[kStarFieldCount] = {};
    f32 m_orbitClock = 0.0f;
    GigaCardiaCrystal* m_crystals[kMaxCrystals] = {};
    f32 m_orbitPause = 0.0f;
    int32 m_crystalCount = 0;
    int32 m_scriptCursor = -1;
    ScriptEntry m_script[kMaxScript];
    int32 m_scriptLength = 0;
    int32 m_phase = 0;
    int32 m_cycle = 0;
    bool m_firstCycle = true;
    tbVector3 m_previousPosition, m_currentPosition;
    bool m_hoverRefresh = true;
    bool m_hoverYSide = true, m_hoverXSide = false;
    int32 m_hoverPattern = 0, m_lastHoverPattern = 0;
    tbTween m_move, m_flash, m_hoverX, m_hoverY;
    tbVector3 m_moveStart, m_moveTarget;
    tbVector3 m_hoverStart, m_hoverTarget;
    f32 m_moveDuration = 0.0f;
    bool m_hopFalling = false;
    bool m_invulnerable = false;
    tbVector3 m_home;
    /// The centre of her arena's bounds, which her hover and hops keep to.
    tbVector3 m_arenaCentre;
    /// Where her defeat gathers: the arena's centre, the camera view's from the fight set-up on.
    tbVector3 m_fightCentre;
    tbShape m_arena;
    int32 m_hopCount = 0;
    f32 m_startOffset = 0.0f;
    bool m_escapeHop = false;
    int32 m_hopParity = 0;
    int32 m_repeatHits = 0;
    int32 m_hitGrace = 0;
    int32 m_cancelGrace = 0;
    /// By player index: who hit the boss and has not landed since.
    gkEnvPlayer* m_hitPlayers[kMaxHitPlayers] = {};
    f32 m_castTimer = 0.0f;
    tbAnimComponent* m_ringFront = nullptr;
    tbAnimComponent* m_ringBack = nullptr;
    bool m_ringsShown = true;
    /// Frames until the level's "no_bounce2" layer is switched off (on the frame it reaches 1).
    int32 m_noBounceCountdown = 3;

    tbAnimComponent* m_table = nullptr;
    DialogueCardMatch* m_cardMatch = nullptr;
    bool m_walkStarted = false, m_matchOver = false;
    int32 m_triggerCount = 0;
    tbVector3 m_hoverOrigin;
    bool m_bobUp = false;
    AnimTrailComponent* m_trail = nullptr;
    f32 m_particleTimer = 0.0f;
    uint8 m_grid[kGridColumns * kGridRows] = {};
    f32 m_flashInterval = 0.025f, m_flashTimer = 0.0f;
    int32 m_flashCount = 0;
    bool m_flashOn = false;
    f32 m_shakeClock = 0.0f;
    tbCameraShakeRandom m_shake;
    tbVector3 m_baseOffset;
    tbShapeDraw* m_screenFlash = nullptr;

    BossDeathFlash m_deathFlash;
    KnockbackComponent* m_knockback = nullptr;
    tbGameCamera* m_hudCamera = nullptr;

    f32 m_outroTimer = 0.0f;
    bool m_side = false;
    GigaCardiaDissolve m_dissolve;
    int32 m_dissolveMode = GigaCardiaDissolve::kMode_Dissolve;
    tbTexture* m_dissolveTexture = nullptr;
};
