#include "heroes/ScytheWheel.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "effects/SpakEffect.h"
#include "enemies/OrbitProjectile.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "heroes/HeroObjectCombat.h"
#include "math/tbShape.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsShape.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

int32 ScytheWheel::s_liveCount = 0;

namespace {

const tbVector3 kWheelPlacementHalf(0.6f, 0.6f, 0.0f);
const tbVector3 kWheelFallbackHalf(0.6f, 0.6f, 0.0f);
constexpr uint32 kWheelPlacementMask =
    kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Hazard | kPhysCategory_Goo | kPhysCategory_Block;
constexpr uint32 kWheelBodyMask = kPhysMask_Solid;
constexpr uint32 kWheelSensorMask = kPhysCategory_Kill;
constexpr uint32 kWheelBurstCategories = kPhysCategory_Kill | kPhysCategory_Hazard;
constexpr uint32 kWheelCollisionFlags = 0x4080000u;
constexpr int32 kWheelSpinFrame = 4;
constexpr f32 kScytheWheelDepth = 0.7f;
constexpr int32 kWheelFollowFlags = 5;
constexpr int32 kWheelPalette_Upgraded = 444;
constexpr uint32 kWheelAttackMask = 6u, kWheelPauseMaskBit = 16u, kWheelBladeMaskBonus = 20u;
constexpr uint64 kWheelHit_Piercing = 0x20000000u;
constexpr uint32 kWheelHit_Blocked = 2u;
constexpr uint32 kWheelGuardDefenceBit = 2u;
constexpr int32 kWheelSession_DoubleSpeed = 180;
constexpr f32 kWheelFastPauseTime = 0.1f;
constexpr f32 kWheelOffScreenMargin = 1.6f;
constexpr f32 kPauseAnimSpeed = 1.5f;
constexpr f32 kWheelBladeOrbitSpeed = 12.0f;
constexpr f32 kWheelBladeSpinStep = 2.3561945f;
constexpr int32 kWheelBladeType = 6;
constexpr f32 kWheelBladeDepth = -0.95f;
constexpr f32 kWheelAirClamp = 92.0f;
constexpr f32 kWheelPushStep = 10.0f;
constexpr f32 kWheelRightWallRebound = 10.0f;
constexpr f32 kWheelSparkOffset = 0.5f;
constexpr int32 kWheelSparkKind = 1;
constexpr f32 kWheelQuarterTurn = 1.5707964f;

const AttackDef kWheelAttack = {1.0f, 70.0f, {0.25f, 0.75f, 0.0f}, 0, 2, 0.0f, 0.36666667f, 0x882};

f32 WheelSign(f32 v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

ScytheWheel::ScytheWheel(tbEnv* env, const tbVector3& position, const tbVector3& fallback,
                         const tbVector3& launchVelocity, bool upgraded, int32 playerIndex)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_upgraded(upgraded) {
    AddComponent(&m_state, false);

    tbVector3 at = position;
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    if (world &&
        world->QueryShape(tbShape(position, kWheelPlacementHalf.x, kWheelPlacementHalf.y, kWheelPlacementHalf.z),
                          kWheelPlacementMask, 0, false, 0)) {
        at.x = fallback.x;
    }
    tbVector3 velocity = launchVelocity;
    if (g_sessionManager.IsFlagSet(kWheelSession_DoubleSpeed)) velocity = velocity * 2.0f;
    m_speed = std::fabs(velocity.x);

    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->PlaySequence("spin", -1, 1.0f, true);
    m_anim->SetFrame(kWheelSpinFrame);
    tbVector3 offset = m_anim->GetOffset();
    offset.z = kScytheWheelDepth;
    m_anim->SetOffset(offset);
    m_anim->SetFollowTarget(&GetTransform(), kWheelFollowFlags);
    if (m_upgraded && PaletteManager::Exists()) {
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kWheelPalette_Upgraded, true));
    }
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    tbVector3 half = kWheelFallbackHalf;
    if (world) {
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(at, m_anim, "world_collision").HalfExtentsOut(&half));
        if (!m_body) m_body = tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(at, half));
        if (m_body) {
            m_body->SetCollisionFilter(0, kWheelBodyMask);
            m_body->AddCollisionFlags(kWheelCollisionFlags, 0);
            m_body->SetVelocity(velocity);
            AttachPhysicsComponent(m_body, true);
        }
        m_sensor = tbPhysicsUtils::CreateBoxComponent(at, half, world, intptr_t(this), false);
        if (m_sensor) {
            m_sensor->SetCollisionFilter(0, kWheelSensorMask);
            m_sensor->SetContactListener(this);
            AddComponent(m_sensor, true);
        }
    }

    m_combat.Init(env, m_anim, 0.0f, 0, kWheelAttackMask);
    AttackDef attack = kWheelAttack;
    if (m_upgraded) attack.m_flags |= kWheelHit_Piercing;
    HeroObjectCombat::Arm(this, m_combat, m_lightning, m_anim, attack, playerIndex);

    SetPosition(at);
    SetCullMode(kCull_OutsideView);
    if (velocity.x < 0.0f) FaceLeft();
    m_lastPosition = at;
    m_state.SetState(kState_Thrown);
}

