#include "player/EntitySplineComponent.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "anim/tbSplineComponent.h"
#include "anim/tbSplineFormat.h"
#include "anim/tbTween.h"
#include "core/tbHash.h"
#include "framework/gkLevelHooks.h"
#include "player/EntitySplineController.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

namespace {

/// The cull mode that keeps a found valve or controller alive while its movers are.
constexpr uint32 kDefaultCurve = 40;

bool EntitySplineComponentIs(const char* text, const char* word) { return text && std::strcmp(text, word) == 0; }

f32 Number(const char* text) { return text ? f32(std::atof(text)) : 0.0f; }

}  // namespace

EntitySplineComponent::EntitySplineComponent() = default;

EntitySplineComponent::EntitySplineComponent(tbActor* owner, const EntitySplineParams& params) { Init(owner, params); }

EntitySplineComponent::~EntitySplineComponent() {
    delete m_mover;
    m_mover = nullptr;
}

/// The timing keys of a path, as the spawn point gives them or the params' defaults.
struct EntitySplineComponent::PathKeys {
    int32 loopMode;
    f32 time;
    f32 waitTime;
    f32 startFraction = 0.0f, nodeWait = 0.0f, timeOffset = 0.0f, timeOffsetFraction = -1.0f;
    f32 decelTime = 0.0f, accelTime = 0.0f;
    uint32 accelCurve = kDefaultCurve, decelCurve = kDefaultCurve;
    bool fractionGiven = false;
};

void EntitySplineComponent::ResetState(tbActor* owner, const EntitySplineParams& params) {
    delete m_mover;
    m_mover = nullptr;
    m_owner = owner;
    m_frozen = 0;
    m_snapPending = 1;
    m_valve = nullptr;
    m_controller = nullptr;
    m_valveStop = 0;
    m_controllerWarning = 0;
    m_valveReverseTime = 0.0f;
    m_startShake = params.m_startShake;
    m_endShake = params.m_endShake;
}

void EntitySplineComponent::ReadPathKeys(const tbSpawnPoint* point, PathKeys& k) {
    // The keys are read in this order on purpose: WAITTIMEADD uses the wait time read
    // before it, and VALVEREVERSE overrides whatever TYPE said.
    if (const char* v = point->GetProperty("OFFSET")) k.startFraction = Number(v);
    if (const char* v = point->GetProperty("TIME_SPEED")) m_timeSpeed = Number(v);
    if (const char* v = point->GetProperty("WAITTIME")) k.waitTime = Number(v);
    if (const char* v = point->GetProperty("NODEWAITTIME")) k.nodeWait = Number(v);
    if (const char* v = point->GetProperty("TIMEOFFSET")) {
        k.timeOffset = Number(v);
        m_hasTimeOffset = 1;
    }
    if (const char* v = point->GetProperty("TIMEOFFSETPERC")) {
        k.timeOffsetFraction = Number(v);
        k.fractionGiven = true;
        m_hasTimeOffset = 1;
    }
    if (EntitySplineComponentIs(point->GetProperty("EASE_TYPE"), "QUAD")) {
        k.accelCurve = kTweenCurve_InQuad;
        k.decelCurve = kTweenCurve_OutQuad;
    }
    if (const char* v = point->GetProperty("TIME")) k.time = Number(v);
    if (point->HasProperty("WAITTIMEADD")) k.time += 2.0f * k.waitTime;
    const char* type = point->GetProperty("TYPE");
    if (EntitySplineComponentIs(type, "REVERSE")) {
        k.loopMode = 2;
    } else if (EntitySplineComponentIs(type, "STOP")) {
        k.loopMode = 0;
    }
    if (EntitySplineComponentIs(type, "LOOP")) k.loopMode = 1;
    m_controllerName = point->GetProperty("CONTROLLER");
    m_valveName = point->GetProperty("VALVE");
    if (point->HasProperty("VALVESTOP")) m_valveStop = 1;
    if (const char* v = point->GetProperty("VALVEREVERSE")) {
        k.loopMode = 0;
        m_valveReverseTime = Number(v);
    }
    if (const char* v = point->GetProperty("SHAKESTART")) m_startShake = Number(v);
    if (const char* v = point->GetProperty("SHAKEEND")) m_endShake = Number(v);
    if (const char* v = point->GetProperty("DECELTIME")) k.decelTime = k.accelTime = Number(v);
    if (const char* v = point->GetProperty("ACCELTIME")) k.accelTime = Number(v);
}

void EntitySplineComponent::StartMover(tbActor* owner, const tbSplineFormat* spline, const PathKeys& k,
                                       const EntitySplineParams& params, const tbSpawnPoint* point) {
    m_mover = new (std::nothrow) tbSplineComponent(owner);
    if (!m_mover) return;
    tbSplineComponent::Params p;
    p.m_spline = spline;
    p.m_endWait = k.waitTime;
    f32 passTime = k.time;
    p.m_travelTime = params.m_extraTime + passTime;
    if (m_timeSpeed != 0.0f) {
        passTime = spline->GetLength() / m_timeSpeed + 2.0f * k.waitTime;
        p.m_travelTime = passTime;
        if (k.nodeWait != 0.0f) p.m_travelTime += k.nodeWait * f32(spline->GetBezierCount());
    }
    if (m_hasTimeOffset) {
        p.m_startTime = (k.fractionGiven && k.timeOffsetFraction >= 0.0f) ? k.timeOffsetFraction * p.m_travelTime
                        : (point && point->HasProperty("TIMEOFFSET"))     ? k.timeOffset
                                                                          : 0.0f;
    } else {
        p.m_startPoint = params.m_startAtOffset ? spline->GetPointAtValue(k.startFraction) : owner->GetPosition();
    }
    p.m_decelTime = k.decelTime;
    p.m_accelTime = k.accelTime;
    p.m_mode = uint32(k.loopMode);
    p.m_offset = params.m_offset;
    p.m_nodeWait = k.nodeWait;
    p.m_accelCurve = k.accelCurve;
    p.m_decelCurve = k.decelCurve;
    m_passTime = passTime;
    m_mover->SetParams(p);
    m_mover->SetEndCallback(&EntitySplineComponent::OnPathEnd, this);
    owner->AddComponent(&m_sound, false);
}

