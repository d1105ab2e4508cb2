#include "objects/PropellerBattery.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEffectComponent.h"
#include "anim/tbParticleProperty.h"
#include "core/tbAssert.h"
#include "effects/ParticlePresets.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "objects/TimedPhase.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "player/WindSource.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kFanPi = 3.14159265f;
constexpr f32 kFanArtDepth = 3.0f;
constexpr f32 kFanParticleDepth = 0.0001f;
constexpr f32 kFanPlatformShift = 0.8f;
constexpr uint32 kFanSideCategory = 0x10000;
constexpr f32 kFanQuickWarmStep = 1.0f / 60.0f;
constexpr int32 kFanQuickWarmSteps = 20;
const tbVector3 kFanPathOffset(0.8f, -0.8f, 0.0f);
const tbVector3 kFanFallbackHalf(0.8f, 0.8f, 1.0f);

// The rows by direction: up, right, down, left.
const PropellerBattery::DirectionRow kFanDirections[] = {
    {{0.0f, 1.0f, 0.0f}, 0.0f, {-0.8f, -0.35f, 0.0f}, {-0.8f, 0.0f, 0.0f}, 20.0f, 190.0f, 0.0f},
    {{1.0f, 0.0f, 0.0f}, -kFanPi * 0.5f, {0.3f, -0.1f, 0.0f}, {0.4f, -0.85f, 0.0f}, 20.0f, 190.0f, 0.0f},
    {{0.0f, -1.0f, 0.0f}, kFanPi, {0.8f, -0.2f, 0.0f}, {0.0f, 0.0f, 0.0f}, 30.0f, 300.0f, 0.0f},
    {{-1.0f, 0.0f, 0.0f}, kFanPi * 0.5f, {-0.3f, -1.7f, 0.0f}, {-0.4f, -2.45f, 0.0f}, 20.0f, 190.0f, 1.0f},
};

}  // namespace

const PropellerBattery::DirectionRow& PropellerBattery::GetDirectionRow(int32 direction) {
    return kFanDirections[(direction >= kDir_Up && direction <= kDir_Left) ? direction : kDir_Up];
}

int32 PropellerBattery::DirectionOf(f32 rotation) {
    if (rotation == 0.0f) return kDir_Up;
    if (rotation > -1.6f && rotation < -1.4f) return kDir_Right;
    if (rotation > 1.4f && rotation < 1.6f) return kDir_Left;
    return kDir_Down;
}

