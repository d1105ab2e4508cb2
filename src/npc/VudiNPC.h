#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "sound/tbSoundHandle.h"

class DevoveEssence;
class NPCEntity;
class Player;
class PotionPillar;
class tbAnimComponent;
class tbCameraShakeRandom;
class tbController;
class tbGameCamera;
class tbShapeDraw;

/// The alchemist campaign's hub host ("vudi"): the conduct of the NPC that stands at her potion
/// table. On construction she reads the save and the game flow, picks one of eleven scenes (the
/// shop, the first meeting, the camp-fire talks after each boss stage, the ending scenes) and
/// sets the screen up for it; each frame she runs her main state machine: the pillar ride that
/// opens most scenes, the shop and research talks, the lever show down into the brewhall, the
/// camp-fire scenes, the health-potion gift, the essence machine, the endings and her dance to
/// the music. In Zidev mode her side NPC Zidev speaks and gestures for her.
class VudiNPC : public NPCBehavior {
public:
    enum Scene : int32 {
        kScene_Shop = 0,
        kScene_FirstMeeting = 1,
        kScene_FirstCampfire = 2,
        kScene_SecondCampfire = 3,
        kScene_ThirdCampfire = 4,
        kScene_Encounter = 5,
        kScene_SixthCampfire = 6,
        kScene_EndingStart = 7,
        kScene_PreCredits = 8,
        kScene_PostCredits = 9,
        kScene_FromCatapult = 10,
        kSceneCount = 11,
    };
    enum State : int32 {
        kState_TransitionIn = 0,
        kState_Shop = 1,
        kState_WalkToSpot = 2,
        kState_WalkToShopSpot = 3,
        kState_Talk = 4,
        kState_GetUp = 5,
        kState_LeverPulled = 6,
        kState_ReleaseProps = 7,
        kState_RideDown = 8,
        kState_Descent = 9,
        kState_Arrival = 10,
        kState_Research = 11,
        kState_FinalResearch = 12,
        kState_RisingPillar = 13,
        kState_PushDance = 14,
        kState_DanceOnly = 15,
        kState_Surprise = 16,
        kState_RunBack = 17,
        kState_StuckEssence = 18,
        kState_StuckLever = 19,
        kState_Darkness = 20,
        kState_ZidevComes = 21,
        kState_ZidevLine = 22,
        kState_FourthCampfire = 23,
        kState_ZidevRidesAway = 24,
        kState_FifthCampfire = 25,
        kState_GiftWait = 26,
        kState_HealthPotion = 27,
        kState_SixthTalk = 28,
        kState_EssenceMachine = 29,
        kState_CastleShakes = 30,
        kState_PreCreditsArrival = 31,
        kState_PreCreditsBow = 32,
        kState_PreCreditsTalk = 33,
        kState_MinionsCome = 34,
        kState_EverybodyLeaves = 35,
        kState_AfterCredits = 36,
        kStateCount = 37,
    };
    static constexpr int32 kPillarCount = 6;
    /// The pillar that carries the host (or Zidev) in the transitions.
    static constexpr int32 kZidevPillar = 1;
    static constexpr int32 kFleeMax = 15;
    static constexpr int32 kCampfireBossCount = 8;
    static constexpr const char* kBundle = "NPCs/devoveVudi.anb";
    static constexpr const char* kZidevBundle = "NPCs/zidev.anb";
    static constexpr const char* kFalkesBundle = "NPCs/falkes.anb";
    static constexpr const char* kMinionBundle = "NPCs/devoveMinion.anb";
    static constexpr int32 kMusic_Hub = 537;
    static constexpr int32 kMusic_Stuck = 548;
    static constexpr int32 kMusic_Dance = 534;
    static constexpr int32 kMusic_AfterCredits = 542;
    static constexpr int32 kDanceAchievement = 61;
    static constexpr f32 kDanceAchievementTime = 108.0f;
    /// The fixed height of the top of the second camp fire's pillar.
    static constexpr f32 kSurpriseHeight = -238.59926f;
    static constexpr int32 kFinalResearchCoins = 50;
    static constexpr int32 kStillLimit = 120;

