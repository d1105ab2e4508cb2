#include "player/WaterLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "anim/tbSplineComponent.h"
#include "core/tbAssert.h"
#include "framework/LevelLayerBodies.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace {

uint32 WaterSpawnHash(const tbSpawnPoint* point) { return point ? point->GetNameHash() : 0u; }

}  // namespace

WaterLayer::WaterLayer(tbEnv* env) : tbActor(env, nullptr) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    for (int32 i = 0; i < kWaterLayerMax; ++i) m_layers[i] = m_underwaterLayers[i] = m_collisionLayers[i] = -1;
    GetList().push_back(this);
    m_linked = 1;
}

WaterLayer::WaterLayer(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    SetPosition(position);
    for (int32 i = 0; i < kWaterLayerMax; ++i) m_layers[i] = m_underwaterLayers[i] = m_collisionLayers[i] = -1;
    ReadLayers(spawnPoint);
    if (m_layers[0] < 0 || m_collisionLayers[0] < 0) {
        // Level data: water needs art to show and a body to move. Nothing of the level is touched.
        tbLog("WaterLayer %08x: no %s; removed\n", WaterSpawnHash(spawnPoint),
              m_layers[0] < 0 ? "art layer (\"LAYER1\")" : "collision layer (\"COLLISION1\")");
        SetFlag(kFlag_DestroyPending);
        return;
    }

    EntitySplineParams params;
    params.m_startAtOffset = 1;
    params.m_loopMode = kPathLoopMode;
    params.m_waitTime = 0.0f;
    params.m_startShake = spawnPoint->GetPropertyFloat("SHAKE_START", kDefaultShakeStart);
    params.m_endShake = spawnPoint->GetPropertyFloat("SHAKE_END", kDefaultShakeEnd);
    m_path = new (std::nothrow) EntitySplineComponent(this, params);
    if (m_path) AddComponent(m_path, true);
    tbSplineComponent* mover = m_path ? m_path->GetMover() : nullptr;
    // Without a path the water stays where the level drew it.
    m_pathStart = mover ? mover->GetPointAtValue(0.0f) + mover->GetOffset() : GetPosition();
    m_offset = m_previousOffset = GetPosition() - m_pathStart;
    SetArtOffsets();
    TakeBodies();

    GetList().push_back(this);
    m_linked = 1;

    tbLayerManager* layers = Layers();
    RaiseUnderwaterLayers(layers);
    ComputeSurface();
    m_rebuilt = 0;
    m_appliedSurfaceY = m_surfaceY;
    ClipUnderwaterLayers(layers);
    if (layers) layers->RebuildAll();
}

