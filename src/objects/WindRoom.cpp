#include "objects/WindRoom.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "anim/tbParticleEffectComponent.h"
#include "anim/tbParticleProperty.h"
#include "core/tbAssert.h"
#include "effects/ParticlePresets.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kWindRoomStrength = 180.0f;
constexpr f32 kWindRoomFirstMaxSpeed = 30.0f;
constexpr f32 kWindRoomFirstSpeed = 5.0f;
/// A zone's "SPEED%i" is twice the wind's top speed.
constexpr f32 kWindRoomSpeedScale = 0.5f;
constexpr tbVector3 kWindRoomHalfExtents(300.0f, 180.0f, 0.0f);
constexpr tbVector3 kWindRoomLeavesOffset(0.0f, 0.0f, -1.1f);
constexpr f32 kWindRoomLeavesHalfHeight = 10.0f;
constexpr f32 kWindRoomEmitHalfLength = 20.0f;
/// The leaves fly this much faster than a sideways wind's top speed.
constexpr f32 kWindRoomSidewaysLeafFactor = 4.0f;
constexpr f32 kWindRoomLeafReach = 42.0f;
constexpr f32 kWindRoomFarLimit = 22.0f;
constexpr f32 kWindRoomBattleEdge = 0.5f;
constexpr f32 kWindRoomEmitterDrop = 3.2f;
constexpr f32 kWindRoomEmitterOutside = 0.1f;
constexpr int32 kWindRoomSoundSideways = 446;
constexpr int32 kWindRoomSoundOther = 445;
constexpr WindRoom::Zone kWindRoomBattleStart = {WindRoom::kDir_Calm, 5.0f, 5.5f};

/// A gust row: below this first draw, this direction, its time as base + spread x a third draw
/// (`oneDraw`: the same third draw serves both ends of the time; `noDraw`: no third draw).
struct GustRow {
    f32 below;
    int32 direction;
    f32 timeBase, timeSpread;
    bool noDraw;
};

constexpr GustRow kGusts[] = {
    {0.05f, WindRoom::kDir_Down, 3.0f, 2.0f, false}, {0.1f, WindRoom::kDir_Up, 3.0f, 2.0f, false},
    {0.2f, WindRoom::kDir_Calm, 15.0f, 0.0f, true},  {0.6f, WindRoom::kDir_Left, 5.0f, 9.0f, false},
    {2.0f, WindRoom::kDir_Right, 5.0f, 9.0f, false},
};
/// With calms between gusts the draw after a calm never lands on a calm.
constexpr GustRow kGustsAfterCalm[] = {
    {0.05f, WindRoom::kDir_Down, 3.0f, 2.0f, false},
    {0.1f, WindRoom::kDir_Up, 3.0f, 2.0f, false},
    {0.55f, WindRoom::kDir_Left, 10.0f, 8.0f, false},
    {2.0f, WindRoom::kDir_Right, 10.0f, 8.0f, false},
};
constexpr f32 kGustSpeedBase = 3.0f, kGustSpeedSpread = 5.0f;
constexpr f32 kCalmSpeed = 15.0f, kCalmTimeBase = 12.0f, kCalmTimeSpread = 10.0f;

/// Draws one zone from a table: direction, speed, then its time.
WindRoom::Zone DrawGust(const GustRow* rows, size_t count) {
    const f32 first = tbRandom::UnitF();
    const GustRow* row = &rows[count - 1];
    for (size_t i = 0; i < count; ++i) {
        if (first < rows[i].below) {
            row = &rows[i];
            break;
        }
    }
    WindRoom::Zone zone;
    zone.direction = row->direction;
    zone.speed = kGustSpeedBase + kGustSpeedSpread * tbRandom::UnitF();
    zone.time = row->noDraw ? row->timeBase : row->timeBase + row->timeSpread * tbRandom::UnitF();
    return zone;
}

int32 ParseDirection(const char* text) {
    if (std::strcmp(text, "LEFT") == 0) return WindRoom::kDir_Left;
    if (std::strcmp(text, "RIGHT") == 0) return WindRoom::kDir_Right;
    if (std::strcmp(text, "DOWN") == 0) return WindRoom::kDir_Down;
    return WindRoom::kDir_Up;
}

f32 WindRoomClamp01(f32 v) { return std::min(std::max(v, 0.0f), 1.0f); }

}  // namespace

tbVector3 WindRoom::DirectionVector(int32 direction) {
    switch (direction) {
        case kDir_Up: return tbVector3(0.0f, 1.0f, 0.0f);
        case kDir_Right: return tbVector3(1.0f, 0.0f, 0.0f);
        case kDir_Down: return tbVector3(0.0f, -1.0f, 0.0f);
        case kDir_Left: return tbVector3(-1.0f, 0.0f, 0.0f);
        default: return tbVector3();
    }
}

