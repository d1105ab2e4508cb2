#pragma once

#include "anim/tbTween.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class SwitchManager;
class tbAnimComponent;
class tbSoundComponent;
class tbSpawnPoint;

/// A toggle of a numbered switch channel: a strike flips the channel's toggle value, at most
/// once per update however many strikes land, and its art layer ("ART_LAYER") shows while the
/// channel is on. "DEACTIVATE_TIME" puts it out of reach for that long after each change; in a
/// versus battle with the hazards off nothing of it is built.
class SwitchToggle : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 232;
    enum State : int32 {
        kState_Off = 0,
        kState_On = 1,
        kState_VersusHit = 2,
        kState_Hit = 3,
        kState_Deactivated = 4,
    };
    static constexpr const char* kBundle = "objects/switchBlockButton.anb";
    static constexpr f32 kAnimDepth = 3.0f;
    static constexpr f32 kHitCooldown = 0.25f;
    static constexpr f32 kVersusHitDelay = 1.0f / 60.0f;
    static constexpr f32 kFreezeTime = 0.2f;
    static constexpr f32 kVersusFreezeTime = 0.13333334f;
    static constexpr f32 kHitSoundVolume = 0.75f;
    static constexpr f32 kDeactivateShortening = 0.11666f;
    static constexpr f32 kVersusDeactivateTime = 4.0f;
    static constexpr f32 kRecoilScale = 0.1f;
    static constexpr uint32 kRecoilCurve = 20;
    static constexpr f32 kRecoilSeconds = 0.5f;
    static constexpr int32 kSoundClick = 146;
    static constexpr int32 kSoundSwitch = 250;
    /// Attack types and flags the toggle reads.
    static constexpr int32 kAttack_Spin = 5;
    static constexpr int32 kAttack_Heavy = 26;
    static constexpr int32 kAttack_Pogo = 27;
    static constexpr int32 kAttack_Targeted = 28;
    static constexpr uint32 kAttackFlag_Repeat = 0x2000000;
    static constexpr uint32 kHitFlags_Pogo = 0x40001;
    static constexpr uint32 kIgnoredAttackerType = 444;

    SwitchToggle(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3& extents);
    ~SwitchToggle() override;

    void OnEnterState() override;
    void UpdateState() override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    bool IsInert() const { return m_pManager == nullptr; }
    int32 GetSwitchId() const { return m_switchId; }
    int32 GetState() const { return m_state.GetState(); }
    int32 GetArtLayer() const { return m_artLayer; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }

    /// The platform ridden ("PLATFORM"), once found.
    tbActor* GetPlatform() const { return m_platform.Get(); }

private:
    void RidePlatform(f32 dt);
    bool IsVersus() const;
    bool SignalOn() const;
    void ShowArtLayer(bool on);
    void AddSparkle();

    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    SwitchManager* m_pManager = nullptr;
    int32 m_switchId = 0;
    int32 m_artLayer = -1;
    bool m_hasArtLayer = false;
    bool m_noTarget = false;
    f32 m_deactivateTime = 0.0f;
    bool m_deactivatedOnce = false;
    tbTween m_recoil;
    tbVector3 m_restOffset;
    int32 m_lastOn = kState_Off;
    f32 m_cooldown = 0.0f;
    f32 m_repeatCooldown = 0.0f;
    bool m_spinHit = false;
    f32 m_knockbackX = 1.0f;
    const char* m_platformName = nullptr;
    tbActorRef m_platform;
    tbVector3 m_platformOffset;
    f32 m_rotation = 0.0f;
};
