#include "framework/gkEnvRooms.h"

#include <cmath>

#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SwitchManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvCarrier.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkEnvRowboat.h"
#include "framework/gkEnvTimer.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "sound/tbSoundManager.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

static_assert(gkEnvRooms::kPlayerSlots == gkEnv::kPlayerMax, "a start position per player of the screen");

namespace {

constexpr int32 kPlayerState_Ladder = 33;
constexpr int32 kPlayerState_CatapultFlight = 64;
constexpr int32 kTransitionState_Ground = 1;
constexpr int32 kTransitionState_Air = 4;
/// The camera's vertical catch-up after a change into a room of another height, units a second;
/// session flag 162 quickens it.
constexpr f32 kRoomCatchUp = 28.0f;
constexpr f32 kFastRoomCatchUp = 32.0f;
constexpr int32 kSessionFlag_FastRoomCatchUp = 162;

constexpr f32 kRoomDepthMax = 3.4028235e38f;
constexpr f32 kRaisedTest = 1.4f;
constexpr f32 kTransitionEdge = 2.0f;
constexpr f32 kViewStepX = 40.0f;
constexpr f32 kViewStepY = 18.0f;
constexpr f32 kConstantSpeedVertical = 40.0f;
constexpr f32 kConstantSpeedHorizontal = 20.8f;
constexpr f32 kWallUnit = 1.6f;
constexpr int32 kShortcutFromRoom = 23;
constexpr int32 kShortcutRoom = 14;
constexpr int32 kShortcutBlockedRoom = 9;
constexpr int32 kShortcutSound = 257;
/// Where a shortcut's slide sets the lead down, from the entered room's lower corner.
constexpr f32 kShortcutLandX = 2.4f, kShortcutLandY = 14.4f;
constexpr int32 kNarwhalVetoRoom = 25;

bool IsValidRoom(const tbShape& room) {
    const tbVector3& h = room.GetHalfExtentsRef();
    return h.x > 0.0f && h.y > 0.0f;
}

bool IsSameRoom(const tbShape& a, const tbShape& b) {
    const tbVector3 dc = a.GetCenterRef() - b.GetCenterRef();
    const tbVector3 dh = a.GetHalfExtentsRef() - b.GetHalfExtentsRef();
    auto near = [](const tbVector3& v) {
        return std::fabs(v.x) <= gkEnv::kSameRoomTolerance && std::fabs(v.y) <= gkEnv::kSameRoomTolerance &&
               std::fabs(v.z) <= gkEnv::kSameRoomTolerance;
    };
    return near(dc) && near(dh);
}

tbShape WithFullDepth(const tbShape& room) {
    const tbVector3& h = room.GetHalfExtentsRef();
    return tbShape(room.GetCenterRef(), h.x, h.y, kRoomDepthMax);
}

tbShape ViewAt(const tbGameCamera& camera, const tbVector3& centre) {
    const f32 zoom = camera.GetZoom();
    return tbShape(centre, zoom * camera.GetViewWidth() * 0.5f, zoom * camera.GetViewHeight() * 0.5f, 1.0f);
}

int32 WallSlot(int32 side) {
    switch (side) {
        case gkEnv::kWall_Bottom: return 0;
        case gkEnv::kWall_Top: return 1;
        case gkEnv::kWall_Left: return 2;
        default: return 3;
    }
}

}  // namespace

gkEnvRooms::gkEnvRooms(gkEnv& env) : m_env(env), m_currentRoom(tbVector3(), -1.0f, -1.0f, -1.0f) {}

void gkEnvRooms::UpdateRooms(f32 dt) {
    m_transitionThisFrame = 0;
    if (!m_env.m_pPlayer[0] || !m_transitionsEnabled || !m_env.GetGameCamera()) return;
    if (m_transitionRemaining <= 0.0f) {
        const int32 count = m_allPlayersTrigger ? m_env.m_playerCount : 1;
        for (int32 i = 0; i < count && i < gkEnv::kPlayerMax; ++i) {
            gkEnvPlayer* player = m_env.m_pPlayer[i];
            if (!player || !player->IsActive()) continue;
            if (TryStartTransition(player, i, false) || TryStartTransition(player, i, true)) break;
        }
    }
    if (m_transitionRemaining > 0.0f && m_transitionStarted) RunTransition(dt);
}

