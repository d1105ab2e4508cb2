#include "objects/LayerMoveComponent.h"

#include "core/tbAssert.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace {

/// One step from `value` towards `target`, never past it.
f32 StepTowards(f32 value, f32 target, f32 step) {
    if (target > value) return value + step < target ? value + step : target;
    if (target < value) return value - step > target ? value - step : target;
    return value;
}

tbLayerManager* LayerMoveComponentLayersOf(tbEnv* env) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    return (layers && layers->IsSetup()) ? layers : nullptr;
}

}  // namespace

LayerMoveComponent::LayerMoveComponent(tbEnv* env, const char* tileLayer, const char* objectLayer) : m_env(env) {
    const tbLayerManager* layers = LayerMoveComponentLayersOf(env);
    if (layers && tileLayer) m_tileLayer = layers->GetLayerIndex(tileLayer);
    if (m_tileLayer < 0) {
        tbLog("LayerMoveComponent: no tile layer \"%s\"; the layer is not moved\n", tileLayer ? tileLayer : "");
        m_tileLayer = kNoLayer;
    }
    const tbLevel* level = env ? env->GetLevel() : nullptr;
    if (level && objectLayer) m_objectLayer = level->FindLayerIndex(objectLayer);
    if (m_objectLayer < 0) {
        tbLog("LayerMoveComponent: no object layer \"%s\"; no body is moved\n", objectLayer ? objectLayer : "");
        m_objectLayer = kNoLayer;
    }
}

void LayerMoveComponent::SetTarget(f32 speed, const tbVector3& offset) {
    m_speed = speed;
    m_target = offset;
}

void LayerMoveComponent::SetOffset(const tbVector3& offset) {
    m_current = offset;
    ApplyTileOffset();
    MoveObjects(offset);
}

void LayerMoveComponent::Update(float dt) {
    if (m_current.x == m_target.x && m_current.y == m_target.y && m_current.z == m_target.z) return;
    const f32 step = dt * m_speed;
    m_current.y = StepTowards(m_current.y, m_target.y, step);
    m_current.x = StepTowards(m_current.x, m_target.x, step);
    ApplyTileOffset();
    MoveObjects(m_current);
}

void LayerMoveComponent::ApplyTileOffset() {
    tbLayerManager* layers = LayerMoveComponentLayersOf(m_env);
    if (!layers || m_tileLayer < 0 || uint32(m_tileLayer) >= layers->GetLayerCount()) return;
    layers->SetLayerOffset(m_tileLayer, m_current.x, m_current.y, m_current.z);
}

void LayerMoveComponent::MoveObjects(const tbVector3& offset) {
    const tbVector3 delta = offset - m_applied;
    const tbLevel* level = m_env ? m_env->GetLevel() : nullptr;
    if (level && m_objectLayer >= 0) {
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(m_objectLayer);
        const uint32 count = level->GetLayerBodyCount(m_objectLayer);
        for (uint32 i = 0; bodies && i < count; ++i) {
            if (bodies[i]) bodies[i]->SetPosition(bodies[i]->GetPosition() + delta);
        }
    }
    m_applied = offset;
}
