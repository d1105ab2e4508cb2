#include "bosses/DarkRirirBoomerang.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/DarkRirirBoss.h"
#include "effects/DebrisEffect.h"
#include "enemies/BoomerangBeam.h"
#include "enemies/DirtProjectile.h"
#include "framework/BodySwap.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

const AttackDef DarkRirirBoomerang::kBoomerangAttack = {1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0x1400,
                                                        nullptr, 0.0f};

namespace {

constexpr tbVector3 kDarkRirirBoomerangHalf(1.4f, 1.4f, 1.0f);
constexpr tbVector3 kDarkRirirBoomerangSpriteOffset(0.0f, 0.0f, 0.7f);
constexpr uint32 kDarkRirirBoomerangMask = 5;
constexpr uint32 kDarkRirirBoomerangAttackMask = 13;
constexpr uint32 kDarkRirirBoomerangPriority = 5;
constexpr f32 kDarkRirirBoomerangPi = 3.14159265f;
constexpr f32 kDarkRirirBoomerangGrindStop = 1.4667f;
constexpr f32 kClodWaitSlack = 1e-4f;
/// The grind throw's steep dive (across, down) and the stick throw's straight flight.
constexpr f32 kDarkRirirBoomerangGrindDiveX = 9.0f, kDarkRirirBoomerangGrindDiveY = 42.0f;
constexpr f32 kDarkRirirBoomerangStickSpeed = 38.0f;
/// The grind's spin winds up from the slow speed by the gain over its first second.
constexpr f32 kDarkRirirBoomerangSpinSlow = 0.25f, kDarkRirirBoomerangSpinGain = 2.25f;
constexpr f32 kDarkRirirBoomerangGrindSoundTime = 0.2333f;
constexpr int32 kDarkRirirBoomerangSound_Grind = 368, kDarkRirirBoomerangSound_GrindStop = 241;
/// The slide toward the wall once the grind stops.
constexpr f32 kDarkRirirBoomerangSlideSpeed = 32.0f;
/// The bounce off the wall: its rise, the wait before its ease runs, and how long it lasts.
constexpr f32 kDarkRirirBoomerangBounceRise = 32.0f, kDarkRirirBoomerangBounceEaseDelay = 0.25f;
constexpr f32 kDarkRirirBoomerangBounceTime = 0.3f;
/// The return arc flies free this long before it is held to the thrower's side.
constexpr f32 kDarkRirirBoomerangReturnHold = 0.2f;

}  // namespace

DarkRirirBoomerang::DarkRirirBoomerang(tbEnv* env, DarkRirirBoss* owner, const tbVector3& position,
                                       const tbVector3& direction, int32 mode)
    : EnemyShot(env, nullptr), m_state(this), m_direction(direction), m_mode(mode) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_owner.Set(owner);
    m_pAnim = PickupUtil::AddSprite(this, BodySwap::GetVariantPathByName(kBundle, 0), kDarkRirirBoomerangSpriteOffset);
    if (m_pAnim) m_pAnim->PlaySequence("boomerangSpin", -1, 1.0f, true);
    // The box hangs one and a half of its height below the thrower's hand, placed by its bottom.
    const tbVector3 bottom =
        position - tbVector3(0.0f, 1.5f * kDarkRirirBoomerangHalf.y + kDarkRirirBoomerangHalf.y, 0.0f);
    m_body = AddFlyingBody(env, bottom, kDarkRirirBoomerangHalf, kDarkRirirBoomerangMask, kDarkRirirBoomerangPriority);
    SetUpCombat(env, 0, kDarkRirirBoomerangAttackMask, &kBoomerangAttack);
    // Stuck to a floor or ceiling it turns on its side, and its blow with it.
    m_combat.SetShapesRotate(true);
    AddSound();
    AddComponent(&m_state, false);
    if (direction.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_state.SetState(kState_Flight);
}

DarkRirirBoomerang::~DarkRirirBoomerang() { RemoveComponent(&m_state); }

DarkRirirBoss* DarkRirirBoomerang::GetOwner() const { return static_cast<DarkRirirBoss*>(m_owner.Get()); }