    // Save bits.
    static constexpr uint32 kDialogue_FirstCampfire = 0x40000000;
    static constexpr uint32 kDialogue_SixthCampfire = 0x100000;
    static constexpr uint32 kDialogue_FirstMeeting = 0x80000;
    static constexpr uint32 kDialogue_FinalResearch = 0x800000;
    static constexpr uint32 kEncounter_ZidevMode = 0x80;
    static constexpr uint32 kSubWeapon_Returned = 0x1000;
    static constexpr int32 kReturnedCollectables = 420;

    static const int32 kCampfireBossIds[kCampfireBossCount];
    static const int32 kResearchPrices[3];

    explicit VudiNPC(const Context& context);
    ~VudiNPC() override;

    void Update(float dt) override;

    /// The host's own sprite; a pillar that carries her plays her spin through it.
    tbAnimComponent* GetAnim() const { return m_pAnim; }

    /// The bit of the 64-bit progress word that the boss's camp fire stands for; 0 for others.
    static uint64 ProgressBitForBoss(int32 bossId);
    /// The shop's talk key for the save as it stands.
    static const char* ChooseShopKey(bool zidevMode);

    // What tests and scenes read.
    int32 GetScene() const { return m_scene; }
    int32 GetState() const { return m_state.GetState(); }
    f32 GetTimeInState() const { return m_state.GetTimeInState(); }
    int32 GetDanceFigure() const { return m_danceState.GetState(); }
    /// Restarts at 0 whenever a figure starts, a repeated one too.
    f32 GetDanceFigureTime() const { return m_danceState.GetTimeInState(); }
    const char* GetSceneKey() const { return m_sceneKey; }
    const char* GetPendingKey() const { return m_pendingKey; }
    int32 GetCampfireBossId() const { return m_campfireBossId; }
    uint32 GetDialogueFlagBit() const { return m_dialogueFlagBit; }
    int32 GetAfterTransitionState() const { return m_afterTransition; }
    NPCEntity* GetZidev() const;
    NPCEntity* GetFalkes() const;
    NPCEntity* GetMinion(int32 i) const;
    PotionPillar* GetPillar(int32 i) const;
    tbActor* GetChestMerchant() const { return m_chestMerchant.Get(); }
    tbActor* GetCompanion() const { return m_companion.Get(); }
    int32 GetLeverTries() const { return m_leverTries; }
    int32 GetCoinsMade() const { return m_coinCount; }
    int32 GetDanceStep() const { return m_stepIndex; }
    int32 GetDanceBeats() const { return m_beatCount; }
    int32 GetBeatsLeft() const { return m_beatsLeft; }
    int32 GetNextFigure() const { return m_nextFigure; }
    f32 GetGoalTime() const { return m_goalTime; }
    f32 GetMusicTime() const { return m_musicTime; }
    f32 GetMusicOffset() const { return m_musicOffset; }
    f32 GetBeatRate() const { return m_beatRate; }
    int32 GetStillCount() const { return m_stillCount; }
    bool GaveDanceAchievement() const { return m_achievementGiven != 0; }
    int32 GetFleeCount() const { return m_fleeCount; }
    const tbVector3& GetCastleOffset() const { return m_castleOffset; }
    const tbVector3& GetHomePosition() const { return m_homePos; }
    bool IsAbove() const { return m_above != 0; }
    /// The previous music time < t <= the music time.
    bool IsMusicTimeInWindow(f32 t) const { return m_prevMusicTime < t && t <= m_musicTime; }

