#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "anim/tbTween.h"
#include "math/tbShape.h"
#include "minigames/BattleBarSpawnDef.h"
#include "minigames/BattleBarWaveTable.h"
#include "towns/CampFireSpawnRecord.h"
#include "towns/CampFireWave.h"

class BattleBar;
class FireBury;
class RidizoZedove;
class TitleBanner;
class gkEnv;
class gkWorld;
class tbGameCamera;
class tbGameFlowTransitionFade;
class tbParticleEffectComponent;
class tbShapeDraw;
class tbSoundComponent;
class tbSpawnManager;

/// The camp-fire scene of the rest stop between stages. In the dream sequence it runs the
/// night: the heroes sit and sleep, and then either wake after a long fade (the short rest),
/// or dream of the falling figure, fight the dream's waves and must catch her before she lands
/// (the dream), or, in the alchemist campaign, watch a visitor rob the chest by the fire (the
/// steal scene). Outside the dream sequence the fire pit lies in daylight and the scene only
/// starts its music.
class CampFire : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Settle = 0,
        kState_Doze = 1,
        kState_Sleep = 2,
        kState_DreamPan = 3,
        kState_DreamStill = 4,
        kState_FigureFallsIn = 5,
        kState_StarsRise = 6,
        kState_StarsRush = 7,
        kState_Return = 8,
        kState_Control = 9,
        kState_Wait = 10,
        kState_Drop = 11,
        kState_SlowCatch = 12,
        kState_Flash = 13,
        kState_LongFade = 14,
        kState_WakeFlash = 15,
        kState_FadeIn = 16,
        kState_Leave = 17,
        kState_Exit = 18,
        kState_Idle = 19,
        kState_VisitorWalksIn = 20,
        kState_FirstTalk = 21,
        kState_Rummage = 22,
        kState_SecondTalk = 23,
        kState_VisitorLeaves = 24,
    };
    static constexpr int32 kTypeKey = 133;
    static constexpr int32 kCampFireRecordCount = 38;
    static constexpr int32 kWaveTypeCount = 2;
    static constexpr int32 kDreamTypeCount = 4;
    static constexpr int32 kIdleMusicTrack = 13;
    static constexpr int32 kRestMusicTrack = 16;
    static constexpr int32 kLongDreamMusicTrack = 17;
    static constexpr int32 kWakeMusicTrack = 11;
    /// The meal ticket the chest by the fire holds, and the three camp-fire tickets' bits.
    static constexpr int32 kMealTicketItem = 32;
    static constexpr uint32 kCampFireTicketBits = 0x7;
    /// How near a hero must come to the falling figure to catch her.
    static constexpr f32 kCatchDistance = 2.0f;
    static constexpr f32 kDreamWaitTime = 17.5f;
    static constexpr f32 kSlowMotionScale = 0.3f;
    static constexpr int32 kStarEffectCount = 5;
    /// The wake flash's band: one filled rectangle.
    static constexpr int32 kFlashTriangles = 2;
    static constexpr const char* kDreamSkyMarker = "marker1";

    CampFire(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
             const tbVector3& direction = tbVector3(1.0f, 1.0f, 1.0f));
    ~CampFire() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    void RequestState(int32 state) { m_state.SetState(state); }

    /// The falling figure's states the scene asks for.
    enum FigureState : int32 {
        kFigure_Hidden = 0,
        kFigure_Drop = 1,
        kFigure_Stop = 2,
        kFigure_Lift = 3,
        kFigure_Fall = 4,
        kFigure_Slow = 5,
        kFigure_Caught = 6,
        kFigure_Landed = 7,
    };
    /// The falling figure is a boss-area actor: that area installs how she is made, driven
    /// and asked whether she has landed. Without hooks the dream runs without her.
    struct FigureHooks {
        tbActor* (*make)(tbEnv* env, const tbVector3& at) = nullptr;
        void (*request)(tbActor* figure, int32 state) = nullptr;
        bool (*isOnGround)(const tbActor* figure) = nullptr;
    };
    static FigureHooks& Figure();

    static bool IsAlchemistCampaign();
    void HideDreamLayers();
    void ShowDreamLayers();
    /// The chest with a meal ticket beside the fire, while a camp-fire ticket is left to take.
    void SpawnMealTicketChest();
    /// Gives the heroes control for the catch, with the dream's waves when it brings them.
    void StartCatchPhase();
    /// Wakes the heroes from the dream: runs once whichever way the dream ends.
    void EndDream();

    tbActor* GetFigure() const { return m_figure.Get(); }
    /// Whether the dream's rising stars are still there.
    bool HasStars() const;
    tbActor* GetChest() const { return m_chest.Get(); }
    RidizoZedove* GetVisitor() const;
    tbActor* GetEssence() const { return m_essence.Get(); }
    TitleBanner* GetTitleBanner() const { return m_banner; }
    bool IsDreamEnded() const { return m_dreamEnded != 0; }
    bool IsLongIntro() const { return m_longIntro != 0; }
    const tbVector3& GetFireSpot() const { return m_fireSpot; }
    const tbVector3& GetRecordedCamera() const { return m_recordedCamera; }
    const tbShape& GetExitShape() const { return m_exitShape; }
    uint32 GetRectColor() const { return m_rectColor; }

    /// The pit the scene made, or null once it is gone.
    FireBury* GetFirePit() const;

    /// The dream the camp fire plays (0 to 3), from the previous game state and the slot's
    /// progress bits: a completed stage group brings its dream.
    static int32 GetDreamType();
    /// The game state the dream counts as the one before it: the real previous state, or the
    /// developer scene selector when it names the plains or a stage-group return (13 to 21),
    /// which then plays that return's dream as if its group were complete.
    static int32 GetDreamPreviousState();
    static bool IsForcedDreamState(int32 selector) { return selector >= 13 && selector <= 21; }
    static int32 DreamTypeFor(int32 previousState, uint64 progressFlags);
    /// The asset preloader asks the dream type for the camp fire's waves.
    static void InstallHooks();

    /// Fills the 38 records from the corner markers "marker_ul", "marker_ur", "marker_ll" and
    /// "marker_lr" (a missing one is the zero vector) and adds the two waves of the dream type.
    void BuildWaveTable(const tbSpawnManager* spawns, int32 dreamType);
    /// Fills the next wave slot with the listed records; a third wave or a record index out of
    /// the table is refused (logged) and nothing is written.
    bool AddWave(int32& waveCount, int32 threshold, f32 startDelay, int32 recordCount, const int32* recordIndices);

    /// Hands the two waves to a new wave battle at the camp fire; null without an env. While a
    /// battle runs it is the one returned: its records must stay as they are.
    BattleBar* StartWaveBattle();
    /// The wave battle's completion callback (the argument is the camp fire).
    static void OnWavesFinished(void* campFire);
    BattleBar* GetWaveBattle() const;
    bool AreWavesFinished() const { return m_wavesFinished; }

    int32 GetDreamTypeValue() const { return m_dreamType; }
    int32 GetWaveCount() const { return m_waveCount; }
    const CampFireWave& GetWave(int32 index) const { return m_waves[index]; }
    const CampFireSpawnRecord& GetRecord(int32 index) const { return m_records[index]; }

