#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEssence.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"

class EnemyEntity;
class FairyFollower;
class Player;
class tbAnimComponent;
class tbEnv;
class tbShapeDraw;
class tbSpawnPoint;

/// The glowing essence of a boss in the alchemist campaign: dormant inside its boss, it rises
/// out of the boss when the boss dies, hovers over the view while the hero celebrates, bursts
/// into eight rays with screen flashes and flies to the hero, who holds it up. Scenes drive the
/// same orb as a puppet by requesting its states; it owns only the motion, sprites, sounds and
/// flashes of each state.
class DevoveEssence : public tbActor, public tbStateListener, public EnemyEssence {
public:
    static constexpr int32 kTypeKey = 205;
    static constexpr const char* kBundle = "objects/bossEssence.anb";
    static constexpr int32 kRayCount = 8;
    static constexpr int32 kShelfTypeCount = 8;
    /// The card game's house flag: its orb starts bursting at once.
    static constexpr int32 kType_CardFlag = 388;
    static constexpr int32 kType_GorvinRuzezeBoss = 194;
    /// The versus story scene's orb: it goes from its bottle straight on to the potion flash.
    static constexpr int32 kType_VersusStory = 425;
    /// The depth of the machine's absorption.
    static constexpr f32 kAbsorbZ = 11.0f;
    static constexpr f32 kHoverRiseAmount = 0.3f;
    static constexpr int32 kCelebrateState = 47;
    static constexpr f32 kCelebrateWait = 2.5f;

    enum State : int32 {
        kState_Idle = 0,
        kState_Dormant = 1,
        kState_Release = 2,
        kState_Hover = 3,
        kState_Burst = 4,
        kState_Flashes = 5,
        kState_ToHero = 6,
        kState_FlyOff = 7,
        kState_Vanish = 8,
        kState_Rise = 9,
        kState_Lift = 10,
        kState_Return = 11,
        kState_HoverHere = 12,
        kState_OrbitRise = 13,
        kState_Orbit = 14,
        kState_WideRise = 15,
        kState_WideOrbit = 16,
        kState_ClosingOrbit = 17,
        kState_Scatter = 18,
        kState_MachineEntry = 19,
        kState_MachineRise = 20,
        kState_MachineWait = 21,
        kState_Stage1 = 22,
        kState_Stage2a = 23,
        kState_Stage2b = 24,
        kState_Stage3 = 25,
        kState_StagePause = 26,
        kState_IntoBottle = 27,
        kState_InBottle = 28,
        kState_PotionFlash = 29,
        kState_PotionGlow = 30,
        kState_BackIntoMachine = 31,
        kState_Expel = 32,
        kState_BottledFlame = 33,
        kState_FlameToHero = 34,
        kState_FlameShown = 35,
        kState_BottleHover = 36,
        kState_SerumHover = 37,
        kState_OverHero = 38,
        kState_HoverOverHero = 39,
        kState_Absorbed = 40,
        kState_CampFire = 41,
        kState_CardBurst = 42,
        kState_CardFlashes = 43,
        kState_CardFlight = 44,
        kState_CardDone = 45,
        kState_EnergyBall = 46,
        kState_Launched = 47,
        kState_Impact = 48,
        kState_ReleaseTop = 49,
        kState_Carousel = 50,
    };

    /// One boss type's look: its light colour, orb and bottle palettes and shelf slot.
    struct SourceRow {
        int32 type;
        uint32 colour;
        int32 orbPalette;
        int32 bottlePalette;
        int32 slot;
    };

    /// The orb of a boss: `owner` carries it (may be null).
    DevoveEssence(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EnemyEntity* owner,
                  int32 sourceType);
    /// An orb whose spawn point is marked by another actor's sprite.
    DevoveEssence(tbEnv* env, const tbVector3& position, tbActor* owner, int32 sourceType);
    ~DevoveEssence() override;

    /// The maker the enemy base calls for a boss that carries an essence: a dormant orb.
    static tbActor* MakeDormant(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EnemyEntity* owner,
                                int32 sourceType);

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    // EnemyEssence.
    void TriggerRelease(f32 delay) override;
    bool IsReleaseTriggered() const override { return m_triggered; }
    bool IsCollected() const override { return m_state.GetState() == kState_ToHero; }

