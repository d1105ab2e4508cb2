#include "player/EntitySplineController.h"

#include <cstdio>
#include <cstdlib>

#include "core/tbHash.h"
#include "core/tbAssert.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "math/tbVector3.h"
#include "player/EntitySplineComponent.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr uint32 kBlendCurve = 40;
constexpr f32 kBlendSeconds = 1.0f;

gkEnv* EntitySplineControllerGameplayScreen(tbEnv* env) {
    return (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) ? g_currentEnv : nullptr;
}

}  // namespace

EntitySplineController::EntitySplineController(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                               const tbVector3& scale)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    SetCullModeFromSpawn();
    m_state.SetState(kState_Resting, true);
    SetPosition(position);
    if (scale.x < 0.0f) FaceLeft();

    int32 defaultConfig = 0, startConfig = -1;
    if (spawnPoint) {
        m_restTime = spawnPoint->GetPropertyFloat("TIME", m_restTime);
        m_moveTime = spawnPoint->GetPropertyFloat("TIME_MOVE", m_moveTime);
        m_warnTime = spawnPoint->GetPropertyFloat("SHAKE_START", m_warnTime);
        m_endShakeTime = spawnPoint->GetPropertyFloat("SHAKE_END", m_endShakeTime);
        defaultConfig = spawnPoint->GetPropertyInt("DEFAULT", 0);
        startConfig = spawnPoint->GetPropertyInt("START", -1);
        m_snapStart = spawnPoint->HasProperty("SNAP_START") ? 1 : 0;
    }
    int32 count = 0;
    char key[32];
    while (spawnPoint) {
        std::snprintf(key, sizeof(key), "CONFIG%d", count + 1);
        if (!spawnPoint->HasProperty(key)) break;
        ++count;
    }
    AddComponent(&m_sound, false);
    if (count == 0) return;

    ReserveConfigs(count);
    gkEnv* screen = EntitySplineControllerGameplayScreen(env);
    const tbSpawnManager* markers = screen ? screen->GetSpawnManager() : nullptr;
    for (int32 i = 0; i < count; ++i) {
        std::snprintf(key, sizeof(key), "CONFIG%d", i + 1);
        EntitySplineConfig& config = m_configs[size_t(i)];
        config.m_index = i;
        const char* name = spawnPoint->GetProperty(key);
        config.m_marker = (markers && name) ? markers->FindMarker(name) : nullptr;
        if (!config.m_marker)
            tbLog("EntitySplineController: marker \"%s\" is missing; its nodes are 0\n", name ? name : "");
    }
    m_configCount = count;

    PickConfig();
    // A start or default outside the configurations would read past them: such a key is ignored.
    if (IsHeldByBattle()) {
        if (defaultConfig >= 0 && defaultConfig < m_configCount) m_toConfig = m_nextConfig = defaultConfig;
    } else if (startConfig >= 0) {
        if (startConfig < m_configCount) {
            m_toConfig = m_nextConfig = startConfig;
        } else {
            tbLog("EntitySplineController: START %d is beyond its %d configurations; ignored\n", startConfig,
                  m_configCount);
        }
    }
    m_fromConfig = m_toConfig;
}

EntitySplineController::~EntitySplineController() = default;

bool EntitySplineController::IsHeldByBattle() const {
    const gkEnv* screen = EntitySplineControllerGameplayScreen(GetEnv());
    if (!screen || !screen->IsModeBattle()) return false;
    const gkEnvBattle* battle = screen->GetBattleManager();
    return battle && battle->IsNoHazards();
}

const EntitySplineConfig* EntitySplineController::GetConfig(int32 index) const {
    return (index >= 0 && index < m_configCount) ? &m_configs[size_t(index)] : nullptr;
}

int32 EntitySplineController::NodeOf(int32 config, int32 connection) const {
    const EntitySplineConfig* c = GetConfig(config);
    return (c && connection >= 0 && connection < kConnectionsMax) ? c->m_nodes[connection] : 0;
}

int32 EntitySplineController::Connect(uint32 nameHash) {
    if (m_connectionsCount >= kConnectionsMax) {
        tbLog("EntitySplineController: all %d connections are taken; a mover is refused\n", kConnectionsMax);
        return -1;
    }
    const int32 index = m_connectionsCount;
    Connection& connection = m_connections[index];
    connection.m_nameHash = nameHash;
    connection.m_blend = 0.0f;
    connection.m_tween.Start(kBlendCurve, kBlendSeconds);
    for (int32 i = 0; i < m_configCount; ++i) {
        EntitySplineConfig& config = m_configs[size_t(i)];
        if (config.m_resolved[index]) continue;
        const tbSpawnMarker* marker = config.m_marker;
        const tbProperty* property =
            marker ? tbPropertyList::Find(marker->m_properties, marker->m_propertyCount, nameHash) : nullptr;
        config.m_nodes[index] = (property && property->m_text) ? std::atoi(property->m_text) : 0;
        config.m_resolved[index] = 1;
    }
    ++m_connectionsCount;
    return index;
}

