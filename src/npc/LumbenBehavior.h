#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "scene/tbActorRef.h"

/// A zare beside the hontat ("lumben", "rereruRazaer"). Only the versus stage's one reacts: half
/// a second after the hontat stops idling (a joke) he plays his reaction once, and idles again
/// when it is over. The other keeps to his own talk.
class LumbenBehavior : public NPCBehavior {
public:
    static constexpr f32 kReactDelay = 0.5f;

    LumbenBehavior(const Context& context, bool battle) : NPCBehavior(context), m_battle(battle ? 1 : 0) {}

    void Update(float dt) override;

    f32 GetJokeTime() const { return m_jokeTime; }
    /// The hontat's NPC, once found; null before and once it is gone.
    tbActor* GetHontat() const { return m_hontat.Get(); }

private:
    void FindHontat();

    f32 m_jokeTime = 0.0f;
    /// The hontat's NPC rather than his behaviour: a reference reads null once he is gone.
    tbActorRef m_hontat;
    uint8 m_battle = 0;
};
