#include "minigames/EndlessSpawnerManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/tbLogOnce.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvTargetPractice.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "minigames/EndlessSpawnWarning.h"
#include "minigames/EndlessSpawner.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kEndlessManagerFarStart = 100000.0f;
constexpr f32 kEndlessManagerTwoPlayerShare = 0.2f;
constexpr f32 kEndlessManagerTwoPlayerCap = 1.0f;
constexpr f32 kEndlessManagerGoalShare = 0.33f;
constexpr int32 kEndlessManagerMaxCloseGems = 3;
constexpr int32 kEndlessManagerPracticeRule = 3;
constexpr int32 kEndlessManagerMaxPlayers = 8;
constexpr int32 kEndlessManagerBossList = 4;

struct EndlessManagerNamed {
    const char* name;
    int32 value;
};
constexpr EndlessManagerNamed kEndlessManagerLocations[] = {{"FAR", 1}, {"FAR_EQ", 2}, {"FAR_EQBOSS", 3}};
constexpr EndlessManagerNamed kEndlessManagerBattleKinds[] = {
    {"Multiplayer", 0}, {"Practice", 1}, {"Targets", 2}, {"Story", 3}};

template <size_t N>
int32 EndlessManagerLookUp(const EndlessManagerNamed (&table)[N], const char* text, int32 fallback) {
    if (!text) return fallback;
    for (const EndlessManagerNamed& row : table) {
        if (std::strcmp(row.name, text) == 0) return row.value;
    }
    return fallback;
}

/// Level data beyond the tables' sizes is clamped and told once per key.
int32 EndlessManagerClamp(int32 value, int32 high, const char* key, bool& told) {
    const int32 kept = std::clamp(value, 0, high);
    if (kept != value)
        tbLogOnce(told, "EndlessSpawnerManager: %s %d is outside 0 to %d; %d is used\n", key, value, high, kept);
    return kept;
}

f32 EndlessManagerDistanceSq(const tbVector3& a, const tbVector3& b) {
    const f32 dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

f32 EndlessManagerUnit() { return f32(tbRandom::Next()) / 2147483647.0f; }

EndlessSpawnerManager::SpawnGateFn s_endlessManagerGate = nullptr;

/// Ground for a target: a body whose category is not the one that marks pass-through bodies.
bool EndlessManagerGroundFilter(f32, f32, f32, void*, tbPhysicsComponentBox2D* component) {
    return !component || (component->GetCategoryBits() & 2u) == 0;
}

}  // namespace

void EndlessSpawnerManager::SetSpawnGate(SpawnGateFn fn) { s_endlessManagerGate = fn; }

bool EndlessSpawnerManager::IsGateClosed(const EndlessSpawner* spawner) const {
    if (!s_endlessManagerGate || !spawner) return false;
    const tbSpawnPoint* point = spawner->GetSpawnPoint();
    const char* name = point ? point->GetProperty("CONTROLLER") : nullptr;
    if (!name || !GetEnv()) return false;
    tbActor* controller = GetEnv()->FindActorBySpawnName(name);
    return controller && !s_endlessManagerGate(controller, point);
}

