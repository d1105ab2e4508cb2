#include "fighters/GigaMirrorGround.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbTween.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/BossDeathFlash.h"
#include "fighters/GigaMirrorBoss.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kMirrorGroundWindUpSound = 146, kMirrorGroundThrowSound = 380;

constexpr uint32 kGigaGroundCategory = 1;
const tbVector3 kGroundHalf(0.8f, 0.8f, 0.5f);
constexpr f32 kGroundRiseStep = 2.4f, kGroundSettleDrop = 1.6f;
constexpr f32 kMirrorGroundTrembleTime = 1.0f, kMirrorGroundTrembleScale = 0.04f, kMirrorGroundTrembleSize = 5.0f;
constexpr f32 kGroundAbsorbSpeed = 30.0f, kGroundAbsorbReach = 6.0f;
constexpr uint32 kCurveSineIn = 16, kCurveSineOut = 17, kCurveLinear = 40;
constexpr int32 kGroundOuterBlocks = 3;
constexpr uint32 kGroundHitFlags = 0x45;
constexpr f32 kGroundDepenetrationInset = 0.01f, kGroundDepenetrationPush = 0.3f;
constexpr f32 kWallEdgeDrop = 4.0f, kWallRightInset = 2.4f, kWallTravel = 22.4f, kWallTravelTime = 2.0f;
constexpr f32 kWallTravelWait = 1.0f, kGroundHiddenAbove = 3.2f;
/// Seconds of the moves: the rise, the raise to a level, the settle, the sink (after a wait).
constexpr f32 kMirrorGroundRiseTime = 1.0f, kMirrorGroundRaiseTime = 2.0f, kMirrorGroundSettleTime = 1.0f;
constexpr f32 kMirrorGroundSinkTime = 1.0f, kMirrorGroundSinkWait = 2.0f;
/// A block thrown with no target to aim at falls straight down.
const tbVector3 kMirrorGroundUntargetedAim(0.0f, -1.0f, 0.0f);
/// The plain puff of the effect table marks a burst block.
constexpr int32 kMirrorGroundBurstPoof = 0;
/// A block gone below the floor takes no category of its own: nothing collides with it.
constexpr uint32 kMirrorGroundGoneCategory = 0, kMirrorGroundGoneMask = 1;

f32 GroundEase(uint32 curve, f32 t) {
    return tbTween::EvaluateCurve(curve, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t), 0.0f, 1.0f, 1.0f);
}

}  // namespace

GigaMirrorGround::GigaMirrorGround(tbEnv* env, const tbVector3& position, int32 slot, bool hasBody)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_slot(slot) {
    const tbVector3 at(std::floor(position.x * 10.0f + 0.5f) / 10.0f, position.y, position.z);
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    m_anim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, at.z));
    if (m_anim) m_anim->PlaySequence("Default", -1, 1.0f, true);
    m_spriteOffset = tbVector3(0.0f, 0.0f, at.z);
    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    auto* world =
        env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
            : nullptr;
    if (hasBody && world) {
        m_blockBody =
            tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(at, kGroundHalf).Filter(kGigaGroundCategory, 0));
        if (m_blockBody) {
            m_blockBody->SetUnitMass();
            m_blockBody->SetGravityScale(0.0f);
            m_blockBody->SetKinematic();
            AttachPhysicsComponent(m_blockBody, true);
            // A little inside the block's faces, so that a fighter merely touching it is left
            // alone, and never pushed far sideways at once. This box and the fighter's are both
            // broad-phase boxes, each a margin larger than its solid: unless both margins come
            // off, a fighter standing on the row counts as inside it and is shoved sideways, and
            // crushed where two blocks shove it both ways.
            m_depenetration.SetPhysics(m_blockBody);
            const tbVector3 margin = m_blockBody->GetHalfExtents() - kGroundHalf;
            m_depenetration.m_grow = tbVector3(-2.0f * margin.x - kGroundDepenetrationInset,
                                               -2.0f * margin.y - kGroundDepenetrationInset, 0.0f);
            m_depenetration.m_pushLimit = kGroundDepenetrationPush;
            AddComponent(&m_depenetration, false);
            m_depenetration.SetEnabled(true);
        }
    }
    SetPosition(at);
    m_home = at;
    m_state.SetState(kState_Floor, true);
}

