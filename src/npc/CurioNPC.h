#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCEntity.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundHandle.h"

class DialogueManager;
class NPCComponent;
class Player;
class RedSkeletonDancer;
class tbGameFlowTransitionFade;
struct SaveData;
class tbSoundComponent;

/// The keeper of the reaper campaign's curio shop. His shop sells challenges, not goods: item
/// 149 + n starts curio challenge n, for which he jumps with the hero into the skull pile and a
/// keeper placed at that challenge's area meets the hero there. He also buys the hero's gold
/// skulls (500 money each), tosses them onto the skull pile, meets the hero back at the hub,
/// and in the ending vignette paces about and jumps out of view. Once the hero brings back all
/// the curios he raises his bride from the skull pile, and the two dance to the music at the
/// dance challenge's area while red skeletons join in and pieces rain down.
class CurioNPC : public NPCEntity, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 307;
    static constexpr int32 kChallengeCount = 13;
    static constexpr int32 kMarkerTypeCount = 2;
    enum MarkerType : int32 { kMarker_Start = 0, kMarker_End = 1 };
    static constexpr int32 kChallenge_Dance = 11;
    static constexpr int32 kChallenge_Armor = 12;
    /// The challenge word's values besides a running challenge's index.
    static constexpr int32 kNoChallenge = -1;
    static constexpr int32 kBackFromChallenge = -2;
    static constexpr int32 kBackFromFirstDance = -3;
    static constexpr int32 kBackFromDance = -4;
    /// The shop's first challenge item.
    static constexpr int32 kFirstChallengeItem = 149;
    static constexpr int32 kSkullPrice = 500;
    static constexpr int32 kMaxTossedPieces = 10;
    static constexpr uint32 kReaperPlayerType = 2;
    static constexpr uint32 kDialogue_Met = 0x1;
    static constexpr uint32 kDialogue_Reunited = 0x200;
    static constexpr uint32 kDialogue_ArmorDone = 0x40000;
    static constexpr uint32 kReuniteCollectables = 80;
    static constexpr uint32 kArmorCollectables = 100;
    static constexpr int32 kFirstCurioSlot = 13, kLastCurioSlot = 23;
    static constexpr uint32 kCurioCount = 11;
    /// The checkpoint ids this keeper writes: a drop into a challenge, the curio door.
    static constexpr int32 kCheckpoint_Challenge = -4;
    static constexpr int32 kCheckpoint_Door = -2;
    static constexpr int32 kEndingState = 308;
    /// The dance's skeletons and falling pieces: at most six dancers, 44 rounds of five pieces.
    static constexpr int32 kDancerSlots = 6;
    static constexpr int32 kMostDebrisRounds = 44;

    enum State : int32 {
        kState_Hub = 0,
        kState_SkullsPaid = 1,
        kState_Toss = 2,
        kState_Revive = 3,
        kState_Bought = 4,
        kState_JumpIn = 5,
        kState_AreaWait = 6,
        kState_DropIn = 7,
        kState_WalkAside = 8,
        kState_ChallengeRun = 9,
        kState_Done = 10,
        kState_DanceIntro = 11,
        kState_Dance = 12,
        kState_DanceOutro = 13,
        kState_ArmorWalkIn = 14,
        kState_ArmorTalk = 15,
        kState_ArmorLeave = 16,
        kState_BackWait = 17,
        kState_BackPop = 18,
        kState_BackTalk = 19,
        kState_EndingPace = 21,
        kState_EndingWalk = 22,
        kState_EndingJump = 23,
        kState_Warp = 20,
    };

    static const char* const s_curioChallengeNames[kChallengeCount];
    static const char* const s_curioMarkerTypeNames[kMarkerTypeCount];

    CurioNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~CurioNPC() override;
    CurioNPC(const CurioNPC&) = delete;
    CurioNPC& operator=(const CurioNPC&) = delete;

    void OnEvent(int32 code) override { (void)code; }
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The running challenge word of the session (player 0's record).
    static int32& CurioChallenge();
    /// The challenge a purchase of `itemId` starts, or -1 when the item starts none.
    static int32 ChallengeOfPurchase(int32 itemId);
    /// What a "skullGold" payment does with `coins` gold skulls: the skulls paid and those
    /// left. One is kept back for the revival while 100 stage collectables are counted and the
    /// bride is not reunited.
    static void PaySkulls(uint32 coins, uint32 stageCollectables, bool reunited, uint32* paid, uint32* left);
    /// How many pieces a toss count throws.
    static int32 TossedPieces(uint32 tossCount);
    /// The talk key and whether the shop opens, for this save.
    struct Talk {
        const char* key;
        bool shopOpen;
        bool excited;
        /// The gold-skull word the talk writes into the level state; -1 none.
        int32 goldWord;
    };
    static Talk ChooseTalk(const SaveData& slot);

    /// The level marker "cc_<challenge>_<type>"; the zero vector (a missing marker) when the
    /// level lacks it or the type or index is out of range.
    tbVector3 GetChallengeMarker(int32 markerType, int32 challengeIndex) const;
    void RefreshDialogue();
    void SpawnBride();
    void SetSkullPilesJiggle(bool jiggle);
    void RemoveHealthOrbs();

    /// The dance section the music time `musicTime` (seconds) lies in.
    static int32 DanceSectionAt(f32 musicTime);
    /// A beat: the music time went from `previous` to `now` across a whole second.
    static bool IsBeat(f32 previous, f32 now, f32 phase);
    /// The controller light's pulse at the music time.
    static uint32 DanceLightColour(f32 musicTime);
    /// One frame of the dance, led by the music's play position.
    void UpdateDance(f32 dt);
    /// The falling pieces and the skeleton dancers of the dance's busiest sections.
    void UpdateDanceSpawns(f32 dt);
    /// Leads the dance by this clock (seconds) instead of the music's position; negative
    /// follows the music again.
    void SetMusicClock(f32 seconds) { m_musicClock = seconds; }
    int32 GetDanceSection() const { return m_danceSection; }
    int32 GetBeatCount() const { return m_beatCount; }
    f32 GetMusicTime() const { return m_musicTime; }
    f32 GetSwingSpeed() const { return m_swingSpeed; }
    int32 GetDancerCount() const { return m_dancerCount; }
    int32 GetDebrisRounds() const { return m_debrisRounds; }
    RedSkeletonDancer* GetDancer(int32 slot) const;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    uint32 GetTossCount() const { return m_tossCount; }
    int32 GetLastTossed() const { return m_lastTossed; }
    NPCEntity* GetBride() const { return static_cast<NPCEntity*>(m_bride.Get()); }
    bool IsBrideFollowing() const { return m_brideFollows; }

private:
    Player* Hero() const;
    void Say(const char* key);
    void EnterToss();
    /// Moves the hero and his body to `at`, at rest.
    static void PutHero(Player* hero, const tbVector3& at);
    static f32 HeroHalfHeight(const Player* hero);
    void UpdateToss(bool waitForLine);
    void UpdateHub(f32 dt);
    void Toss();
    void SetTossCount(uint32 count);
    void UpdateJourney(f32 dt);
    /// Jumps into the pile with the hero, the bride after him, and warps away.
    void UpdateJumpIn(f32 dt, f32 t, Player* hero, int32 challenge);
    void UpdateBrideJump(NPCEntity* bride, f32 dt, f32 t);
    /// Lands in the challenge's area, the hero spinning down after him, and gives the start line.
    void UpdateDropIn(f32 t, Player* hero, int32 challenge, DialogueManager& dialogue);
    /// Stops the hero when he comes to talk or runs past; the dialogue's end completes the challenge.
    void UpdateChallengeRun(Player* hero, NPCComponent& talk, DialogueManager& dialogue);
    void UpdateWarp(f32 dt);
    void Warp();
    void DeleteFades();
    void EnterArmorWalkIn();
    void UpdateArmorWalkIn(f32 dt);
    void UpdateArmorTalk(f32 dt);
    void EnterArmorLeave();
    void UpdateArmorLeave(f32 dt);
    /// The skulls paid: he says what the collection now earns, then tosses.
    void UpdateSkullsPaid(const SaveData& slot, bool reunited);
    /// Back from a challenge: he and the hero pop out of the skull piles, the bride with them.
    void UpdateBackPop(Player* hero, f32 t);
    /// At the ending he paces alone (not with his bride) until the camera finds him.
    void UpdateEndingPace(f32 dt, bool reunited);
    /// Hands the hero the pickup `pickupItem` and poses him with `posedItem`.
    void GiveArmorItem(int32 pickupItem, int32 posedItem);
    void EnterRevive();
    void EnterDropIn();
    void EnterHub(NPCComponent& talk, const SaveData& slot);
    void EnterBought(NPCComponent& talk, Player* hero);
    void EnterBackWait(Player* hero);
    void EnterBackTalk(NPCComponent& talk, const SaveData& slot);
    void EnterJumpIn(NPCComponent& talk, Player* hero);
    void EnterChallengeRun(NPCComponent& talk, Player* hero);
    void UpdateRevive(f32 dt);
    void StartReviveTween(uint32 curve, f32 seconds);
    void EnterDanceIntro();
    void UpdateDanceIntro(f32 dt);
    /// Drops `who` by its velocity onto the floor this keeper was placed on.
    void FallToFloor(NPCEntity* who, tbVector3& velocity, f32 gravity, f32 cap, int32 landSound, f32 dt);
    void EnterDance();
    void UpdateDanceState(f32 dt);
    void StopDanceMusic();
    void EnterDanceOutro();
    void UpdateDanceOutro();
    void EnterDanceSection(int32 section);
    void LeaveDanceSection(int32 section);
    void UpdateDanceSection(f32 dt);
    void UpdateSwing(f32 dt);
    /// The keeper and the bride go back to "idle" once their sequences ran their loops.
    void SettleRanOut();
    tbVector3 CameraPosition() const;
    f32 CameraTop() const;

    uint32 m_goldSeen = 0;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    f32 m_talkDelay = 0.0f;
    tbVector3 m_spawnPosition;
    f32 m_paceTimer = 0.0f;
    uint32 m_tossCount = 0;
    int32 m_lastTossed = 0;
    /// The bride belongs to the screen; the keeper takes her with him when he goes.
    tbActorRef m_bride;
    bool m_brideFollows = false;
    bool m_followUp = false;
    bool m_lineStarted = false;
    tbVector3 m_paceCentre;
    tbVector3 m_velocity;
    tbGameFlowTransitionFade* m_fades[2] = {nullptr, nullptr};
    int32 m_fadeSlot = 0;
    int32 m_warpFrom = 0;

    int32 m_armorStep = 0;
    bool m_armorArrived = false;

    // The revival and the dance.
    bool m_reviveSaid = false;
    tbTween m_reviveTween;
    tbVector3 m_tweenStart, m_tweenEnd;
    tbVector3 m_brideVelocity;
    f32 m_brideGravity = 0.0f;
    tbActorRef m_dancers[kDancerSlots];
    int32 m_dancerCount = 0;
    f32 m_dancerTimer = 0.0f;
    f32 m_debrisTimer = 0.0f;
    int32 m_debrisRounds = 0;
    tbSoundHandle m_music;
    f32 m_musicClock = -1.0f;
    f32 m_musicTime = 0.0f, m_prevMusicTime = 0.0f, m_musicOffset = 0.0f;
    int32 m_danceSection = -1;
    f32 m_beatPhase = 0.0f;
    int32 m_beatCount = 0;
    bool m_beat = false;
    f32 m_swingSpeed = 0.0f, m_swingDirection = 1.0f;
};