int32 EndlessSpawnerManager::ChooseGrounded(const Candidate* list, int32 count) const {
    auto* world =
        GetEnv()
            ? static_cast<tbPhysicsWorldComponent*>(GetEnv()->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
            : nullptr;
    if (!world) return -1;
    int32 grounded[kGroundCandidates];
    int32 found = 0;
    for (int32 c = 0; c < count && c < kGroundCandidates; ++c) {
        const tbVector3 from = list[c].spawner->GetPosition();
        const tbVector3 to = from - tbVector3(0.0f, kGroundProbe, 0.0f);
        if (world->RayCast(from, to, kGroundMask, 0, &EndlessManagerGroundFilter).m_hit) grounded[found++] = c;
    }
    if (found == 0) return -1;
    return grounded[tbRandom::Next() % uint32(found)];
}

EndlessSpawnerManager::EndlessSpawnerManager(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    ReadKeys(spawnPoint);
    const gkEnv* screen = dynamic_cast<const gkEnv*>(env);
    const gkEnvBattle* battle = (screen && screen->IsModeBattle()) ? screen->GetBattleManager() : nullptr;
    const int32 joined = g_sessionManager.CountJoinedPlayers();
    if (battle) {
        const int32 goal = battle->GetTreasureGoal();
        if (goal != 0) {
            m_closeGemCount =
                std::clamp(int32(kEndlessManagerGoalShare * f32(goal)) - 1, 0, kEndlessManagerMaxCloseGems);
        }
    }
    if (spawnPoint && spawnPoint->HasProperty("CLOSE_GEM_COUNT")) {
        m_closeGemCount = spawnPoint->GetPropertyInt("CLOSE_GEM_COUNT", m_closeGemCount);
    }
    f32 add = 0.0f;
    if (battle && joined == 2) add = std::min(kEndlessManagerTwoPlayerShare * m_timeMin, kEndlessManagerTwoPlayerCap);
    if (spawnPoint && spawnPoint->HasProperty("TWO_PLAYER_ADD_TIME") && joined == 2) {
        add = spawnPoint->GetPropertyFloat("TWO_PLAYER_ADD_TIME", 0.0f);
    }
    m_timeMin += add;
    m_timeMax += add;
    m_spawnMax = std::max(m_spawnMax, m_spawnMin);
    SetFlag(6);
    if (battle && joined == 2) {
        if (m_spawnMin > 1) m_spawnMin = std::max(1, m_spawnMin / 2);
        if (m_spawnMax > 1) m_spawnMax = std::max(1, m_spawnMax / 2);
    }
    m_timer = m_timeMin + (m_timeMax - m_timeMin) * EndlessManagerUnit();
    m_closeFlag = false;
}

void EndlessSpawnerManager::ReadKeys(tbSpawnPoint* point) {
    if (!point) return;
    static bool s_toldMax = false, s_toldMin = false, s_toldSpawnMax = false;
    m_id = point->GetPropertyInt("ID", m_id);
    m_location = EndlessManagerLookUp(kEndlessManagerLocations, point->GetProperty("LOC"), m_location);
    m_maxActive = EndlessManagerClamp(point->GetPropertyInt("MAX", m_maxActive), kMaxActive, "MAX", s_toldMax);
    m_spawnMin =
        EndlessManagerClamp(point->GetPropertyInt("SPAWN_MIN", m_spawnMin), kSpawnCountLimit, "SPAWN_MIN", s_toldMin);
    m_spawnMax = EndlessManagerClamp(point->GetPropertyInt("SPAWN_MAX", m_spawnMax), kSpawnCountLimit, "SPAWN_MAX",
                                     s_toldSpawnMax);
    m_cooldown = point->GetPropertyFloat("SPAWN_COOLDOWN", m_cooldown);
    m_timeMin = point->GetPropertyFloat("TIME_MIN", m_timeMin);
    m_timeMax = point->GetPropertyFloat("TIME_MAX", m_timeMax);
    m_allDead = point->HasProperty("SPAWN_ALLDEAD");
    m_sameAllowed = point->HasProperty("SPAWN_SAMEALLOWED");
    m_playerCount = point->GetPropertyInt("PLAYER_COUNT", m_playerCount);
    m_closeTimeMin = point->GetPropertyFloat("CLOSE_TIME_MIN", m_closeTimeMin);
    m_closeTimeMax = point->GetPropertyFloat("CLOSE_TIME_MAX", m_closeTimeMax);
    m_closeGemTime = point->GetPropertyFloat("CLOSE_GEM_TIME", m_closeGemTime);
    m_onScreenOffset = point->GetPropertyFloat("ONSCREEN_OFFSET_X", 0.0f) * kOnScreenScale;
    m_battleMode = EndlessManagerLookUp(kEndlessManagerBattleKinds, point->GetProperty("BATTLE_MODE"), m_battleMode);
}

EndlessSpawnerManager::~EndlessSpawnerManager() = default;

bool EndlessSpawnerManager::RegisterSpawner(EndlessSpawner* spawner, bool add) {
    if (!spawner || spawner->GetId() != m_id) {
        static bool s_told = false;
        tbLogOnce(s_told, "EndlessSpawnerManager: a spawner of another id (or none) is refused by manager %d\n", m_id);
        return false;
    }
    if (add) {
        if (m_count >= kEndlessSpawners_Max) {
            static bool s_told = false;
            tbLogOnce(s_told, "EndlessSpawnerManager: manager %d keeps %d spawners; one more is refused\n", m_id,
                      kEndlessSpawners_Max);
            return false;
        }
        m_spawners[m_count++] = spawner;
        return true;
    }
    for (int32 i = 0; i < m_count; ++i) {
        if (m_spawners[i] != spawner) continue;
        m_spawners[i] = m_spawners[--m_count];
        m_spawners[m_count] = nullptr;
        // A spawner that goes must not be met again in the rest list.
        for (int32 r = 0; r < m_restingCount;) {
            if (m_resting[r] == spawner) {
                RemoveResting(r);
            } else {
                ++r;
            }
        }
        return true;
    }
    return false;
}

bool EndlessSpawnerManager::IsResting(const EndlessSpawner* spawner) const {
    for (int32 i = 0; i < m_restingCount; ++i) {
        if (m_resting[i] == spawner) return true;
    }
    return false;
}

void EndlessSpawnerManager::RemoveResting(int32 i) {
    --m_restingCount;
    m_resting[i] = m_resting[m_restingCount];
    m_restTimes[i] = m_restTimes[m_restingCount];
    m_resting[m_restingCount] = nullptr;
}

void EndlessSpawnerManager::RemoveCandidate(Candidate* list, int32& count, int32 i) const {
    list[i] = list[count - 1];
    --count;
}

void EndlessSpawnerManager::NewTimer() {
    m_timer = m_timeMin + (m_timeMax - m_timeMin) * EndlessManagerUnit() + m_closeExtraTime;
    m_closeFlag = false;
}

int32 EndlessSpawnerManager::PackActive() {
    int32 live = 0;
    for (int32 i = 0; i < kMaxActive; ++i) {
        tbActor* actor = m_activeRefs[i].Get();
        if (!actor) continue;
        if (i != live) {
            m_activeRefs[live].Set(actor);
            m_activeRefs[i].Set(nullptr);
        }
        ++live;
    }
    m_active = live;
    return live;
}

bool EndlessSpawnerManager::IsOnScreen(const tbVector3& position, const gkEnvBattle* battle) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return true;
    const tbVector3 scroll = battle ? battle->GetStageScrollVelocity() : tbVector3();
    const bool scrolling = scroll.x != 0.0f || scroll.y != 0.0f;
    const f32 margin = scrolling ? 2.0f : 1.0f;
    tbVector3 point = position;
    if (scrolling) point = point - scroll * 2.0f;
    tbVector3 centre;
    camera->GetViewCentre(&centre);
    const f32 halfW = camera->GetViewWidth() * 0.5f, halfH = camera->GetViewHeight() * 0.5f;
    return point.x >= centre.x - halfW + margin + m_onScreenOffset && point.x <= centre.x + halfW - margin &&
           point.y >= centre.y - halfH + margin && point.y <= centre.y + halfH - margin;
}