// --- Rules ---------------------------------------------------------------------------------------

tbVector3 DarkRirirBoomerang::ClodOffset(int32 n, f32 facing) {
    return tbVector3(facing * (0.4f + 0.1f * f32(n % 4)), -1.2f, 0.0f);
}

tbVector3 DarkRirirBoomerang::ClodVelocity(int32 n, f32 facing) {
    return tbVector3(facing * (f32(n % 4) * 5.0f + f32(n % 3) * 1.5f + 3.0f), f32(n % 3) * 5.0f + 30.0f, 0.0f);
}

int32 DarkRirirBoomerang::StickStateFor(bool wallAhead, bool floorOrCeiling) {
    if (wallAhead) return kState_WallPulse;
    return floorOrCeiling ? kState_FloorPulse : kState_Flight;
}

void DarkRirirBoomerang::BeamsFor(bool wall, Beam out[2]) {
    if (wall) {
        out[0] = {tbVector3(0.0f, 0.0f, 0.0f), tbVector3(0.0f, kBeamSpeed, 0.0f)};
        out[1] = {tbVector3(0.0f, -1.2f, 0.0f), tbVector3(0.0f, -kBeamSpeed, 0.0f)};
    } else {
        out[0] = {tbVector3(1.2f, -1.2f, 0.0f), tbVector3(kBeamSpeed, 0.0f, 0.0f)};
        out[1] = {tbVector3(-1.2f, -1.2f, 0.0f), tbVector3(-kBeamSpeed, 0.0f, 0.0f)};
    }
}

// --- Helpers -------------------------------------------------------------------------------------

f32 DarkRirirBoomerang::HalfHeight() const { return m_body ? m_body->GetHalfExtents().y : kDarkRirirBoomerangHalf.y; }

void DarkRirirBoomerang::SetSpriteOffset(const tbVector3& offset) {
    if (m_pAnim) m_pAnim->SetOffset(tbVector3(offset.x, offset.y, m_pAnim->GetOffset().z));
}

void DarkRirirBoomerang::SpawnSparks(f32 dt) {
    m_sparkTime -= dt;
    if (m_sparkTime > 0.0f) return;
    m_sparkTime = 1.0f / 15.0f;
    const uint8 count = uint8(tbRandom::Next() % 3u + 1u);
    const f32 facing = ApplyFacing(1.0f);
    if (GetState() == kState_Bounce) {
        const tbVector3 at = GetPosition() + tbVector3(facing * 1.2f, tbRandom::Range(-1.2f, 1.2f), 0.0f);
        DebrisEffect::SpawnSpread(GetEnv(), DebrisSpreadDef(at, count).Toward(-facing).Rise(14.0f, 22.0f));
    } else {
        const tbVector3 at = GetPosition() + tbVector3(tbRandom::Range(-1.2f, 1.2f), -2.0f, 0.0f);
        DebrisEffect::SpawnSpread(GetEnv(), DebrisSpreadDef(at, count).Rise(14.0f, 22.0f));
    }
}

void DarkRirirBoomerang::ThrowClod() {
    m_dirtTime = ClodWait(m_dirtCount);
    const int32 n = --m_dirtCount;
    tbEnv* env = GetEnv();
    if (!env) return;
    const f32 facing = ApplyFacing(1.0f);
    auto* clod = new (std::nothrow)
        DirtProjectile(env, nullptr, GetPosition() + ClodOffset(n, facing), true, DirtProjectile::kKind_Dirt, -1.0f);
    if (!clod) return;
    env->AddActor(clod);
    clod->Launch(ClodVelocity(n, facing));
}

void DarkRirirBoomerang::Pulse(bool wall) {
    if (!m_pAnim || m_pAnim->GetFrame() == m_lastFrame) return;
    m_lastFrame = m_pAnim->GetFrame();
    if (!m_pAnim->HasNode("projectile")) return;
    if (m_dirtCount & 1) {
        PickupUtil::PlaySound(m_sound, 450, -1.0f);
        Beam beams[2];
        BeamsFor(wall, beams);
        if (tbEnv* env = GetEnv()) {
            for (const Beam& b : beams) {
                auto* beam =
                    new (std::nothrow) BoomerangBeam(env, nullptr, GetPosition() + b.offset, b.velocity, false);
                if (beam) env->AddActor(beam);
            }
        }
    }
    ++m_dirtCount;
}

