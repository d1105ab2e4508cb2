#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundHandle.h"
#include "world/tbCameraShakeRandom.h"

class ShopMenu;
class VevavuzuFish;
class gkWorld;
class tbAnimComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// The pond king, the large NPC of the pond level: he rises out of the water for a hero who
/// owns a chalice, talks, sells ichor from his shop, pours what was bought into the hero's
/// chalice by spitting drops, dances to music with his troupe of pond fish, and scolds a hero
/// who fishes in his pond. Placed in another level, he plays the reaper campaign's acolyte
/// scene or leads a fish performance. The dances run on a music clock read from the dance
/// music's play position and on the beats found in it; their timelines are tables.
class VevavuzuZovaNPC final : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 177;
    static constexpr int32 kFishCount = 64;
    /// The fish placed where the pond's offsets say; the rest rest at the water.
    static constexpr int32 kPlacedFish = 6;
    static constexpr int32 kPurchaseMax = 2;
    static constexpr const char* kBundle = "NPCs/vevavuzuZova.anb";
    static constexpr int32 kMusic_Pond = 12, kMusic_Dance = 58, kMusic_DanceAlt = 71, kMusic_Alchemist = 536;
    static constexpr int32 kFlag_DanceAltMusic = 153;
    static constexpr uint32 kDialogue_Danced = 0x200, kDialogue_Risen = 0x400, kDialogue_Pandemonium = 0x10000000;
    static constexpr int32 kItem_Pandemonium = 30;
    /// The music clock falls back to the performance clock after this many updates without
    /// the play position moving.
    static constexpr int32 kStallUpdates = 120;

    enum State : int32 {
        kState_Start = 0,
        kState_Absent = 1,
        kState_Wait = 2,
        kState_Rise = 3,
        kState_Idle = 4,
        kState_Talk = 5,
        kState_Shop = 6,
        kState_NothingBought = 7,
        kState_FirstPurchase = 8,
        kState_HopUp = 9,
        kState_Hang = 10,
        kState_Drop = 11,
        kState_Dance = 12,
        kState_ShortDance = 13,
        kState_AlchemistDance = 14,
        kState_PourWindUp = 15,
        kState_Pour = 16,
        kState_AfterPour = 17,
        kState_DanceOver = 18,
        kState_Fished = 19,
        kState_Angry = 20,
        kState_StaySafe = 21,
        kState_Still = 22,
        kState_ReaperScene = 23,
        kState_ReaperSpit = 24,
        kState_Gooped = 25,
        kState_Transformed = 26,
        kState_PerformanceSetUp = 27,
        kState_Performance = 28,
        kState_PerformanceWindUp = 29,
        kState_PerformanceSpit = 30,
    };

    VevavuzuZovaNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~VevavuzuZovaNPC() override;

    static VevavuzuZovaNPC* s_instance;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void UpdateStart(const int32 gameState);
    void UpdateRise(const f32 dt, const f32 t);
    void UpdateShop();
    void UpdateHopUp(const f32 dt, const f32 t, const bool alchemist);
    void UpdateDrop(const f32 dt);
    void UpdatePour(const f32 t, const bool alchemist);
    void UpdateAfterPour(const f32 t, const bool alchemist);
    void UpdateReaperScene(const f32 t);
    void UpdateReaperSpit(const f32 t);
    void UpdateWindUp(const f32 t);
    void UpdateDanceOver(const f32 t);
    void UpdateAngry();
    void UpdateGooped(const f32 t);
    void UpdateTransformed();
    void OnExitState() override;

    /// The fishing code's questions: the king idles with no talk and no shop open.
    bool IsIdleForFishing() const;
    /// A catch was landed from his pond: he scolds the hero.
    void OnPondFished();
    bool HasRisen() const { return m_state.GetState() > kState_Rise; }

    /// A draw between the nearest and the farthest depth a jumping fish takes.
    f32 RandomJumpDepth() const;
    /// The music clock passed `t` in this update.
    bool MusicCrossed(f32 t) const { return m_prevMusicTime < t && t <= m_musicTime; }
    /// A temporary fish's one jump: from `x` at `velocity`, launched when `beats` beats have run
    /// out and then `launchDelay` seconds, at `depth` changing by `depthChange`, held `hang`
    /// seconds at its top; a dancer dances on the way.
    struct FishJump {
        f32 x = 0.0f;
        tbVector3 velocity;
        int32 beats = 0;
        f32 depth = 0.0f;
        f32 depthChange = 0.0f;
        f32 hang = 0.0f;
        f32 launchDelay = 0.0f;
        bool dancer = false;

        FishJump WithHang(f32 seconds) const {
            FishJump jump = *this;
            jump.hang = seconds;
            return jump;
        }
        FishJump WithLaunchDelay(f32 seconds) const {
            FishJump jump = *this;
            jump.launchDelay = seconds;
            return jump;
        }
    };
    /// A temporary fish of one jump, a child of the king that goes once it lands.
    VevavuzuFish* SpawnFishJump(const FishJump& jump);
    /// A fountain of sixteen fish in eight mirrored pairs about the pond's centre + `shift`: the
    /// pairs stand `spacing` apart and rise at `vyBase` plus steps of `vyStep`, launched
    /// `delayStep` apart, each hanging `hang` seconds (with `mirror` the first pairs hang less by
    /// their delay), all `beats` beats long at `depth`.
    struct FishFountain {
        f32 spacing = 0.0f, vyStep = 0.0f, hang = 0.0f;
        int32 beats = 0;
        f32 shift = 0.0f, vyBase = 0.0f, delayStep = 0.0f, depth = 0.0f;
        bool mirror = false;
    };
    /// Sixteen temporary fish jumping straight up in eight mirrored pairs.
    void SpawnFishFountain(const FishFountain& fountain);

    void RequestState(int32 state, bool force = false) { m_state.SetState(state, force); }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    ShopMenu* GetShop() const { return m_shop; }
    VevavuzuFish* GetFish(int32 i) const { return i >= 0 && i < kFishCount ? m_fish[i] : nullptr; }
    /// The temporary fish of the dances, those still on their jump.
    int32 CountTemporaryFish() const;
    const tbShape& GetPond() const { return m_pond; }
    const tbVector3& GetHome() const { return m_home; }
    f32 GetMusicTime() const { return m_musicTime; }
    f32 GetMusicOffset() const { return m_musicOffset; }
    int32 GetStallFrames() const { return m_musicStallFrames; }
    int32 GetBeat() const { return m_beat; }
    int32 GetHalfBeat() const { return m_halfBeat; }
    /// Beats and half-beats found since the dance began.
    int32 GetBeatsFound() const { return m_beatsFound; }
    bool HadBeat() const { return m_beatFlag; }
    int32 GetZovaMove() const { return m_zovaMove; }
    int32 GetFishPattern() const { return m_fishPattern; }
    int32 GetPurchase(int32 i) const { return i >= 0 && i < kPurchaseMax ? m_purchases[i] : 0; }
    int32 GetPourIndex() const { return m_pourIndex; }
    int32 GetPourCount() const { return m_pourCount; }
    bool IsPourAfterDance() const { return m_pourAfterDance != 0; }
    f32 GetPerformanceClock() const { return m_performanceClock; }
    f32 GetKingDepth() const;
    const tbSoundHandle& GetMusic() const { return m_music; }

