#include "objects/AutoScroll.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "enemies/BigBug.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/MovingRoom.h"
#include "anim/tbSplineComponent.h"
#include "framework/GameStateTable.h"
#include "pickups/RirozudoPickup.h"
#include "world/tbEnv.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "player/Player.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kTowerState = 23;
constexpr f32 kTowerDrop = 9.6f;
constexpr int32 kAnimTileKey = 46;
constexpr int32 kEndlessSpawnerKey = 64;
constexpr uint32 kAutoScrollPersistGoneForVisit = 1;
constexpr uint32 kPersistStayHigh = 5;
constexpr const char* kAutoScrollTowerLayers[] = {"BG",           "BGSpaceRain1", "BGSpaceRain2", "BGSpaceRain3",
                                                  "BGSpaceRain4", "BGSpaceRain5", "BGSpaceRain6"};

const tbVector3 kLineHalf(80.0f, 4.0f, 1.0f);
constexpr uint32 kCeilingCategory = kPhysCategory_Level | kPhysCategory_MovingLayer;
constexpr uint32 kPitCategory = kPhysCategory_Kill | kPhysCategory_MovingLayer;
constexpr uint32 kPlainPitCategory = kPhysCategory_Kill;
constexpr f32 kBattleCeilingOffset = 6.4f;
constexpr f32 kCeilingDrop = 4.0f, kBattleCeilingRise = 2.0f, kCeilingLeave = 0.8f;
constexpr f32 kPitDrop = 4.0f + 4.8f;
constexpr f32 kAutoScrollPitLimit = 3.5f, kAutoScrollTile = 1.6f;
/// The battle tower's descent: its pit limit, the line below the view where gems are lost, and
/// how far along a back-and-forth path the descent runs.
constexpr f32 kBattleTowerPitLimit = 1.95f;
constexpr f32 kBattleTowerGemLine = 3.12f;
constexpr f32 kBattleTowerProgress = 0.85f;
constexpr uint32 kGemScanMax = 128;
constexpr f32 kStuckSpeed = 0.01f;
constexpr f32 kStayHighTime = 0.1f;
constexpr f32 kFinishDrop = 9.6f, kFinishCameraDrop = 8.8f;
constexpr f32 kSafeAboveViews = 0.9f, kSafeSideViews = 0.6f;
constexpr f32 kSafeDistanceLimit = 100000.0f;
/// A hero waiting in its first own state gives the camera back to the heroes.
constexpr int32 kHeroWaitState = 89;

const char* FindText(const tbSpawnMarker& marker, const char* name) {
    const uint32 hash = tbHash::HashString(name);
    for (uint32 i = 0; i < marker.m_propertyCount; ++i) {
        if (marker.m_properties[i].m_nameHash == hash) return marker.m_properties[i].m_text;
    }
    return nullptr;
}

f32 AutoScrollMarkerFloat(const tbSpawnMarker& marker, const char* name) {
    const char* text = FindText(marker, name);
    return text ? f32(std::atof(text)) : 0.0f;
}

/// The moving room of the screen has started to move.
bool HasRoomStarted(tbEnv* env) {
    auto* room = static_cast<MovingRoom*>(env ? env->FindActorByType(MovingRoom::kTypeKey) : nullptr);
    return room && room->IsMoving();
}

bool AnyHeroScripted() {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->IsInScriptedState()) return true;
    }
    return false;
}

/// Marks every actor of the key below the line for deletion; endless spawners stay away for
/// the rest of the visit.
void RemoveBelow(tbEnv* env, int32 key, f32 limit) {
    if (!env || !env->GetRootActor()) return;
    int32 removed = 0;
    env->GetRootActor()->GetChildren().ForEach<tbActor>([&](tbActor* actor) {
        if (removed >= 128 || actor->GetTypeKey() != key || actor->GetPosition().y >= limit) return;
        ++removed;
        if (key == kEndlessSpawnerKey) {
            if (tbSpawnPoint* point = actor->GetSpawnPoint()) point->SetPersistMode(kAutoScrollPersistGoneForVisit);
            actor->SetCullMode(tbActor::kCull_OutsideActive);
        }
        actor->SetFlag(tbActor::kFlag_DestroyPending);
    });
}

