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

void EntitySplineComponent::Init(tbActor* owner, const EntitySplineParams& params) {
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

    int32 loopMode = params.m_loopMode;
    f32 time = params.m_time;
    f32 waitTime = params.m_waitTime;
    f32 startFraction = 0.0f, nodeWait = 0.0f, timeOffset = 0.0f, timeOffsetFraction = -1.0f;
    f32 decelTime = 0.0f, accelTime = 0.0f;
    uint32 accelCurve = kDefaultCurve, decelCurve = kDefaultCurve;
    bool fractionGiven = false;

    const tbSpawnPoint* point = owner ? owner->GetSpawnPoint() : nullptr;
    if (point) m_pathName = point->GetProperty("PATH");
    if (point && m_pathName) {
        // The keys are read in this order on purpose: WAITTIMEADD uses the wait time read
        // before it, and VALVEREVERSE overrides whatever TYPE said.
        if (const char* v = point->GetProperty("OFFSET")) startFraction = Number(v);
        if (const char* v = point->GetProperty("TIME_SPEED")) m_timeSpeed = Number(v);
        if (const char* v = point->GetProperty("WAITTIME")) waitTime = Number(v);
        if (const char* v = point->GetProperty("NODEWAITTIME")) nodeWait = Number(v);
        if (const char* v = point->GetProperty("TIMEOFFSET")) {
            timeOffset = Number(v);
            m_hasTimeOffset = 1;
        }
        if (const char* v = point->GetProperty("TIMEOFFSETPERC")) {
            timeOffsetFraction = Number(v);
            fractionGiven = true;
            m_hasTimeOffset = 1;
        }
        if (EntitySplineComponentIs(point->GetProperty("EASE_TYPE"), "QUAD")) {
            accelCurve = kTweenCurve_InQuad;
            decelCurve = kTweenCurve_OutQuad;
        }
        if (const char* v = point->GetProperty("TIME")) time = Number(v);
        if (point->HasProperty("WAITTIMEADD")) time += 2.0f * waitTime;
        const char* type = point->GetProperty("TYPE");
        if (EntitySplineComponentIs(type, "REVERSE")) {
            loopMode = 2;
        } else if (EntitySplineComponentIs(type, "STOP")) {
            loopMode = 0;
        }
        if (EntitySplineComponentIs(type, "LOOP")) loopMode = 1;
        m_controllerName = point->GetProperty("CONTROLLER");
        m_valveName = point->GetProperty("VALVE");
        if (point->HasProperty("VALVESTOP")) m_valveStop = 1;
        if (const char* v = point->GetProperty("VALVEREVERSE")) {
            loopMode = 0;
            m_valveReverseTime = Number(v);
        }
        if (const char* v = point->GetProperty("SHAKESTART")) m_startShake = Number(v);
        if (const char* v = point->GetProperty("SHAKEEND")) m_endShake = Number(v);
        if (const char* v = point->GetProperty("DECELTIME")) decelTime = accelTime = Number(v);
        if (const char* v = point->GetProperty("ACCELTIME")) accelTime = Number(v);
    }

    const tbSplineFormat* spline = params.m_spline;
    if (m_pathName) {
        tbEnv* env = owner ? owner->GetEnv() : nullptr;
        const tbLevel* level = env ? env->GetLevel() : nullptr;
        spline = level ? level->FindSpline(m_pathName) : nullptr;
    }
    if (!spline || !owner) return;

    m_mover = new (std::nothrow) tbSplineComponent(owner);
    if (!m_mover) return;
    tbSplineComponent::Params p;
    p.m_spline = spline;
    p.m_endWait = waitTime;
    f32 passTime = time;
    p.m_travelTime = params.m_extraTime + passTime;
    if (m_timeSpeed != 0.0f) {
        passTime = spline->GetLength() / m_timeSpeed + 2.0f * waitTime;
        p.m_travelTime = passTime;
        if (nodeWait != 0.0f) p.m_travelTime += nodeWait * f32(spline->GetBezierCount());
    }
    if (m_hasTimeOffset) {
        p.m_startTime = (fractionGiven && timeOffsetFraction >= 0.0f) ? timeOffsetFraction * p.m_travelTime
                        : (point && point->HasProperty("TIMEOFFSET")) ? timeOffset
                                                                      : 0.0f;
    } else {
        p.m_startPoint = params.m_startAtOffset ? spline->GetPointAtValue(startFraction) : owner->GetPosition();
    }
    p.m_decelTime = decelTime;
    p.m_accelTime = accelTime;
    p.m_mode = uint32(loopMode);
    p.m_offset = params.m_offset;
    p.m_nodeWait = nodeWait;
    p.m_accelCurve = accelCurve;
    p.m_decelCurve = decelCurve;
    m_passTime = passTime;
    m_mover->SetParams(p);
    m_mover->SetEndCallback(&EntitySplineComponent::OnPathEnd, this);
    owner->AddComponent(&m_sound, false);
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