WaterLayer::~WaterLayer() {
    if (m_linked) {
        std::vector<WaterLayer*>& list = GetList();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    ReturnBodies();
}

std::vector<WaterLayer*>& WaterLayer::GetList() {
    static std::vector<WaterLayer*> s_list;
    return s_list;
}

WaterLayer* WaterLayer::FindByBody(const tbPhysicsComponentBox2D* body) {
    if (!body) return nullptr;
    for (WaterLayer* layer : GetList()) {
        if (layer->HoldsBody(body)) return layer;
    }
    return nullptr;
}

bool WaterLayer::HoldsBody(const tbPhysicsComponentBox2D* body) const {
    for (const std::vector<SavedBody>& list : m_saved) {
        for (const SavedBody& saved : list) {
            if (saved.body == body) return true;
        }
    }
    return false;
}

void WaterLayer::HoldBody(tbPhysicsComponentBox2D* body) {
    if (!body || HoldsBody(body)) return;
    SavedBody saved;
    saved.body = body;
    saved.position = body->GetPosition();
    m_saved[0].push_back(saved);
}

tbLayerManager* WaterLayer::Layers() const {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    return (layers && layers->IsSetup()) ? layers : nullptr;
}

void WaterLayer::ReadLayers(const tbSpawnPoint* point) {
    if (!point) return;
    const tbLayerManager* layers = Layers();
    const tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    const struct {
        const char* prefix;
        int32* out;
        bool art;
    } lists[] = {
        {"LAYER", m_layers, true}, {"UWLAYER", m_underwaterLayers, true}, {"COLLISION", m_collisionLayers, false}};
    for (const auto& list : lists) {
        // Read until the first missing key; an unknown name leaves a gap that is skipped.
        int32 count = 0;
        for (int32 i = 1; i <= kWaterLayerMax; ++i) {
            char key[32];
            std::snprintf(key, sizeof(key), "%s%d", list.prefix, int(i));
            const char* name = point->GetProperty(key);
            if (!name) break;
            const int32 index =
                list.art ? (layers ? layers->GetLayerIndex(name) : -1) : (level ? level->FindLayerIndex(name) : -1);
            if (index < 0) {
                tbLog("WaterLayer %08x: no %s layer \"%s\" for \"%s\"; skipped\n", WaterSpawnHash(point),
                      list.art ? "art" : "collision", name, key);
                continue;
            }
            list.out[count++] = index;
        }
    }
}

void WaterLayer::TakeBodies() {
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (!level) return;
    for (int32 c = 0; c < kWaterLayerMax; ++c) {
        if (m_collisionLayers[c] >= 0) m_saved[c].assign(level->GetLayerBodyCount(m_collisionLayers[c]), SavedBody());
    }
    LevelLayerBodies::ForEach(level, m_collisionLayers, kWaterLayerMax,
                              [&](int32 c, tbPhysicsComponentBox2D* body, uint32 b) {
                                  SavedBody& saved = m_saved[c][b];
                                  saved.body = body;
                                  saved.position = body->GetPosition();
                                  tbPhysicsCharacterBox2D* character = LevelLayerBodies::AsCharacter(body);
                                  saved.moving = character && (body->GetCategoryBits() & kMovingCategory) != 0;
                                  if (!saved.moving) {
                                      body->SetPosition(saved.position + m_offset);
                                      return;
                                  }
                                  body->SetPosition(saved.position + m_offset);
                                  body->SetCollisionFilter(kMovingBodyCategory, 0);
                                  LevelLayerBodies::TakeCharacter(character);
                              });
}

void WaterLayer::ReturnBodies() {
    // The level's bodies only: a screen that is going away deletes its level first.
    if (!GetEnv() || !GetEnv()->GetLevel()) return;
    for (int32 c = 0; c < kWaterLayerMax; ++c) {
        if (m_collisionLayers[c] < 0) continue;
        for (SavedBody& saved : m_saved[c]) {
            if (!saved.body) continue;
            if (saved.moving) {
                saved.body->SetPosition(saved.position);
                LevelLayerBodies::ReturnCharacter(LevelLayerBodies::AsCharacter(saved.body));
            } else {
                saved.body->SetPosition(saved.body->GetPosition() - m_offset);
            }
        }
        m_saved[c].clear();
    }
}

void WaterLayer::ComputeSurface() {
    for (const std::vector<SavedBody>& list : m_saved) {
        for (const SavedBody& saved : list) {
            if (saved.body && !saved.moving) m_surfaceY = saved.body->GetPosition().y + saved.body->GetHalfExtents().y;
        }
    }
}

void WaterLayer::SetArtOffsets() {
    tbLayerManager* layers = Layers();
    if (!layers) return;
    for (int32 index : m_layers) {
        if (index >= 0) layers->SetLayerOffset(index, m_offset.x, m_offset.y, m_offset.z);
    }
}

void WaterLayer::RaiseUnderwaterLayers(tbLayerManager* layers) {
    if (!layers) return;
    const int32 count = int32(layers->GetLayerCount());
    int32 raised = 0;
    for (int32 index : m_underwaterLayers) {
        if (index < 0 || count - 1 - raised < 0) continue;
        layers->SwapLayerVertexOrder(count - 1 - raised, index);
        ++raised;
    }
    m_firstUnderwaterDraw = count - raised;
}

void WaterLayer::ClipUnderwaterLayers(tbLayerManager* layers) {
    if (!layers) return;
    for (int32 index : m_underwaterLayers) {
        if (index >= 0) layers->SetLayerClipY(index, 0.0f, m_surfaceY - kClipBelowSurface);
    }
}

void WaterLayer::Update(float dt) {
    if (IsDestroyPending()) return;
    m_offset = GetPosition() - m_pathStart;
    SetArtOffsets();
    const tbVector3 step = m_offset - m_previousOffset;
    m_lastStep = step;

    for (const std::vector<SavedBody>& list : m_saved) {
        for (const SavedBody& saved : list) {
            if (!saved.body) continue;
            tbPhysicsCharacterBox2D* character = saved.moving ? LevelLayerBodies::AsCharacter(saved.body) : nullptr;
            if (character) character->SetStepTime(dt);
            if (character && dt != 0.0f) {
                // Moved by the character pass, so that it carries what stands on it.
                character->AddMovement(step * (1.0f / dt));
            } else {
                saved.body->SetPosition(saved.body->GetPosition() + step);
            }
        }
    }
    ComputeSurface();

    tbLayerManager* layers = Layers();
    ClipUnderwaterLayers(layers);
    const bool surfaceMoved = m_appliedSurfaceY == 0.0f || std::fabs(m_surfaceY - m_appliedSurfaceY) >= kRebuildStep;
    const bool stillMoving = m_rebuilt && GetDeltaTime() != 0.0f;
    if (layers && (surfaceMoved || stillMoving)) {
        layers->RebuildFrom(uint32(std::max(m_firstUnderwaterDraw, 0)));
        m_appliedSurfaceY = m_surfaceY;
        m_rebuilt = 1;
    }

    tbActor::Update(dt);
    m_previousOffset = m_offset;
}