/// Where the tower's spawning moves once the view has passed its middle.
const tbVector3 kAutoScrollTowerSpawnOffset(0.0f, -4.8f, 0.0f);

/// The gameplay screen's spawn manager, or null off one.
tbSpawnManager* AutoScrollSpawnManager(tbEnv* env) {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    return screen ? screen->GetSpawnManager() : nullptr;
}

}  // namespace

AutoScroll::AutoScroll(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    SetPosition(position);
    m_spawnPosition = position;
    if (spawnPoint) {
        m_targetVelocity.x = spawnPoint->GetPropertyFloat("VEL_X", kDefaultVelocityX);
        m_targetVelocity.y = spawnPoint->GetPropertyFloat("VEL_Y", 0.0f);
        m_waitTime = spawnPoint->GetPropertyFloat("WAIT_TIME", 0.0f);
        m_waitIntro = spawnPoint->HasProperty("WAIT_INTRO");
        m_waitMovingRoom = spawnPoint->HasProperty("WAIT_MOVINGROOM");
        m_waitBigBug = spawnPoint->HasProperty("WAIT_BIGBUG");
        m_pit = spawnPoint->HasProperty("PIT");
        m_ceiling = spawnPoint->HasProperty("CEILING");
        m_undoShake = spawnPoint->HasProperty("UNDO_SHAKE");
        m_wallsEnabled = !spawnPoint->HasProperty("NO_WALLS");
        m_exitLeft = spawnPoint->HasProperty("EXIT_LEFT");
        m_stayHigh = spawnPoint->HasProperty("STAYHIGH");
        m_safeScreen = spawnPoint->HasProperty("SAFESCREEN");
        m_safeAbove = spawnPoint->GetPropertyFloat("SAFEABOVE", 0.0f);
        m_safeSide = spawnPoint->GetPropertyFloat("SAFESIDE", 0.0f);
        m_crushName = spawnPoint->GetProperty("CRUSH");
        ReadMarkers(spawnPoint);
        if (spawnPoint->HasProperty("PATH")) {
            // The path component reads the spawn point's path keys itself.
            m_pPath = new (std::nothrow) EntitySplineComponent(this, EntitySplineParams());
            if (m_pPath) AddComponent(m_pPath, true);
        }
    }
    const bool battle = LevelObjectUtil::IsBattleScreen(env);
    if (m_ceiling && battle) {
        m_battleCeiling = true;
        m_ceilingOffset = kBattleCeilingOffset;
    }
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
    // The lines are bodies of their own, placed every frame; the scroller itself stays where
    // its spawn point is, for the room and finish tests that read it.
    auto makeLine = [&](uint32 category) -> tbPhysicsCharacterBox2D* {
        if (!world) return nullptr;
        const tbVector3 bottom(position.x, position.y - kLineHalf.y, position.z);
        tbPhysicsCharacterBox2D* body =
            tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(bottom, kLineHalf).PlaceBody());
        if (!body) return nullptr;
        body->SetCollisionFilter(category, 0);
        body->m_acceleration = tbVector3();
        AddComponent(body, true);
        return body;
    };
    if (m_ceiling) m_pCeilingBody = makeLine(kCeilingCategory);
    if (m_pit) {
        m_pPitBody = makeLine(g_sessionManager.IsFlagSet(kMovingPitFlag) ? kPitCategory : kPlainPitCategory);
    }
    m_lastPosition = GetPosition();
    m_velocity = m_targetVelocity;
}

