#include "objects/CrushingLayer.h"

#include <cstdio>
#include <new>

#include "anim/tbSplineComponent.h"
#include "core/tbAssert.h"
#include "framework/LevelLayerBodies.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkWorld.h"
#include "objects/LavaGooPool.h"
#include "objects/LayerNames.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace {

/// Kept alive while out of view: the layer it moves may be seen from far away.

uint32 SpawnHash(const tbSpawnPoint* point) { return point ? point->GetNameHash() : 0u; }

/// The first velocity word of a box: a box that stands still has none.
f32 BoxVelocityX(const tbPhysicsComponentBox2D* body) {
    if (tbPhysicsCharacterBox2D::IsCharacter(body))
        return static_cast<const tbPhysicsCharacterBox2D*>(body)->GetVelocity().x;
    return body->GetLinearVelocity().x;
}

}  // namespace

CrushingLayer::CrushingLayer(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    SetPosition(position);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_shake.SetMagnitude(0.0f);
    m_shake.SetDuration(0.0f);
    for (int32 i = 0; i < kMaxLayers; ++i) m_layers[i] = m_collisionLayers[i] = -1;

    ReadLayers(spawnPoint);
    if (m_layers[0] < 0) {
        // Level data: the layer to move is missing or unknown. Nothing of the level is touched.
        const char* name = spawnPoint ? spawnPoint->GetProperty("LAYER") : nullptr;
        tbLog("CrushingLayer %08x: %s%s%s; removed\n", SpawnHash(spawnPoint),
              name ? "no tile layer \"" : "no \"LAYER\" key", name ? name : "", name ? "\" in the level" : "");
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (spawnPoint) {
        m_shakeTime = spawnPoint->GetPropertyFloat("SHAKE_LAYER", kDefaultShakeTime);
        m_suddenDeath = spawnPoint->HasProperty("SUDDEN_DEATH") ? 1 : 0;
        m_gooFreeze = spawnPoint->HasProperty("GOO_FREEZE") ? 1 : 0;
        m_moveNoWait = spawnPoint->HasProperty("MOVE_NO_WAIT") ? 1 : 0;
    }

    EntitySplineParams params;
    params.m_loopMode = kPathLoopMode;
    params.m_startShake =
        spawnPoint ? spawnPoint->GetPropertyFloat("SHAKE_START", kDefaultShakeStart) : kDefaultShakeStart;
    params.m_endShake = spawnPoint ? spawnPoint->GetPropertyFloat("SHAKE_END", kDefaultShakeEnd) : kDefaultShakeEnd;
    m_path = new (std::nothrow) EntitySplineComponent(this, params);
    if (m_path) AddComponent(m_path, true);
    tbSplineComponent* mover = m_path ? m_path->GetMover() : nullptr;
    // Without a path the layer stays where the level drew it.
    m_pathStart = mover ? mover->GetPointAtValue(0.0f) + mover->GetOffset() : GetPosition();
    m_offset = m_previousOffset = GetPosition() - m_pathStart;
    SetTileOffsets(m_offset);
    TakeBoxes();
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    if (screen && screen->IsModeBattle() && screen->GetBattleManager())
        screen->GetBattleManager()->RegisterCrushingLayer(this);
}

CrushingLayer::~CrushingLayer() { ReturnBoxes(); }

void CrushingLayer::ReadLayers(const tbSpawnPoint* point) {
    if (!point) return;
    const tbLayerManager* layers = LayerNames::GetLayers(GetEnv());
    const tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    const uint32 hash = SpawnHash(point);
    // Each list: its first key, then the numbered ones until one is missing.
    const struct {
        const char* first;
        const char* numbered;
        int32* out;
        bool tiles;
    } lists[] = {{"LAYER", "LAYER", m_layers, true}, {"CRUSH", "COLLISION", m_collisionLayers, false}};
    for (const auto& list : lists) {
        auto find = [&](const char* name) -> int32 {
            if (list.tiles) return layers ? layers->GetLayerIndex(name) : -1;
            return level ? level->FindLayerIndex(name) : -1;
        };
        if (const char* name = point->GetProperty(list.first)) {
            list.out[0] = find(name);
            // The tile layer is required (the caller reports it); a collision layer is optional.
            if (list.out[0] < 0 && !list.tiles) tbLog("CrushingLayer %08x: no collision layer \"%s\"\n", hash, name);
        }
        for (int32 i = 1;; ++i) {
            char key[32];
            std::snprintf(key, sizeof(key), "%s%d", list.numbered, int(i));
            const char* name = point->GetProperty(key);
            if (!name) break;
            if (i >= kMaxLayers) {
                tbLog("CrushingLayer %08x: \"%s\" is past the %d layers a crushing layer moves; ignored\n", hash, key,
                      kMaxLayers);
                break;
            }
            list.out[i] = find(name);
            if (list.out[i] < 0) {
                tbLog("CrushingLayer %08x: no %s layer \"%s\" for \"%s\"\n", hash, list.tiles ? "tile" : "collision",
                      name, key);
            }
        }
    }
    // A collision layer named twice would move its boxes twice a frame.
    for (int32 i = 1; i < kMaxLayers; ++i) {
        for (int32 j = 0; j < i && m_collisionLayers[i] >= 0; ++j) {
            if (m_collisionLayers[j] != m_collisionLayers[i]) continue;
            tbLog("CrushingLayer %08x: collision layer %d is named twice; moved once\n", hash, m_collisionLayers[i]);
            m_collisionLayers[i] = -1;
        }
    }
}

void CrushingLayer::TakeBoxes() {
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (!level) return;
    for (int32 c = 0; c < kMaxLayers; ++c) {
        if (m_collisionLayers[c] >= 0) m_boxes[c].assign(level->GetLayerBodyCount(m_collisionLayers[c]), Box());
    }
    LevelLayerBodies::ForEach(level, m_collisionLayers, kMaxLayers,
                              [&](int32 c, tbPhysicsComponentBox2D* body, uint32 b) {
                                  Box& box = m_boxes[c][b];
                                  box.start = body->GetPosition();
                                  box.category = body->GetCategoryBits();
                                  // A layer that moves without waiting leaves the level's still boxes where they are.
                                  if (m_moveNoWait && BoxVelocityX(body) == 0.0f) return;
                                  box.taken = true;
                                  body->SetPosition(box.start + m_offset);
                                  if (tbPhysicsCharacterBox2D* character = LevelLayerBodies::AsCharacter(body)) {
                                      LevelLayerBodies::TakeCharacter(character);
                                  } else {
                                      body->SetLinearVelocity(tbVector3());
                                  }
                                  m_moved = 1;
                              });
}

const CrushingLayer::Box* CrushingLayer::TakenBox(int32 list, uint32 body) const {
    if (list < 0 || list >= kMaxLayers || body >= m_boxes[list].size()) return nullptr;
    return m_boxes[list][body].taken ? &m_boxes[list][body] : nullptr;
}

void CrushingLayer::ReturnBoxes() {
    if (!m_moved) return;
    m_moved = 0;
    // A screen that is going away deletes its level first; its boxes are gone with it.
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    LevelLayerBodies::ForEach(level, m_collisionLayers, kMaxLayers,
                              [&](int32 c, tbPhysicsComponentBox2D* body, uint32 b) {
                                  const Box* box = TakenBox(c, b);
                                  if (!box) return;
                                  body->SetPosition(box->start);
                                  uint32 category = 0, mask = 0;
                                  body->GetCollisionFilter(category, mask);
                                  body->SetCollisionFilter(box->category, mask);
                                  LevelLayerBodies::ReturnCharacter(LevelLayerBodies::AsCharacter(body));
                              });
}

void CrushingLayer::MoveBoxes(const tbVector3& velocity, const tbVector3& change, bool moving, f32 dt) {
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (!m_moved) return;
    const bool hasVelocity = velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f;
    LevelLayerBodies::ForEach(level, m_collisionLayers, kMaxLayers,
                              [&](int32 c, tbPhysicsComponentBox2D* body, uint32 b) {
                                  if (!TakenBox(c, b)) return;
                                  if (moving) {
                                      body->AddCategoryBits(kMovingCategory);
                                  } else {
                                      body->RemoveCategoryBits(kMovingCategory);
                                  }
                                  tbPhysicsCharacterBox2D* character = LevelLayerBodies::AsCharacter(body);
                                  if (hasVelocity && character) {
                                      // The character pass moves it this step and pushes what stands in its way.
                                      character->SetVelocity(velocity);
                                      character->SetStepTime(dt);
                                      return;
                                  }
                                  if (character) character->SetVelocity(tbVector3());
                                  body->SetPosition(body->GetPosition() + (hasVelocity ? velocity * dt : change));
                              });
}

void CrushingLayer::PlaceBoxes() {
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (!m_moved) return;
    LevelLayerBodies::ForEach(level, m_collisionLayers, kMaxLayers,
                              [&](int32 c, tbPhysicsComponentBox2D* body, uint32 b) {
                                  if (const Box* box = TakenBox(c, b)) body->SetPosition(box->start + m_offset);
                              });
}

void CrushingLayer::SetTileOffsets(const tbVector3& offset) {
    tbLayerManager* layers = LayerNames::GetLayers(GetEnv());
    if (!layers) return;
    for (int32 index : m_layers) {
        if (index >= 0 && uint32(index) < layers->GetLayerCount())
            layers->SetLayerOffset(index, offset.x, offset.y, offset.z);
    }
}

bool CrushingLayer::IsScreenPaused() const {
    const bool paused = gkWorld::Exists() && gkWorld::GetInstance()->GetPauseState() > 0;
    return paused && GetEnv() && !(GetEnv()->GetTimeScale() > 0.0f);
}

bool CrushingLayer::IsSuddenDeathOn() const {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    const gkEnvBattle* battle = screen ? screen->GetBattleManager() : nullptr;
    return battle && battle->IsSlotInactive(-1);
}

void CrushingLayer::UpdateGooFreeze() {
    tbActor* tile = GetEnv() ? GetEnv()->FindActorByType(LavaGooPool::kTypeKey) : nullptr;
    if (tile && m_path) m_path->SetFrozen(static_cast<LavaGooPool*>(tile)->IsGoo());
}

void CrushingLayer::Restart() {
    tbSplineComponent* mover = m_path ? m_path->GetMover() : nullptr;
    if (mover) mover->JumpToStart();
    m_offset = m_previousOffset = GetPosition() - m_pathStart;
    m_shake.SetMagnitude(kShakeMagnitude);
    m_shake.SetDuration(m_shakeTime);
    tbLayerManager* layers = LayerNames::GetLayers(GetEnv());
    for (int32 index : m_layers) {
        if (index < 0) continue;
        if (layers && uint32(index) < layers->GetLayerCount()) m_layerBaseOffset = layers->GetLayerOffset(index);
        break;
    }
    // The boxes jump back with the tiles rather than sweep through what stands between.
    PlaceBoxes();
}

void CrushingLayer::Update(float dt) {
    if (IsDestroyPending()) return;
    if (m_suddenDeath && !IsSuddenDeathOn()) return;
    if (IsScreenPaused()) return;

    tbVector3 shake;
    tbSplineComponent* mover = m_path ? m_path->GetMover() : nullptr;
    if (m_moveNoWait && mover) {
        if (mover->IsWaitingOrFinished()) {
            // The follower keeps its clock but moves nothing until the wait is over.
            m_pathWasWaiting = 1;
            mover->SetOwnerActor(nullptr);
            tbActor::Update(dt);
            return;
        }
        mover->SetOwnerActor(this);
        if (m_pathWasWaiting) {
            m_pathWasWaiting = 0;
            Restart();
        }
        if (m_shake.GetTimeLeft() > 0.0f) {
            m_shake.Update(dt);
            shake = shake + m_shake.GetOffset() * kShakeScale;
            mover->SetPaused(true);
        } else {
            mover->SetPaused(false);
        }
    }
    if (m_path && m_path->IsControllerWarning()) {
        m_shake.SetMagnitude(kShakeMagnitude);
        m_shake.Update(dt);
        shake = shake + m_shake.GetOffset() * kShakeScale;
    }
    shake.z = 0.0f;

    m_offset = GetPosition() - m_pathStart;
    SetTileOffsets(m_layerBaseOffset + m_offset + shake);

    const tbVector3 change = m_offset - m_previousOffset;
    const tbVector3 velocity = dt != 0.0f ? change * (1.0f / dt) : tbVector3();
    const bool moving = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z > 0.0f;
    m_moving = moving ? 1 : 0;

    if (m_gooFreeze) UpdateGooFreeze();
    MoveBoxes(velocity, change, moving, dt);

    tbActor::Update(dt);
    m_previousOffset = m_offset;
}