bool gkEnvRooms::TryStartTransition(gkEnvPlayer* player, int32 playerIndex, bool raised) {
    if (raised && player->AllowsInstantRoomChange()) return false;
    tbGameCamera* camera = m_env.GetGameCamera();
    tbVector3 position = player->GetActor()->GetPosition();
    if (raised) position.y += kRaisedTest;
    FindCarryingRowboat(player, position);

    if (m_keepBoundsOnce) {
        m_keepBoundsOnce = 0;
    } else {
        camera->GetBoundsAtPoint(m_currentRoom, position, false);
    }
    tbShape candidate;
    camera->GetBoundsAtPoint(candidate, position, true);
    if (!IsValidRoom(candidate) || IsSameRoom(candidate, m_currentRoom)) return false;

    const bool allowed = player->AllowsRoomChange() || (m_allPlayersTrigger && player->StateAllowsRoomChange());
    if (!allowed) {
        if (m_env.m_activeCount > 1) {
            player->StartHiddenPose(nullptr);
            player->GetActor()->Update(0.0f);
        }
        return false;
    }
    if (player->AllowsInstantRoomChange()) {
        InstantSwitch(player, playerIndex, candidate);
        return true;
    }

    const tbVector3& from = m_currentRoom.GetCenterRef();
    const tbVector3& to = candidate.GetCenterRef();
    tbVector3 direction;
    if (m_currentRoom.ContainsPoint(tbVector3(position.x, from.y, from.z)) &&
        std::fabs(to.y - from.y) > gkEnv::kVerticalRoomStep) {
        direction = tbVector3(0.0f, to.y > from.y ? 1.0f : -1.0f, 0.0f);
    } else {
        direction = tbVector3(to.x > from.x ? 1.0f : -1.0f, 0.0f, 0.0f);
    }

    const int32 state = tbGameFlow::GetState();
    const uint32 hero = g_saveSlot.uPlayerType;
    if (hero == kPlayerType_Devove && state == GAMESTATE_BRASS_NARWHAL && direction.y < 0.0f &&
        m_currentRoomIndex == kNarwhalVetoRoom && position.x < candidate.GetMin().x) {
        return false;
    }
    if (hero == kPlayerType_Zova && state == GAMESTATE_ZVK_WORLD4_TOWER_3 && std::fabs(direction.x) > 0.5f &&
        std::fabs(to.y - from.y) > 0.5f) {
        return false;
    }
    if (direction.y > 0.0f && !player->AllowsRoomChangeUp()) return false;

    bool shortcut = false;
    if (state == GAMESTATE_PLAINS && (hero == kPlayerType_Gorvin || hero == kPlayerType_Devove)) {
        const bool wholeAbove = candidate.GetMin().y > m_currentRoom.GetMax().y;
        if (m_currentRoomIndex == kShortcutFromRoom && wholeAbove && (direction.y > 0.0f || direction.x < 0.0f)) {
            if (const tbGameCamera::Room* room = camera->GetRoom(kShortcutRoom)) {
                candidate = room->m_box;
                shortcut = true;
            }
        } else if (m_currentRoomIndex == kShortcutBlockedRoom && wholeAbove && direction.x > 0.0f) {
            return false;
        }
    }
    StartTransition(player, playerIndex, candidate, direction, shortcut);
    return true;
}

