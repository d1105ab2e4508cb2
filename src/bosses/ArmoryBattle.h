#pragma once

#include <initializer_list>

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "minigames/BattleBar.h"
#include "minigames/BattleBarSpawnDef.h"
#include "minigames/BattleBarWaveTable.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class NPCEntity;
class Player;
class tbSpawnManager;
class tbSpawnPoint;

/// The armory's scripted event (entity type 199): the townsfolk run off, two crowds of knights
/// gather, the intro dialogues walk the hero to the respawn marker, four waves of guards are
/// fought on a wave battle, the armorer's minions come back and the armory lifts off as a ship
/// with townsfolk on deck. Completion is the save slot's done bit; the progress of one visit
/// lives in the session's entry mode and checkpoints, so that a restart skips what was seen.
/// On a plain first visit (entry mode 0) it only leaves the first hero's double hidden at the
/// marker and removes itself.
class ArmoryBattle final : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 199;
    /// The save slot's dialogue-flag bit that says the event has been played to its end.
    static constexpr uint32 kDoneBit = 0x20000000u;
    /// The airship hub's scene word that sends the event straight to its battle.
    static constexpr int32 kHubSceneBattle = 19;

    enum State : int32 {
        kState_Idle = 0,
        kState_Townsfolk = 1,
        kState_LeftCrowd = 2,
        kState_Intro = 3,
        kState_HeroStep = 4,
        kState_RightCrowd = 5,
        kState_Approach = 6,
        kState_SetUp = 7,
        kState_BattleCall = 8,
        kState_Battle = 9,
        kState_Victory = 10,
        kState_Minions = 11,
        kState_LiftOff = 12,
        kState_Departure = 13,
        kState_Gone = 14,
        kState_Farewell = 15,
        kState_Done = 16,
    };

    static constexpr int32 kTownsfolkCount = 10;
    static constexpr int32 kCrowdMax = 16;
    static constexpr int32 kSpawnRecordCount = 7;
    static constexpr int32 kWaveTypeCount = 4;
    static constexpr int32 kShipLayerCount = 9;
    static const char* const kShipLayers[kShipLayerCount];
    /// One bundle per townsfolk slot; the deck NPCs use the same list.
    static const char* const kTownsfolkBundles[kTownsfolkCount];
    static const char* const kCrowdBundle;

    /// The ship's speed limits while it departs (units per second) and its accelerations.
    static constexpr f32 kShipMaxSpeedX = 25.0f, kShipMaxSpeedY = 8.0f;
    static constexpr f32 kShipAccelX = 15.0f, kShipAccelY = 2.5f;

    /// Built by the entity factory: `size` is the placed size of the object (the arena's half
    /// extents are a twentieth of it); `spawnWord` is handed on to every NPC the event makes.
    ArmoryBattle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size,
                 int32 spawnWord);
    ~ArmoryBattle() override;
    ArmoryBattle(const ArmoryBattle&) = delete;
    ArmoryBattle& operator=(const ArmoryBattle&) = delete;

    void OnEnterState() override;
    void UpdateState() override;

    // --- Pure rules, shared with the tests --------------------------------------------------
    /// The state a construction starts in from the entry mode, the done bit and the hub's
    /// scene word (the last rule that applies wins).
    static int32 ChooseStartState(int32 entryMode, bool done, int32 hubScene);
    /// Townsfolk run faster-looking the further left they run (`vx` signed).
    static f32 TownsfolkAnimRate(f32 vx) { return ((20.0f - vx) / 10.0f) * 0.5f + 1.0f; }
    /// A crowd knight's walk by its (unsigned) speed.
    static f32 CrowdAnimRate(f32 speed) { return ((15.0f - speed) / 7.0f) * 0.2f + 1.0f; }
    /// A deck NPC's walk by its signed speed.
    static f32 DeckAnimRate(f32 vx) { return (12.0f - vx) * 0.25f * 0.5f + 1.0f; }
    /// One frame of the ship's acceleration, capped in x and y.
    static void AccelerateShip(tbVector3& velocity, f32 dt);

    // --- Operations -------------------------------------------------------------------------
    /// The seven spawn records at the two markers and the four waves.
    void BuildWaves();
    /// Appends a wave of the named spawn records; a fifth wave or an unknown record is refused
    /// (logged) and false.
    bool AddWave(uint32 threshold, f32 startDelay, std::initializer_list<int32> records);
    /// The level's own NPCs: those without a "postBattle" go for good, the others are hidden
    /// (`hide`, or `hideShip` for the ones standing on the ship) or shown.
    void ShowPostBattleNPCs(bool hide, bool hideShip);
    /// Spawns the level's armorer minions again, for good.
    void RespawnArmorerMinions();
    /// Sets the filter of every body of the level's collision layer; a missing layer is logged
    /// once and left alone.
    void SetLayerCollision(const char* layer, uint32 category, uint32 mask);
    /// The wave battle that runs the guards, added to the screen; null without a screen.
    BattleBar* CreateBattleBar();
    static void OnBattleFinished(void* armoryBattle);

    // --- What tests read --------------------------------------------------------------------
    int32 GetState() const { return m_state.GetState(); }
    void RequestState(int32 state) { m_state.SetState(state); }
    const tbShape& GetArena() const { return m_arena; }
    const BattleBarWaveTable& GetWaves() const { return m_waves; }
    const BattleBarSpawnDef& GetSpawnRecord(int32 index) const { return m_records[index]; }
    BattleBar* GetBattle() const { return static_cast<BattleBar*>(m_battle.Get()); }
    NPCEntity* GetTownsfolk(int32 index) const;
    const tbVector3& GetTownsfolkVelocity(int32 index) const { return m_folkVelocity[index]; }
    int32 GetLeftCrowdCount() const { return m_left.count; }
    int32 GetRightCrowdCount() const { return m_right.count; }
    NPCEntity* GetLeftCrowd(int32 index) const;
    NPCEntity* GetRightCrowd(int32 index) const;
    const tbVector3& GetLeftCrowdVelocity(int32 index) const { return m_left.velocity[index]; }
    const tbVector3& GetRightCrowdVelocity(int32 index) const { return m_right.velocity[index]; }
    const tbVector3& GetShipVelocity() const { return m_shipVelocity; }
    f32 GetDeckLeftLimit() const { return m_deckLeftLimit; }

    // The crowd steps, public for the traces that play them without the whole intro.
    void SpawnTownsfolk();
    void SpawnLeftRuzezes(bool aroundCamera);
    void SpawnRightRuzezes(bool aroundCamera);
    void WalkTownsfolk();
    void WalkRuzezes(bool leaving);
    void CheerRuzezes();
    void SpawnDeckNPCs();
    void UpdateDeckNPCs();
    void UpdateShipDeparture();

