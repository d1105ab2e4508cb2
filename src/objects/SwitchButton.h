#pragma once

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
class tbPhysicsComponentBox2D;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// A pressure button of a numbered switch channel: while something presses it, it adds one to
/// the channel's pressed count, so that two buttons of one number hold the channel together.
/// Only the first press and the last release of a number freeze the screen for a beat.
/// "S" makes it a solid block button; "ID" is its number (0..9; any other leaves it inert).
class SwitchButton : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 231;
    enum State : int32 { kState_Up = 0, kState_Down = 2 };
    enum Orientation : int32 { kOrient_Up = 0, kOrient_Right = 1, kOrient_Left = 2, kOrient_Down = 3 };
    static constexpr const char* kBundle = "objects/switchBlockButton.anb";
    static constexpr f32 kAnimDepth = -0.9f;
    static constexpr f32 kBlockHalf = 0.8f;
    static constexpr f32 kBlockShift = 1.6f;
    static constexpr uint32 kBodyCategory = 4;
    static constexpr uint32 kPresserCategory = 8;
    static constexpr f32 kSideBoxScale = 0.75f, kSideBoxShift = 0.2f;
    static constexpr f32 kDownRelease = 0.15f, kRelease = 1.0f / 60.0f;
    static constexpr f32 kFreezeTime = 0.1f;
    static constexpr int32 kSoundClick = 146;
    static constexpr int32 kSoundSwitch = 250;

    SwitchButton(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, f32 rotation);
    ~SwitchButton() override;

    void OnEnterState() override;
    void UpdateState() override;
    uint32 GetHitFlags(const AttackData& attack) override;

    static int32 OrientationOf(f32 rotation);
    bool IsPressed() const;
    bool IsInert() const { return m_pManager == nullptr; }
    bool IsDown() const { return m_down; }
    int32 GetSwitchId() const { return m_switchId; }
    int32 GetOrientation() const { return m_orientation; }
    int32 GetState() const { return m_state.GetState(); }
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }

    /// The platform ridden ("PLATFORM"), once found.
    tbActor* GetPlatform() const { return m_platform.Get(); }

private:
    void RidePlatform(f32 dt);
    void SignalClick(int32 lastCount, int32 below);

    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
    tbPhysicsCharacterBox2D* m_character = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    SwitchManager* m_pManager = nullptr;
    int32 m_orientation = kOrient_Up;
    int32 m_switchId = 0;
    f32 m_releaseTimer = 0.0f;
    bool m_down = false;
    const char* m_platformName = nullptr;
    tbActorRef m_platform;
    tbVector3 m_platformOffset;
    f32 m_rotation = 0.0f;
};