void gkEnvRooms::FindCarryingRowboat(gkEnvPlayer* player, tbVector3& position) {
    // A boat found by an earlier test that started no transition carries nothing any more.
    if (m_rowboatCarrier && !m_transitionStarted) {
        if (m_env.GetTransitionCarrier() == m_rowboatCarrier) {
            m_env.SetTransitionCarrier(nullptr);
            m_env.SetCarrierPlatform(nullptr, nullptr);
        }
        m_rowboatCarrier = nullptr;
    }
    tbGameCamera* camera = m_env.GetGameCamera();
    const tbShape& room = camera->GetBoundsOverride();
    if (!room.ContainsPoint(position)) return;
    tbListIterator it(m_env.GetRegistry(gkEnv::kRegistry_Rowboats));
    while (gkEnvRowboat* boat = it.NextItem<gkEnvRowboat>()) {
        tbShape box;
        boat->GetBox(box);
        const tbVector3 topRight(box.GetMax().x, box.GetMax().y, box.GetCenterRef().z);
        const tbVector3 topLeft(box.GetMin().x, box.GetMax().y, box.GetCenterRef().z);
        if (room.ContainsPoint(topRight) && room.ContainsPoint(topLeft)) continue;
        if (!boat->Carries(player)) continue;
        tbShape wide;
        boat->GetSecondBox(wide);
        position = tbVector3(wide.GetMax().x, wide.GetMax().y, position.z);
        boat->ClearTransit();
        m_rowboatCarrier = boat;
        m_env.SetCarrierPlatform(boat->GetRowboatActor(), nullptr);
        m_env.SetTransitionCarrier(boat);
        return;
    }
}

void gkEnvRooms::StartTransition(gkEnvPlayer* lead, int32 leadIndex, const tbShape& candidate,
                                 const tbVector3& direction, bool shortcut) {
    tbGameCamera* camera = m_env.GetGameCamera();
    tbVector3 dir = direction;
    if (m_overlapCut) {
        tbShape shrunk(m_currentRoom.GetCenterRef(), m_currentRoom.GetHalfExtentsRef().x * 0.99f,
                       m_currentRoom.GetHalfExtentsRef().y * 0.99f, m_currentRoom.GetHalfExtentsRef().z * 0.99f);
        if (shrunk.Overlaps(candidate)) dir = tbVector3();
    }
    m_transitionDirection = dir;
    m_transitionRoom = candidate;
    camera->SetBoundsOverride(candidate);
    camera->SetFollowTargets(false);
    m_env.m_pSpawnManager->SetEnabled(false);
    SetRoomIndices(candidate);
    m_transitionRemaining = 1.0f;
    m_transitionElapsed = 0.0f;
    m_transitionStarted = 1;
    m_env.SetUpdateActors(false);

    const f32 zoom = camera->GetZoom();
    AimSlideCamera(*camera, dir, zoom);
    NoteSlideLeavers(*camera, candidate);
    BeginPlayersTransition(lead, leadIndex);
    AimLeadTarget(*camera, candidate, dir, zoom, shortcut);
    // The room entered is there from the slide's first frame, as the camera will find it.
    m_env.m_pSpawnManager->SpawnRoomAt(candidate, m_cameraTarget);
    camera->SetIgnoreBounds(true);
}

void gkEnvRooms::AimSlideCamera(tbGameCamera& camera, const tbVector3& dir, f32 zoom) {
    m_cameraStart = camera.GetPosition();
    m_cameraTarget = m_cameraStart + tbVector3(dir.x * zoom * kViewStepX, dir.y * zoom * kViewStepY, 0.0f);
    f32 clampZoom = zoom;
    camera.ClampToBounds(m_cameraTarget, clampZoom);
    const tbVector3 moved = m_cameraTarget - m_cameraStart;
    const bool offAxis = dir.x != 0.0f ? std::fabs(moved.y) > 0.0f : std::fabs(moved.x) > 0.0f;
    m_constantSpeed = (g_sessionManager.IsCoop() && offAxis) ? 1 : 0;
}

void gkEnvRooms::NoteSlideLeavers(tbGameCamera& camera, const tbShape& candidate) {
    // Both rooms stay on screen while the camera slides: what the new area flushes is only
    // noted now and goes when the slide ends, and no cull runs in between.
    m_env.GetArea() = WithFullDepth(candidate);
    m_slideLeavers.clear();
    m_env.FindActorsToCull(true, m_env.GetArea(), m_slideLeavers);
    // The boat that carries the players across goes with them.
    if (m_rowboatCarrier && m_env.GetTransitionCarrier() == m_rowboatCarrier) {
        const tbActor* boat = m_rowboatCarrier->GetRowboatActor();
        for (tbActorRef& leaver : m_slideLeavers) {
            if (leaver.Get() == boat) leaver.Set(nullptr);
        }
    }
    m_cullingBeforeSlide = m_env.IsCullingEnabled() ? 1 : 0;
    m_env.SetCullingEnabled(false);
    m_env.m_pSpawnManager->SpawnInAreas(candidate, ViewAt(camera, m_cameraTarget));
}