int32 EndlessSpawnerManager::ChooseLocation(int32 mode, const tbVector3* places, int32 count, const PlayerMark* players,
                                            int32 playerCount) {
    if (count <= 0) return -1;
    if (mode == kLoc_Random) return int32(tbRandom::Next() % uint32(count));
    f32 nearest[kEndlessSpawners_Max], farthest[kEndlessSpawners_Max];
    for (int32 c = 0; c < count; ++c) {
        nearest[c] = kEndlessManagerFarStart;
        farthest[c] = 0.0f;
        for (int32 p = 0; p < playerCount; ++p) {
            const f32 d = EndlessManagerDistanceSq(places[c], players[p].position);
            nearest[c] = std::min(nearest[c], d);
            farthest[c] = std::max(farthest[c], d);
        }
    }
    if (mode == kLoc_Far) {
        int32 best = 0;
        for (int32 c = 1; c < count; ++c) {
            if (nearest[c] > nearest[best]) best = c;
        }
        return best;
    }
    if (mode == kLoc_FarEq) {
        bool anyLeader = false;
        for (int32 p = 0; p < playerCount; ++p) anyLeader = anyLeader || players[p].leading;
        for (int32 c = 0; c < count; ++c) {
            bool leaderNear = false, narrow = false;
            for (int32 p = 0; p < playerCount; ++p) {
                const bool near = EndlessManagerDistanceSq(places[c], players[p].position) < kNearDistanceSq;
                if (!near) continue;
                if (players[p].leading) leaderNear = true;
                if (players[p].trailing || (anyLeader && !players[p].leading)) narrow = true;
            }
            const f32 shift = kSpreadShift * (farthest[c] - nearest[c]);
            if (leaderNear) {
                nearest[c] = std::max(0.0f, nearest[c] - shift);
                farthest[c] += shift;
            } else if (narrow) {
                nearest[c] += shift;
                farthest[c] -= shift;
            }
        }
        int32 choice = 0;
        for (int32 c = 1; c < count; ++c) {
            if (nearest[c] > nearest[choice]) choice = c;
        }
        f32 smallest = kEndlessManagerFarStart * 4.0f;
        for (int32 c = 0; c < count; ++c) smallest = std::min(smallest, std::fabs(farthest[c] - nearest[c]));
        f32 bestFar = 0.0f;
        for (int32 c = 0; c < count; ++c) {
            if (std::fabs(farthest[c] - nearest[c]) > smallest + kSpreadTolerance) continue;
            if (farthest[c] > bestFar) {
                bestFar = farthest[c];
                choice = c;
            }
        }
        return choice;
    }
    // FAR_EQBOSS: up to four of the most even places, farthest first, one drawn at random.
    f32 smallest = kEndlessManagerFarStart * 4.0f;
    for (int32 c = 0; c < count; ++c) smallest = std::min(smallest, std::fabs(farthest[c] - nearest[c]));
    int32 list[kEndlessManagerBossList + 1];
    int32 listed = 0;
    for (int32 c = 0; c < count; ++c) {
        if (std::fabs(farthest[c] - nearest[c]) > smallest + kSpreadTolerance) continue;
        if (!(farthest[c] > 0.0f || listed < kEndlessManagerBossList)) continue;
        int32 at = listed;
        for (int32 i = 0; i < listed; ++i) {
            if (farthest[c] > farthest[list[i]]) {
                at = i;
                break;
            }
        }
        if (at >= kEndlessManagerBossList) continue;
        for (int32 i = listed; i > at; --i) list[i] = list[i - 1];
        list[at] = c;
        listed = std::min(listed + 1, kEndlessManagerBossList);
    }
    if (listed == 0) return -1;
    return list[tbRandom::Next() % uint32(listed)];
}