    void SetSerum(bool purified);
    void Launch(const tbVector3& velocity);
    void StartMachineEntry(bool wait);
    /// The held state (19), not forced, with the flag byte: how a scene hands an essence on.
    void Hold(bool flag) { StartMachineEntry(flag); }
    /// The essence has reached the machine (state 22).
    bool IsDone() const { return m_state.GetState() == kState_Stage1; }
    void FlyTo(f32 x, f32 y, f32 z);

    // Table look-ups.
    /// The row of a boss type; null for a type without one.
    static const SourceRow* FindSource(int32 type);
    static uint32 GetBossColour(int32 type);
    /// -1 for a type without a palette.
    static int32 GetBossPaletteId(int32 type);
    static int32 GetBossBottlePaletteId(int32 type);
    static int32 GetBossSlot(int32 type);
    /// The boss type at a shelf slot (the colour-cycling order).
    static int32 GetShelfType(int32 slot);
    void ApplyBossPalette(int32 type);
    void ApplyBottlePalette(int32 type);

    /// The flash rhythm's step: counts a toggle each time its countdown runs out; true when
    /// the step toggled the boss-death flash's turn (counts 1 to 7).
    bool StepFlashRhythm(f32 dt);
    void ResetFlashRhythm();

    // What owners and tests set and read.
    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }
    void RequestState(int32 state) { m_state.SetState(state); }
    int32 GetSourceType() const { return m_sourceType; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbAnimComponent* GetRay(int32 i) const { return (i >= 0 && i < kRayCount) ? m_rays[i] : nullptr; }
    const tbVector3& GetRayVelocity(int32 i) const { return m_rayVelocity[(i >= 0 && i < kRayCount) ? i : 0]; }
    tbShapeDraw* GetScreenFrame() const { return m_screenFrame; }
    f32 GetReleaseDelay() const { return m_releaseDelay; }
    int32 GetFlashCount() const { return m_flashCount; }
    f32 GetFlashInterval() const { return m_flashInterval; }
    EnemyEntity* GetOwnerEnemy() const;
    tbActor* GetOwnerActor() const { return m_ownerActor.Get(); }
    void SetLeader(DevoveEssence* leader) { m_leader.Set(leader); }
    DevoveEssence* GetLeader() const;
    void SetAnchor(const tbVector3& anchor) { m_anchor = anchor; }
    const tbVector3& GetAnchor() const { return m_anchor; }
    const tbVector3& GetPathEnd() const { return m_end; }
    void SetMulti(bool multi, int32 index) {
        m_multi = multi;
        m_multiIndex = index;
    }
    bool IsMulti() const { return m_multi; }
    int32 GetMultiIndex() const { return m_multiIndex; }
    void SetRainbow(bool on) { m_rainbow = on; }
    int32 GetRainbowIndex() const { return m_rainbowIndex; }
    void SetFollowLayer(int32 layer) { m_followLayer = layer; }
    void SetAcceleration(const tbVector3& a) { m_acceleration = a; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    f32 GetAngle() const { return m_angle; }
    void SetSlot(int32 slot) { m_slot = slot; }
    void SetSlotCount(f32 count) { m_slotCount = count; }
    void SetSpeed(f32 speed) { m_speed = speed; }
    void SetScatter(bool scatter) { m_scatter = scatter; }
    void SetOrbitFinale(bool finale) { m_orbitFinale = finale; }
    void SetBobCarry(f32 seconds) { m_bobCarry = seconds; }
    void SetWaitInMachine(bool wait) { m_waitInMachine = wait; }
    /// The card game's target point of the flag's flight.
    void SetCardTarget(const tbVector3& target) { m_cardTarget = target; }
    f32 GetSpeed() const { return m_speed; }
    int32 GetSlot() const { return m_slot; }
    f32 GetStagePause() const { return m_stagePause; }
    int32 GetNextStage() const { return m_nextStage; }
    f32 GetBottleFlightSeconds() const { return m_bottleFlight; }
    tbAnimComponent* GetMachineAnim() const { return m_machineAnim; }
    tbAnimComponent* GetTrail() const { return m_trail; }
    bool IsLoopSoundOn() const { return m_loopOn; }
    uint32 GetLayerSwap() const { return m_layerSwap; }
    bool IsFlashOn() const { return m_flashOn; }
    int32 GetFollowLayer() const { return m_followLayer; }
    FairyFollower* GetCompanion() const;

    // The workshop's places.
    tbVector3 GetMachinePosition() const;
    /// The bottle of a type on the shelf, with the scroll offset of `layer` when it is 0 or more.
    tbVector3 GetBottlePosition(int32 type, int32 layer) const;
    bool IsWaitingInMachine() const { return m_waitInMachine; }
    int32 GetAppliedPalette() const { return m_appliedPalette; }

private:
    void Init(int32 sourceType);
    Player* Hero() const;
    void CycleBossColour(f32 dt);
    void FollowLayer();
    void IntegrateFlight(f32 dt);
    tbVector3 ReleaseStart() const;
    void StartPath(uint32 curve, f32 seconds);
    void PathMove(f32 dt);
    void SplitPathMove(f32 dt);
    void StartHover();
    void Hover(f32 dt);
    void EmitSparks(f32 dt);
    void EmitMotes(f32 dt);
    void DrawScreenFrame(uint32 colour);
    void CreateRays(f32 z, bool spriteBased);
    void MoveRays(f32 dt);
    void TurnHeroToward(Player* hero, bool towardStart);
    void PlaySound(int32 event);
    void EnterRelease(bool toTop);
    void EnterBurst();
    void EnterFlashes();
    void EnterToHero();
    void EnterPathState(int32 state);
    void EnterCarousel();
    void UpdateRelease(f32 dt);
    /// Waits out the release delay once triggered, taking the hero's control near its end.
    void UpdateDormant(f32 dt);
    /// The hover after the release or the hero: the hero's celebration, then the burst.
    void UpdateHoverAfter(f32 dt, f32 t);
    void UpdateFlashes(f32 dt, f32 t);
    /// The flight to the hero, who presents it and is paid the level's boss reward once.
    void UpdateToHero(f32 dt, f32 t);
    /// Several essences turn round the camera's point, each from its own phase.
    void UpdateCarousel(f32 t);

    // The scene states.
    void EnterSceneState(int32 state);
    /// The orbits and the rises into them.
    void EnterSceneOrbit(int32 state);
    /// The flame's and the serum's hovers and the flight to the hero that absorbs it.
    void EnterSceneOverHero(int32 state);
    /// The camp fire and the card's burst, flashes and flight.
    void EnterSceneCards(int32 state);
    void EnterSceneEnergyBall(int32 state);
    void EnterSceneScatter();
    void EnterSceneStage1();
    void EnterSceneInBottle();
    void EnterScenePotionFlash();
    void EnterSceneBackIntoMachine();
    void EnterSceneBottledFlame();
    void EnterSceneFlameToHero();
    void UpdateSceneState(int32 state, f32 dt, f32 t);
    // The scene updates by scene; each is false for a state that is not its own.
    /// The orbits, the machine's stages and the bottle.
    bool UpdateMachineScene(int32 state, f32 dt, f32 t);
    /// The bottled flame and the serum that fly to the hero and hover over him.
    bool UpdateFlameScene(int32 state, f32 dt, f32 t);
    /// The card burst and flight, and the energy ball's launch and impact.
    bool UpdateCardScene(int32 state, f32 dt, f32 t);
    void UpdateFirstStage(f32 dt, f32 t);
    void UpdateLaterStage(int32 state, f32 dt, f32 t);
    void UpdatePotionFlash(f32 dt, f32 t);
    void UpdatePotionGlow(f32 dt, f32 t);
    void UpdateBackIntoMachine(f32 dt, f32 t);
    void UpdateExpel(f32 dt, f32 t);
    void UpdateCardFlashes(f32 dt, f32 t);
    void UpdateCardFlight(f32 dt);
    /// A level marker's position; a level without it gives the zero vector (said once).
    tbVector3 GetMarker(const char* name) const;
    /// A scene layer's index; -1 (said once) when the level lacks it, which reads as no offset
    /// and no depth below.
    int32 FindLayer(const char* name) const;
    tbVector3 GetLayerOffset(int32 index) const;
    f32 GetLayerDepth(int32 index) const;
    bool IsBottleOnScreen() const;
    void PlayStageSound(int32 event);
    void UpdateLoopSound();
    void SetLoopSound(bool on);
    tbAnimComponent* MachineAnim(const char* bundle);
    void StartMachineStage(const char* sequence, const char* marker, const tbVector3& offset, const char* layer);
    void PlaceMachineAnim();
    bool MachineStageEnded() const;
    bool TrailEnded() const;
    void SetSpriteDepth(f32 depth);
    void SetSpriteOffsetZ(f32 z);
    /// Shows the orb sprite playing `sequence`, from `bundle` when one is named.
    void ShowSprite(const char* bundle, const char* sequence);
    void Shake(f32 strength, f32 seconds);
    void AddSparkleAt(const tbVector3& at, tbActor* onto);
    void SetPaletteLayers(uint32 swap);
    void FlashLights();
    FairyFollower* FindAlchemistCompanion() const;
    void StartOrbit(f32 radius, f32 maxSpeed);
    void StepOrbit(f32 dt);
    void StepClosingOrbit(f32 dt);
    void EnterMachineEntry();
    void UpdateMachineEntry(f32 dt);
    void EndStage(int32 next);
    void EnterIntoBottle();
    void UpdateIntoBottle(f32 dt, f32 t);
    void CarryBob();
    void MakeScreenFrame();
    void CycleFlameColour();

    bool m_orbitFinale = false;
    f32 m_slotCount = 8.0f;
    f32 m_speed = 1.0f;
    tbSoundHandle m_loopSound;
    f32 m_bobCarry = 0.0f;
    /// The followed layer's index plus one; 0 follows none.
    int32 m_followLayer = 0;
    bool m_waitInMachine = false;
    bool m_triggered = false;
    f32 m_sparkTimer = 0.0f;
    tbAnimComponent* m_rays[kRayCount] = {};
    tbVector3 m_rayVelocity[kRayCount];
    /// The rhythm's own turn (the screen frame and lights); each toggle also flips the current
    /// boss death flash, when a boss has one.
    bool m_flashOn = false;
    f32 m_flashInterval = 0.0f;
    tbShapeDraw* m_screenFrame = nullptr;
    int32 m_sourceType = 0;
    int32 m_flashCount = 0;
    f32 m_flashTimer = 0.0f;
    f32 m_releaseDelay = 0.0f;
    /// Held weakly: the boss, the marking actor and the orbit leader may go before the orb.
    tbActorRef m_ownerEnemy;
    tbActorRef m_ownerActor;
    bool m_scatter = false;
    f32 m_expandTime = 0.0f, m_expandLeft = 0.0f;
    f32 m_closeTime = 0.0f, m_closeLeft = 0.0f;
    tbActorRef m_leader;
    f32 m_angle = 0.0f;
    int32 m_slot = 0;
    tbSoundComponent m_sound;
    tbAnimComponent* m_anim = nullptr;
    tbAnimComponent* m_trail = nullptr;
    tbStateComponent m_state;
    tbTween m_tweenA, m_tweenB, m_tweenC;
    tbVector3 m_start, m_end, m_anchor;
    tbVector3 m_velocity, m_acceleration;
    /// The hover's swing: its sign for the next half and whether the first rise is done.
    f32 m_hoverSign = -1.0f;
    f32 m_moteTimer = 0.0f;
    f32 m_rainbowTimer = 0.0f;
    f32 m_rainbowInterval = 0.2f;
    int32 m_rainbowIndex = -1;
    bool m_rainbow = false;
    bool m_serum = false;
    int32 m_multiIndex = 0;
    bool m_multi = false;
    bool m_rewardPaid = false;
    int32 m_appliedPalette = -1;
    /// The hero's fairy that follows the orb into the machine.
    tbActorRef m_companion;

    // The scene states' own.
    f32 m_orbitClock = 0.0f, m_orbitRamp = 0.01f, m_orbitSpeed = 0.0f, m_orbitMaxSpeed = 0.0f;
    f32 m_orbitAccel = 0.0f, m_orbitRadius = 0.0f;
    tbAnimComponent* m_machineAnim = nullptr;
    tbVector3 m_machineOffset;
    int32 m_machineLayer = -1;
    int32 m_nextStage = 0;
    f32 m_stagePause = 0.0f;
    f32 m_bottleFlight = 0.0f;
    bool m_loopOn = false;
    uint32 m_layerSwap = 0;
    f32 m_flameDepth = 0.0f;
    tbVector3 m_cardTarget;
};