GigaMirrorGround::~GigaMirrorGround() {
    m_depenetration.SetEnabled(false);
    if (m_blockBody) RemoveComponent(&m_depenetration);
    RemoveComponent(&m_state);
    RemoveComponent(&m_combat);
}

int32 GigaMirrorGround::CreateFloorRow(tbEnv* env, const tbVector3& origin, f32 spacing, const tbVector3& offset,
                                       bool retry) {
    if (!env) return 0;
    tbVector3 corner = origin;
    if (const tbGameCamera* camera = env->GetGameCamera()) {
        tbShape room;
        camera->GetBoundsAtPoint(room, origin, false);
        corner = room.GetCenterRef() - room.GetHalfExtentsRef();
    }
    int32 made = 0;
    for (int32 i = 0; i < kFloorCount; ++i) {
        const tbVector3 at(corner.x + offset.x + f32(i) * spacing, corner.y + offset.y, 0.1f);
        auto* block = new (std::nothrow) GigaMirrorGround(env, at, i, true);
        if (!block) continue;
        env->AddActor(block);
        if (i < kGroundOuterBlocks || i >= kFloorCount - kGroundOuterBlocks)
            block->m_state.SetState(retry ? kState_Gone : kState_Sink, true);
        ++made;
    }
    return made;
}

int32 GigaMirrorGround::CreateWalls(tbEnv* env, const tbVector3& origin, bool retry) {
    if (!env) return 0;
    tbVector3 low = origin, high = origin;
    if (const tbGameCamera* camera = env->GetGameCamera()) {
        tbShape room;
        camera->GetBoundsAtPoint(room, origin, false);
        low = room.GetCenterRef() - room.GetHalfExtentsRef();
        high = room.GetCenterRef() + room.GetHalfExtentsRef();
    }
    int32 made = 0;
    for (int32 column = 0; column < kWallColumns; ++column) {
        for (int32 row = 0; row < kWallRows; ++row) {
            const tbVector3 at(low.x + f32(column) * kFloorSpacing, low.y - kWallEdgeDrop + f32(row) * kFloorSpacing,
                               0.1f);
            auto* block = new (std::nothrow) GigaMirrorGround(env, at, row, false);
            if (!block) continue;
            env->AddActor(block);
            int32 state = kState_Wall;
            if (!retry && row >= 7 && row <= 9) state = kState_DropIn;
            if (!retry && row <= 5) state = kState_RiseIn;
            block->m_state.SetState(state, true);
            ++made;
        }
    }
    for (int32 column = 0; column < kWallColumns; ++column) {
        for (int32 row = 0; row < kWallRows; ++row) {
            const tbVector3 at(high.x + kWallRightInset - f32(column) * kFloorSpacing,
                               high.y + kWallEdgeDrop - f32(row) * kFloorSpacing, 0.1f);
            auto* block = new (std::nothrow) GigaMirrorGround(env, at, row, false);
            if (!block) continue;
            env->AddActor(block);
            block->m_state.SetState(kState_Wall, true);
            ++made;
        }
    }
    return made;
}

void GigaMirrorGround::RaiseTo(f32 delay, int32 level) {
    m_delay = delay;
    m_raiseLevel = level;
    if (!m_active) m_state.SetState(kState_Rise, true);
}

bool GigaMirrorGround::ArmThrow() {
    const int32 state = m_state.GetState();
    if (m_active || m_throwTimer > 0.0f || state == kState_Gone || state == kState_Hold) return false;
    m_throwTimer = 0.001f;
    return true;
}

void GigaMirrorGround::Request(int32 state, f32 delay) {
    m_delay = delay;
    m_state.SetState(state, true);
}

uint32 GigaMirrorGround::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return kGroundHitFlags;
}

void GigaMirrorGround::OnKilled(const AttackData& attack) {
    (void)attack;
    if (m_state.GetState() == kState_Thrown) m_state.SetState(kState_Burst, true);
}