void EntitySplineComponent::Init(tbActor* owner, const EntitySplineParams& params) {
    ResetState(owner, params);
    PathKeys keys{params.m_loopMode, params.m_time, params.m_waitTime};
    const tbSpawnPoint* point = owner ? owner->GetSpawnPoint() : nullptr;
    if (point) m_pathName = point->GetProperty("PATH");
    if (point && m_pathName) ReadPathKeys(point, keys);

    const tbSplineFormat* spline = params.m_spline;
    if (m_pathName) {
        tbEnv* env = owner ? owner->GetEnv() : nullptr;
        const tbLevel* level = env ? env->GetLevel() : nullptr;
        spline = level ? level->FindSpline(m_pathName) : nullptr;
    }
    if (!spline || !owner) return;
    StartMover(owner, spline, keys, params, point);
}

const tbSplineFormat* EntitySplineComponent::GetSpline() const {
    return m_mover ? m_mover->GetParams().m_spline : nullptr;
}

void EntitySplineComponent::Update(float dt) {
    if (!m_mover || m_frozen) return;
    UpdateController(dt);
    const f32 step = UpdateValve(dt);
    m_mover->Update(step);
}

void EntitySplineComponent::UpdateController(f32 dt) {
    tbEnv* env = m_owner->GetEnv();
    if (m_controllerName && !m_controller && env) {
        tbActor* found = env->FindActorBySpawnName(m_controllerName);
        if (found && found->GetTypeKey() == EntitySplineController::kTypeKey) {
            m_controller = static_cast<EntitySplineController*>(found);
            const tbSpawnPoint* point = m_owner->GetSpawnPoint();
            m_connection = m_controller->Connect(point ? point->GetNameHash() : 0u);
            m_controller->SetCullMode(tbActor::kCull_OnAreaChange);
        }
    }
    if (!m_controller) return;
    m_mover->SetPaused(true);
    if (m_connection < 0) return;  // the controller was full and refused us
    f32 blend = 0.0f;
    int32 fromNode = 0, toNode = 0;
    m_controller->GetConnectionState(m_connection, &blend, &fromNode, &toNode);
    const f32 value =
        m_mover->ValueAtNodes(blend, uint32(fromNode < 0 ? 0 : fromNode), uint32(toNode < 0 ? 0 : toNode));
    m_controllerWarning = m_controller->IsWarning() ? 1 : 0;
    f32 step = dt;
    if (m_snapPending && m_controller->IsSnapStart()) {
        step = 0.0f;
        m_snapPending = 0;
    }
    m_mover->PlaceAtValue(value, step);
}

f32 EntitySplineComponent::UpdateValve(f32 dt) {
    tbEnv* env = m_owner->GetEnv();
    if (m_valveName && !m_valve && env) {
        m_valve = env->FindActorBySpawnName(m_valveName);
        if (m_valve) m_valve->SetCullMode(tbActor::kCull_OnAreaChange);
    }
    if (!m_valve) return dt;
    const auto opening = gkLevelHooks::Get().getValveTurn;
    const f32 open = opening ? opening(m_valve) : 0.0f;
    m_mover->SetSpeedOverride(dt);
    if (m_valveStop) {
        if (open > kValveStopOpening) {
            m_mover->SetPaused(true);
            return dt;
        }
        m_mover->SetPaused(false);
        return (1.0f - open) * dt;
    }
    if (m_valveReverseTime > 0.0f) {
        const f32 x = open * dt;
        if (x <= kValveReverseStep) {
            m_mover->PlayBackward(m_valveReverseTime);
            return dt;
        }
        m_mover->PlayForward(m_passTime);
        return x;
    }
    return open * dt;
}

void EntitySplineComponent::PlayArrival(tbSoundComponent& sound, tbEnv* env, f32 magnitude, f32 seconds) {
    tbSoundManager& manager = tbSoundManager::GetInstance();
    if (manager.IsInitialised() && manager.GetSceneCount() > 0) {
        tbSoundHandle handle;
        sound.Play(handle, kArrivalSound, 0);
        handle.Release();
    }
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void EntitySplineComponent::OnPathEnd(bool reachedEnd, void* component) {
    auto* self = static_cast<EntitySplineComponent*>(component);
    if (!self) return;
    if (!reachedEnd && self->m_startShake != 0.0f)
        PlayArrival(self->m_sound, self->OwnerEnv(), kStartShakeMagnitude, self->m_startShake);
    if (reachedEnd && self->m_endShake != 0.0f)
        PlayArrival(self->m_sound, self->OwnerEnv(), kEndShakeMagnitude, self->m_endShake);
}

tbEnv* EntitySplineComponent::OwnerEnv() const { return m_owner ? m_owner->GetEnv() : nullptr; }