PropellerBattery::PropellerBattery(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 rotation)
    : tbActor(env, spawnPoint) {
    TB_ASSERT(spawnPoint, "pSpawnPoint");
    SetTypeKey(kTypeKey);
    m_direction = DirectionOf(rotation);
    const DirectionRow& row = GetDirectionRow(m_direction);

    tbVector3 at = position;
    f32 lengthTiles = kDefaultLength;
    bool halfTile = false;
    f32 offset = 0.0f;
    m_velCap = row.maxSpeed;
    if (spawnPoint) {
        if (spawnPoint->GetProperty("LENGTH")) lengthTiles = spawnPoint->GetPropertyFloat("LENGTH", kDefaultLength);
        if (!std::isfinite(lengthTiles)) lengthTiles = 0.0f;
        if (spawnPoint->GetProperty("VELCAP")) {
            const f32 cap = spawnPoint->GetPropertyFloat("VELCAP", row.maxSpeed);
            if (std::isfinite(cap)) m_velCap = cap;
        }
        m_timeOn = TimedPhase::ReadTime(spawnPoint, "TIMEON", 0.0f, "PropellerBattery");
        m_timeOff = TimedPhase::ReadTime(spawnPoint, "TIMEOFF", 0.0f, "PropellerBattery");
        offset = spawnPoint->GetPropertyFloat("TIMEOFFSET", 0.0f);
        m_timeOffset = std::isfinite(offset) ? offset : 0.0f;
        m_platformName = spawnPoint->GetProperty("PLATFORM");
        if (spawnPoint->HasProperty("PLATFORM")) at.x += kFanPlatformShift;
        m_quick = spawnPoint->HasProperty("QUICK") ? 1 : 0;
        halfTile = spawnPoint->HasProperty("HALFTILE");
    }
    m_lengthBias = m_quick ? kQuickLengthBias : kLengthBias;
    m_fullLength = lengthTiles * kTile;
    m_pivot = at + row.pivotOffset;

    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(row.artShiftX, 0.0f, kFanArtDepth));
    m_anim->PlaySequence("spin", -1, 1.0f, false);
    m_anim->SetAngle(row.artAngle);
    const uint32 category = PlatformUtil::kCategory_Moving |
                            ((m_direction == kDir_Right || m_direction == kDir_Left) ? kFanSideCategory : 0u);
    const tbVector3 actorAt = at + row.actorOffset;
    m_body = PlatformUtil::AttachAnimBody(this, m_anim, actorAt, category, 0, "PropellerBattery");
    SetPosition(actorAt);
    tbVector3 half = m_anim->GetRectNodeSize("world_collision");
    if (half.x <= 0.0f || half.y <= 0.0f) half = kFanFallbackHalf;
    m_halfWidth = half.x * std::fabs(GetTransform().GetScale().x);
    m_halfHeight = half.y * std::fabs(GetTransform().GetScale().x);

    if (spawnPoint && spawnPoint->GetProperty("PATH")) {
        EntitySplineParams params;
        if (!halfTile) params.m_offset = kFanPathOffset;
        m_path = new (std::nothrow) EntitySplineComponent(this, params);
        if (m_path) AddComponent(m_path, true);
    }

    m_length = m_fullLength;
    m_wind = new WindSource();
    m_wind->m_strength = row.strength;
    m_wind->m_maxSpeed = m_velCap;
    m_wind->m_direction = row.wind;
    AddComponent(m_wind, true);
    // A fan of no length has no stream at all.
    m_wind->SetActive(m_fullLength > 0.0f);
    CreateParticles();
    SetDirection(m_direction);
    SetCullMode(kCull_OnAreaChange);
    tbShape box;
    GetWindBox(box);
    m_wind->SetArea(box);
    UpdateTiming();
}

PropellerBattery::~PropellerBattery() {
    if (m_wind) m_wind->SetActive(false);
}

void PropellerBattery::CreateParticles() {
    if (m_fullLength <= 0.0f) return;
    m_particles = ParticlePresets::WindStream(GetEnv(), m_halfWidth, m_halfHeight);
    if (!m_particles) return;
    m_particles->SetEffectOffset(tbVector3(0.0f, 0.0f, kFanParticleDepth));
    AddComponent(m_particles, true);
    m_particles->SetEmitting(true);
}

f32 PropellerBattery::VelocityCap() const { return m_quick ? m_velCap : m_velCap * 0.5f; }