private:
    tbSpawnManager* Spawns() const;
    NPCEntity* MakeNPC(const tbVector3& at, const char* bundle);
    /// One side's walking crowd: its NPCs and the speed each was given.
    struct Crowd {
        tbActorRef slots[kCrowdMax];
        tbVector3 velocity[kCrowdMax];
        int32 count = 0;
    };

    void SpawnCrowd(Crowd& crowd, int32 size, f32 x0, f32 x1, bool faceLeft);
    void RemoveCrowds();
    void RemoveTownsfolk();
    void SetShipLayersVisible(bool visible);
    void SetPasserbyFlag();
    void StepCameraTween();
    void StartCameraTween(const tbVector3& from, const tbVector3& to);
    tbVector3 CameraPosition() const;
    void SetCheckpoint();
    void ShowDialogue(const char* key);
    static bool IsDialogueFinished();
    void PlaySound(int32 event, f32 volume = 1.0f);
    Player* Hero() const;
    void HoldButton(int32 button, bool on);
    static bool IsDone();
    void MarkDone();

    // States (ArmoryBattleStates.cpp).
    void EnterIdle();
    void EnterBattleCall();
    void EnterApproach(Player* hero);
    void EnterMinions();
    void EnterLiftOff();
    void EnterGone();
    void EnterFarewell();
    void EnterBattle();
    void EnterDone();
    void UpdateApproach();
    void UpdateVictory();
    void UpdateMinions();

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbActorRef m_folk[kTownsfolkCount];
    tbVector3 m_folkVelocity[kTownsfolkCount];
    f32 m_deckTimer[kTownsfolkCount] = {};
    Crowd m_left;
    Crowd m_right;
    BattleBarSpawnDef m_records[kSpawnRecordCount];
    BattleBarWaveTable m_waves{kWaveTypeCount};
    f32 m_deckLeftLimit = 0.0f;
    bool m_campaignSoundPlayed = false;
    bool m_thirdDialogueShown = false;
    bool m_secondDialogueShown = false;
    bool m_fourthDialogueShown = false;
    /// The x the hero is walked to before the battle ("marker_respawn").
    f32 m_respawnX = 0.0f;
    tbVector3 m_shipVelocity;
    int32 m_spawnWord = 0;
    tbShape m_arena;
    tbTween m_cameraTween;
    tbVector3 m_cameraStart;
    tbVector3 m_cameraTarget;
    tbActorRef m_battle;
};