void EndlessSpawnerManager::Update(float dt) {
    tbActor::Update(dt);
    gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    gkEnvBattle* battle = (screen && screen->IsModeBattle()) ? screen->GetBattleManager() : nullptr;
    if (battle) {
        if (battle->IsSlotInactive(-1) || battle->GetMatchRule() == kEndlessManagerPracticeRule) {
            SetFlag(kFlag_DestroyPending);
            return;
        }
        if (!battle->HasMatchStarted() && m_timer <= 1.0f) {
            m_timer = 1.0f;
            return;
        }
    }
    for (int32 i = 0; i < m_restingCount;) {
        m_restTimes[i] -= dt;
        if (m_restTimes[i] <= 0.0f) {
            RemoveResting(i);
        } else {
            ++i;
        }
    }
    if (m_count == 0) return;
    PackActive();
    if (m_timer > 0.0f) {
        const bool capped = m_maxActive != 0 && m_active >= m_maxActive;
        if (!(capped || (m_allDead && m_active > 0))) m_timer -= dt;
        return;
    }
    RunCycle(screen, battle);
}

int32 EndlessSpawnerManager::GatherCandidates(Candidate* candidates, gkEnvBattle* battle) const {
    int32 count = 0;
    for (int32 i = 0; i < m_count; ++i) {
        EndlessSpawner* spawner = m_spawners[i];
        if (!m_sameAllowed && (spawner->GetLastEntity() || !spawner->IsReady())) continue;
        bool gem = false;
        if (battle) {
            if (!battle->CanSpawnAt(spawner->GetEntityType(), spawner->GetPosition())) continue;
            gem = EndlessSpawnWarning::IsTreasureType(spawner->GetEntityType());
            if (gem && IsGateClosed(spawner)) continue;
        }
        candidates[count++] = Candidate{spawner, gem};
    }
    return count;
}

void EndlessSpawnerManager::DropRestingAndHidden(Candidate* candidates, int32& count, const gkEnvBattle* battle) const {
    for (int32 c = 0; c < count;) {
        if (IsResting(candidates[c].spawner)) {
            RemoveCandidate(candidates, count, c);
        } else {
            ++c;
        }
    }
    if (battle) {
        for (int32 c = 0; c < count;) {
            if (!IsOnScreen(candidates[c].spawner->GetPosition(), battle)) {
                RemoveCandidate(candidates, count, c);
            } else {
                ++c;
            }
        }
    }
}