void PropellerBattery::GetWindBox(tbShape& out) const {
    const tbVector3 p = GetPosition();
    const f32 w = m_halfWidth, h = m_halfHeight, l = m_length > 0.0f ? m_length : 0.0f;
    f32 x0 = p.x - w, y0 = p.y - h, x1 = p.x + w, y1 = p.y + h;
    switch (m_direction) {
        case kDir_Up: y1 += l; break;
        case kDir_Right: x1 += l; break;
        case kDir_Down: y0 -= l; break;
        default: x0 -= l; break;
    }
    out = tbShape(tbVector3((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, p.z), (x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 1.0f);
}

void PropellerBattery::SetDirection(int32 direction) {
    m_direction = (direction >= kDir_Up && direction <= kDir_Left) ? direction : kDir_Up;
    const DirectionRow& row = GetDirectionRow(m_direction);
    if (m_wind) m_wind->m_direction = row.wind;
    const f32 l = m_length > 0.0f ? m_length : 0.0f;
    const f32 reach = ((m_direction == kDir_Up || m_direction == kDir_Down) ? m_halfHeight : m_halfWidth) + l;
    // The particles die at the stream's far edge, counted along the stream from the fan.
    if (m_particles) ParticlePresets::SetVelocity(m_particles, row.wind * VelocityCap(), uint32(m_direction), reach);
    m_anim->SetAngle(row.artAngle);
}

bool PropellerBattery::IsBlowing() const { return m_wind && m_wind->IsActive(); }

void PropellerBattery::UpdateTiming() {
    if (m_fullLength <= 0.0f) return;
    bool on = true;
    if (m_timeOn != 0.0f && m_timeOff != 0.0f) {
        on = TimedPhase::OnScreen(GetEnv(), m_timeOffset, m_timeOff + m_timeOn) <= m_timeOn;
    }
    if (!on) {
        m_anim->PlaySequence("idle", -1, 1.0f, false);
        if (m_particles) m_particles->SetEmitting(false);
        m_wind->SetActive(false);
        return;
    }
    m_anim->PlaySequence("spin", -1, 1.0f, false);
    if (m_particles && !m_particles->IsEmitting()) {
        m_particles->SetEmitting(true);
        // A quick fan's stream is full at once rather than growing from the fan.
        if (m_quick && m_particles->GetEffect()) {
            for (int32 i = 0; i < kFanQuickWarmSteps; ++i) m_particles->GetEffect()->Update(kFanQuickWarmStep);
        }
    }
    m_wind->SetActive(true);
}

void PropellerBattery::FollowPlatform(f32 dt) {
    if (!m_platformName) return;
    if (!m_platformFound) {
        tbEnv* env = GetEnv();
        tbActor* platform = env ? env->FindActorBySpawnName(m_platformName) : nullptr;
        if (!platform) return;
        m_platformFound = 1;
        m_platform.Set(platform);
        const tbSpawnPoint* point = platform->GetSpawnPoint();
        m_platformOffset = m_pivot - (point ? point->GetPosition() : platform->GetPosition());
        SetPosition(platform->GetPosition() + m_platformOffset);
        return;
    }
    tbActor* platform = m_platform.Get();
    if (!platform) return;
    const tbVector3 target = platform->GetPosition() + m_platformOffset;
    // A platform that jumps to its place takes the fan with it at once.
    const EntitySplineComponent* path = platform->FindComponent<EntitySplineComponent>();
    const bool direct = path && path->IsSnapPending();
    if (dt <= 0.0f || direct) {
        SetPosition(target);
    } else {
        MoveByVelocity((target - GetPosition()) * (1.0f / dt));
    }
}

void PropellerBattery::FindObstacle() {
    // A fan of no length casts nothing: a ray of no length must not reach the physics world.
    if (m_fullLength <= 0.0f) {
        m_length = 0.0f;
        return;
    }
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    f32 length = m_fullLength;
    if (world) {
        const tbVector3 dir = GetDirectionRow(m_direction).wind;
        const tbVector3 across(-dir.y * kRaySpread, dir.x * kRaySpread, 0.0f);
        const tbVector3 p = GetPosition();
        for (const f32 side : {-1.0f, 1.0f}) {
            const tbVector3 from(p.x + across.x * side, p.y + across.y * side, 0.0f);
            const tbVector3 to = from + dir * m_fullLength;
            ++m_rays;
            const tbRayCastResult hit = world->RayCast(from, to, kObstacleMask);
            if (hit.m_hit) {
                length = m_lengthBias + m_fullLength * hit.m_fraction;
                break;
            }
        }
    }
    if (length != m_length) {
        m_length = length;
        SetDirection(m_direction);
    }
}

void PropellerBattery::Update(float dt) {
    FollowPlatform(dt);
    FindObstacle();
    UpdateTiming();
    if (m_wind) {
        tbShape box;
        GetWindBox(box);
        m_wind->SetArea(box);
    }
    tbActor::Update(dt);
}
