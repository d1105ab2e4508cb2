#include "objects/MovingRoom.h"

#include <cstdio>
#include <new>

#include "anim/tbSplineComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

MovingRoom* MovingRoom::s_current = nullptr;

namespace {

constexpr uint32 kRoomMovingCategory = kPhysCategory_MovingLayer;
constexpr uint32 kRoomPlayerCategory = kPhysCategory_Player;
constexpr uint32 kRoomTweenCurve = 1;
constexpr int32 kMovingRoomCullMode = 2;
constexpr int32 kRoomActorFlagRemove = 0;
/// From its second update after the path's end a "SPLINE_RESET" room is gone.
constexpr int32 kRoomResetUpdates = 2;

/// Reads "KEY", then "KEY1", "KEY2", ... until one is missing, into `out` (names that find
/// nothing are skipped; entries past the table are logged and ignored).
template <typename Find>
void ReadIndexList(const tbSpawnPoint* point, const char* key, int32* out, int32 size, Find find) {
    int32 count = 0;
    char name[32];
    for (int32 i = 0;; ++i) {
        if (i == 0)
            std::snprintf(name, sizeof(name), "%s", key);
        else
            std::snprintf(name, sizeof(name), "%s%d", key, int(i));
        const char* value = point->GetProperty(name);
        if (!value) break;
        if (count >= size) {
            tbLog("MovingRoom: \"%s\" is past the room's %d entries and is ignored\n", name, int(size));
            continue;
        }
        const int32 index = find(value);
        if (index < 0) {
            tbLog("MovingRoom: \"%s\" names \"%s\", which the level does not have\n", name, value);
            continue;
        }
        out[count++] = index;
    }
}

}  // namespace

MovingRoom::MovingRoom(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_driven(true) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_origin = position;
}

template <typename Fn>
void MovingRoom::ForEachBody(Fn fn) {
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    if (!level) return;
    for (int32 c = 0; c < kMaxLayers; ++c) {
        const int32 index = m_collisionLayerIndex[c];
        if (index < 0) continue;
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
        const uint32 count = level->GetLayerBodyCount(index);
        for (uint32 b = 0; bodies && b < count; ++b) {
            if (bodies[b]) fn(*this, bodies[b], c, b);
        }
    }
}

MovingRoom::MovingRoom(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position - tbVector3(size.x * 0.05f, size.y * 0.05f, 0.0f));
    SetCullMode(kMovingRoomCullMode);
    if (!spawnPoint || !spawnPoint->GetProperty("LAYER")) {
        tbLog("MovingRoom: no \"LAYER\" to move; the room removes itself\n");
        SetFlag(kRoomActorFlagRemove);
        m_driven = true;
        m_origin = GetPosition();
        return;
    }
    ReadLayers(spawnPoint);
    m_hiddenUntilSeen = spawnPoint->HasProperty("ZOVA_EXP") ? 1 : 0;

    EntitySplineParams params;
    params.m_loopMode = 1;
    m_pathMover = new (std::nothrow) EntitySplineComponent(this, params);
    if (m_pathMover) AddComponent(m_pathMover, true);
    AddComponent(&m_sound, false);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_origin = GetPosition();

    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    for (int32 i = 0; layers && i < kMaxLayers; ++i) {
        if (m_iLayerIndex[i] < 0) continue;
        layers->SetLayerOffset(m_iLayerIndex[i], 0.0f, 0.0f, 0.0f);
        if (m_hiddenUntilSeen) layers->SetLayerVisible(m_iLayerIndex[i], false);
    }
    ForEachBody([](MovingRoom& room, tbPhysicsComponentBox2D* body, int32 layer, uint32) {
        room.m_bodyHome[layer].push_back(body->GetPosition());
        if (tbPhysicsCharacterBox2D::IsCharacter(body)) {
            auto* character = static_cast<tbPhysicsCharacterBox2D*>(body);
            if (!character->IsInManager()) character->AddToManager();
        }
        if (room.m_hiddenUntilSeen) body->SetCollisionFilter(0, 0);
    });
    if (m_hiddenUntilSeen) SetCullMode(kCull_Never);

    m_waitForPlayer = spawnPoint->HasProperty("WAIT_FOR_PLAYER") ? 1 : 0;
    m_waitTime = spawnPoint->GetPropertyFloat("WAIT_TIME", 0.0f);
    m_velY = spawnPoint->GetPropertyFloat("VEL_Y", 0.0f);
    m_hackOffset = spawnPoint->GetPropertyFloat("HACK_OFFSET", 0.0f);
    m_shakeOnEnd = spawnPoint->HasProperty("SHAKE_END") ? 1 : 0;
    m_resetOnEnd = spawnPoint->HasProperty("SPLINE_RESET") ? 1 : 0;
    tbSplineComponent* mover = m_pathMover ? m_pathMover->GetMover() : nullptr;
    if (mover && (m_shakeOnEnd || m_resetOnEnd)) mover->SetEndCallback(&MovingRoom::OnPathEvent, this);
    m_startPosition = GetPosition();

    const tbSpawnManager* spawns = nullptr;
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) spawns = screen->GetSpawnManager();
    char key[32];
    for (int32 i = 0; spawns && i < kMaxSafeMarkers; ++i) {
        std::snprintf(key, sizeof(key), "SAFEMARKER%d", int(i + 1));
        const char* name = spawnPoint->GetProperty(key);
        const tbSpawnMarker* marker = name ? spawns->FindMarker(name) : nullptr;
        if (!marker) break;
        m_safeMarkers[m_safeMarkerCount++] = marker;
    }
}