    /// A stand-in for the music event's play position in tests and when a scene runs without
    /// a sound project: negative uses the world's music.
    void SetMusicClockOverride(f32 seconds) { m_musicOverride = seconds; }

private:
    // Set-up and the common frame (VudiNPC.cpp).
    bool IsZidevMode() const;
    /// 0 only at the host's first appearance in a level; kept in her spawn point across culling.
    f32 SpawnValue() const;
    void SetSpawnValue(f32 value);
    int32 ChooseScene();
    void SetUpScene();
    /// Clamps the camera to the room the player stands in, the view's height down from its top.
    void OverrideRoomBounds(tbGameCamera* camera);
    /// The shop (walked to when a scene key is set); otherwise, with the player to the left in the
    /// companion's mode, the companion walks in from that side.
    void SetUpShopScene(NPCEntity* owner);
    void SetUpPreCreditsScene(NPCEntity* owner);
    /// After the credits: the fog layer lowered and the dark palette swapped in.
    void SetUpPostCreditsScene(NPCEntity* owner);
    void SetUpFromCatapultScene(tbGameCamera* camera);
    void SpawnZidev();
    void SpawnFalkes();
    NPCEntity* MakeSideNpc(const char* bundle, const tbVector3& at, bool sceneFigure);
    void BuildRoomCeiling();
    void SetShopDialogue();
    void OfferShopDialogue();
    void SetResearchPrice();
    bool IsBrewhallLayer(int32 layer) const;
    bool IsWaterLayer(int32 layer) const;
    void OfferEssence();
    void EndPillarTransition();
    void UpdateEssenceFollowUp();
    void UpdateLeverRestore();
    void HideHubLayers();

    // Shared helpers.
    Player* GetPlayer() const;
    /// The screen's player, or null with the wait logged once.
    Player* NeedPlayer();
    tbGameCamera* Camera() const;
    /// Player 0's controller: the scenes read it whether or not the screen has a player.
    static tbController* Pad();
    tbAnimComponent* Speaker() const;
    NPCEntity* Owner() const { return GetNPC(); }
    f32 Time() const { return m_state.GetTimeInState(); }
    bool At(f32 t) const { return m_state.PassedTime(t); }
    bool FirstFrame() const { return m_state.GetUpdateCount() < 2; }
    bool DialogueFinished() const;
    bool TriggerIs(const char* name) const;
    void ClearTrigger();
    void StartDialogue(const char* key);
    void PlaySound(int32 event, f32 volume = -1.0f);
    static bool HasSoundScene(int32 scene);
    static void StopSceneSounds(int32 scene);
    void StartLoopSound(f32 volume);
    void StopLoopSound();
    void SetLight(uint32 colour);
    void DefaultLight();
    void Shake(f32 magnitude, f32 seconds);
    void PlayMusic(int32 id);
    void StopMusic();
    bool WorldHasMusic() const;
    void SetPlayerInput(bool on);
    void WalkPlayerToSpot(Player* player, f32 nearX, f32 farX);
    void TurnPlayerToOwner(Player* player);
    void ShowLever(bool visible);
    void RestoreLever();
    void DrawScreenBorder(uint32 colour);
    void SetLayerPaletteWhere(uint32 swap, bool brewhall, bool textured);
    void SetLayerOffsetByName(const char* name, const tbVector3& offset);
    void DestroySceneFigures(int32 max);
    void ClearFlagsComponentBit(Player* player);
    PotionPillar* MakePillar(const tbVector3& at, uint32 curve, f32 seconds, f32 height);
    void StartTransitionPillars(bool zidevHeld);
    /// Every pillar but `held` (-1 for none) has finished its move.
    bool AllPillarsArrived(int32 held = -1) const;
    void DestroyPillars(int32 keep);
    DevoveEssence* MakeHeldEssence(Player* player, bool flag);
    tbVector3 GetMarker(const char* name) const;
    void RunStateHandler();

    // States 0 to 12 (VudiNPCStates.cpp).
    void StateTransitionIn();
    void StateShop();
    void StateWalkToSpot();
    void StateWalkToShopSpot();
    void StateTalk();
    void StateGetUp();
    void StateLeverPulled();
    void StateReleaseProps();
    void StateRideDown();
    void StateDescent();
    void StateArrival();
    void StateResearch();
    void EndResearchGestures(Player* player, tbAnimComponent* speaker, const bool zidev);
    void PlayResearchCues(Player* player, tbAnimComponent* speaker, const bool zidev);
    void PulseResearchLight(const f32 t);
    /// The coins thrown one by one from the hero's hands until the level's count is out.
    void ThrowResearchCoins(Player* player, const f32 t);
    void FinishResearch(tbAnimComponent* speaker, const bool zidev);
    void StateFinalResearch();
    void BeginFinalResearch(Player* player);
    void PlayFinalResearchCues(Player* player, const tbVector3& itemAt);
    /// The white flashes and the debris around the made item.
    void FlashFinalResearch(f32 t, const tbVector3& itemAt);
    void ThrowFinalResearchCoin(Player* player);
    /// The made item sinks into the hero's hands while he walks it to the middle.
    void PresentFinalResearchItem(Player* player, const tbGameCamera* camera);
    void FinishFinalResearch(Player* player);
    void EndResearchEffect(f32 shake, f32 shakeTime, bool coins);