void gkEnvRooms::BeginPlayersTransition(gkEnvPlayer* lead, int32 leadIndex) {
    const int32 leadState = lead->GetPlayerState();
    const int32 transitionState = (leadState == kPlayerState_Ladder || leadState == kPlayerState_CatapultFlight)
                                      ? leadState
                                      : (lead->IsOnGround() ? kTransitionState_Ground : kTransitionState_Air);
    lead->BeginRoomTransition(false, 0, nullptr);
    OnRoomChanged();
    RefreshRoomCollision();
    m_leadPlayer = leadIndex;

    for (int32 i = 0; i < gkEnv::kPlayerMax; ++i) {
        if (m_env.m_pPlayer[i]) m_playerStart[i] = m_env.m_pPlayer[i]->GetActor()->GetPosition();
    }
    m_leadStart = m_leadTarget = lead->GetActor()->GetPosition();
    tbActor* carrier = lead->GetCarrier();
    for (gkEnvPlayer* other : m_env.m_pPlayer) {
        if (!other || other == lead) continue;
        if (other->IsActive()) {
            other->BeginRoomTransition(true, transitionState, carrier);
            other->SetCarrier(carrier);
        } else if (other->IsInDeathState()) {
            other->SetVisible(false);
        }
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(false);
}

void gkEnvRooms::AimLeadTarget(tbGameCamera& camera, const tbShape& candidate, const tbVector3& dir, f32 zoom,
                               bool shortcut) {
    if (dir.x > 0.0f) m_leadTarget.x = candidate.GetMin().x + kTransitionEdge;
    if (dir.x < 0.0f) m_leadTarget.x = candidate.GetMax().x - kTransitionEdge;
    if (dir.y > 0.0f) m_leadTarget.y = std::fmax(candidate.GetMin().y + kTransitionEdge, m_leadStart.y);
    if (dir.y < 0.0f) m_leadTarget.y = candidate.GetMax().y - kTransitionEdge;
    if (g_sessionManager.IsCoop()) {
        tbVector3 clamped = m_leadTarget;
        f32 z = zoom;
        camera.ClampToBounds(clamped, z);
        if (clamped.x != m_cameraTarget.x) {
            m_cameraTarget.x = clamped.x;
            m_constantSpeed = 1;
        }
    }
    if (shortcut) {
        m_leadTarget =
            tbVector3(candidate.GetMin().x + kShortcutLandX, candidate.GetMin().y + kShortcutLandY, m_leadStart.z);
        tbSoundManager::GetInstance().PlayOnFirstScene(kShortcutSound);
    }
}

void gkEnvRooms::RunTransition(f32 dt) {
    tbGameCamera* camera = m_env.GetGameCamera();
    const f32 t = 1.0f - m_transitionRemaining;
    gkEnvPlayer* lead = gkEnv::IsPlayerIndex(m_leadPlayer) ? m_env.m_pPlayer[m_leadPlayer] : nullptr;
    if (!lead) return;
    tbShape leadRoom;
    camera->GetBoundsAtPoint(leadRoom, lead->GetActor()->GetPosition(), true);
    if (!IsValidRoom(leadRoom)) return;

    if (m_constantSpeed && m_allPlayersTrigger) {
        const f32 speed = m_transitionDirection.x == 0.0f ? kConstantSpeedVertical : kConstantSpeedHorizontal;
        const tbVector3 position = camera->GetPosition();
        const tbVector3 toTarget = m_cameraTarget - position;
        const f32 distance = std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
        const f32 step = speed * dt;
        const tbVector3 next =
            (distance <= step || distance == 0.0f) ? m_cameraTarget : position + toTarget * (step / distance);
        camera->SetPosition(next);
        camera->SetDesiredPosition(next);
        const tbVector3 total = m_cameraTarget - m_cameraStart;
        const f32 totalDistance = std::sqrt(total.x * total.x + total.y * total.y + total.z * total.z);
        const tbVector3 left = m_cameraTarget - next;
        const f32 leftDistance = std::sqrt(left.x * left.x + left.y * left.y + left.z * left.z);
        m_transitionRemaining = totalDistance > 0.0f ? leftDistance / totalDistance : 0.0f;
    } else {
        m_transitionRemaining -= dt;
        const tbVector3 position = m_cameraStart + (m_cameraTarget - m_cameraStart) * t;
        camera->SetPosition(position);
        camera->SetDesiredPosition(position);
    }
    m_transitionElapsed += dt;
    lead->MoveBetweenPoints(dt, false, m_leadStart, m_leadTarget, t);
    if (m_env.m_transitionCarrier)
        m_env.m_transitionCarrier->FollowRoomTransition(lead, false, m_leadStart, m_leadTarget, t);
    for (gkEnvPlayer* other : m_env.m_pPlayer) {
        if (!other || other == lead) continue;
        if (other->IsActive()) {
            other->MoveBetweenPoints(dt, true, m_leadStart, m_leadTarget, t);
        } else if (other->IsInHurtState()) {
            other->GetActor()->Update(0.0f);
        }
    }
    m_transitionThisFrame = 1;
    tbListIterator it(m_env.GetRootActor()->GetChildren());
    while (tbActor* actor = it.NextItem<tbActor>()) {
        const int32 cull = actor->GetCullMode();
        if ((cull == 0 || cull == 1 || cull == 6) && actor->GetTypeKey() != 1) actor->Update(0.0f);
    }
    if (m_transitionRemaining <= 0.0f) EndTransition();
}

void gkEnvRooms::EndTransition() {
    tbGameCamera* camera = m_env.GetGameCamera();
    m_transitionRemaining = 0.0f;
    m_transitionStarted = 0;
    m_env.SetUpdateActors(true);
    camera->SetIgnoreBounds(false);
    camera->SetFollowTargets(m_cameraFollowAfter != 0);
    // A room of another height that also reaches further sideways is met by a camera that
    // catches up with the new height instead of jumping to it.
    const tbShape& from = m_currentRoom;
    const tbShape& to = m_transitionRoom;
    const f32 fromLeft = from.GetCenterRef().x - from.GetHalfExtentsRef().x;
    const f32 fromRight = from.GetCenterRef().x + from.GetHalfExtentsRef().x;
    const f32 toLeft = to.GetCenterRef().x - to.GetHalfExtentsRef().x;
    const f32 toRight = to.GetCenterRef().x + to.GetHalfExtentsRef().x;
    if (from.GetCenterRef().y != to.GetCenterRef().y && (toRight > fromRight || toLeft < fromLeft)) {
        camera->SetVerticalCatchUp(g_sessionManager.IsFlagSet(kSessionFlag_FastRoomCatchUp) ? kFastRoomCatchUp
                                                                                            : kRoomCatchUp);
    }
    const tbVector3& h = m_transitionRoom.GetHalfExtentsRef();
    m_currentRoom = tbShape(m_transitionRoom.GetCenterRef(), h.x, h.y + 0.001f, kRoomDepthMax);
    m_env.SetCullingEnabled(m_cullingBeforeSlide != 0);
    m_env.CullHeldActors(m_slideLeavers);
    m_env.CullActorsOutside(m_currentRoom);
    m_env.m_pSpawnManager->SetEnabled(true);
    camera->SetBoundsOverride(m_transitionRoom);
    m_env.m_time = 0.0f;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(true);
    gkEnvPlayer* lead = gkEnv::IsPlayerIndex(m_leadPlayer) ? m_env.m_pPlayer[m_leadPlayer] : nullptr;
    if (lead) lead->EndRoomTransition(false);
    if (m_env.m_activeCount > 1) {
        for (gkEnvPlayer* other : m_env.m_pPlayer) {
            if (other && other != lead && other->IsActive()) other->EndRoomTransition(true);
        }
    }
    // A boat that went away during the slide took itself off the screen first.
    if (m_rowboatCarrier && m_env.GetTransitionCarrier() == m_rowboatCarrier) {
        m_rowboatCarrier->NudgeRidersInside();
        m_env.SetTransitionCarrier(nullptr);
        m_env.SetCarrierPlatform(nullptr, nullptr);
    }
    m_rowboatCarrier = nullptr;
}

void gkEnvRooms::InstantSwitch(gkEnvPlayer* lead, int32 leadIndex, const tbShape& candidate) {
    tbGameCamera* camera = m_env.GetGameCamera();
    OnRoomChanged();
    EnterRoomArea(candidate);
    camera->SetBoundsOverride(candidate);
    camera->SetPosition(camera->GetDesiredPosition());
    m_env.m_time = 0.0f;
    m_roomCounter = 0;
    m_env.CullActorsOutside(WithFullDepth(candidate));
    tbShape view;
    camera->GetViewBounds(view);
    m_env.m_pSpawnManager->SpawnInAreas(candidate, view);
    SetRoomIndices(candidate);
    RefreshRoomCollision();
    m_leadPlayer = leadIndex;
    lead->SnapToRoom(false);
    const tbVector3 at = lead->GetActor()->GetPosition();
    for (gkEnvPlayer* other : m_env.m_pPlayer) {
        if (!other || other == lead) continue;
        if (other->IsActive()) {
            other->GetActor()->SetPosition(at);
            other->SnapToRoom(true);
        } else if (other->IsInDeathState()) {
            other->SetVisible(false);
        }
    }
}

void gkEnvRooms::EnterRoomArea(const tbShape& room) {
    m_env.GetArea() = WithFullDepth(room);
    m_env.CullActors(true, m_env.GetArea());
}

void gkEnvRooms::SetRoomIndices(const tbShape& room) {
    m_previousRoomIndex = m_currentRoomIndex;
    m_currentRoomIndex = m_env.GetGameCamera() ? int32(m_env.GetGameCamera()->FindRoomIndex(room)) : -1;
}

void gkEnvRooms::OnRoomChanged() {
    if (m_previousRoomIndex != m_currentRoomIndex && m_env.m_mode != gkEnv::kMode_Challenge) {
        // The record's stage word and count are the room of the last deaths and their number.
        PlayerStageRecord& record = g_sessionManager.GetPlayerRecord(0);
        if (record.m_stageWord == m_previousRoomIndex && record.m_stageCount > 1) {
            record.m_stageCount = 0;
            g_sessionManager.RequestInterlude(3, m_previousRoomIndex);
        }
    }
    if (m_env.m_pCountdownTimer) m_env.m_pCountdownTimer->SetTime(0.0f);
}

void gkEnvRooms::SetLayerCollision(int32 roomIndex, bool enabled) {
    const tbGameCamera* camera = m_env.GetGameCamera();
    const tbGameCamera::Room* room = camera ? camera->GetRoom(uint32(roomIndex)) : nullptr;
    if (!room) return;
    tbLevel* level = m_env.GetLevel();
    const int32 layer = int32(room->m_id);
    if (layer < 0 || uint32(layer) >= level->GetCollisionLayerCount()) {
        tbLog("Room %d names collision layer %d, which the level does not have\n", roomIndex, layer);
        return;
    }
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
    const uint32 category = enabled ? level->GetLayerCategory(layer) : 0;
    for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(layer); ++i) {
        if (bodies[i]) bodies[i]->SetCollisionFilter(category, 0);
    }
}