ScytheWheel::~ScytheWheel() {
    for (tbActorRef& blade : m_blades) {
        if (blade) blade->SetFlag(kFlag_DestroyPending);
    }
    if (m_counted && --s_liveCount <= 0) {
        s_liveCount = 0;
        m_sound->Stop(kSound_Loop, false);
        m_sound->Stop(kSound_LoopUpgraded, false);
    }
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void ScytheWheel::DisableCollision() {
    if (m_body) m_body->SetCollisionFilter(0, 0);
}

void ScytheWheel::SetMoveVelocity(f32 x, f32 y) {
    if (m_body) m_body->SetVelocity(tbVector3(x, y, 0.0f));
    m_moved = true;
}

void ScytheWheel::SetStickForce(f32 x, f32 y) {
    if (!m_body) return;
    if (m_body->m_acceleration.x != x || m_body->m_acceleration.y != y) m_body->m_acceleration = tbVector3(x, y, 0.0f);
}

tbVector3 ScytheWheel::GetStickForce() const { return m_body ? m_body->m_acceleration : tbVector3(); }
tbVector3 ScytheWheel::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

bool ScytheWheel::OffScreen() const {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 c = view.GetCenterRef(), h = view.GetHalfExtentsRef(), p = GetPosition();
    return std::fabs(p.x - c.x) > h.x + kWheelOffScreenMargin || std::fabs(p.y - c.y) > h.y + kWheelOffScreenMargin;
}

void ScytheWheel::KeepBlades() {
    const tbVector3 p = GetPosition();
    for (tbActorRef& ref : m_blades) {
        if (auto* blade = static_cast<OrbitProjectile*>(ref.Get())) blade->SetOrbitCenter(p.x, p.y, p.z);
    }
}

void ScytheWheel::SpawnBlades() {
    if (!GetEnv()) return;
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    for (int32 i = 0; i < kBladeCount; ++i) {
        if (m_blades[i]) continue;
        auto* blade = new OrbitProjectile(GetEnv(), GetPosition(), kWheelBladeType);
        const tbVector3 p = GetPosition();
        blade->SetOrbitCenter(p.x, p.y, p.z + kWheelBladeDepth);
        blade->SetOrbitParam(0.0f);
        blade->SetOrbitAngle(facing * f32(i) * kWheelBladeSpinStep);
        if (IsFacingLeft()) blade->FaceLeft();
        GetEnv()->AddActor(blade);
        m_blades[i].Set(blade);
    }
}

void ScytheWheel::Spark() {
    if (!GetEnv()) return;
    const tbVector3 stick = GetStickForce();
    const tbVector3 at =
        GetPosition() + tbVector3(stick.x == 0.0f ? 0.0f : WheelSign(stick.x) * kWheelSparkOffset,
                                  stick.y == 0.0f ? 0.0f : WheelSign(stick.y) * kWheelSparkOffset, 0.0f);
    const f32 turn = stick.x == 0.0f ? 0.0f : WheelSign(stick.x) * kWheelQuarterTurn;
    GetEnv()->AddActor(new SpakEffect(GetEnv(), at, turn, kWheelSparkKind, 0.0f));
}

void ScytheWheel::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Pause: {
            m_anim->SetSpeed(kPauseAnimSpeed);
            if (m_body) m_body->SetVelocity(tbVector3());
            m_lastPosition = GetPosition();
            m_combat.SetAttackMask(kWheelAttackMask + kWheelPauseMaskBit);
            const int32 loop = m_upgraded ? kSound_LoopUpgraded : kSound_Loop;
            if (!m_sound->IsPlaying(loop)) PickupUtil::PlaySound(m_sound, loop);
            if (!m_counted) {
                m_counted = true;
                ++s_liveCount;
            }
            if (m_upgraded) {
                m_anim->PlaySequence("burst", -1, 0.0f, true);
                SpawnBlades();
            } else {
                Spark();
            }
            break;
        }
        case kState_Roll:
            if (m_body) {
                m_lastPush = m_body->m_carryMotion;
                m_lastPushDir = tbVector3();
                tbVector3::Normalize(m_lastPush, m_lastPushDir);
            }
            break;
        case kState_Burst:
            m_anim->PlaySequence("burst", 1, 1.0f, true);
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            PickupUtil::PlaySound(m_sound, kSound_Burst);
            break;
        default: break;
    }
}

