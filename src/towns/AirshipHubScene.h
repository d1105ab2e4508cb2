#pragma once

#include "core/tbTypes.h"

/// The airship hub's scene as the crew reads it: the running scene (null outside the hub), the
/// attack statics and the ship's destination. The scene's own play (its states, scenes, winch and
/// war room) comes with the hub; until then it is plain state that the hub's level or a test
/// sets. Every query answers safely without a scene: no attack, settled, no destination.
class AirshipHubScene {
public:
    /// The hub's settled state; any other state is a scene in progress.
    static constexpr int32 kState_Settled = 1;
    static constexpr int32 kState_Attack = 3;
    static constexpr int32 kState_AttackAlert = 19;
    /// The destinations the ship can be bound for.
    static constexpr int32 kFirstDestination = 81;
    static constexpr int32 kLastDestination = 95;

    /// Becomes the running scene and makes the extra line ready again.
    AirshipHubScene();
    ~AirshipHubScene();
    AirshipHubScene(const AirshipHubScene&) = delete;
    AirshipHubScene& operator=(const AirshipHubScene&) = delete;

    static AirshipHubScene* s_instance;
    /// The hub chose an attack scene.
    static uint8 s_underAttack;
    /// The hub's one-time scene runs.
    static uint8 s_introSceneActive;
    /// One extra line per visit, shared by the cook and the armour smith.
    static uint8 s_extraLineReady;

    /// True without a scene, so that the crew never waits on an attack that is not there.
    static bool IsAttackCleared();
    /// The hub is in its attack states (19 or 3, or 3 pending); false without a scene.
    static bool IsInAttackPhase();
    /// The hub is in a state other than settled; false without a scene.
    static bool IsNotSettled();
    /// 81-95, or 0 without a scene.
    static int32 GetDestinationId();

    int32 m_hubState = kState_Settled;
    /// -1 when none is pending.
    int32 m_pendingState = -1;
    bool m_attackCleared = false;
    int32 m_destinationId = 0;
    f32 m_winchSpeed = 0.0f;
    f32 m_winchOffset = 0.0f;
    uint8 m_winchDone = 0;
};

/// The developer's scene override: 0 in normal play; the scene menu sets a hub scene number to
/// play that scene whatever the slot says.
extern int32 g_debugSceneOverride;