// --- States --------------------------------------------------------------------------------------

void DarkRirirBoomerang::OnEnterState() {
    switch (GetState()) {
        case kState_Flight:
            if (m_pAnim) m_pAnim->PlaySequence("boomerangSpin", -1, 1.0f);
            break;
        case kState_Grind:
            if (m_pAnim) m_pAnim->PlaySequence("boomerangSpin", -1, 1.0f);
            if (m_body) m_body->SetVelocity(tbVector3());
            LevelObjectUtil::ShakeCamera(GetEnv(), 7.0f, 0.4f);
            m_dirtTime = 1.0f / 15.0f;
            m_dirtCount = kClodCount;
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(16, 0.4167f);
            m_wobble.m_shakeX = m_wobble.m_shakeY = 1;
            m_wobble.SetMagnitude(5.0f);
            m_wobble.SetDuration(2.25f);
            PickupUtil::PlaySound(m_sound, 793, -1.0f);
            break;
        case kState_Bounce:
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(16, 0.2667f);
            SetSpriteOffset(tbVector3(ApplyFacing(0.8f), 0.0f, 0.0f));
            break;
        case kState_FloorPulse:
        case kState_WallPulse: {
            const bool wall = GetState() == kState_WallPulse;
            if (m_pAnim) {
                m_pAnim->PlaySequence("boomerangPulse", -1, 1.0f, true);
                if (!wall) m_pAnim->SetFrame(3);
                m_lastFrame = -1;
                if (!wall)
                    m_pAnim->SetAngle(IsFacingLeft() ? -kDarkRirirBoomerangPi * 0.5f : kDarkRirirBoomerangPi * 0.5f);
            }
            LevelObjectUtil::ShakeCamera(GetEnv(), 5.0f, 0.3f);
            if (m_body) m_body->SetVelocity(tbVector3());
            m_dirtCount = 1;
            PickupUtil::PlaySound(m_sound, 136, -1.0f);
            break;
        }
        case kState_Return: {
            if (m_pAnim) m_pAnim->PlaySequence("boomerangSpin", -1, 3.0f);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(40, 1.0f);
            m_returnStart = GetPosition();
            const DarkRirirBoss* owner = GetOwner();
            m_returnTarget = owner ? owner->GetPosition() : GetPosition();
            if (m_pAnim) m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, m_pAnim->GetOffset().y, 2.1f));
            if (m_body) {
                const tbVector3 arc = tbPhysicsUtils::ComputeArcVelocity(m_returnStart, m_returnTarget, -16.0f);
                m_body->SetVelocity(tbVector3(arc.x, m_body->GetVelocity().y, 0.0f));
                m_body->m_acceleration.y = -16.0f * 2.0f;
            }
            PickupUtil::PlaySound(m_sound, 198, -1.0f);
            break;
        }
        case kState_Vanish:
            if (m_body) {
                m_body->SetCollisionFilter(0, 0);
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            m_combat.SetAttackEnabled(false);
            SetCullMode(kCull_OutsideActive);
            break;
        default: break;
    }
}

void DarkRirirBoomerang::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (GetState()) {
        case kState_Flight: UpdateFlight(); return;
        case kState_Grind: UpdateGrind(dt, t); return;
        case kState_Bounce: UpdateBounce(dt, t); return;
        case kState_FloorPulse:
        case kState_WallPulse:
            Pulse(GetState() == kState_WallPulse);
            if (t > kPulseTime) m_state.SetState(kState_Vanish);
            return;
        case kState_Return: UpdateReturn(dt, t); return;
        case kState_Vanish:
            if (m_pAnim) m_pAnim->SetVisible(!m_pAnim->IsVisible());
            if (t >= kVanishTime) SetFlag(kFlag_DestroyPending);
            return;
        default: return;
    }
}

