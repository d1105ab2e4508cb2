#pragma once

#include "core/tbTypes.h"
#include "npc/ShipCrewBehavior.h"

/// A vevavuzu of the airship ("shipVevavuzuGuy"): away until the vevavuzu king's skiff comes,
/// turning the winch at the hub's speed while the skiff is pulled up, standing by afterwards, and
/// running to and fro in the ending fly-by.
class ShipVevavuzuGuyBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(ShipVevavuzuGuyBehavior)

public:
    enum State : int32 { kState_Absent = 0, kState_Stand = 1, kState_Winch = 2, kState_FlyByRun = 3 };
    /// The slot's progress bit of the skiff's arrival and the dialogue bit of the winch scene done.
    static constexpr uint64 kProgress_SkiffArrived = uint64(1) << 22;
    static constexpr uint32 kDialogue_WinchDone = 1u << 11;
    /// The scene override that plays the winch scene.
    static constexpr int32 kSceneOverride_Winch = 122;

    explicit ShipVevavuzuGuyBehavior(const Context& context);
    ~ShipVevavuzuGuyBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// In the fly-by he then only ever faces right.
    void SetFaceRightOnly(bool only) { m_faceRightOnly = only; }
    /// True when the winch scene is to play: the skiff arrived and the scene is not done, or
    /// the developer asked for it.
    static bool WinchScenePending();

private:
    bool m_faceRightOnly = false;
};