AutoScroll::~AutoScroll() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            if (player && player->GetPlayerState() == kHeroWaitState) camera->SetFollowTargets(true);
        }
    }
    if (g_autoScroll == this) g_autoScroll = nullptr;
    if (m_towerLayersHidden && GetEnv()) {
        if (tbSpawnManager* spawns = AutoScrollSpawnManager(GetEnv())) spawns->SetActivationOffset(tbVector3());
        if (tbLayerManager* layers = GetEnv()->GetLayerManager(0)) {
            for (const char* name : kAutoScrollTowerLayers) {
                const int32 index = layers->GetLayerIndex(name);
                if (index >= 0) layers->SetLayerVisible(index, true);
            }
        }
    }
}

void AutoScroll::ReadMarkers(tbSpawnPoint* point) {
    const tbSpawnManager* spawns = nullptr;
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) spawns = screen->GetSpawnManager();
    char key[32];
    for (int32 i = 0; i < kMaxMarkers; ++i) {
        std::snprintf(key, sizeof(key), "SAFEMARKER%d", int(i + 1));
        const char* name = point->GetProperty(key);
        const tbSpawnMarker* marker = (name && spawns) ? spawns->FindMarker(name) : nullptr;
        if (!marker) break;
        m_safeMarkers[m_safeMarkerCount++] = marker;
    }
    for (int32 i = 0; i < kMaxMarkers; ++i) {
        std::snprintf(key, sizeof(key), "MARKER%d", int(i + 1));
        const char* name = point->GetProperty(key);
        const tbSpawnMarker* marker = (name && spawns) ? spawns->FindMarker(name) : nullptr;
        if (!marker) break;
        Marker& record = m_markers[m_markerCount++];
        record.position = marker->m_position;
        record.velocity =
            tbVector3(AutoScrollMarkerFloat(*marker, "VEL_X"), AutoScrollMarkerFloat(*marker, "VEL_Y"), 0.0f);
        record.waitTime = AutoScrollMarkerFloat(*marker, "WAIT_TIME");
    }
}

void AutoScroll::UpdateTowerEvent(f32 dt, tbGameCamera* camera) {
    if (tbGameFlow::GetState() != kTowerState || !camera || !m_crushName || dt == 0.0f) return;
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env->GetLayerManager(0);
    if (!m_pCrushActor || !layers) {
        m_pCrushActor = env->FindActorBySpawnName(m_crushName);
        return;
    }
    const f32 cameraY = camera->GetPosition().y;
    const f32 limit = cameraY - kTowerDrop;
    tbShape room;
    camera->GetBoundsAtPoint(room, camera->GetPosition(), false);
    const f32 centreY = room.GetCenterRef().y;
    if (!m_towerEventDone && centreY <= cameraY) {
        m_towerEventDone = true;
        m_towerLayersHidden = true;
        // The tower below is left behind: spawn a little lower than the view.
        if (tbSpawnManager* spawns = AutoScrollSpawnManager(env)) {
            spawns->SetActivationOffset(kAutoScrollTowerSpawnOffset);
        }
        for (const char* name : kAutoScrollTowerLayers) {
            const int32 index = layers->GetLayerIndex(name);
            if (index >= 0) layers->SetLayerVisible(index, false);
        }
        RemoveBelow(env, kAnimTileKey, limit);
        RemoveBelow(env, kEndlessSpawnerKey, limit);
    }
    if (centreY <= limit) {
        m_pCrushActor->SetFlag(kFlag_DestroyPending);
        m_pCrushActor = nullptr;
        m_crushName = nullptr;
        RemoveBelow(env, kAnimTileKey, limit);
    }
}