void DarkRirirBoomerang::UpdateFlight() {
    if (!m_body) return;
    if (m_mode == kMode_Grind) {
        if (m_direction.y < 0.0f ? m_body->IsOnGround() : m_body->IsTouchingCeiling()) {
            m_state.SetState(kState_Grind);
            return;
        }
        m_body->SetVelocity(tbVector3(m_direction.x * kDarkRirirBoomerangGrindDiveX,
                                      m_direction.y * kDarkRirirBoomerangGrindDiveY, 0.0f));
        return;
    }
    const bool wall =
        m_direction.x < 0.0f ? m_body->IsTouchingWallLeft() : (m_direction.x > 0.0f && m_body->IsTouchingWallRight());
    const bool surface = m_body->IsOnGround() || m_body->IsTouchingCeiling();
    const int32 next = StickStateFor(wall, surface);
    if (next != kState_Flight) {
        m_state.SetState(next);
        return;
    }
    m_body->SetVelocity(m_direction * kDarkRirirBoomerangStickSpeed);
}

void DarkRirirBoomerang::UpdateGrind(const f32 dt, const f32 t) {
    m_wobble.Update(dt);
    const f32 progress = t >= 1.0f ? 1.0f : t;
    if (m_pAnim) m_pAnim->SetSpeed(kDarkRirirBoomerangSpinSlow + kDarkRirirBoomerangSpinGain * progress);
    SpawnSparks(dt * progress);
    if (m_state.PassedTime(kDarkRirirBoomerangGrindSoundTime))
        PickupUtil::PlaySound(m_sound, kDarkRirirBoomerangSound_Grind, -1.0f);
    if (m_state.PassedTime(kDarkRirirBoomerangGrindStop))
        PickupUtil::PlaySound(m_sound, kDarkRirirBoomerangSound_GrindStop, -1.0f);
    const f32 sink = -HalfHeight() * 0.5f;
    if (m_wobble.GetTimeLeft() > 0.0f) {
        SetSpriteOffset(tbVector3(m_wobble.GetOffset().x, m_wobble.GetOffset().y + sink, 0.0f));
    } else {
        SetSpriteOffset(tbVector3(0.0f, sink, 0.0f));
    }
    if (t < kDarkRirirBoomerangGrindStop) {
        // Frame steps summed off a wait land a hair above zero on the frame the wait
        // ends; the slack keeps each clod on that frame instead of the next.
        m_dirtTime -= dt;
        if (m_dirtTime <= kClodWaitSlack && m_dirtCount > 0) ThrowClod();
    } else {
        m_tween.Update(dt);
        if (m_body)
            m_body->SetVelocity(tbVector3(ApplyFacing(1.0f) * m_tween.m_value * kDarkRirirBoomerangSlideSpeed,
                                          m_body->GetVelocity().y, 0.0f));
        if (m_body && m_body->IsTouchingWall(IsFacingLeft())) {
            m_state.SetState(kState_Bounce);
            return;
        }
    }
    if (t > kGrindTime) m_state.SetState(kState_Vanish);
}

void DarkRirirBoomerang::UpdateBounce(const f32 dt, const f32 t) {
    SpawnSparks(dt);
    if (t > kDarkRirirBoomerangBounceEaseDelay) m_tween.Update(dt);
    if (m_body) m_body->SetVelocity(tbVector3(m_body->GetVelocity().x, kDarkRirirBoomerangBounceRise, 0.0f));
    if (t >= kDarkRirirBoomerangBounceTime) m_state.SetState(kState_Return);
}

void DarkRirirBoomerang::UpdateReturn(const f32 dt, const f32 t) {
    if (t > kDarkRirirBoomerangReturnHold) {
        tbVector3 at = GetPosition();
        const bool rightward = m_returnTarget.x >= m_returnStart.x;
        if (at.y > m_returnTarget.y) {
            if (rightward ? at.x >= m_returnTarget.x : at.x <= m_returnTarget.x) at.x = m_returnTarget.x;
        } else {
            at.y = m_returnTarget.y;
        }
        if (at.x != GetPosition().x || at.y != GetPosition().y) SetPosition(at);
        m_tween.Update(dt);
    }
    if (t > kReturnTime) m_state.SetState(kState_Vanish);
}
