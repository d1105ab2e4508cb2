#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "frontend/StartToSkip.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class gkEnv;
class gkEnvBanner;
class gkEnvPlayer;
class HesmalinNPC;
class NPCEntity;
class tbAnimComponent;
class tbShapeDraw;
class tbSoundComponent;
class tbSpawnPoint;
class VovaNPC;

/// The flashback levels between the reaper's stages, in the sepia tower with Vova: the intro
/// walk to the camp, the caltrops gift before the shield stage, the hero's death and rise, and
/// the epilogue at the camp fire. One actor per level plays the episode of the game state.
class SepiaScene final : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 273;
    static constexpr int32 kSparkSlots = 64;
    static constexpr const char* kVovaLayer = "collision_hard_vova";
    static constexpr const char* kEndMarker = "endScene";
    static constexpr f32 kIntroStrip = 12.8f;
    static constexpr f32 kShieldStrip = 25.6f;
    static constexpr f32 kBesideHero = 4.0f;
    static constexpr f32 kBannerRelease = 0.5f;
    static constexpr f32 kRestTime = 1.0f;
    static constexpr f32 kRestReach = 0.3f;
    static constexpr int32 kCaltropsItem = 160;
    static constexpr int32 kCaltropsSubWeapon = 24;
    static constexpr uint32 kDialogue_IntroSeen = 0x10, kDialogue_ShieldSeen = 0x20, kDialogue_DeathSeen = 0x40;
    static constexpr uint32 kDialogue_CaltropsGiven = 0x400000;
    static constexpr uint32 kCollected_Caltrops = 0x1000000;
    static constexpr const char* kLocketBundle = "playerDevedid/locket.anb";
    static constexpr const char* kScytheBundle = "playerDevedid/daveravEruzarJSActor.anb";
    static constexpr const char* kEndBundle = "levels/tilesets_v2/sepia/animatedTiles/theEndDevedid.anb";
    static constexpr const char* kDevedidName = "devedid";
    static constexpr f32 kLocketZ = -1.9000001f, kScytheZ = -2.9f;
    static constexpr f32 kSparksFrom = 1.45f, kSparksUntil = 4.9f;
    static constexpr f32 kEndInputFrom = 5.0f;

    enum Episode : int32 { kEpisode_Intro = 0, kEpisode_Shield = 1, kEpisode_Death = 2, kEpisode_Epilogue = 3 };
    enum State : int32 {
        kState_IntroWalkIn = 2,
        kState_IntroBanner = 3,
        kState_IntroRest = 4,
        kState_IntroSit = 5,
        kState_IntroLeave = 6,
        kState_ShieldCamp = 7,
        kState_ShieldGift = 8,
        kState_ShieldBanner = 9,
        kState_DeathHold = 12,
        kState_DeathVova = 13,
        kState_DeathPause = 14,
        kState_DeathStrike = 15,
        kState_DeathIntro = 16,
        kState_DeathThrow = 17,
        kState_DeathImpact = 18,
        kState_DeathScytheSpin = 19,
        kState_DeathTransform = 20,
        kState_DeathGetScythe = 21,
        kState_DeathLocketBack = 22,
        kState_DeathOutro = 23,
        kState_DeathLeave = 24,
        kState_EpilogueCamp = 25,
        kState_EpiloguePause = 26,
        kState_EpilogueThrow = 27,
        kState_EpilogueArc = 28,
        kState_EpilogueCatch = 29,
        kState_EpilogueTalk = 30,
        kState_EpilogueEnd = 31,
    };

    /// The episode a game state plays; any state outside the sepia ones plays the intro.
    static int32 EpisodeForState(int32 gameState);
    static int32 FirstState(int32 episode);

    SepiaScene(tbEnv* env, tbSpawnPoint* spawnPoint);
    ~SepiaScene() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// Saves and fades to the next hub state; later calls in the same scene do nothing.
    void Leave();

    int32 GetEpisode() const { return m_episode; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    StartToSkip& GetSkip() { return m_skip; }
    bool HasLeft() const { return m_left; }
    bool IsVovaPlaced() const { return m_vovaPlaced != 0; }
    bool IsFromTally() const { return m_fromTally != 0; }
    bool IsStopPending() const { return m_stopPending != 0; }
    f32 GetRestTimer() const { return m_restTimer; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetEndMarker() const { return m_endMarker; }
    gkEnvBanner* GetBanner() const { return m_banner; }
    bool IsBannerRunning() const { return m_bannerRunning; }
    VovaNPC* GetVova() const { return m_vova; }
    HesmalinNPC* GetHesmalin() const { return m_hesmalin; }
    NPCEntity* GetDevedid() const { return m_devedid; }
    tbAnimComponent* GetLocket() const { return m_locket; }
    tbAnimComponent* GetScythe() const { return m_scythe; }
    tbAnimComponent* GetEndSprite() const { return m_endSprite; }
    int32 GetLiveSparks() const;

private:
    gkEnv* Screen() const;
    tbShape CameraBounds() const;
    tbShape LeftStrip(f32 width) const;
    tbVector3 CameraPosition() const;
    void Dialogue(const char* key);
    bool DialogueDone() const;
    void PlaySound(int32 event, f32 volume = -1.0f);
    void Shake(f32 magnitude, f32 seconds);
    /// The level's Vova; null (noted once) when the level has none, and his steps are skipped.
    VovaNPC* FindVova();
    void PlaceVovaBesideHero();
    void VovaPlay(const char* name, int32 loops);
    bool VovaRunOut() const;
    void StartBanner();
    void RemoveBanner();
    void StartLevelMusic();
    void ArmPlayersOnFirstEntry();
    void EndPlayerEntries();
    void FaceAllToVova();
    /// Every active player whose sprite ran out in "sittingIntro" stands idle.
    void IdleAfterSitting();

    void EnterIntro(int32 state);
    void UpdateIntro(int32 state);
    void UpdateRest(f32 dt);
    void EnterShield(int32 state);
    void UpdateShield(int32 state);
    void AfterCampTalk();
    void EnterDeath(int32 state);
    void EnterDeathThrow();
    void EnterDeathImpact(const tbVector3& hero);
    void UpdateDeath(int32 state, f32 dt);
    void UpdateThrow();
    void UpdateImpact(f32 dt);
    void UpdateTransform(f32 dt);
    void UpdateLocketBack(f32 dt);
    void SpawnSpark(const tbVector3& at);
    void ClearSparks();
    void EnterEpilogue(int32 state);
    void UpdateEpilogue(int32 state, f32 dt);
    void UpdateArc(f32 dt);
    bool EndPressed() const;
    tbAnimComponent* AddSprite(const char* bundle, const char* sequence, f32 z);
    void PlaceSprite(tbAnimComponent* sprite, const tbVector3& at);
    tbVector3 SpritePosition(const tbAnimComponent* sprite) const;
    void StepScythe(f32 dt);
    /// Both locket tweens advance and the locket stands where they put it.
    tbVector3 StepLocket(f32 dt);

    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    StartToSkip m_skip;
    int32 m_episode = kEpisode_Intro;
    tbVector3 m_centre;
    tbVector3 m_home;
    VovaNPC* m_vova = nullptr;
    gkEnvBanner* m_banner = nullptr;
    bool m_bannerRunning = false;
    tbVector3 m_endMarker;
    uint8 m_vovaPlaced = 0;
    uint8 m_adjusted = 0;
    uint8 m_stopPending = 0;
    uint8 m_fromTally = 0;
    f32 m_restTimer = 0.0f;
    bool m_restShown = false;
    bool m_left = false;
    bool m_vovaMissingTold = false;

    HesmalinNPC* m_hesmalin = nullptr;
    NPCEntity* m_devedid = nullptr;
    tbAnimComponent* m_locket = nullptr;
    tbAnimComponent* m_scythe = nullptr;
    tbAnimComponent* m_endSprite = nullptr;
    tbShapeDraw* m_flash = nullptr;
    f32 m_flashTimer = 0.0f;
    f32 m_sparkTimer = 0.3f;
    tbActorRef m_sparks[kSparkSlots];
    tbTween m_tweenS, m_tweenX, m_tweenY, m_tweenW;
    tbVector3 m_scytheStart, m_scytheEnd;
    tbVector3 m_locketStart, m_locketEnd;
};