void ScytheWheel::UpdateThrown() {
    if (OffScreen()) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (!m_body) return;
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    bool contact = true;
    if (m_body->IsTouchingWallRight()) {
        SetStickForce(kCling, 0.0f);
        SetMoveVelocity(0.0f, m_speed);
    } else if (m_body->IsTouchingWallLeft()) {
        SetStickForce(-kCling, 0.0f);
        SetMoveVelocity(0.0f, m_speed);
    } else if (m_body->IsTouchingCeiling()) {
        // Only the crawl clings to a ceiling: a first touch there drops the wheel.
        SetStickForce(0.0f, -kCling);
    } else if (m_body->IsOnGround()) {
        SetStickForce(0.0f, -kCling);
        SetMoveVelocity(facing * m_speed, 0.0f);
    } else {
        contact = false;
    }
    if (contact) {
        m_storedVelocity = m_body->GetVelocity();
        m_body->SetVelocity(tbVector3());
        m_state.SetState(kState_Pause);
    } else if (m_state.GetTimeInState() >= kFreeFlightTime) {
        m_state.SetState(kState_Burst);
    }
}

void ScytheWheel::UpdatePause() {
    if (m_body) m_body->SetVelocity(tbVector3());
    const f32 t = m_state.GetTimeInState();
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    const f32 orbit = std::min(t / kPauseTime, 1.0f) * facing * kWheelBladeOrbitSpeed;
    for (tbActorRef& ref : m_blades) {
        if (auto* blade = static_cast<OrbitProjectile*>(ref.Get())) blade->SetOrbitParam(orbit);
    }
    const f32 pause = g_sessionManager.IsFlagSet(kWheelSession_DoubleSpeed) ? kWheelFastPauseTime : kPauseTime;
    if (t >= pause) {
        if (m_body) m_body->SetVelocity(m_storedVelocity);
        m_state.SetState(kState_Roll);
    }
}

void ScytheWheel::Crawl(f32 dt) {
    if (OffScreen()) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (!m_body) return;
    if (m_sensor) m_sensor->SetPosition(GetPosition());
    const tbVector3 start = m_body->GetVelocity();
    m_moved = false;
    const bool ground = m_body->IsOnGround(), ceiling = m_body->IsTouchingCeiling();
    const bool left = m_body->IsTouchingWallLeft(), right = m_body->IsTouchingWallRight();
    ClingToSurfaces(start, ground, ceiling, left, right);
    if (ground || ceiling || left || right) {
        m_airborneTime = 0.0f;
    } else if (!CrawlInAir(start, dt)) {
        return;
    }

    if (m_state.GetTimeInState() >= kCrawlTime) {
        m_state.SetState(kState_Burst);
        return;
    }
    const tbVector3 here = GetPosition();
    if (here.x == m_lastPosition.x && here.y == m_lastPosition.y) {
        m_stuckTime += dt;
        if (m_stuckTime > kStuckLimit) {
            m_state.SetState(kState_Burst);
            return;
        }
    }
    m_lastPosition = here;
    m_lastPush = m_body->m_carryMotion;
    m_lastPushDir = tbVector3();
    tbVector3::Normalize(m_lastPush, m_lastPushDir);
}