    // States 13 to 29 (VudiNPCCampfire.cpp).
    void StateRisingPillar();
    void StatePushDance();
    void StateSurprise();
    void StateRunBack();
    void StateStuckEssence();
    void StateStuckLever();
    void StateDarkness();
    void StateZidevComes();
    void StateZidevLine();
    void StateFourthCampfire();
    void StateZidevRidesAway();
    void StateFifthCampfire();
    void StateGiftWait();
    void StateHealthPotion();
    void StateSixthTalk();
    void StateEssenceMachine();
    void DarkFlashes(bool darkOnOddToFive);

    // States 30 to 36 (VudiNPCEnding.cpp).
    void StateCastleShakes();
    /// The shakes' first frame: the endless shake, Falkes walking in and the minions; returns Falkes.
    NPCEntity* StartCastleShakes(tbGameCamera* camera, NPCEntity* zidev);
    /// The minions walk in until their delay runs out; Falkes walks up to the companion.
    void WalkCastleShakesCast(NPCEntity* zidev, NPCEntity* falkes, const f32 dt);
    /// The camera's pan up to the castle, the two axes eased apart.
    void PanUpToCastle(tbGameCamera* camera, const f32 t, const f32 dt);
    /// The castle sinks, trembling, and the layers' palettes step down.
    void SinkCastle(const f32 t, const f32 dt);
    void StatePreCreditsArrival();
    void StatePreCreditsBow();
    void StatePreCreditsTalk();
    void StateMinionsCome();
    void StateEverybodyLeaves();
    void WalkCastAway(f32 dt);
    void WalkHostHome(f32 dt);
    /// The last lever: it shows, he pulls it, the castle shakes and it is back.
    void PullLastLever();
    void WalkHostAway(f32 dt);
    void StateAfterCredits();
    void MakeMinions(const tbVector3& base, f32 spacing, f32 firstDelay, f32 stepDelay, bool faceLeft);
    void MakeCompanion(const tbVector3& at);
    void CollectFleeingNpcs();
    void UpdateFleeingNpcs(f32 dt);

    // The dance (VudiNPCDance.cpp).
    void RunDance();
    void DanceStep();
    void DanceStepAfterCredits();
    void RunFigure();
    void RunIntroFigure(NPCEntity* owner, bool first, bool post);
    void RunWalkIn(NPCEntity* owner, f32 dt);
    void RunTurnFigure(NPCEntity* owner, bool first);
    void RunFaceFigure(NPCEntity* owner, bool first, f32 dt);
    void Sway();