void EntitySplineController::GetConnectionState(int32 connection, f32* blend, int32* fromNode, int32* toNode) const {
    const bool known = m_configCount > 0 && connection >= 0 && connection < m_connectionsCount;
    if (blend) *blend = known ? m_connections[connection].m_blend : 0.0f;
    if (fromNode) *fromNode = known ? NodeOf(m_fromConfig, connection) : 0;
    if (toNode) *toNode = known ? NodeOf(m_toConfig, connection) : 0;
}

void EntitySplineController::ShuffleOrder() {
    for (int32 i = 0; i < m_configCount; ++i) m_order[size_t(i)] = i;
    ObjectUtil::ShuffleArray(m_configCount, m_order.data());
    m_orderPos = 0;
    m_orderReady = 1;
}

void EntitySplineController::PickConfig() {
    if (m_configCount <= 0) return;
    // The order is shuffled once per round, when it wraps, so the configuration peeked as the
    // next one is the one the following pick takes.
    if (!m_orderReady || m_orderPos >= m_configCount) ShuffleOrder();
    int32 pos = m_orderPos;
    if (m_filter) {
        int32 tries = 0;
        while (tries < m_configCount && m_filter(this, m_order[size_t(pos)])) {
            pos = (pos + 1) % m_configCount;
            ++tries;
        }
        // Every configuration rejected: keep the current one rather than spin.
        if (tries == m_configCount) return;
    }
    m_toConfig = m_order[size_t(pos)];
    m_orderPos = pos + 1;
    if (m_orderPos >= m_configCount) ShuffleOrder();
    m_nextConfig = m_order[size_t(m_orderPos)];
}

void EntitySplineController::AdvanceConfig() {
    PickConfig();
    m_fromConfig = m_toConfig;
}

bool EntitySplineController::AllowsSpawn(const tbSpawnPoint* point) const {
    const char* check = point ? point->GetProperty("CONTROLLER_CHECK") : nullptr;
    if (!check) return true;
    const uint32 hash = tbHash::HashString(check);
    int32 connection = -1;
    for (int32 i = 0; i < m_connectionsCount; ++i) {
        if (m_connections[i].m_nameHash == hash) {
            connection = i;
            break;
        }
    }
    if (connection < 0) return true;
    const int32 current = NodeOf(m_toConfig, connection);
    const int32 next = NodeOf(m_nextConfig, connection);
    char key[40];
    for (int32 k = 1;; ++k) {
        std::snprintf(key, sizeof(key), "CONTROLLER_REFUSE_%i", k);
        const char* refused = point->GetProperty(key);
        if (!refused) return true;
        const int32 node = std::atoi(refused);
        if (node == current || node == next) return false;
    }
}

void EntitySplineController::ReserveConfigs(int32 maxCount) {
    m_maxCount = maxCount > 0 ? maxCount : 0;
    m_order.assign(size_t(m_maxCount), 0);
    m_configs.assign(size_t(m_maxCount), EntitySplineConfig());
    m_configCount = 0;
    m_orderPos = 0;
    m_orderReady = 0;
}

bool EntitySplineController::AddConfig(const int32* nodes) {
    if (m_configCount >= m_maxCount || !nodes) {
        tbLog("EntitySplineController: no room for configuration %d of %d reserved\n", m_configCount + 1, m_maxCount);
        return false;
    }
    EntitySplineConfig& config = m_configs[size_t(m_configCount)];
    for (int32 i = 0; i < EntitySplineConfig::kNodes; ++i) {
        config.m_nodes[i] = nodes[i];
        config.m_resolved[i] = 1;
    }
    config.m_index = m_configCount;
    ++m_configCount;
    m_orderReady = 0;
    return true;
}

void EntitySplineController::OnEnterState() {
    if (m_state.GetState() != kState_Moving) return;
    m_pickPending = 1;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (m_warnTime != 0.0f && camera) camera->AddShake(kShakeMagnitude, kWarnShakeTime);
}

void EntitySplineController::UpdateState() {
    m_warning = 0;
    const f32 time = m_state.GetTimeInState();
    if (m_state.GetState() == kState_Resting) {
        for (int32 i = 0; i < m_connectionsCount; ++i) m_connections[i].m_blend = 1.0f;
        if (!m_running) m_state.SetTimeInState(0.0f);
        // Without configurations there is nowhere to move to.
        if (m_configCount == 0 || IsHeldByBattle()) return;
        if (time > m_restTime - m_warnTime) m_warning = 1;
        if (time > m_restTime) m_state.SetState(kState_Moving);
        return;
    }
    if (m_configCount == 0) {
        m_state.SetState(kState_Resting);
        return;
    }
    if (m_pickPending) {
        m_fromConfig = m_toConfig;
        PickConfig();
        m_pickPending = 0;
    }
    f32 t = m_moveTime > 0.0f ? time / m_moveTime : 1.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    for (int32 i = 0; i < m_connectionsCount; ++i) {
        Connection& connection = m_connections[i];
        connection.m_tween.Start(kBlendCurve, kBlendSeconds);
        connection.m_tween.Update(t);
        connection.m_blend = connection.m_tween.m_value;
    }
    if (time >= m_moveTime) {
        if (m_endShakeTime != 0.0f) {
            EntitySplineComponent::PlayArrival(m_sound, GetEnv(), kShakeMagnitude, m_endShakeTime);
        }
        m_state.SetState(kState_Resting);
    }
}