void gkEnvRooms::RefreshRoomCollision() {
    if (m_previousRoomIndex >= 0) SetLayerCollision(m_previousRoomIndex, false);
    if (m_currentRoomIndex >= 0) SetLayerCollision(m_currentRoomIndex, true);
    if (m_env.m_pSwitchManager) m_env.m_pSwitchManager->Clear();
    if (gkLevelHooks::Get().resetLayerTriggers) gkLevelHooks::Get().resetLayerTriggers();
    ++m_env.m_roomEntryCounter;
}

void gkEnvRooms::MoveCameraTo(const tbVector3& point) {
    tbGameCamera* camera = m_env.GetGameCamera();
    if (!camera) return;
    // A room reached by moving the camera there was not entered through a room change.
    m_transitionDirection = tbVector3();
    tbShape room;
    camera->GetBoundsAtPoint(room, point, true);
    tbShape view;
    camera->GetViewBounds(view);
    m_env.m_pSpawnManager->SpawnInAreas(room, view);
    camera->SetBoundsOverride(room);
    SetRoomIndices(room);
    RefreshRoomCollision();
}

void gkEnvRooms::TeleportCameraTo(const tbVector3& point) {
    tbGameCamera* camera = m_env.GetGameCamera();
    if (!camera) return;
    MoveCameraTo(point);
    OnRoomChanged();
    const tbShape room = camera->GetBoundsOverride();
    EnterRoomArea(room);
    m_env.m_time = 0.0f;
    m_roomCounter = 0;
    m_env.CullActorsOutside(m_env.GetArea());
    tbShape view;
    camera->GetViewBounds(view);
    m_env.m_pSpawnManager->SpawnInAreas(room, view);
    SetRoomIndices(room);
    RefreshRoomCollision();
}

