#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class NPCComponent;
class tbActor;
class tbAnimComponent;
class tbEnv;

/// A walk for an actor that talks through an NPC component: it strolls the way it faces at its
/// walk speed, playing its walk sequence, and stands while a talk with it runs. The actor adds
/// it as an owned component.
class NPCWalkBehavior final : public tbComponent {
    TB_COMPONENT_TYPE(NPCWalkBehavior)

public:
    static constexpr f32 kDefaultWalkSpeed = 7.0f;
    static constexpr const char* kDefaultWalkSequence = "walk";

    /// The walk plays on `anim`, which already holds the walker's bundle; the screen and the
    /// bundle's path are taken for walkers that would load their own.
    NPCWalkBehavior(tbActor* owner, NPCComponent* npc, tbAnimComponent* anim, tbEnv* env, const char* animPath);

    void Update(float dt) override;

    void SetWalkSpeed(f32 speed) { m_walkSpeed = speed; }
    f32 GetWalkSpeed() const { return m_walkSpeed; }
    void SetWalkSequence(const char* name) { m_walkSequence = name; }
    const char* GetWalkSequence() const { return m_walkSequence; }
    bool IsWalking() const { return m_walking; }

private:
    tbActor* m_walker;
    NPCComponent* m_npc;
    tbAnimComponent* m_anim;
    f32 m_walkSpeed = kDefaultWalkSpeed;
    const char* m_walkSequence = kDefaultWalkSequence;
    bool m_walking = false;
};
