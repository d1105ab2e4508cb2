#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEvent.h"

class AirshipCrewMember;
class NPCEntity;
class StorybookSceneController;
class tbActor;

/// The base of the king's storybook scene scripts: each script runs its own state machine,
/// driven by the storybook controller that owns it, and the base gathers the airship crew: every
/// NPC whose bundle is a row of the crew table gets an `AirshipCrewMember` that rides with the
/// airship and plays the crew's gestures. Scripts call `Update` at the end of their own.
class StoryBookSceneEvent : public CinemaEvent {
public:
    static constexpr int32 kCrewCount = 18;
    static constexpr int32 kNpcTypeKey = 90;
    static constexpr int32 kWheelTypeKey = 397;
    static constexpr int32 kExclamation = 12;
    static constexpr f32 kAlertHeight = 6.0f;
    static constexpr f32 kAlertStep = 0.1f;

    StoryBookSceneEvent(gkEnv* env, StorybookSceneController* owner);
    ~StoryBookSceneEvent() override;

    /// Keeps dt, searches the crew until one is found, then the wheel until it is.
    void Update(float dt) override;

    void SetCrewIdle();
    void SetCrewWave();
    void SetCrewCheer();
    /// An exclamation over every crew member, each 0.1 s after the one made before it.
    void ShowCrewAlerts();
    /// The draw depth of every crew member's anim.
    void SetCrewDepth(f32 depth);

    StorybookSceneController* GetController() const { return m_controller; }
    bool IsCrewSearched() const { return m_crewSearched; }
    AirshipCrewMember* GetCrew(int32 row) const { return (row >= 0 && row < kCrewCount) ? m_crew[row] : nullptr; }
    NPCEntity* GetCrewNpc(int32 row) const { return (row >= 0 && row < kCrewCount) ? m_npcs[row] : nullptr; }
    tbActor* GetWheel() const { return m_wheel; }
    uint16 GetNpcCount() const { return m_npcCount; }
    int32 GetCrewMade() const { return m_crewMade; }
    f32 GetFrameTime() const { return m_dt; }

protected:
    void SearchCrew();
    void SetCrewState(int32 state);
    /// The wheel's anim, or none.
    class tbAnimComponent* GetWheelAnim() const;

    StorybookSceneController* m_controller;
    bool m_crewSearched = false;
    tbActor* m_wheel = nullptr;
    NPCEntity* m_npcs[kCrewCount] = {};
    AirshipCrewMember* m_crew[kCrewCount] = {};
    uint16 m_npcCount = 0;
    f32 m_dt = 0.0f;
    int32 m_crewMade = 0;
};
