#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsShape.h"
#include "scene/tbActorRef.h"

class gkEnv;
class gkEnvPlayer;
class tbGameCamera;

/// The rooms of the gameplay screen: which room of the level's camera data the camera holds,
/// the transition that slides the camera and carries the players into the next one, the direct
/// camera moves of scripts, and the screen walls that pen the players inside the view. The
/// screen owns one and forwards its room calls to it.
class gkEnvRowboat;

class gkEnvRooms {
public:
    /// One start position per player slot of the screen.
    static constexpr int32 kPlayerSlots = 8;

    explicit gkEnvRooms(gkEnv& env);
    gkEnvRooms(const gkEnvRooms&) = delete;
    gkEnvRooms& operator=(const gkEnvRooms&) = delete;

    void UpdateRooms(f32 dt);
    void MoveCameraTo(const tbVector3& point);
    void TeleportCameraTo(const tbVector3& point);
    void OnRoomChanged();
    void RefreshRoomCollision();
    const tbShape& GetCurrentRoom() const;
    int32 GetRoomKey(bool raw) const;
    int32 GetCurrentRoomIndex() const { return m_currentRoomIndex; }
    int32 GetPreviousRoomIndex() const { return m_previousRoomIndex; }
    const tbVector3& GetTransitionDirection() const { return m_transitionDirection; }
    bool IsRoomTransitionRunning() const { return m_transitionRemaining > 0.0f; }
    f32 GetRoomTransitionRemaining() const { return m_transitionRemaining; }
    bool IsTransitionFrame() const { return m_transitionThisFrame != 0; }
    int32 GetLeadPlayerIndex() const { return m_leadPlayer; }
    const tbVector3& GetLeadTarget() const { return m_leadTarget; }
    const tbVector3& GetCameraTarget() const { return m_cameraTarget; }
    void SetRoomTransitionsEnabled(bool on) { m_transitionsEnabled = on ? 1 : 0; }
    void SetKeepBoundsOnce(bool on) { m_keepBoundsOnce = on ? 1 : 0; }
    void SetOverlapCut(bool on) { m_overlapCut = on ? 1 : 0; }
    void SetAllPlayersTrigger(bool on) { m_allPlayersTrigger = on ? 1 : 0; }
    void SetCameraFollowAfter(bool on) { m_cameraFollowAfter = on ? 1 : 0; }
    bool IsCameraFollowAfter() const { return m_cameraFollowAfter != 0; }
    void IncrementRoomCounter() { ++m_roomCounter; }
    int32 GetRoomCounter() const { return m_roomCounter; }
    /// Walls round the camera's room: which sides, moved by whole wall units, grown and thickened.
    struct WallsDef {
        int32 sides = 0;
        f32 xOffset = 0.0f;
        f32 yOffset = 0.0f;
        f32 extraHeight = 0.0f;
        f32 thickness = 0.0f;
        uint32 collisionData = 0;
        f32 bottomExtension = 0.0f;  ///< the bottom wall's reach past the room's sides
    };
    void AddScreenWalls(const WallsDef& def);
    void RemoveScreenWalls(int32 sides);
    const tbPhysicsShape& GetScreenWall(int32 side) const;

private:
    bool TryStartTransition(gkEnvPlayer* player, int32 playerIndex, bool raised);
    void StartTransition(gkEnvPlayer* lead, int32 leadIndex, const tbShape& candidate, const tbVector3& direction,
                         bool shortcut);
    /// The slide's steps: the camera's start and target, the actors the new area will flush
    /// (noted, not culled, until the slide ends), the players' transition states, and where the
    /// lead is carried to.
    void AimSlideCamera(tbGameCamera& camera, const tbVector3& dir, f32 zoom);
    void NoteSlideLeavers(tbGameCamera& camera, const tbShape& candidate);
    void BeginPlayersTransition(gkEnvPlayer* lead, int32 leadIndex);
    void AimLeadTarget(tbGameCamera& camera, const tbShape& candidate, const tbVector3& dir, f32 zoom, bool shortcut);
    void RunTransition(f32 dt);
    void EndTransition();
    /// A registered rowboat that has left the current room carrying `player` becomes the
    /// transition's carrier; the room test then looks from the far end of the boat.
    void FindCarryingRowboat(gkEnvPlayer* player, tbVector3& position);
    void InstantSwitch(gkEnvPlayer* lead, int32 leadIndex, const tbShape& candidate);
    void EnterRoomArea(const tbShape& room);
    void SetRoomIndices(const tbShape& room);
    void SetLayerCollision(int32 room, bool enabled);

    gkEnv& m_env;
    /// Half extents of -1 until the first room is known.
    tbShape m_currentRoom;
    int32 m_currentRoomIndex = -1;
    int32 m_previousRoomIndex = -1;
    f32 m_transitionRemaining = 0.0f;
    f32 m_transitionElapsed = 0.0f;
    uint8 m_constantSpeed = 0;
    int32 m_leadPlayer = 0;
    tbVector3 m_transitionDirection;
    tbVector3 m_playerStart[kPlayerSlots];
    tbVector3 m_leadStart;
    tbVector3 m_leadTarget;
    tbVector3 m_cameraStart;
    tbVector3 m_cameraTarget;
    tbShape m_transitionRoom;
    uint8 m_transitionsEnabled = 1;
    uint8 m_transitionThisFrame = 0;
    uint8 m_transitionStarted = 0;
    uint8 m_keepBoundsOnce = 0;
    uint8 m_overlapCut = 0;
    uint8 m_allPlayersTrigger = 0;
    uint8 m_cameraFollowAfter = 1;
    int32 m_roomCounter = 0;
    tbPhysicsShape m_walls[4];
    /// The actors of the room being left, held on screen until the slide ends.
    std::vector<tbActorRef> m_slideLeavers;
    uint8 m_cullingBeforeSlide = 1;
    /// The boat that carries the players through the running transition, else null.
    gkEnvRowboat* m_rowboatCarrier = nullptr;
};