void AutoScroll::UpdateWaits(f32 dt, tbGameCamera* camera) {
    if (m_waitIntro && AnyHeroScripted()) {
        m_waiting = true;
    } else {
        m_waitTime -= dt;
        if (m_waitTime <= 0.0f) {
            m_waitTime = 0.0f;
            m_waiting = false;
        } else {
            m_waiting = true;
            if (m_targetVelocity != tbVector3() && dt != 0.0f && m_markerCount == 0) {
                // A wait that would lead where the view already stands ends at once.
                const tbShape& bounds = camera->GetBoundsOverride();
                tbVector3 target = camera->GetPosition();
                if (m_targetVelocity.x != 0.0f)
                    target.x = m_targetVelocity.x > 0.0f ? bounds.GetMax().x : bounds.GetMin().x;
                if (m_targetVelocity.y != 0.0f)
                    target.y = m_targetVelocity.y > 0.0f ? bounds.GetMax().y : bounds.GetMin().y;
                tbVector3 here = camera->GetPosition();
                f32 zoom = 1.0f;
                camera->ClampToBounds(here, zoom);
                zoom = 1.0f;
                camera->ClampToBounds(target, zoom);
                if (here.x == target.x && here.y == target.y) {
                    m_waitTime = 0.0f;
                    m_waiting = false;
                }
            }
        }
    }
    if (m_waitMovingRoom) {
        m_waiting = true;
        if (HasRoomStarted(GetEnv())) {
            m_waitMovingRoom = false;
            m_waiting = false;
            g_autoScroll = this;
        } else {
            g_autoScroll = nullptr;
        }
    }
    if (m_waitBigBug) {
        camera->SetFollowTargets(true);
        g_autoScroll = nullptr;
        m_waiting = true;
        // The heroes lead the view until the bug has left its first state; then the scroll takes over.
        const auto* bug = static_cast<const BigBug*>(GetEnv() ? GetEnv()->FindActorByType(BigBug::kTypeKey) : nullptr);
        if (bug && !bug->IsActive()) {
            camera->SetFollowTargets(false);
            m_waitBigBug = false;
            m_waiting = false;
            g_autoScroll = this;
        }
    }
}

void AutoScroll::Update(float dt) {
    tbEnv* env = GetEnv();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (m_finishRequested) {
        if (camera) camera->SetFollowTargets(true);
        if (g_autoScroll == this) g_autoScroll = nullptr;
        m_velocity = tbVector3();
        SetFlag(0);
        tbActor::Update(dt);
        return;
    }
    if (!m_active) {
        m_velocity = tbVector3();
        tbActor::Update(dt);
        return;
    }
    m_velocity = m_targetVelocity;
    g_autoScroll = this;
    UpdateTowerEvent(dt, camera);
    if (camera) {
        m_rightWallActive = m_leftWallActive = true;
        camera->SetFollowTargets(false);
        UpdateWaits(dt, camera);
        if (m_pPath && m_pPath->GetMover()) {
            FollowPath(dt, camera);
            m_lastPosition = GetPosition();
            tbActor::Update(dt);
            ++m_updateCount;
            m_firstUpdate = false;
            return;
        }
        const tbVector3 from = camera->GetPosition();
        const tbVector3 moving = m_halted ? tbVector3() : m_hasCurrentVelocity ? m_currentVelocity : m_targetVelocity;
        tbVector3 next = m_waiting ? from : from + moving * dt;
        const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
        if (m_stayHigh && m_waiting && screen && screen->GetTime() > kStayHighTime) {
            if (tbSpawnPoint* point = GetSpawnPoint()) point->SetPersistMode(kPersistStayHigh);
            SetCullModeFromSpawn();
        }
        if (m_undoShake) {
            next -= camera->GetShakeOffset();
            camera->ClearShakes();
        }
        tbVector3 clamped = next;
        if (!m_waitBigBug) {
            f32 zoom = 1.0f;
            camera->ClampToBounds(clamped, zoom);
            camera->SetPosition(clamped);
        }
        m_velocity = dt != 0.0f ? moving - (next - clamped) * (1.0f / dt) : tbVector3();
        UpdateWallsAndMarkers(dt, camera, clamped);
        HandOverLeavers(camera);
    }
    m_lastPosition = GetPosition();
    tbActor::Update(dt);
    ++m_updateCount;
    m_firstUpdate = false;
}

