#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "player/EntitySplineConfig.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbEnv;
class tbSpawnPoint;
struct tbVector3;

/// An invisible level entity that moves a group of spline components together between
/// stored arrangements: it rests, warns, then blends every member from the node of its old
/// configuration to the node of the next one. Configurations come from the level's CONFIG
/// markers or from an owner that builds them in code.
class EntitySplineController : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 426;
    static constexpr int32 kConnectionsMax = EntitySplineConfig::kNodes;
    enum State : int32 { kState_Resting = 0, kState_Moving = 1 };
    /// The shakes of a warning and of an arrival.
    static constexpr f32 kShakeMagnitude = 4.0f;
    static constexpr f32 kWarnShakeTime = 0.25f;

    /// Rejects a configuration while one is picked.
    typedef bool (*ConfigFilter)(const EntitySplineController* controller, int32 config);

    EntitySplineController(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~EntitySplineController() override;

    /// The new connection's index, or -1 (logged) when all connections are taken.
    int32 Connect(uint32 nameHash);
    /// All zero without configurations.
    void GetConnectionState(int32 connection, f32* blend, int32* fromNode, int32* toNode) const;
    void PickConfig();
    /// Picks, then the move starts from the configuration picked before.
    void AdvanceConfig();
    /// False when the spawn point's CONTROLLER_REFUSE_n keys name the node that its
    /// CONTROLLER_CHECK member holds now or will hold after the next move.
    bool AllowsSpawn(const tbSpawnPoint* point) const;

    /// For owners that build their configurations in code.
    void ReserveConfigs(int32 maxCount);
    /// False (logged) beyond the reserved count.
    bool AddConfig(const int32* nodes);
    void SetConfigFilter(ConfigFilter filter) { m_filter = filter; }
    void SetRunning(bool on) { m_running = on ? 1 : 0; }
    void RequestState(int32 state) { m_state.SetState(state); }

    bool IsWarning() const { return m_warning != 0; }
    bool IsSnapStart() const { return m_snapStart != 0; }
    int32 GetState() const { return m_state.GetState(); }
    f32 GetTimeInState() const { return m_state.GetTimeInState(); }
    int32 GetConnectionsCount() const { return m_connectionsCount; }
    int32 GetConfigCount() const { return m_configCount; }
    int32 GetFromConfig() const { return m_fromConfig; }
    int32 GetToConfig() const { return m_toConfig; }
    int32 GetNextConfig() const { return m_nextConfig; }
    f32 GetMoveTime() const { return m_moveTime; }
    f32 GetRestTime() const { return m_restTime; }
    const EntitySplineConfig* GetConfig(int32 index) const;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

private:
    struct Connection {
        uint32 m_nameHash = 0;
        f32 m_blend = 0.0f;
        tbTween m_tween;
    };

    void ShuffleOrder();
    /// True in a versus battle played without hazards: the stage holds still.
    bool IsHeldByBattle() const;
    int32 NodeOf(int32 config, int32 connection) const;

    uint8 m_warning = 0;
    uint8 m_running = 1;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    f32 m_moveTime = 5.0f;
    f32 m_restTime = 10.0f;
    int32 m_connectionsCount = 0;
    Connection m_connections[kConnectionsMax];
    std::vector<EntitySplineConfig> m_configs;
    std::vector<int32> m_order;
    int32 m_orderPos = 0;
    int32 m_configCount = 0;
    int32 m_fromConfig = 0;
    int32 m_toConfig = 0;
    int32 m_nextConfig = 0;
    uint8 m_pickPending = 0;
    /// The order has been shuffled for the current round.
    uint8 m_orderReady = 0;
    f32 m_warnTime = 0.0f;
    f32 m_endShakeTime = 0.0f;
    ConfigFilter m_filter = nullptr;
    int32 m_maxCount = 0;
    uint8 m_snapStart = 0;
};