WindRoom::WindRoom(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    const gkEnv* game = static_cast<const gkEnv*>(env);
    m_battle = game && game->IsModeBattle();
    if (m_battle) {
        const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
        SetPosition(camera ? camera->GetPosition() : position);
    } else {
        if (!spawnPoint) TB_ASSERT_TEXT("pSpawnPoint", "a wind room outside a battle needs its spawn point");
        SetPosition(position);
    }
    m_source.m_strength = kWindRoomStrength;
    m_source.m_maxSpeed = kWindRoomFirstMaxSpeed;
    m_source.m_direction = DirectionVector(kDir_Right);
    AddComponent(&m_source, false);
    // The wind blows in its own area: the room goes when the camera moves to another.
    SetCullMode(kCull_OnAreaChange);

    m_leaves = ParticlePresets::Leaves(env, 0.0f, kWindRoomLeavesHalfHeight, false);
    if (m_leaves) {
        m_leaves->SetOffset(kWindRoomLeavesOffset);
        m_leaves->SetEmitting(false);
        AddComponent(m_leaves, true);
        m_farLimit = static_cast<tbParticleBoundKill*>(m_leaves->FindProperty(0, kParticleRecord_BoundKill));
    }
    AddComponent(&m_sound, false);

    m_sinceChange = 0.0f;
    m_lastSpeed = kWindRoomFirstSpeed;
    SetDirection(kDir_Left, kWindRoomFirstSpeed);
    m_fadeTime = kDefaultFadeTime;
    m_zoneIndex = 0;
    m_zoneCount = 0;
    if (spawnPoint) ReadZones(*spawnPoint);
    if (m_battle) {
        m_zones[0] = kWindRoomBattleStart;
        m_direction = -1;
        m_zoneCount = 1;
    } else if (m_zoneCount == 0) {
        // No "DIR1": one calm zone, so that the room is still and never cycles through nothing.
        m_zones[0] = Zone{kDir_Calm, m_lastSpeed, 0.0f};
        m_zoneCount = 1;
    }
    m_zoneTimer = m_zones[0].time;
    SetDirection(m_zones[0].direction, m_zones[0].speed);
    // The first zone starts at full strength.
    m_sinceChange = m_fadeTime + 0.1f;
}

WindRoom::~WindRoom() {
    // The leaves drain on their own; the source leaves the list with the room.
    if (m_leaves) m_leaves->SetKillWhenDetached(false);
    m_source.SetActive(false);
    RemoveComponent(&m_source);
    RemoveComponent(&m_sound);
}

void WindRoom::ReadZones(const tbSpawnPoint& spawnPoint) {
    if (const char* fade = spawnPoint.GetProperty("FADE")) m_fadeTime = f32(std::atof(fade));
    // A zone without a "TIME%i" keeps the one before's; the first then lasts no time at all.
    f32 time = 0.0f;
    char key[16];
    for (int32 i = 1; i <= kWindZoneMax; ++i) {
        std::snprintf(key, sizeof(key), "DIR%i", int(i));
        const char* dir = spawnPoint.GetProperty(key);
        if (!dir) break;
        Zone& zone = m_zones[m_zoneCount];
        zone.direction = ParseDirection(dir);
        std::snprintf(key, sizeof(key), "SPEED%i", int(i));
        if (const char* speed = spawnPoint.GetProperty(key)) m_lastSpeed = f32(std::atof(speed)) * kWindRoomSpeedScale;
        zone.speed = m_lastSpeed;
        std::snprintf(key, sizeof(key), "TIME%i", int(i));
        if (const char* t = spawnPoint.GetProperty(key)) time = f32(std::atof(t));
        zone.time = time;
        ++m_zoneCount;
    }
}

void WindRoom::Update(float dt) {
    tbActor::Update(dt);
    if (m_zoneTimer > 0.0f) {
        m_zoneTimer -= dt;
        const Zone& fading = m_zones[m_zoneIndex];
        if (m_zoneTimer < m_fadeTime) {
            // The fade-out drops at once to half the zone's speed, then falls to nothing.
            if (m_leaves) m_leaves->SetEmitting(false);
            const f32 f = m_fadeTime > 0.0f ? WindRoomClamp01(m_zoneTimer / m_fadeTime) : 0.0f;
            SetDirection(fading.direction, fading.speed * f * 0.5f);
        }
        if (m_zoneTimer <= 0.0f) {
            if (m_battle)
                PickGust();
            else
                m_zoneIndex = m_zoneCount > 0 ? (m_zoneIndex + 1) % m_zoneCount : 0;
            m_zoneTimer = m_zones[m_zoneIndex].time;
            m_sinceChange = 0.0f;
        }
    }
    if (m_sinceChange < m_fadeTime) {
        const Zone& zone = m_zones[m_zoneIndex];
        SetDirection(zone.direction, zone.speed * WindRoomClamp01(m_sinceChange / m_fadeTime));
    }
    m_sinceChange += dt;

    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 cameraAt = camera ? camera->GetPosition() : GetPosition();
    tbShape box;
    box.SetFromCorners(cameraAt - kWindRoomHalfExtents, cameraAt + kWindRoomHalfExtents);
    m_source.SetArea(box);
    tbActor::Update(dt);
    if (m_leaves) m_leaves->SetPosition(cameraAt + m_emitterOffset);
    const bool blowing = m_direction != kDir_Calm;
    m_source.SetActive(blowing);
    if (m_leaves) m_leaves->SetEmitting(blowing);
    PlaceFarLimit();
}