void AutoScroll::FollowPath(f32 dt, tbGameCamera* camera) {
    m_pPath->SetFrozen(m_waiting);
    const tbVector3 at = GetPosition();
    m_velocity = m_targetVelocity = dt != 0.0f ? (at - m_lastPosition) * (1.0f / dt) : tbVector3();
    camera->SetPosition(tbVector3(at.x, at.y, 0.0f));
    camera->SetUseBoundsOverride(false);
    camera->SetIgnoreBounds(true);
    camera->SetFollowTargets(false);
    UpdateWallsAndMarkers(dt, camera, camera->GetPosition());
    HandOverLeavers(camera);
}

void AutoScroll::UpdateWallsAndMarkers(f32 dt, tbGameCamera* camera, const tbVector3& next) {
    tbShape bounds;
    camera->GetBoundsAtPoint(bounds, m_spawnPosition, false);
    const tbVector3 at = camera->GetPosition();
    const f32 top = bounds.GetMax().y;
    if (m_finished ||
        (dt == 0.0f && m_stayHigh && camera->IsUsingBoundsOverride() && at.y != 0.0f && top - kFinishDrop < at.y)) {
        m_finished = true;
        m_waitTime = 0.0f;
        SetPosition(m_spawnPosition);
        camera->SetPosition(tbVector3(next.x, top - kFinishCameraDrop, at.z));
        m_velocity = tbVector3();
    }
    const tbVector3& t = m_targetVelocity;
    const bool stuckVertically =
        (t.y > 0.0f && m_velocity.y <= kStuckSpeed) || (t.y < 0.0f && m_velocity.y >= -kStuckSpeed);
    if ((t.x > 0.0f && m_velocity.x <= kStuckSpeed) || stuckVertically) m_rightWallActive = false;
    if ((t.x < 0.0f && m_velocity.x >= -kStuckSpeed) || (stuckVertically && m_exitLeft)) m_leftWallActive = false;

    if (m_markerIndex < m_markerCount) {
        const Marker& marker = m_markers[m_markerIndex];
        auto reached = [](f32 velocity, f32 position, f32 goal) {
            return velocity == 0.0f || (velocity > 0.0f ? position >= goal : position <= goal);
        };
        if (reached(t.x, next.x, marker.position.x) && reached(t.y, next.y, marker.position.y)) {
            m_targetVelocity = marker.velocity;
            m_waitTime = marker.waitTime;
            ++m_markerIndex;
        }
    }
}

void AutoScroll::MoveLine(tbPhysicsCharacterBox2D* body, const tbVector3& target, f32 dt, bool setThere) {
    if (!body) return;
    if (setThere || dt == 0.0f) {
        body->SetPosition(target);
        body->SetMovement(tbVector3());
    } else {
        body->SetMovement((target - body->GetPosition()) * (1.0f / dt));
    }
}

void AutoScroll::HandOverLeavers(tbGameCamera* camera) {
    const f32 dt = GetDeltaTime();
    const tbVector3 at = camera->GetPosition();
    const f32 halfHeight = camera->GetViewHeight() * 0.5f;
    if (m_ceiling) {
        const tbVector3 target = at + tbVector3(0.0f,
                                                m_battleCeiling ? halfHeight + kBattleCeilingRise + m_ceilingOffset
                                                                : halfHeight - kCeilingDrop + m_ceilingOffset,
                                                0.0f);
        MoveLine(m_pCeilingBody, target, dt, m_battleCeiling ? m_updateCount < 4 : m_firstUpdate);
        if (!m_battleCeiling) {
            const f32 line = at.y + halfHeight + m_ceilingOffset + kCeilingLeave;
            for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
                gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
                if (player && player->GetActor()->GetPosition().y >= line) SendOutOfView(player->GetActor(), false);
            }
        }
    }
    if (m_pit) {
        const tbVector3 target = at + tbVector3(0.0f, -halfHeight - kPitDrop, 0.0f);
        MoveLine(m_pPitBody, target, dt, !g_sessionManager.IsFlagSet(kMovingPitFlag) || m_firstUpdate);
        // The battle tower's descent pulls its pit closer, and the gems that fall below the view
        // while it runs are lost.
        const bool tower = IsBattleTowerDescent();
        if (tower) VanishGemsBelow(at.y - halfHeight - kBattleTowerGemLine);
        const f32 line = at.y - halfHeight - (tower ? kBattleTowerPitLimit : kAutoScrollPitLimit) * kAutoScrollTile;
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            if (!player || player->GetActor()->IsDestroyPending()) continue;
            tbPhysicsComponentBox2D* body = player->GetBody();
            const f32 bottom = player->GetActor()->GetPosition().y - (body ? body->GetHalfExtents().y : 0.0f);
            if (bottom <= line) SendOutOfView(player->GetActor(), tower);
        }
    }
}