void GigaMirrorGround::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    if (m_state.GetState() == kState_Thrown) m_state.SetState(kState_Burst, true);
}

void GigaMirrorGround::StartMove(const tbVector3& target, uint32 curve, f32 seconds) {
    m_moveFrom = GetPosition();
    m_moveTo = target;
    m_curve = curve;
    m_moveTime = 0.0f;
    m_moveLength = seconds;
}

void GigaMirrorGround::MoveTo(const tbVector3& at, f32 dt) {
    if (dt <= 0.0f || !m_blockBody) {
        SetPosition(at);
        return;
    }
    // A kinematic body moves by its velocity, so what stands on it is carried along.
    m_blockBody->SetLinearVelocity((at - GetPosition()) * (1.0f / dt));
}

bool GigaMirrorGround::MoveAlong(f32 dt, const tbVector3& extra) {
    m_moveTime = m_moveTime + dt > m_moveLength ? m_moveLength : m_moveTime + dt;
    const f32 k = m_moveLength > 0.0f ? GroundEase(m_curve, m_moveTime / m_moveLength) : 1.0f;
    MoveTo(m_moveFrom + (m_moveTo - m_moveFrom) * k + extra, dt);
    if (m_moveTime < m_moveLength) return false;
    if (m_anim) m_anim->SetOffset(m_spriteOffset);
    return true;
}

void GigaMirrorGround::StartTremble(f32 seconds) { m_trembleTime = seconds; }

void GigaMirrorGround::Tremble(f32 dt) {
    if (!m_anim) return;
    if (m_trembleTime <= 0.0f) {
        m_anim->SetOffset(m_spriteOffset);
        return;
    }
    m_trembleTime -= dt;
    const f32 x = tbRandom::RangeF(-kMirrorGroundTrembleSize, kMirrorGroundTrembleSize) * kMirrorGroundTrembleScale;
    const f32 y = tbRandom::RangeF(-kMirrorGroundTrembleSize, kMirrorGroundTrembleSize) * kMirrorGroundTrembleScale;
    m_anim->SetOffset(m_spriteOffset + tbVector3(x, y, 0.0f));
}

// A solid block stands as floor, so it also pushes out fighters caught inside it.
void GigaMirrorGround::SetSolid(bool solid) {
    if (m_blockBody) m_blockBody->SetCollisionFilter(solid ? kGigaGroundCategory : 0, 0);
    SetDepenetrating(solid);
}

void GigaMirrorGround::SetDepenetrating(bool on) {
    if (m_blockBody) m_depenetration.SetEnabled(on);
}

void GigaMirrorGround::SetHarmful(bool harmful) {
    if (harmful) {
        m_combat.SetMasks(4, 1);
        AttackDef attack = {1.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0, 0, 1.0f, 0.0f, 0, this, 0.0f};
        m_combat.SetAttack(attack);
    } else {
        m_combat.SetMasks(0, 0);
    }
}

void GigaMirrorGround::OnEnterState() {
    const int32 state = m_state.GetState();
    if (!m_active && m_anim) m_anim->PlaySequence("Default", -1, 1.0f, false);
    switch (state) {
        case kState_Rise:
            StartMove(m_home + tbVector3(0.0f, kGroundRiseStep, 0.0f), kCurveSineIn, kMirrorGroundRiseTime);
            StartTremble(kMirrorGroundTrembleTime);
            SetSolid(true);
            break;
        case kState_Raise: EnterRaise(); break;
        case kState_Floor: SetSolid(true); break;
        case kState_Climb: EnterClimb(); break;
        case kState_Settle: EnterSettle(); break;
        case kState_Tremble: StartTremble(kMirrorGroundTrembleTime); break;
        case kState_Hold:
            SetHarmful(false);
            SetDepenetrating(false);
            break;
        case kState_WindUp:
            SetDepenetrating(false);
            m_active = true;
            if (m_anim) m_anim->PlaySequence("launch", -1, 1.0f, true);
            StartTremble(kMirrorGroundTrembleTime);
            SetHarmful(false);
            PickupUtil::PlaySound(m_sound, kMirrorGroundWindUpSound);
            break;
        case kState_Thrown: EnterThrown(); break;
        case kState_Burst: EnterBurst(); break;
        case kState_Gone: EnterGone(); break;
        case kState_Sink:
            StartMove(m_home - tbVector3(0.0f, kGoneDrop, 0.0f), kCurveSineIn, kMirrorGroundSinkTime);
            break;
        case kState_DropIn:
        case kState_RiseIn: {
            const f32 travel = state == kState_DropIn ? kWallTravel : -kWallTravel;
            SetPosition(m_home + tbVector3(0.0f, travel, 0.0f));
            StartMove(m_home, kCurveLinear, kWallTravelTime);
            m_hideAboveView = true;
            break;
        }
        case kState_Wall:
            SetHarmful(false);
            m_hideAboveView = true;
            break;
        case kState_Absorbed: m_throwTimer = 0.0f; break;
        default: break;
    }
}