void MovingRoom::ReadLayers(tbSpawnPoint* spawnPoint) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    ReadIndexList(spawnPoint, "LAYER", m_iLayerIndex, kMaxLayers,
                  [layers](const char* name) { return layers ? layers->GetLayerIndex(name) : -1; });
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    ReadIndexList(spawnPoint, "COLLISION", m_collisionLayerIndex, kMaxLayers,
                  [level](const char* name) { return level ? level->FindLayerIndex(name) : -1; });
}

MovingRoom::~MovingRoom() {
    if (s_current == this) s_current = nullptr;
    if (m_driven) return;
    // A screen that is going away deletes its level first; its bodies are gone with it.
    ForEachBody([](MovingRoom& room, tbPhysicsComponentBox2D* body, int32 layer, uint32 index) {
        if (index < room.m_bodyHome[layer].size()) body->SetPosition(room.m_bodyHome[layer][index]);
        if (tbPhysicsCharacterBox2D::IsCharacter(body))
            static_cast<tbPhysicsCharacterBox2D*>(body)->RemoveFromManager();
    });
    RemoveComponent(&m_sound);
    m_shake.GetNode().Unlink();
}

bool MovingRoom::CameraSees() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->GetBoundsOverride().ContainsPoint(GetPosition());
}

void MovingRoom::StartShake(bool withCamera) {
    m_shakeTime = kShakeSeconds;
    m_shake.SetMagnitude(kShakeMagnitude);
    m_shake.SetDuration(kShakeSeconds);
    if (withCamera) LevelObjectUtil::ShakeCamera(GetEnv(), kCameraShakeMagnitude, kCameraShakeSeconds);
    for (int32 event : kStartSounds) LevelObjectUtil::PlaySound(&m_sound, event);
}

void MovingRoom::OnPathEvent(bool flag, void* user) {
    auto* room = static_cast<MovingRoom*>(user);
    if (!room || (room->m_velY == 0.0f && !flag)) return;
    room->m_pathEnded = 1;
    if (s_current == room) s_current = nullptr;
    if (room->m_shakeOnEnd && !room->m_shakeEndDone) {
        room->m_shakeEndDone = 1;
        const bool unseen = room->m_hiddenUntilSeen && !room->CameraSees();
        const bool paused = room->GetEnv() && room->GetEnv()->GetDeltaTime() == 0.0f;
        room->StartShake(!unseen && !paused);
    }
    if (room->m_resetOnEnd && room->m_resetCount < 0) room->m_resetCount = 0;
}

tbVector3 MovingRoom::NearestSafePoint(const std::vector<tbVector3>& markers, const tbVector3& point, f32 viewHeight) {
    if (markers.empty()) return point;
    const tbVector3 ahead(point.x, point.y + kSafeLookAhead * viewHeight, point.z);
    size_t best = 0;
    f32 bestDistance = 0.0f;
    for (size_t i = 0; i < markers.size(); ++i) {
        const tbVector3 d = markers[i] - ahead;
        const f32 distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return markers[best] + tbVector3(0.0f, kSafeLift, 0.0f);
}

tbVector3 MovingRoom::FindSafePoint(const tbVector3& point) const {
    std::vector<tbVector3> markers;
    for (int32 i = 0; i < m_safeMarkerCount; ++i) markers.push_back(m_safeMarkers[i]->m_position);
    f32 viewHeight = 0.0f;
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        viewHeight = view.GetSize().y;
    }
    return NearestSafePoint(markers, point, viewHeight);
}

void MovingRoom::UpdateDriven(float dt) {
    tbActor::Update(dt);
    // A paused frame keeps the last velocity rather than dividing by nothing.
    const float step = GetDeltaTime();
    if (step > 0.0f) m_velocity = (m_offset - m_updatedOffset) * (1.0f / step);
    m_updatedOffset = m_offset;
}

tbVector3 MovingRoom::UpdateShake(float dt, tbSplineComponent* mover) {
    if (m_shakeTime <= 0.0f) return tbVector3();
    m_shake.Update(GetDeltaTime() > 0.0f ? GetDeltaTime() : dt);
    m_shakeTime -= dt;
    const tbVector3 offset = m_shake.GetOffset() * kShakeScale;
    if (m_shakeTime <= 0.0f) {
        if (!m_pathEnded) s_current = this;
        if (mover) mover->SetPaused(false);
        m_shakeTime = 0.0f;
    }
    return offset;
}

