#include "npc/GhostMover.h"

#include "scene/tbActor.h"

GhostMover::GhostMover(tbActor* actor) : m_actor(actor) {}

GhostMover::~GhostMover() = default;

void GhostMover::MoveTo(const tbVector3& point, f32 duration, bool ease) {
    Start(m_actor ? m_actor->GetPosition() : point, point, ease ? kCurve_Eased : kCurve_Plain, duration);
}

void GhostMover::Start(const tbVector3& from, const tbVector3& to, uint32 curve, f32 duration) {
    m_from = from;
    m_to = to;
    m_tween.Start(curve, duration);
    m_moving = true;
}

void GhostMover::Update(float dt) {
    if (!m_moving) return;
    m_tween.Update(dt);
    const f32 t = m_tween.m_value;
    if (m_actor) m_actor->SetPosition(m_from + (m_to - m_from) * t);
    if (m_tween.IsDone()) m_moving = false;
}
