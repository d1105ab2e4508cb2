#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class AnimTrailComponent;
class tbActorComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// The reaper campaign's tower hub. On the first arrival from the plains the hesmalin appears
/// in lightning, speaks and vanishes; a hero who idles at his locket long enough sees a comet
/// fly past; and a hero who comes back from a death at the hub's start watches the dark rival
/// (or an acolyte) walk off before he gets control again.
class TowerHubScene : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 274;
    enum State : int32 {
        kState_Idle = 1,
        kState_IntroWait = 2,
        kState_Apparition = 3,
        kState_Dialogue = 4,
        kState_Vanish = 5,
        kState_TowerFall = 6,
    };
    /// The intro has been seen.
    static constexpr uint64 kProgress_IntroSeen = 0x800000;
    /// The rival knight has broken the mirror's glass; the unlock bit opens the tower.
    static constexpr uint32 kDialogue_RivalSeen = 0x2000;
    static constexpr uint32 kDialogue_TowerUnlocked = 0x80000;
    /// Stage bits 1 to 8 of the progress word, and how many of them open the tower.
    static constexpr uint64 kStageMask = 510;
    static constexpr uint32 kStageCount = 8;
    static constexpr int32 kDevSelect_Intro = 102;
    static constexpr int32 kCometAchievement = 84;

    /// The boss scene the hub's mirror starts when it is built: none, the dark rival, the rival
    /// knight's burst-in or the radar boss (the developer selector's values for them).
    enum BossScene : int32 { kBoss_None = 0, kBoss_Rival = 105, kBoss_Knight = 109, kBoss_Radar = 112 };
    static constexpr uint32 kDialogue_KnightScene = 0x80000;

    TowerHubScene(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 unused);
    ~TowerHubScene() override;
    TowerHubScene(const TowerHubScene&) = delete;
    TowerHubScene& operator=(const TowerHubScene&) = delete;

    void OnEnterState() override;
    void UpdateState() override;

    /// The tower fall shows the dark rival rather than an acolyte: he has broken the glass and
    /// the tower is not yet open to the hero.
    static bool IsRivalWalker();
    /// The boss scene, first match: the rival again while his visit holds the acolyte
    /// (`rivalHolds`) or in his challenge state, then the developer selector's rival or radar,
    /// then the knight's burst-in (by the selector, or once all stages are cleared and his scene
    /// has not run).
    static int32 ChooseBossScene(bool rivalHolds, int32 gameState, int32 selector, uint64 progressFlags,
                                 uint32 dialogueFlags);
    /// The encounter state whose boss the tower's preload loads: 102 for the knight's burst-in,
    /// 105 for the dark rival, -1 for none (the radar boss brings his own).
    static int32 GetTowerEncounter();
    /// Answers the asset manager's tower preload.
    static void InstallHooks();

    /// The hesmalin's apparition comes from the bosses' area, which installs its maker: `spawn`
    /// places her at `at`, turned toward `faceX`, as a child of `parent`; `vanish` sends her
    /// into her vanishing burst.
    struct ApparitionHooks {
        tbActor* (*spawn)(tbEnv* env, const tbVector3& at, f32 faceX, tbActor* parent) = nullptr;
        void (*vanish)(tbActor* apparition) = nullptr;
    };
    static ApparitionHooks& Apparition();

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbActor* GetHesmalin() const { return m_hesmalin; }
    tbActor* GetComet() const { return m_cometRef.Get(); }
    bool IsCometSepia() const { return m_cometSepia; }
    tbActor* GetWalker() const { return m_walkerRef.Get(); }
    AnimTrailComponent* GetWalkerTrail() const { return m_walkerTrail; }
    bool IsWalking() const { return m_walking; }
    bool IsLightningDone() const { return m_lightningDone; }

private:
    tbVector3 Marker(const char* name) const;
    void UpdateComet();
    void ResetLightning();
    void FlickerLightning();
    void EnterTowerFall();
    void UpdateTowerFall(f32 dt);
    void StartWalking();

    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbActor* m_hesmalin = nullptr;
    bool m_lightningDone = false;
    tbActorComponent* m_comet = nullptr;
    tbActorRef m_cometRef;
    bool m_cometSepia = false;
    tbActorComponent* m_walker = nullptr;
    tbActorRef m_walkerRef;
    AnimTrailComponent* m_walkerTrail = nullptr;
    bool m_walking = false;
    tbVector3 m_walkStart;
    tbTween m_walkTween;
};