private:
    // Shared per-update work.
    void Prologue();
    void KeyboardLight(uint32 sequence, bool facingLeft);
    void GrowShake(tbAnimComponent* anim, f32 scale);
    void RestoreOffset();
    void PlayStepSound();
    void PlaySound(int32 event, f32 volume);
    void Shake(f32 magnitude, f32 seconds);
    void Play(const char* name, int32 loops, f32 speed, bool restart = true);
    void FrameFlip();
    void SetDepthFraction(f32 f);
    void MoveByTween(f32 dt);
    void StartTween(uint32 curve, f32 seconds);
    void StartMusic(int32 id);
    void Talk(const char* key);
    bool DialogueFinished() const;
    void SetVisible(bool visible);
    void RestFish(int32 state, bool clearTimer);
    void SurfaceFish();
    void TickFish(bool temporary);
    /// Records the shop's purchase report; the shop calls it after each purchase as well.
    void RecordPurchase();
    static void OnShopPurchase(void* owner, ShopMenu& shop);
    void UpdateShopFlag();
    void Pour();
    void SpitAt(const tbVector3& to, int32 ichor, int32 pourFlag, f32 lift, bool noDelivery);
    void TalkTest();
    void UpdateTalk(f32 dt);
    void FindSceneActors(bool reaper);
    void FaceAllPlayersToKing();
    /// x of a fish jump from the pond's left edge (0), right edge (1) or centre (2).
    f32 PondX(int32 from, f32 offset) const;
    /// A pond fish's jump: sinking 4 a second unless told otherwise, no hang, no launch delay.
    static FishJump PondJump(f32 x, f32 vx, f32 vy, int32 beats, f32 depth, f32 depthChange = -4.0f);
    /// Arms pond fish `fish` (of `m_fish`) with `jump`; its dancer flag is for temporary fish only.
    void Jump(int32 fish, const FishJump& jump);

    // The pond dance (states 12 and 13).
    /// Each enters one group of states; false when the state is not in its group.
    bool EnterVisitState(int32 state, bool alchemist, gkWorld* world);
    bool EnterPondState(int32 state, bool alchemist, gkWorld* world);
    void EnterSceneState(int32 state);
    void EnterPondDance(bool shortDance);
    void EnterRise();
    void EnterTalk(const int32 previous, const bool alchemist, gkWorld* world);
    void EnterShop(const bool alchemist);
    void EnterHopUp(const bool alchemist, gkWorld* world);
    void EnterAfterPour(const bool alchemist, gkWorld* world);
    void EnterTransformed();
    void UpdatePondDance(f32 dt);
    void StartPondMove(int32 move);
    struct PondMoveLinks {
        int32 afterHop, afterHang, afterDrop;
        f32 dropAfter;
    };
    void UpdatePondMove(int32 move, f32 dt, const PondMoveLinks& links);
    void QueuePondPattern(int32 pattern, int32 dir);
    void QueuePairsAndRises(int32 pattern, int32 dir, f32 c, bool shortDance);
    void QueueCrossings(int32 dir, f32 c);
    void QueueFiles(int32 dir, f32 c);
    void QueueFan(int32 dir, f32 c);
    void QueueCascade(int32 dir, f32 c, bool shortDance);
    void Alternate(bool second);
    // The alchemist dance (state 14) and the fish performance (28).
    void EnterAlchemistDance();
    void UpdateAlchemistDance(f32 dt);
    void StartAlchemistMove(int32 move);
    void UpdateAlchemistMove(f32 dt);
    void UpdateAlchemist2(const int32 b, const bool beat, bool flipped);
    void UpdateAlchemist3(const int32 b, const bool beat, bool flipped);
    void UpdateAlchemist4(const f32 c, const f32 p, const tbVector3& pos, const int32 b, const bool beat, bool flipped);
    void UpdateAlchemist7(const int32 b, const int32 h, const bool beat, const bool half, bool flipped);
    void UpdateAlchemist8(const int32 b, const bool beat, const bool toFrameZero, bool flipped);
    void UpdateAlchemist9(const int32 b, const bool beat, const bool half, const bool toFrameZero, bool flipped);
    void UpdateAlchemist12(const int32 b, const bool beat, bool flipped);
    void UpdateAlchemist13(const int32 h, const bool half);
    void UpdateAlchemist14(const f32 c, const f32 p, const tbVector3& pos, const int32 b, const bool beat);
    void UpdateAlchemist15(f32 dt, const bool toFrameZero);
    void UpdateAlchemist16(f32 dt, bool flipped);
    void SpawnAlchemistPattern(int32 pattern);
    bool Flip(bool& flipped);
    bool RuleFlip(bool& flipped, int32 beatMax, int32 halfBeatAt);
    void Slide(f32 x, f32 seconds);
    void Bob(bool flip, bool& flipped);
    void EnterPerformance();
    void UpdatePerformance(f32 dt);
    void StartPerformanceMove(int32 move);
    void QueuePerformancePattern(int32 pattern);
    void SetSceneMode(tbActor* actor, int32 mode);

    tbVector3 m_spawnPos;
    uint8 m_firstDance = 0;
    f32 m_bobTimer = 0.0f;
    uint8 m_bobDown = 0;
    int32 m_lastFrame = 0;
    int32 m_lightStep = 0;
    uint32 m_savedLightColor = 0;
    uint8 m_afterPurchase = 0;
    f32 m_musicOffset = 0.0f;
    tbVector3 m_animOffset;
    tbCameraShakeRandom m_shake;
    int32 m_fishPattern = 0;
    int32 m_zovaMove = 0;
    uint8 m_pourAfterDance = 0;
    uint8 m_resetFishAfterPour = 0;
    uint8 m_pandemonium = 0;
    VevavuzuFish* m_fish[kFishCount] = {};
    tbTween m_tween;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbVector3 m_home;
    tbShape m_pond;
    tbVector3 m_moveFrom, m_moveTo;
    ShopMenu* m_shop = nullptr;
    tbSoundHandle m_music;
    f32 m_beatPhase = 0.0f;
    f32 m_musicTime = 0.0f, m_prevMusicTime = 0.0f;
    int32 m_beat = -1, m_halfBeat = -1;
    int32 m_pourIndex = 0;
    int32 m_pourCount = 0;
    int32 m_purchases[kPurchaseMax] = {};
    f32 m_layerDepth = 0.0f;
    f32 m_minJumpDepth = 2.0f;
    f32 m_maxJumpDepth = 11.0f;
    tbActor* m_tilmal = nullptr;
    tbActor* m_sceneActorA = nullptr;
    tbActor* m_sceneActorB = nullptr;
    tbActor* m_vevavuzuL = nullptr;
    tbActor* m_vivavo = nullptr;
    f32 m_noteTimer = 0.0f;
    uint8 m_noteCount = 0;
    f32 m_performanceClock = 0.0f;
    int32 m_dropCount = 0;
    int32 m_musicStallFrames = 0;

    // Per update, from the prologue.
    bool m_beatFlag = false;
    bool m_halfBeatFlag = false;
    f32 m_beatPeriod = 0.3f;
    int32 m_beatsFound = 0;
    /// The alchemist's rise from the deep: 0 rising, 1 risen, 2 hopping, 3 dropping.
    int32 m_risePhase = 0;
    bool m_sceneSearched = false;
    bool m_noWorld = false;
    const char* m_trigger = nullptr;
};
