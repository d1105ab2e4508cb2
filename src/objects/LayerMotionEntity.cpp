#include "objects/LayerMotionEntity.h"

#include <cmath>

#include "core/tbAssert.h"
#include "objects/LayerNames.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

LayerMotionEntity::LayerMotionEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetCullModeFromSpawn();
    SetPosition(position);
    const char* name = spawnPoint ? spawnPoint->GetProperty("layer") : nullptr;
    const tbLayerManager* layers = LayerNames::GetLayers(env);
    if (name && layers) m_layer = layers->GetLayerIndex(name);
    if (m_layer < 0) {
        // Level data: the layer to move is missing or unknown. The spawn point is marked used up
        // when the actor goes, so the message is not repeated every time it comes into view.
        tbLog("LayerMotionEntity %08x: %s%s%s; removed\n", spawnPoint ? spawnPoint->GetNameHash() : 0u,
              name ? "no layer \"" : "no \"layer\" key", name ? name : "", name ? "\" in the level" : "");
        m_layer = -1;
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_baseOffset = layers->GetLayerOffset(m_layer);
}

void LayerMotionEntity::Update(float dt) {
    m_elapsed += dt;
    tbLayerManager* layers = LayerNames::GetLayers(GetEnv());
    if (m_layer >= 0 && layers && uint32(m_layer) < layers->GetLayerCount()) {
        const tbVector3 offset = layers->GetLayerOffset(m_layer);
        const f32 y = m_baseOffset.y + kAmplitude * std::sin(m_elapsed * kAngularSpeed);
        layers->SetLayerOffset(m_layer, offset.x, y, offset.z);
    }
    tbActor::Update(dt);
}