void ScytheWheel::ClingToSurfaces(const tbVector3& v, bool ground, bool ceiling, bool left, bool right) {
    // One surface a frame steers the wheel, tried in this order: an edge walked off, the left
    // wall, the floor, the right wall, the ceiling.
    tbVector3 stick = GetStickForce();
    if (!ground && m_body->WasOnGround() && stick.y < 0.0f) {
        // Walked off an edge: turn down round it.
        SetStickForce(v.x < 0.0f ? kCling : -kCling, 0.0f);
        SetMoveVelocity(0.0f, -m_speed);
    }
    if (!m_moved && left && v.x <= 0.0f) {
        SetMoveVelocity(0.0f, stick.y > 0.0f ? -m_speed : m_speed);
        SetStickForce(-kCling, 0.0f);
    }
    stick = GetStickForce();
    if (!m_moved && ground && v.y <= 0.0f) {
        SetMoveVelocity(stick.x < 0.0f ? m_speed : (stick.x > 0.0f ? -m_speed : v.x), 0.0f);
        SetStickForce(0.0f, -kFloorCling);
    }
    stick = GetStickForce();
    if (!m_moved && right && v.x >= 0.0f) {
        SetMoveVelocity(kWheelRightWallRebound, stick.y > 0.0f ? -m_speed : m_speed);
        SetStickForce(kCling, 0.0f);
    }
    stick = GetStickForce();
    if (!m_moved && ceiling && v.y >= 0.0f) {
        SetMoveVelocity(stick.x < 0.0f ? m_speed : (stick.x > 0.0f ? -m_speed : v.x), 0.0f);
        SetStickForce(0.0f, kCling);
    }
}

bool ScytheWheel::CrawlInAir(const tbVector3& start, f32 dt) {
    tbVector3 stick = GetStickForce();
    SetStickForce(std::clamp(stick.x, -kWheelAirClamp, kWheelAirClamp),
                  std::clamp(stick.y, -kWheelAirClamp, kWheelAirClamp));
    const bool away = (m_lastPush.x < 0.0f && start.x == m_speed) || (m_lastPush.x > 0.0f && start.x == -m_speed) ||
                      (m_lastPush.y < 0.0f && start.y == m_speed) || (m_lastPush.y > 0.0f && start.y == -m_speed);
    if (dt != 0.0f && m_lastPush.LengthSquared() > 0.0f && away) {
        const tbVector3 push = m_lastPushDir * (kWheelPushStep / dt);
        m_body->SetVelocity(push);
    }
    m_airborneTime += dt;
    if (m_airborneTime >= kAirborneLimit) {
        m_state.SetState(kState_Burst);
        return false;
    }
    // Outer corners: turn round the edge of the surface just left.
    stick = GetStickForce();
    if (m_body->WasTouchingWallLeft() && stick.x < 0.0f) {
        const f32 sy = start.y > 0.0f ? -kCling : kCling;
        SetStickForce(0.0f, sy);
        SetMoveVelocity(-m_speed, WheelSign(sy) * m_speed);
    } else if (m_body->WasTouchingWallRight() && stick.x > 0.0f) {
        const f32 sy = start.y > 0.0f ? -kCling : kCling;
        SetStickForce(0.0f, sy);
        SetMoveVelocity(m_speed, WheelSign(sy) * m_speed);
    } else if (m_body->WasTouchingCeiling() && stick.y > 0.0f) {
        const f32 sx = start.x < 0.0f ? kCling : -kCling;
        SetStickForce(sx, 0.0f);
        SetMoveVelocity(WheelSign(sx) * m_speed, m_speed);
    }
    return true;
}

void ScytheWheel::UpdateState() {
    if (m_upgraded) KeepBlades();
    switch (m_state.GetState()) {
        case kState_Thrown: UpdateThrown(); break;
        case kState_Pause: UpdatePause(); break;
        case kState_Roll: Crawl(m_state.GetDeltaTime()); break;
        case kState_Burst:
            if (m_anim->HasFinished("burst")) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void ScytheWheel::OnCollision(const tbCollisionContact& contact) {
    if (m_combat.IsDead() || m_state.GetState() == kState_Burst) return;
    uint32 category = 0, mask = 0;
    contact.otherShape.GetCollisionFilter(category, mask);
    if (category & kWheelBurstCategories) m_state.SetState(kState_Burst);
}

void ScytheWheel::OnAttackLanded(CombatCore* target, uint32 flags) {
    if ((flags & kWheelHit_Blocked) && target && (target->GetDefenseMask() & kWheelGuardDefenceBit)) {
        m_state.SetState(kState_Burst);
    }
}
