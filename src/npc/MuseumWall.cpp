#include "npc/MuseumWall.h"

#include "core/tbLogOnce.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace {

constexpr f32 kMuseumWallFirstStep = 1.0f / 60.0f;

bool s_museumWallNoTiles = false;
bool s_museumWallNoBodies = false;

}  // namespace

void MuseumWall::Bind(tbEnv* env) {
    m_env = env;
    const tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    const tbLevel* level = env ? env->GetLevel() : nullptr;
    m_trapDoorLayer = layers ? layers->GetLayerIndex(kTileLayer) : -1;
    m_collisionLayer = level ? level->FindLayerIndex(kCollisionLayer) : -1;
    if (m_trapDoorLayer < 0)
        tbLogOnce(s_museumWallNoTiles, "MuseumWall: the level has no \"%s\" layer; the wall draws nothing\n",
                  kTileLayer);
    if (m_collisionLayer < 0)
        tbLogOnce(s_museumWallNoBodies, "MuseumWall: the level has no \"%s\" layer; the wall blocks nothing\n",
                  kCollisionLayer);
    // Idle until a motion runs it.
    m_wallTween.Start(kTweenCurve_Linear, kMotionTime);
}

void MuseumWall::ApplyTiles(const tbVector3& offset) const {
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    if (layers && m_trapDoorLayer >= 0) layers->SetLayerOffset(m_trapDoorLayer, offset.x, offset.y, offset.z);
}

void MuseumWall::MoveBodies(const tbVector3& delta, f32 dt) const {
    tbLevel* level = m_env ? m_env->GetLevel() : nullptr;
    if (!level || m_collisionLayer < 0) return;
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(m_collisionLayer);
    const uint32 count = level->GetLayerBodyCount(m_collisionLayer);
    for (uint32 i = 0; bodies && i < count; ++i) {
        tbPhysicsComponentBox2D* body = bodies[i];
        if (!body) continue;
        if (tbPhysicsCharacterBox2D::IsCharacter(body)) {
            // A mover carries what stands on it.
            body->AddMovement(delta * (1.0f / dt));
        } else {
            body->SetPosition(body->GetPosition() + delta);
        }
    }
}

void MuseumWall::PrepareBodies(bool raised) {
    tbLevel* level = m_env ? m_env->GetLevel() : nullptr;
    if (level && m_collisionLayer >= 0) {
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(m_collisionLayer);
        const uint32 count = level->GetLayerBodyCount(m_collisionLayer);
        for (uint32 i = 0; bodies && i < count; ++i) {
            if (!tbPhysicsCharacterBox2D::IsCharacter(bodies[i])) continue;
            auto* character = static_cast<tbPhysicsCharacterBox2D*>(bodies[i]);
            character->m_stepUpHeight = 0.0f;
            character->m_stepDownHeight = 0.0f;
            if (!character->IsInManager()) character->AddToManager();
            character->Update(kMuseumWallFirstStep);
        }
    }
    if (raised) RaiseAtOnce();
}

void MuseumWall::RaiseAtOnce() {
    const tbVector3 raised(0.0f, kRaise, 0.0f);
    tbLevel* level = m_env ? m_env->GetLevel() : nullptr;
    if (level && m_collisionLayer >= 0) {
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(m_collisionLayer);
        const uint32 count = level->GetLayerBodyCount(m_collisionLayer);
        for (uint32 i = 0; bodies && i < count; ++i) {
            if (bodies[i]) bodies[i]->SetPosition(bodies[i]->GetPosition() + raised - m_lastOffset);
        }
    }
    ApplyTiles(raised);
    // The next drop measures its movement from here, so the bodies come back to where they rest.
    m_lastOffset = raised;
}

void MuseumWall::BeginLower() {
    m_lowering = 1;
    m_raising = 0;
    m_wallTween.Start(kTweenCurve_Linear, kMotionTime);
}

MuseumWall::Finished MuseumWall::Step(f32 dt) {
    if ((!m_raising && !m_lowering) || dt == 0.0f) return kFinished_None;
    m_wallTween.Update(dt);
    const tbVector3 from = m_lowering ? tbVector3(0.0f, kRaise, 0.0f) : tbVector3();
    const tbVector3 to = m_lowering ? tbVector3() : tbVector3(0.0f, kRaise, 0.0f);
    const tbVector3 offset = from + (to - from) * m_wallTween.m_value;
    ApplyTiles(offset);
    MoveBodies(offset - m_lastOffset, dt);
    m_lastOffset = offset;
    if (!m_wallTween.IsDone()) return kFinished_None;
    const Finished finished = m_lowering ? kFinished_Lower : kFinished_Raise;
    m_wallTween.Start(kTweenCurve_Linear, kMotionTime);
    m_raising = 0;
    m_lowering = 0;
    return finished;
}