void MovingRoom::UpdateWait(float dt, tbLayerManager* layers) {
    if (m_waitTime <= 0.0f) {
        m_waitTime = 0.0f;
    } else if (!m_hiddenUntilSeen) {
        m_waitTime -= GetDeltaTime() > 0.0f ? GetDeltaTime() : dt;
        if (m_waitTime <= 0.0f) {
            m_waitTime = 0.0f;
            StartShake(true);
        }
    } else if (dt != 0.0f && CameraSees()) {
        Appear(layers);
    }
}

void MovingRoom::Appear(tbLayerManager* layers) {
    m_hiddenUntilSeen = 0;
    m_appearing = 1;
    m_appearTween.m_begin = 0.0f;
    m_appearTween.m_change = 1.0f;
    m_appearTween.Start(kRoomTweenCurve, kAppearSeconds);
    for (int32 i = 0; layers && i < kMaxLayers; ++i) {
        if (m_iLayerIndex[i] >= 0) layers->SetLayerVisible(m_iLayerIndex[i], true);
    }
    ForEachBody([](MovingRoom& room, tbPhysicsComponentBox2D* body, int32 layer, uint32) {
        tbLevel* level = room.GetEnv()->GetLevel();
        body->SetCollisionFilter(level->GetLayerCategory(room.m_collisionLayerIndex[layer]), 0);
    });
}

bool MovingRoom::MoveBodies(const tbVector3& change, float dt, bool moving) {
    bool touched = false;
    ForEachBody([&](MovingRoom&, tbPhysicsComponentBox2D* body, int32, uint32) {
        if (moving)
            body->AddCategoryBits(kRoomMovingCategory);
        else
            body->RemoveCategoryBits(kRoomMovingCategory);
        // The level's bodies take no step of their own: each is placed, and a character
        // also reports the room's velocity so that what stands on it is carried.
        if (dt == 0.0f) {
            body->SetPosition(body->GetPosition() + change);
        } else {
            body->SetPosition(body->GetPosition() + change * dt);
            if (tbPhysicsCharacterBox2D::IsCharacter(body))
                static_cast<tbPhysicsCharacterBox2D*>(body)->SetVelocity(change);
        }
        if (body->GetContactFlags() & kRoomPlayerCategory) touched = true;
    });
    return touched;
}

void MovingRoom::Update(float dt) {
    if (m_driven) {
        UpdateDriven(dt);
        return;
    }
    tbSplineComponent* mover = m_pathMover ? m_pathMover->GetMover() : nullptr;
    const bool waiting = (m_waitForPlayer && !m_triggered) || m_waitTime != 0.0f;
    if (waiting && mover) mover->SetPaused(true);
    const bool paused = waiting || (mover && mover->IsPaused());

    if (m_velY != 0.0f && !paused && !m_pathEnded) {
        m_distanceY += dt * m_velY;
        SetPosition(m_startPosition + tbVector3(0.0f, m_distanceY + m_hackOffset, 0.0f));
    }
    const tbVector3 shakeOffset = UpdateShake(dt, mover);

    const tbVector3 newOffset = GetPosition() - m_origin;
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    for (int32 i = 0; layers && i < kMaxLayers; ++i) {
        const tbVector3 at = m_offset + shakeOffset;
        if (m_iLayerIndex[i] >= 0) layers->SetLayerOffset(m_iLayerIndex[i], at.x, at.y, at.z);
    }
    tbVector3 change = newOffset - m_offset;
    if (dt != 0.0f) change = change * (1.0f / dt);
    const f32 motion = change.x * change.x + change.y * change.y + change.z * change.z;
    const bool moving = motion > 0.0f;

    UpdateWait(dt, layers);
    if (m_appearing && m_waitTime == 0.0f && m_shakeTime <= 0.0f && mover) {
        m_appearTween.Update(dt);
        mover->SetOffset(tbVector3(0.0f, -kAppearDrop * m_appearTween.m_value, 0.0f));
    }

    m_velocity = change;
    if (MoveBodies(change, dt, moving) && m_waitForPlayer && !m_triggered) {
        m_triggered = 1;
        StartShake(true);
    }

    if (m_resetCount >= 0 && ++m_resetCount >= kRoomResetUpdates) {
        if (layers && m_iLayerIndex[0] >= 0) layers->SetLayerVisible(m_iLayerIndex[0], false);
        SetFlag(kRoomActorFlagRemove);
    }

    m_moving = moving ? 1 : 0;
    m_motion = motion;
    m_halted = (waiting || m_pathEnded) ? 1 : 0;
    tbActor::Update(dt);
    m_lastOffset = m_offset;
    m_offset = newOffset;
}

MovingRoom* MovingRoom::Find(tbEnv* env) {
    // Only this class takes the room's type key.
    return env ? static_cast<MovingRoom*>(env->FindActorByType(kTypeKey)) : nullptr;
}
