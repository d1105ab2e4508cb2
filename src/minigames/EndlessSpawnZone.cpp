#include "minigames/EndlessSpawnZone.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/tbLogOnce.h"
#include "framework/EntityFactory.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr f32 kEndlessZoneSizeScale = 0.1f * 0.5f;
constexpr int32 kEndlessZoneFryType = 236;
constexpr int32 kEndlessZoneFishType = 351;
constexpr int32 kEndlessZoneCrowType = 96;
/// The bouncer reads a positive x of its placed scale as facing left, where knives and crows
/// read it as facing right.
constexpr int32 kEndlessZoneBouncerType = 58;
/// The knives wait while a hero rides off on a rope: none comes at a hero who cannot answer.
constexpr int32 kEndlessZoneKnifeType = 10;
constexpr int32 kEndlessZoneFishCap = 4;
constexpr f32 kEndlessZoneTopRise = 20.8f;
constexpr f32 kEndlessZoneBelowView = 1.6f;
constexpr f32 kEndlessZoneNearRise = 1.6f;
constexpr f32 kEndlessZoneNearReach = 3.2f;
constexpr f32 kEndlessZoneCrowRise = 17.6f;
constexpr f32 kEndlessZoneSideInset = 4.0f;
constexpr f32 kEndlessZoneBeyondEdge = 1.0f;

/// The camera's view as a box; a screen without a camera sees nothing.
bool EndlessZoneView(const tbEnv* env, tbVector3& low, tbVector3& high) {
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbVector3 centre;
    camera->GetViewCentre(&centre);
    const tbVector3 half(camera->GetViewWidth() * 0.5f, camera->GetViewHeight() * 0.5f, 0.0f);
    low = centre - half;
    high = centre + half;
    return true;
}

}  // namespace

EndlessSpawnZone::EndlessSpawnZone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                   const tbVector3& size, int32 type, f32 interval)
    : tbActor(env, spawnPoint), m_interval(interval), m_timer(interval), m_type(type), m_random(1u) {
    SetCullMode(2);
    SetPosition(position);
    m_zone =
        tbShape(position, std::fabs(size.x) * kEndlessZoneSizeScale, std::fabs(size.y) * kEndlessZoneSizeScale, 1.0f);
    if (type == kEndlessZoneFryType) {
        m_side = kSide_Top;
        m_activation = kBy_Room;
    } else if (type == kEndlessZoneFishType) {
        m_side = kSide_Near;
        m_activation = kBy_Camera;
        m_entityCap = kEndlessZoneFishCap;
    } else if (type == kFrogType || type == kMixedType) {
        m_side = kSide_Bottom;
        m_activation = kBy_Room;
    }
    ReadKeys(spawnPoint);
    m_timer = m_interval;
    if (spawnPoint) spawnPoint->SetKeptValue(0, 0.0f);
}

void EndlessSpawnZone::ReadKeys(tbSpawnPoint* point) {
    if (!point) return;
    const f32 spawnTime = point->GetPropertyFloat("SPAWNTIME", 0.0f);
    if (spawnTime > 0.0f) m_interval = spawnTime;
    if (const char* zone = point->GetProperty("PLAYER_ZONE")) {
        m_usePlayerZone = true;
        m_activation = kBy_Players;
        const gkEnv* screen = dynamic_cast<const gkEnv*>(GetEnv());
        const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
        const tbSpawnMarker* marker = spawns ? spawns->FindMarker(zone) : nullptr;
        if (marker) {
            m_playerZone = tbShape(marker->m_position, std::fabs(marker->m_parameters.x) * kEndlessZoneSizeScale,
                                   std::fabs(marker->m_parameters.y) * kEndlessZoneSizeScale, 1.0f);
        } else {
            // Without the marker the zone keeps testing its own box.
            m_usePlayerZone = false;
            static bool s_told = false;
            tbLogOnce(s_told, "EndlessSpawnZone: no marker \"%s\" for PLAYER_ZONE; the zone's own box is used\n", zone);
        }
    }
    if (point->HasProperty("RAND")) {
        m_seeded = true;
        m_random.Seed(uint32(point->GetPropertyInt("RAND", 0)));
    }
    m_altTimeMin = point->GetPropertyFloat("ALT_TIME_MIN", m_altTimeMin);
    m_altTimeMax = point->GetPropertyFloat("ALT_TIME_MAX", m_altTimeMax);
    if (point->HasProperty("SPAWNBYCAMERA")) m_activation = kBy_Camera;
    if (point->HasProperty("CAP")) {
        const int32 cap = point->GetPropertyInt("CAP", 0);
        m_entityCap = std::clamp(cap, 0, kMaxCap);
        if (cap != m_entityCap) {
            static bool s_told = false;
            tbLogOnce(s_told, "EndlessSpawnZone: CAP %d is outside 0 to %d; %d is used\n", cap, kMaxCap, m_entityCap);
        }
    }
    if (point->HasProperty("SPAWNBYROOM")) m_activation = kBy_Room;
    m_waitTime = point->GetPropertyFloat("WAITTIME", 0.0f);
    if (const char* from = point->GetProperty("SPAWNFROM")) {
        if (std::strcmp(from, "TOP") == 0) {
            m_side = kSide_Top;
            m_leftSide = true;
        } else if (std::strcmp(from, "BOTTOM") == 0) {
            m_side = kSide_Bottom;
            m_leftSide = true;
        } else if (std::strcmp(from, "LEFT") == 0) {
            m_side = kSide_Left;
            m_leftSide = true;
        } else if (std::strcmp(from, "BOTH") == 0) {
            m_side = kSide_Both;
            m_leftSide = (Draw() & 1u) == 0;
        }
    }
    if (m_side == kSide_Right) m_leftSide = false;
    if (point->HasProperty("PERC_SIDE")) m_sideShare = point->GetPropertyFloat("PERC", 0.0f);
    if (point->HasProperty("SCREEN_PERC")) m_stripWidth = point->GetPropertyFloat("SCREEN_PERC", m_stripWidth);
}

