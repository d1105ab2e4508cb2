#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "player/WindSource.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;

/// The card house stage's crowd in a versus battle: now and then it raises the two gate walls
/// and sends a leader and eighteen more spectators stampeding across the room with a wind
/// behind them, then lowers the gates again. It waits while no match runs, and does nothing in
/// a match with the stage's events off.
class CardHouseCrowd : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Off = 0,
        kState_Waiting = 1,
        kState_GatesOpen = 2,
        kState_Leader = 3,
        kState_Stampede = 4,
        kState_GatesClose = 5,
    };
    static constexpr int32 kWallCount = 2;
    static constexpr int32 kMemberCount = 19;
    /// Marks the gates' bodies as the crowd's moving ones.
    static constexpr uint32 kGateCategory = 0x1000;

    CardHouseCrowd(tbEnv* env, tbSpawnPoint* spawnPoint);
    ~CardHouseCrowd() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetGateOffset(int32 wall) const { return m_walls[wall].offset; }
    f32 GetNextRunDelay() const { return m_nextRunDelay; }
    f32 GetDirection() const { return m_direction; }
    int32 GetLeaderType() const { return m_leaderType; }
    tbActor* GetMember(int32 slot) const { return m_members[slot].Get(); }
    const WindSource& GetWind() const { return m_wind; }
    /// The match flag of the screen's battle manager: set while no match runs.
    bool IsMatchOver() const;

private:
    struct Wall {
        int32 layer = -1;
        int32 collisionLayer = -1;
        uint32 category = 0, mask = 0;
        tbVector3 offset, previous;
    };
    void TakeWalls();
    void MoveGates(f32 dt);
    /// A member of that type at x facing the run's way, added to the screen.
    tbActor* SpawnMember(int32 type, f32 x, f32 y, f32 z);
    tbVector3 Marker(const char* name) const;

    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    Wall m_walls[kWallCount];
    tbTween m_gateTween;
    tbVector3 m_gateFrom, m_gateTo;
    WindSource m_wind;
    f32 m_nextRunDelay = 0.0f;
    f32 m_direction = 1.0f;
    int32 m_leaderType = 0;
    tbVector3 m_start;
    uint8 m_endPlayed = 0;
    tbActorRef m_members[kMemberCount];
    tbAnimComponent* m_preload[kMemberCount] = {};
};