private:
    void ClearWaves();
    void RequestFigureState(int32 state);
    void CreateVisitor(tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction);
    void UpdatePreamble(f32 dt);
    void UpdateCameraGlide(f32 dt);
    void StartGlide(uint32 curve, f32 seconds, const tbVector3& from, const tbVector3& to);
    void UpdateLightRamp();
    void UpdateTransitions(f32 dt);
    void DeleteTransitions();
    void DeleteTransition(int32 slot);
    void SetStarHeight(f32 height);
    void StopStars();
    void SetCameraTo(const tbVector3& at);
    void ApplyWakeStep(int32 step);
    void SetFirePalette(int32 palette);
    void SetWakeGlow(uint32 colour);
    void DrawFlashBand();
    bool AllPlayersDown() const;
    bool AnyPlayerPastExit() const;
    /// An active hero still sleeps by the fire: only a jump wakes him, which the wake-up
    /// banner names while he lies there.
    static bool AnyPlayerAsleep();
    static constexpr const char* kWakeUpBanner = "level_intro_wakeup";
    void PlaySound(int32 event);
    void ReleaseBanner();
    void EnterSettle(tbEnv* env, const f32 coop);
    void EnterStarsRise(tbEnv* env);
    void EnterDrop(gkEnv* screen, tbGameCamera* camera, tbActor* figure);
    void EnterFlash(gkWorld* world);
    void EnterLongFade();
    void EnterWakeFlash(tbEnv* env, gkWorld* world);
    void EnterLeave(gkEnv* screen, gkWorld* world, tbGameCamera* camera);
    void EnterVisitorLeaves(tbEnv* env, RidizoZedove* visitor);
    // The frame's steps, one per stretch of the scene.
    void UpdateDreamState(int32 state);
    void UpdateCatchState(int32 state);
    void UpdateWakeState(int32 state);
    void UpdateVisitorState(int32 state);
    void UpdateDoze(f32 dt, f32 time, bool alchemist);
    void UpdateFigureFallsIn(tbActor* figure);
    void UpdateSlowCatch(tbActor* figure);
    void UpdateWakeFlash(f32 time, tbEnv* env);
    void UpdateVisitorWalksIn(RidizoZedove* visitor);
    void UpdateRummage(f32 time, tbEnv* env, RidizoZedove* visitor);

    tbGameFlowTransitionFade* m_transitions[2] = {nullptr, nullptr};
    int32 m_slot = 0;
    tbActorRef m_essence;
    tbActorRef m_visitor;
    uint32 m_rectColor = 0;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    /// Draws the wake flash's band; owned as a component.
    tbShapeDraw* m_drawer = nullptr;
    tbShape m_exitShape;
    tbActorRef m_chest;
    tbVector3 m_fireSpot;
    f32 m_starHeight = 70.0f;
    tbVector3 m_marker1;
    tbTween m_tween;
    f32 m_tweenSpeed = 1.0f;
    tbVector3 m_glideStart, m_glideEnd;
    tbActorRef m_figure;
    tbParticleEffectComponent* m_stars[kStarEffectCount] = {};
    TitleBanner* m_banner = nullptr;
    tbVector3 m_recordedCamera;
    uint8 m_dreamEnded = 0;
    uint8 m_longIntro = 1;
    int32 m_wakeStep = 0;
    tbActorRef m_pit;
    CampFireSpawnRecord m_records[kCampFireRecordCount];
    CampFireWave m_waves[kWaveTypeCount];
    int32 m_waveCount = 0;
    /// The waves as the wave battle reads them, kept while it runs.
    BattleBarSpawnDef m_battleRecords[kCampFireRecordCount];
    BattleBarWaveTable m_battleWaves{kWaveTypeCount};
    int32 m_dreamType = 0;
    tbActorRef m_battle;
    bool m_wavesFinished = false;
};