bool EndlessSpawnerManager::HoldBackCloseGem(Candidate* candidates, int32& count, int32 spawnCount,
                                             gkEnvBattle* battle) {
    const f32 closeness = battle->GetGemCloseness(m_closeGemCount + spawnCount);
    if (closeness > 0.0f && !m_closeFlag) {
        m_closeFlag = true;
        m_closeExtraTime = m_closeTimeMin + (m_closeTimeMax - m_closeTimeMin) * closeness;
        int32 gems = 0, firstGem = -1;
        for (int32 c = 0; c < count; ++c) {
            if (!candidates[c].gem) continue;
            if (firstGem < 0) firstGem = c;
            ++gems;
        }
        if (gems == count) {
            m_timer = m_closeExtraTime;
            return true;
        }
        if (firstGem >= 0) RemoveCandidate(candidates, count, firstGem);
    }
    return false;
}

int32 EndlessSpawnerManager::GatherPlayers(PlayerMark* players, const gkEnvBattle* battle) {
    int32 playerCount = 0;
    const int32 active = std::min(PlayerUtil::GetPlayerActiveCount(), kEndlessManagerMaxPlayers);
    for (int32 p = 0; p < active; ++p) {
        const tbActor* player = PlayerUtil::GetPlayerActiveEntity(p);
        if (!player) continue;
        players[playerCount].position = player->GetPosition();
        players[playerCount].leading = battle && battle->IsSlotLeading(p);
        players[playerCount].trailing = battle && battle->IsSlotTrailing(p);
        ++playerCount;
    }
    return playerCount;
}

void EndlessSpawnerManager::SpawnAt(const Candidate& candidate, int32 spawnCount, gkEnvBattle* battle) {
    EndlessSpawner* spawner = candidate.spawner;
    tbActor* made = spawner->SpawnRequest(tbVector3(), false, true);
    if (candidate.gem && battle) {
        m_closeFlag = false;
        auto* warning = dynamic_cast<EndlessSpawnWarning*>(made);
        if (warning && battle->GetGemCloseness(spawnCount) >= 1.0f) {
            warning->SetCloseGem(m_closeGemTime, kCloseGemRingRate);
        }
    }
    if (m_cooldown != 0.0f && m_restingCount < kEndlessSpawners_Max) {
        m_resting[m_restingCount] = spawner;
        m_restTimes[m_restingCount] = m_cooldown;
        ++m_restingCount;
    }
    // MAX is at most 128, so the loop never stores past the table.
    if (made && m_active < kMaxActive) m_activeRefs[m_active++].Set(made);
}

bool EndlessSpawnerManager::SpawnFromCandidates(Candidate* candidates, int32 count, int32 spawnCount,
                                                gkEnvBattle* battle) {
    PlayerMark players[kEndlessManagerMaxPlayers];
    const int32 playerCount = GatherPlayers(players, battle);
    while (spawnCount > 0) {
        if (m_maxActive <= m_active) break;
        if (count == 0) return false;
        tbVector3 places[kEndlessSpawners_Max];
        for (int32 c = 0; c < count; ++c) places[c] = candidates[c].spawner->GetPosition();
        int32 chosen = ChooseLocation(m_location, places, count, players, playerCount);
        if (chosen < 0) return false;
        if (g_targetPracticeManager) {
            chosen = ChooseGrounded(candidates, count);
            if (chosen < 0) return false;
        }
        SpawnAt(candidates[chosen], spawnCount, battle);
        RemoveCandidate(candidates, count, chosen);
        --spawnCount;
    }
    return true;
}

void EndlessSpawnerManager::RunCycle(gkEnv* screen, gkEnvBattle* battle) {
    int32 spawnCount = m_spawnMin + int32(tbRandom::Next() % uint32(m_spawnMax - m_spawnMin + 1));
    Candidate candidates[kEndlessSpawners_Max];
    int32 count = GatherCandidates(candidates, battle);
    if (battle) {
        if (m_battleMode != -1 && m_battleMode != battle->GetBattleKind()) count = 0;
        if (m_playerCount != -1 && m_playerCount != g_sessionManager.CountJoinedPlayers()) {
            NewTimer();
            return;
        }
    }
    if (count == 0) {
        NewTimer();
        return;
    }
    DropRestingAndHidden(candidates, count, battle);
    if (count == 0) return;
    if (battle && HoldBackCloseGem(candidates, count, spawnCount, battle)) return;
    if (spawnCount == 0 || count == 0) return;
    (void)screen;
    if (SpawnFromCandidates(candidates, count, spawnCount, battle)) NewTimer();
}