EndlessSpawnZone::~EndlessSpawnZone() = default;

uint32 EndlessSpawnZone::Draw() { return m_seeded ? m_random.Next() : tbRandom::Next(); }

bool EndlessSpawnZone::IsActive() const {
    switch (m_activation) {
        case kBy_Camera: {
            tbVector3 low, high;
            if (!EndlessZoneView(GetEnv(), low, high)) return false;
            const tbVector3 zoneLow = m_zone.GetMin(), zoneHigh = m_zone.GetMax();
            return low.x <= zoneHigh.x && high.x >= zoneLow.x && low.y <= zoneHigh.y && high.y >= zoneLow.y;
        }
        case kBy_Room: return true;
        default: return PlayerUtil::IsAnyActivePlayerInShape(m_usePlayerZone ? m_playerZone : m_zone);
    }
}

void EndlessSpawnZone::Update(float dt) {
    if (m_entityCap > 0) {
        for (int32 i = 0; i < m_trackedCount; ++i) {
            if (m_tracked[i].Get()) continue;
            --m_trackedCount;
            m_tracked[i].Set(m_tracked[m_trackedCount].Get());
            m_tracked[m_trackedCount].Set(nullptr);
        }
    }
    if (m_type == kEndlessZoneKnifeType) {
        const gkEnv* screen = dynamic_cast<const gkEnv*>(GetEnv());
        if (screen && screen->IsRopeRide()) return;
    }
    if (m_timer < m_interval) m_timer += dt;
    if (!IsActive()) {
        m_activeTime = 0.0f;
        return;
    }
    m_activeTime += dt;
    m_altTimer -= dt;
    if (m_activeTime > m_waitTime) {
        m_timer += dt;
        if (m_timer > m_interval) {
            SpawnOne();
            ++m_spawned;
            m_timer -= m_interval;
        }
    }
}

tbActor* EndlessSpawnZone::SpawnOne() {
    tbEnv* env = GetEnv();
    tbVector3 low, high;
    if (!env || !EndlessZoneView(env, low, high)) return nullptr;
    const tbVector3 zoneLow = m_zone.GetMin(), zoneHigh = m_zone.GetMax();
    tbVector3 position;
    tbVector3 scale;
    switch (m_side) {
        case kSide_Top:
            position.y = low.y + kEndlessZoneTopRise;
            position.x = Uniform(zoneLow.x, zoneHigh.x);
            break;
        case kSide_Bottom:
            position.y = low.y - kEndlessZoneBelowView;
            position.x = Uniform(zoneLow.x, zoneHigh.x);
            break;
        case kSide_Near: {
            position.y = zoneLow.y + kEndlessZoneNearRise;
            f32 from = std::max(zoneLow.x, low.x - kEndlessZoneNearReach);
            f32 to = std::min(zoneHigh.x, high.x + kEndlessZoneNearReach);
            const f32 strip = m_stripWidth * (to - from);
            if (m_sideShare > Unit()) {
                to = from + strip;
            } else {
                from = to - strip;
            }
            position.x = Uniform(from, to);
            break;
        }
        default:
            position.y = m_type == kEndlessZoneCrowType
                             ? low.y + kEndlessZoneCrowRise
                             : Uniform(low.y + kEndlessZoneSideInset, high.y - kEndlessZoneSideInset);
            if (m_leftSide) {
                position.x = low.x - kEndlessZoneBeyondEdge;
                scale.x = 1.0f;
            } else {
                position.x = high.x + kEndlessZoneBeyondEdge;
                scale.x = -1.0f;
            }
            // Facing out, a bouncer would fly off from beyond the edge and never come in.
            if (m_type == kEndlessZoneBouncerType) scale.x = -scale.x;
            break;
    }
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, f32(m_spawned));
    int32 type = m_type;
    bool capped = m_entityCap > 0;
    if (m_type == kMixedType) {
        if (m_altTimer <= 0.0f && m_trackedCount < m_entityCap) {
            type = kFrogType;
            m_altTimer = Uniform(m_altTimeMin, m_altTimeMax);
        } else {
            type = kBubbleType;
            capped = false;
        }
    }
    tbActor* made = nullptr;
    if (!capped || m_trackedCount < m_entityCap) {
        made = EntityFactory::Create(env, GetSpawnPoint(), type, position, scale, 0.0f, 0, 0);
        if (made && capped) m_tracked[m_trackedCount++].Set(made);
    }
    if (m_side == kSide_Both) m_leftSide = (Draw() & 1u) != 0;
    if (made) {
        made->ClearSpawnPoint();
        env->AddActor(made);
    }
    return made;
}
