#include "cutscenes/CinemaEvent.h"

#include "scene/tbComponentContainer.h"

CinemaEvent::CinemaEvent(gkEnv* env, tbComponentContainer* owner) : m_env(env), m_owner(owner), m_stateMachine(this) {
    // Appended before the owner adds the scene itself, so that it runs first every frame.
    if (owner) owner->AddComponent(&m_stateMachine, false);
}

CinemaEvent::~CinemaEvent() = default;