// To its level of the floor (sunk below its home for a negative level), held there as the anchor.
void GigaMirrorGround::EnterRaise() {
    const tbVector3 to = m_raiseLevel < 0 ? m_home - tbVector3(0.0f, kSunkDrop, 0.0f)
                                          : m_home + tbVector3(0.0f, kRaiseStep * f32(m_raiseLevel), 0.0f);
    StartMove(to, kCurveSineOut, kMirrorGroundRaiseTime);
    m_anchor = to;
    StartTremble(kMirrorGroundTrembleTime);
    SetSolid(true);
}

// From below its home (unless it stood as floor already) up to its climb height.
void GigaMirrorGround::EnterClimb() {
    if (m_state.GetPreviousState() != kState_Floor) SetPosition(m_home - tbVector3(0.0f, kClimbStart, 0.0f));
    StartMove(m_home + tbVector3(0.0f, kClimbHeight, 0.0f), kCurveLinear, kClimbTime);
    m_anchor = m_moveTo;
    StartTremble(kMirrorGroundTrembleTime);
    SetSolid(true);
}

// Back down a little below its home, harmless and at rest.
void GigaMirrorGround::EnterSettle() {
    StartMove(m_home - tbVector3(0.0f, kGroundSettleDrop, 0.0f), kCurveLinear, kMirrorGroundSettleTime);
    StartTremble(kMirrorGroundTrembleTime);
    SetSolid(true);
    m_active = false;
    SetHarmful(false);
    m_velocity = tbVector3();
    m_throwTimer = 0.0f;
}

// Flung at the boss's target (straight down with none) at the throw's speed.
void GigaMirrorGround::EnterThrown() {
    SetHarmful(true);
    SetSolid(false);
    PickupUtil::PlaySound(m_sound, kMirrorGroundThrowSound);
    tbVector3 aim = GetPosition() + kMirrorGroundUntargetedAim;
    if (GigaMirrorBoss* owner = GigaMirrorBoss::GetInstance()) {
        gkEnvPlayer* target = owner->GetTarget(false);
        if (target && target->GetActor()) aim = target->GetActor()->GetPosition();
    }
    const tbVector3 d = aim - GetPosition();
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    m_velocity = length > 0.0f ? tbVector3(d.x / length, d.y / length, 0.0f) * kThrowSpeed : tbVector3();
}

// A puff where it was, then gone at once, to come back in a while.
void GigaMirrorGround::EnterBurst() {
    if (tbEnv* env = GetEnv()) {
        if (auto* poof = new (std::nothrow) AnimEffect(env, GetPosition(), kMirrorGroundBurstPoof, false))
            env->AddActor(poof);
    }
    m_velocity = tbVector3();
    m_fromBurst = true;
    m_state.SetState(kState_Gone, true);
}

// Out of sight below its home, touching nothing.
void GigaMirrorGround::EnterGone() {
    m_active = false;
    SetPosition(m_home - tbVector3(0.0f, kGoneDrop, 0.0f));
    if (m_blockBody) m_blockBody->SetCollisionFilter(kMirrorGroundGoneCategory, kMirrorGroundGoneMask);
    SetDepenetrating(false);
    SetHarmful(false);
}

