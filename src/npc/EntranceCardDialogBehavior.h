#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

/// The card teacher ("entranceCardDialog"). The first time the king walks past his spot he
/// slides in from the right, brushes the king off so that he rolls back, and explains the card
/// game; the save's dialogue bit 3 remembers the lesson, after which he stands and talks as any
/// NPC.
class EntranceCardDialogBehavior : public NPCBehavior, public tbStateListener {
    TB_COMPONENT_TYPE(EntranceCardDialogBehavior)

public:
    enum State : int32 { kState_Idle = 0, kState_Hidden = 1, kState_SlideIn = 2, kState_Lesson = 3 };
    static constexpr uint32 kDialogue_LessonDone = 1u << 3;
    /// The player state of the scripted roll back.
    static constexpr int32 kPlayerState_Scripted = 73;

    explicit EntranceCardDialogBehavior(const Context& context);
    ~EntranceCardDialogBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetHome() const { return m_home; }

private:
    void Move(f32 dt);
    void UpdateSlideIn();
    void SpawnDust(const tbVector3& at);

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbVector3 m_home;
    tbVector3 m_velocity;
    tbVector3 m_accel;
    f32 m_landTimer = 0.0f;
};