void WindRoom::PlaceFarLimit() {
    if (!m_farLimit) return;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = camera ? camera->GetPosition() : GetPosition();
    if (!m_battle) {
        switch (m_direction) {
            case kDir_Up: m_farLimit->m_threshold = at.y + kWindRoomFarLimit; break;
            case kDir_Right: m_farLimit->m_threshold = at.x + kWindRoomFarLimit; break;
            case kDir_Down: m_farLimit->m_threshold = at.y - kWindRoomFarLimit; break;
            case kDir_Left: m_farLimit->m_threshold = at.x - kWindRoomFarLimit; break;
            default: break;
        }
        return;
    }
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const int32 direction = m_direction == kDir_Calm ? m_previousSoundDirection : m_direction;
    switch (direction) {
        case kDir_Up: m_farLimit->m_threshold = view.GetMax().y + kWindRoomBattleEdge; break;
        case kDir_Right: m_farLimit->m_threshold = view.GetMax().x + kWindRoomBattleEdge; break;
        case kDir_Down: m_farLimit->m_threshold = view.GetMin().y - kWindRoomBattleEdge; break;
        case kDir_Left: m_farLimit->m_threshold = view.GetMin().x - kWindRoomBattleEdge; break;
        default: break;
    }
}

void WindRoom::SetDirection(int32 direction, f32 speed) {
    m_previousDirection = m_direction;
    m_direction = direction;
    int32 e = direction;
    if (e == kDir_Calm) e = m_soundDirection == kDir_Calm ? m_previousSoundDirection : m_soundDirection;
    const bool known = e >= kDir_Up && e <= kDir_Left;
    const bool sideways = e == kDir_Left || e == kDir_Right;
    if (known) {
        m_source.m_direction = DirectionVector(e);
        if (m_leaves)
            ParticlePresets::SetSpawnExtents(m_leaves, sideways ? 0.0f : kWindRoomEmitHalfLength,
                                             sideways ? kWindRoomEmitHalfLength : 0.0f, 0.0f);
    }
    if (m_soundDirection != m_direction) {
        m_previousSoundDirection = m_soundDirection;
        const bool sidewaysNow = m_direction == kDir_Left || m_direction == kDir_Right;
        LevelObjectUtil::PlaySound(&m_sound, sidewaysNow ? kWindRoomSoundSideways : kWindRoomSoundOther);
        m_soundDirection = m_direction;
    }
    const bool blowing = m_direction != kDir_Calm;
    m_source.SetActive(blowing);
    m_source.m_strength = kWindRoomStrength;
    m_source.m_maxSpeed = speed;
    if (!m_leaves) return;
    m_leaves->SetEmitting(blowing);

    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 cameraAt = camera ? camera->GetPosition() : GetPosition();
    const f32 sign = (e == kDir_Left || e == kDir_Down) ? -1.0f : 1.0f;
    const uint32 killMode = known ? uint32(e) : tbParticleBoundKill::kMode_AboveY;
    ParticlePresets::SetVelocity(m_leaves,
                                 m_source.m_direction * (speed * (sideways ? kWindRoomSidewaysLeafFactor : 1.0f)),
                                 killMode, cameraAt.x + kWindRoomLeafReach * sign);

    // The emitter sits just outside the view, on the edge the wind comes from.
    tbVector3 at = cameraAt - tbVector3(0.0f, kWindRoomEmitterDrop, 0.0f);
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        switch (e) {
            case kDir_Up: at.y = view.GetMin().y - kWindRoomEmitterOutside; break;
            case kDir_Right: at.x = view.GetMin().x - kWindRoomEmitterOutside; break;
            case kDir_Down: at.y = view.GetMax().y + kWindRoomEmitterOutside; break;
            case kDir_Left: at.x = view.GetMax().x + kWindRoomEmitterOutside; break;
            default: break;
        }
    }
    m_emitterOffset = at - cameraAt;
    m_leaves->RerandomiseVelocities();
}

void WindRoom::PickGust() {
    Zone& zone = m_zones[0];
    if (!m_calmBetweenGusts) {
        do {
            zone = DrawGust(kGusts, TB_ARRAY_SIZE(kGusts));
        } while (zone.direction == m_previousDirection);
        return;
    }
    if (m_previousDirection != kDir_Calm) {
        tbRandom::UnitF();
        zone = Zone{kDir_Calm, kCalmSpeed, kCalmTimeBase + kCalmTimeSpread * tbRandom::UnitF()};
        return;
    }
    do {
        zone = DrawGust(kGustsAfterCalm, TB_ARRAY_SIZE(kGustsAfterCalm));
    } while (zone.direction == kDir_Calm);
}