void GigaMirrorGround::OnExitState() {
    if (m_state.GetPreviousState() == kState_Tremble && m_anim) m_anim->SetOffset(m_spriteOffset);
}

void GigaMirrorGround::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const GigaMirrorBoss* boss = GigaMirrorBoss::GetInstance();
    const tbVector3 bob = boss ? boss->GetSlotOffset(m_slot) : tbVector3();
    if (m_blockBody) m_blockBody->SetLinearVelocity(tbVector3());
    if (m_anim) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const bool above =
            m_hideAboveView && camera && camera->IsAboveView(GetPosition().y, kGroundHiddenAbove, 1.0f, false);
        // A boss death flash blanks the arena, the blocks with it.
        m_anim->SetVisible(!above && !BossDeathFlash::GetCurrent());
    }
    switch (m_state.GetState()) {
        case kState_Rise:
            if (t < m_delay) break;
            Tremble(dt);
            if (MoveAlong(dt, tbVector3())) m_state.SetState(kState_Raise);
            break;
        case kState_Raise:
            Tremble(dt);
            if (MoveAlong(dt, bob)) m_state.SetState(kState_Follow);
            break;
        case kState_Climb:
            if (t < m_delay) break;
            Tremble(dt);
            if (MoveAlong(dt, tbVector3())) m_state.SetState(kState_Follow);
            break;
        case kState_Follow: MoveTo(m_anchor + bob, dt); break;
        case kState_Settle:
            Tremble(dt);
            MoveAlong(dt, tbVector3());
            break;
        case kState_Tremble: Tremble(dt); break;
        case kState_Hold:
            if (t > m_throwTimer) m_state.SetState(kState_WindUp);
            break;
        case kState_WindUp:
            Tremble(dt);
            if (m_trembleTime <= 0.0f) m_state.SetState(kState_Thrown);
            break;
        case kState_Thrown: UpdateThrown(dt); break;
        case kState_Gone:
            if (m_fromBurst && t >= kReturnTime) {
                m_fromBurst = false;
                m_raiseLevel = m_raiseLevel < 0 ? 0 : m_raiseLevel;
                m_state.SetState(kState_Raise);
            }
            break;
        case kState_DropIn:
        case kState_RiseIn:
            if (t < kWallTravelWait) break;
            if (MoveAlong(dt, tbVector3())) {
                SetPosition(m_home);
                m_state.SetState(kState_Wall);
            }
            break;
        case kState_Sink:
            if (t < kMirrorGroundSinkWait) break;
            if (MoveAlong(dt, tbVector3())) m_state.SetState(kState_Gone);
            break;
        case kState_Absorbed: UpdateAbsorbed(boss, t, dt); break;
        default: break;
    }
    CountDownThrow(dt);
}

// Flying on until it leaves the screen, where it bursts.
void GigaMirrorGround::UpdateThrown(f32 dt) {
    MoveTo(GetPosition() + m_velocity * dt, dt);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    if (camera && !camera->IsPointOnScreen(at.x, at.y, at.z, 1.0f, false)) m_state.SetState(kState_Burst);
}

// After its tremble the block flies into the boss, and is gone once it reaches him.
void GigaMirrorGround::UpdateAbsorbed(const GigaMirrorBoss* boss, f32 t, f32 dt) {
    if (t < m_delay) {
        Tremble(dt);
        return;
    }
    SetSolid(false);
    if (!boss) return;
    const tbVector3 d = boss->GetPosition() - GetPosition();
    const f32 distance = d.x * d.x + d.y * d.y;
    if (distance < kGroundAbsorbReach) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    const f32 length = std::sqrt(distance);
    MoveTo(GetPosition() + tbVector3(d.x / length, d.y / length, 0.0f) * (kGroundAbsorbSpeed * dt), dt);
}

// A throw the boss timed winds up when its time runs out, whatever the block was doing.
void GigaMirrorGround::CountDownThrow(f32 dt) {
    if (m_throwTimer <= 0.0f) return;
    m_throwTimer -= dt;
    if (m_throwTimer <= 0.0f) {
        m_throwTimer = 0.0f;
        m_state.SetState(kState_WindUp);
    }
}