    // Members, in the order the host keeps them.
    tbSoundHandle m_spareSound;
    tbAnimComponent* m_bottleAnim = nullptr;
    f32 m_beatRate = 3.0f;
    f32 m_drinkTimer = 0.0f;
    tbSoundHandle m_loopSound;
    uint8 m_runBackDevove = 0;
    uint8 m_runBackVudi = 0;
    uint8 m_fourthTalk = 0;
    uint8 m_leverStuckSound = 0;
    uint8 m_leverRestore = 0;
    f32 m_pushTimer = 0.0f;
    // The dance.
    int32 m_nextFigure = -1;
    int32 m_beatsLeft = 0;
    f32 m_goalTime = 0.0f;
    int32 m_stepIndex = 0;
    int32 m_repeatCount = 0;
    f32 m_musicOffset = 0.0f;
    f32 m_musicTime = 0.0f;
    f32 m_prevMusicTime = 0.0f;
    f32 m_phaseOffset = 0.0f;
    int32 m_beatCount = 0;
    f32 m_beatClock = 0.0f;
    int32 m_halfBeatCount = 0;
    uint8 m_beatCrossed = 0;
    uint8 m_achievementGiven = 0;
    tbTween m_danceTween;
    int32 m_talkEndFrames = 0;
    uint8 m_sixthTalk = 0;
    uint8 m_hadKey = 0;
    uint8 m_zidevLeaves = 0;
    uint8 m_above = 0;
    tbActorRef m_pZidev;
    tbActorRef m_pFalkes;
    tbActorRef m_minions[2];
    f32 m_minionDelay[2] = {};
    tbShapeDraw* m_shapeDraw = nullptr;
    f32 m_timer = 0.0f;
    int32 m_leverTries = 0;
    int32 m_leverSounds = 0;
    tbActorRef m_pEssence;
    tbActorRef m_pLastEssence;
    uint8 m_essenceOffered = 0;
    uint8 m_essenceSpawned = 0;
    int32 m_campfireBossId = 0;
    tbVector3 m_homePos;
    f32 m_lastDt = 0.0f;
    tbAnimComponent* m_exclamation = nullptr;
    tbStateComponent m_danceState;
    int32 m_afterTransition = 1;
    uint8 m_firstUpdate = 1;
    tbShape m_roomShape;
    f32 m_riseTime = 0.0f;
    tbTween m_panTween[2];
    tbVector3 m_panStart;
    tbVector3 m_panEnd;
    tbActorRef m_pillars[kPillarCount];
    uint32 m_dialogueFlagBit = 0;
    uint8 m_reached = 0;
    uint8 m_zidevWalk = 0;
    const char* m_sceneKey = nullptr;
    const char* m_pendingKey = nullptr;
    tbStateComponent m_state;
    tbTween m_stateTween;
    int32 m_scene = kScene_Shop;
    tbAnimComponent* m_pAnim = nullptr;
    tbAnimComponent* m_pTableAnim = nullptr;
    tbAnimComponent* m_pLeverAnim = nullptr;
    tbAnimComponent* m_pEffectAnim = nullptr;
    f32 m_leverFlashTimer = 0.0f;
    int32 m_flashCount = 0;
    f32 m_flashInterval = 0.0f;
    f32 m_coinTimer = 0.0f;
    uint8 m_coinCount = 0;
    uint8 m_skip = 0;
    f32 m_skipTimer = 0.0f;
    // The townsfolk that run off in the ending.
    int32 m_fleeCount = 0;
    tbActorRef m_fleeNpc[kFleeMax];
    tbVector3 m_fleeStart[kFleeMax];
    tbVector3 m_fleeWait[kFleeMax];
    uint8 m_fleePhase[kFleeMax] = {};
    uint8 m_fleeFacingLeft[kFleeMax] = {};
    tbVector3 m_fleeVelocity[kFleeMax];
    tbCameraShakeRandom* m_endlessShake = nullptr;
    tbTween m_shakeTween;
    tbTween m_castleTween;
    tbVector3 m_castleOffset;
    tbActorRef m_chestMerchant;
    int32 m_paletteSteps = 0;
    f32 m_paletteTimer = 0.0f;
    tbActorRef m_itemPickup;
    tbAnimComponent* m_endAnim = nullptr;
    f32 m_giftTimer = 0.0f;
    tbActorRef m_companion;
    tbAnimComponent* m_companionAnim = nullptr;
    f32 m_walkTimer = 0.0f;
    uint8 m_layersHidden = 0;
    uint8 m_saveRequested = 0;
    int32 m_stillCount = 0;
    uint8 m_walking = 0;
    uint8 m_playerWaitTold = 0;
    uint8 m_zidevMissingTold = 0;
    uint8 m_falkesWalkDone = 0;
    int32 m_prevZidevFrame = -1;
    int32 m_prevSpeakerFrame = -1;
    f32 m_musicOverride = -1.0f;
};