void AutoScroll::SendOutOfView(tbActor* hero, bool onLadder) {
    auto* player = dynamic_cast<Player*>(hero);
    if (player && player->OnLeftScrollView(onLadder)) ++m_leftViewCount;
}

bool AutoScroll::IsBattleTowerDescent() const {
    if (tbGameFlow::GetState() != GAMESTATE_BATTLE_TOWER3 || !m_pPath || !m_pPath->GetMover()) return false;
    const tbSplineComponent* mover = m_pPath->GetMover();
    const uint32 mode = mover->GetParams().m_mode;
    const int32 state = mover->GetState();
    if (mode == tbSplineComponent::kMode_Loop) return state == tbSplineComponent::kState_NodeWait;
    return mode == tbSplineComponent::kMode_Reverse && mover->GetLastValue() < kBattleTowerProgress &&
           state != tbSplineComponent::kState_NodeWait;
}

void AutoScroll::VanishGemsBelow(f32 line) {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* gems[kGemScanMax];
    const uint32 count = env->FindActorsByType(kGemScanMax, gems, RirozudoPickup::kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        const tbPhysicsComponentBox2D* body = gems[i]->FindComponent<tbPhysicsComponentBox2D>();
        const f32 bottom = gems[i]->GetPosition().y - (body ? body->GetHalfExtents().y : 0.0f);
        if (bottom <= line) gems[i]->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

void AutoScroll::OffsetStoredPositions(const tbVector3& offset) {
    tbActor::OffsetStoredPositions(offset);
    // Only a scroll along a path keeps positions of its own: it and the view it carries move back.
    if (!m_pPath || !m_pPath->GetMover()) return;
    SetPosition(GetPosition() - offset);
    m_lastPosition = GetPosition();
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        const tbVector3 at(m_lastPosition.x, m_lastPosition.y, 0.0f);
        camera->SetPosition(at);
        camera->SetEyePoint(at);
    }
}

tbVector3 AutoScroll::GetSafePosition(f32 x, f32 y, f32 z) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbVector3 from(x, y, z);
    if (camera) {
        const f32 viewHeight = camera->GetViewHeight();
        if (m_targetVelocity.y > 0.0f) from.y += kSafeAboveViews * viewHeight + m_safeAbove * viewHeight;
        if (m_safeSide != 0.0f) from.x = camera->GetPosition().x + kSafeSideViews * camera->GetViewWidth() * m_safeSide;
    }
    const tbSpawnMarker* best = nullptr;
    f32 bestDistance = kSafeDistanceLimit;
    for (int32 i = 0; i < m_safeMarkerCount; ++i) {
        const tbVector3& p = m_safeMarkers[i]->m_position;
        f32 distance;
        if (m_safeScreen) {
            if (!camera || !camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, false)) continue;
            distance = std::fabs(p.y - from.y);
        } else {
            const tbVector3 d = p - from;
            distance = d.x * d.x + d.y * d.y + d.z * d.z;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = m_safeMarkers[i];
        }
    }
    if (!best) return tbVector3(x, y, z);
    return best->m_position + tbVector3(0.0f, kSafeMarkerLift, 0.0f);
}
