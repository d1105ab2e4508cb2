#include "minigames/EndlessSpawner.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/EntityFactory.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "minigames/EndlessSpawnWarning.h"
#include "minigames/EndlessSpawnerGooManager.h"
#include "minigames/EndlessSpawnerManager.h"
#include "minigames/EndlessSpawnerPotionManager.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kEndlessSpawnerRollingType = 88;
constexpr int32 kEndlessSpawnerBubbleType = 23;
constexpr int32 kEndlessSpawnerGooType = 63;
constexpr int32 kEndlessSpawnerPotionType = 288;
constexpr f32 kEndlessSpawnerRollingRise = 3.2f;
constexpr f32 kEndlessSpawnerBubbleBelowView = 1.6f;
constexpr f32 kEndlessSpawnerBubbleNearRise = 0.8f;
constexpr int32 kEndlessSpawnerMaxLimit = 255;

struct EndlessSpawnerSetupRow {
    int32 type;
    EndlessSpawner::SpawnSetupFn fn;
};
EndlessSpawnerSetupRow s_endlessSpawnerSetups[EndlessSpawner::kMaxSetups] = {};

EndlessSpawner::SpawnSetupFn EndlessSpawnerFindSetup(int32 type) {
    for (const EndlessSpawnerSetupRow& row : s_endlessSpawnerSetups) {
        if (row.fn && row.type == type) return row.fn;
    }
    return nullptr;
}

gkEnv* EndlessSpawnerScreen(tbEnv* env) { return dynamic_cast<gkEnv*>(env); }

}  // namespace

EndlessSpawner::SpawnSetupFn EndlessSpawner::FindSpawnSetup(int32 type) { return EndlessSpawnerFindSetup(type); }

void EndlessSpawner::ClearSpawnSetups() {
    for (EndlessSpawnerSetupRow& row : s_endlessSpawnerSetups) row = EndlessSpawnerSetupRow{};
}

void EndlessSpawner::SetSpawnSetup(int32 type, SpawnSetupFn fn) {
    for (EndlessSpawnerSetupRow& row : s_endlessSpawnerSetups) {
        if (row.fn && row.type == type) {
            row.fn = fn;
            return;
        }
    }
    for (EndlessSpawnerSetupRow& row : s_endlessSpawnerSetups) {
        if (!row.fn) {
            row = EndlessSpawnerSetupRow{type, fn};
            return;
        }
    }
    tbLog("EndlessSpawner: no room for the set-up of type %d\n", type);
}

EndlessSpawner::EndlessSpawner(tbEnv* env, tbSpawnPoint* spawnPoint) : tbActor(env, spawnPoint) {
    // Run-time spawners wait for their owner to switch them on.
    m_ready = 0;
}

EndlessSpawner::EndlessSpawner(tbEnv* env, tbSpawnPoint* spawnPoint, const Def& def)
    : tbActor(env, spawnPoint), m_countdown(def.firstDelay), m_interval(def.interval), m_maxAlive(def.max),
      m_entityType(def.type), m_spawnValue(def.spawnValue), m_managed(def.managed) {
    SetCullMode(2);
    tbVector3 place = def.position;
    const f32 offsetX = spawnPoint ? spawnPoint->GetPropertyFloat("OFFSETX", 0.0f) : 0.0f;
    if (offsetX != 0.0f) place.x += offsetX * kOffsetScale;
    SetPosition(place);
    SetFlag(6);
    if (def.scale.x < 0.0f) FaceLeft();
    if (def.scale.x > 0.0f) FaceRight();
    if (def.managed) SetTypeKey(kManagedTypeKey);
    ReadKeys(spawnPoint);
    if (spawnPoint && spawnPoint->HasProperty("COOP_ONLY") && !PlayerUtil::IsCoop()) {
        m_ready = 0;
        SetFlag(kFlag_DestroyPending);
    }
    gkEnv* screen = EndlessSpawnerScreen(env);
    if (screen && screen->IsModeBattle()) {
        if (m_entityType == kEndlessSpawnerPotionType)
            m_potionManager = EndlessSpawnerPotionManager::FindOrCreate(screen);
        if (m_entityType == kEndlessSpawnerGooType) {
            m_gooManager = EndlessSpawnerGooManager::FindOrCreate(screen);
            if (m_gooManager) m_gooManager->SetSpawner(m_index, this);
        }
    }
}

void EndlessSpawner::ReadKeys(tbSpawnPoint* point) {
    if (!point) return;
    const f32 speed = point->GetPropertyFloat("SPEED", 0.0f);
    if (speed != 0.0f) m_speed = speed;
    if (point->HasProperty("SPAWNTIME")) {
        m_interval = point->GetPropertyFloat("SPAWNTIME", m_interval);
        m_countdown = m_interval;
    }
    if (point->HasProperty("QUICKSPAWN")) m_countdown = kQuickSpawnTime;
    m_id = point->GetPropertyInt("ID", m_id);
    m_index = point->GetPropertyInt("INDEX", m_index);
    m_countdown += point->GetPropertyFloat("OFFSET", 0.0f);
    if (const char* alternation = point->GetProperty("INTERVAL")) {
        if (std::strcmp(alternation, "A") == 0) m_alternation = 1;
        if (std::strcmp(alternation, "B") == 0) m_alternation = 2;
    }
    if (point->HasProperty("MAX")) {
        const int32 max = point->GetPropertyInt("MAX", m_maxAlive);
        m_maxAlive = std::clamp(max, 0, kEndlessSpawnerMaxLimit);
        if (max != m_maxAlive) {
            static bool s_told = false;
            tbLogOnce(s_told, "EndlessSpawner: MAX %d is outside 0 to 255; %d is used\n", max, m_maxAlive);
        }
    }
    if (point->HasProperty("STARTSPAWN")) {
        SpawnRequest(tbVector3(), false, false);
    } else if (point->HasProperty("START_AT_SPAWN")) {
        SpawnRequest(tbVector3(), true, false);
    }
}