const tbShape& gkEnvRooms::GetCurrentRoom() const {
    static const tbShape s_none;
    const tbGameCamera* camera = m_env.GetGameCamera();
    if (!camera) return s_none;
    if (m_currentRoomIndex >= 0) {
        if (const tbGameCamera::Room* room = camera->GetRoom(uint32(m_currentRoomIndex))) return room->m_box;
    }
    return camera->GetBoundsOverride();
}

int32 gkEnvRooms::GetRoomKey(bool raw) const {
    if (!raw && tbGameFlow::GetState() == GAMESTATE_DREAM_SEQUENCE) return tbGameFlow::GetPreviousState();
    return m_currentRoomIndex;
}

void gkEnvRooms::AddScreenWalls(const WallsDef& def) {
    const tbGameCamera* camera = m_env.GetGameCamera();
    // A screen whose level holds no physics world (one a tool builds) has nothing to wall in.
    if (!camera || !m_env.GetLevel() || !m_env.GetLevel()->HasPhysicsWorld()) return;
    RemoveScreenWalls(def.sides);
    const tbShape& room = camera->GetBoundsOverride();
    const tbVector3 lo = room.GetMin(), hi = room.GetMax();
    const f32 w = def.thickness + kWallUnit, dx = def.xOffset * kWallUnit, dy = def.yOffset * kWallUnit;
    const f32 h = def.extraHeight, e = def.bottomExtension;
    struct Wall {
        int32 side;
        f32 x0, x1, y0, y1;
    };
    const Wall walls[] = {
        {gkEnv::kWall_Left, lo.x + dx - w, lo.x + dx, lo.y + dy - h, hi.y + dy + h},
        {gkEnv::kWall_Right, hi.x + dx, hi.x + dx + w, lo.y + dy - h, hi.y + dy + h},
        {gkEnv::kWall_Top, lo.x + dx, hi.x + dx, hi.y + dy + w - h, hi.y + dy + 2.0f * w + h},
        {gkEnv::kWall_Bottom, lo.x + dx - e, hi.x + dx + e, lo.y + dy - w - h, lo.y + dy + h},
    };
    for (const Wall& wall : walls) {
        if (!(def.sides & wall.side)) continue;
        tbShape box;
        box.SetFromCorners(tbVector3(wall.x0, wall.y0, -1.0f), tbVector3(wall.x1, wall.y1, 1.0f));
        m_env.GetLevel()->AddCollisionShape(&m_walls[WallSlot(wall.side)], box, def.collisionData);
    }
}

void gkEnvRooms::RemoveScreenWalls(int32 sides) {
    for (int32 side : {gkEnv::kWall_Bottom, gkEnv::kWall_Top, gkEnv::kWall_Left, gkEnv::kWall_Right}) {
        tbPhysicsShape& wall = m_walls[WallSlot(side)];
        if ((sides & side) && wall.IsValid()) wall.SetCollisionFilter(0, 0);
    }
}

const tbPhysicsShape& gkEnvRooms::GetScreenWall(int32 side) const { return m_walls[WallSlot(side)]; }