EndlessSpawner::~EndlessSpawner() {
    if (auto* manager = dynamic_cast<EndlessSpawnerManager*>(m_manager.Get())) manager->RegisterSpawner(this, false);
    // The goo manager is not told: the screen may have ended it first, and it only compares
    // its keys, never follows them.
}

void EndlessSpawner::Link(tbActor* spawn) {
    // Links of spawns already gone are dropped as new ones come.
    m_spawns.erase(std::remove_if(m_spawns.begin(), m_spawns.end(),
                                  [](const std::unique_ptr<tbActorRef>& ref) { return !ref->Get(); }),
                   m_spawns.end());
    m_spawns.push_back(std::make_unique<tbActorRef>(spawn));
}

void EndlessSpawner::AddSpawn(tbActor* spawn) {
    if (!spawn) return;
    Link(spawn);
    if (m_liveCount < 255) ++m_liveCount;
}

void EndlessSpawner::ReleaseOne() {
    if (m_liveCount > 0) --m_liveCount;
}

int32 EndlessSpawner::CountLinkedSpawns() const {
    return int32(std::count_if(m_spawns.begin(), m_spawns.end(),
                               [](const std::unique_ptr<tbActorRef>& ref) { return ref->Get() != nullptr; }));
}

void EndlessSpawner::Configure(int32 entityType, f32 interval, int32 maxAlive) {
    m_entityType = entityType;
    m_interval = interval;
    m_maxAlive = maxAlive;
    m_countdown = interval;
    m_limitByLinks = true;
}

bool EndlessSpawner::IsFull() const {
    if (m_liveCount >= m_maxAlive) return true;
    return m_limitByLinks && CountLinkedSpawns() >= m_maxAlive;
}

void EndlessSpawner::FindManager() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kMaxManagersSearched] = {};
    const uint32 count = env->FindActorsByType(kMaxManagersSearched, found, kManagerTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        auto* manager = dynamic_cast<EndlessSpawnerManager*>(found[i]);
        if (!manager || manager->GetId() != m_id) continue;
        if (!manager->RegisterSpawner(this, true)) return;
        m_manager.Set(manager);
        return;
    }
}

void EndlessSpawner::Update(float dt) {
    if (m_managed) {
        if (!m_manager.Get()) FindManager();
        tbActor::Update(dt);
        return;
    }
    if (m_entityType <= 0) {
        tbActor::Update(dt);
        return;
    }
    if ((m_gooManager && !m_gooManager->CanSpawn(this)) ||
        (m_potionManager && !m_potionManager->IsIndexActive(m_index))) {
        m_countdown = kLockedRetry;
    } else if (!IsFull() && m_ready) {
        if (m_countdown > 0.0f) {
            m_countdown -= dt;
            if (m_countdown <= 0.0f) {
                m_countdown = m_interval;
                if (m_alternation == 2) {
                    m_alternation = 1;
                } else {
                    if (m_alternation == 1) m_alternation = 2;
                    SpawnRequest(tbVector3(), false, false);
                }
            }
        }
    } else {
        m_countdown = m_interval;
    }
    tbActor::Update(dt);
}

tbActor* EndlessSpawner::SpawnRequest(const tbVector3& offset, bool nearSpawner, bool withWarning) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    if (m_manager.Get() && withWarning) {
        auto* warning = new (std::nothrow) EndlessSpawnWarning(env, GetSpawnPoint(), GetPosition(), this);
        if (!warning) return nullptr;
        warning->ClearSpawnPoint();
        warning->OffsetStoredPositions(offset);
        env->AddActor(warning);
        return warning;
    }
    const gkEnv* screen = EndlessSpawnerScreen(env);
    if (m_entityType == kEndlessSpawnerPotionType && screen && screen->IsModeBattle()) {
        const gkEnvBattle* battle = screen->GetBattleManager();
        if (!battle || battle->IsSlotInactive(-1) || !battle->ArePotionsOn()) return nullptr;
    }
    return SpawnEntity(offset, nearSpawner);
}

tbActor* EndlessSpawner::SpawnEntity(const tbVector3& offset, bool nearSpawner) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    const tbVector3 scale(IsFacingLeft() ? -1.0f : 1.0f, 1.0f, 1.0f);
    tbVector3 position = GetPosition() + offset;
    if (m_entityType == kEndlessSpawnerRollingType) position.y += kEndlessSpawnerRollingRise;
    if (m_entityType == kEndlessSpawnerBubbleType) {
        const tbGameCamera* camera = env->GetGameCamera();
        if (nearSpawner) {
            position = GetPosition() + tbVector3(0.0f, kEndlessSpawnerBubbleNearRise, 0.0f);
        } else if (camera) {
            tbVector3 centre;
            camera->GetViewCentre(&centre);
            position.y = centre.y - camera->GetViewHeight() * 0.5f - kEndlessSpawnerBubbleBelowView;
        }
    }
    tbActor* spawned = EntityFactory::Create(env, GetSpawnPoint(), m_entityType, position, scale, m_spawnValue, 0, 1);
    if (!spawned) return nullptr;
    m_lastEntity.Set(spawned);
    spawned->ClearSpawnPoint();
    const SpawnSetupFn setup = EndlessSpawnerFindSetup(m_entityType);
    if (setup && setup(*this, *spawned)) {
        AddSpawn(spawned);
    } else {
        Link(spawned);
    }
    env->AddActor(spawned);
    return spawned;
}
