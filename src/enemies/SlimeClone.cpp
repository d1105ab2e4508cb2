#include "enemies/SlimeClone.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kCloneHalfSize(0.78f, 1.4f, 1.0f);
constexpr tbVector3 kCloneSpriteOffset(0.0f, -1.4f, 2.0f);
constexpr uint32 kClonePriority = 0, kCloneCategory = 16, kCloneMask = 0x82C7;
constexpr f32 kCloneGravity = -96.0f;
constexpr f32 kCloneJump = 36.0f, kCloneHop = 28.0f, kCloneAirSpeed = 12.0f;

enum SlimeCloneSound : int32 {
    kCloneSound_Jump = 389,
    kCloneSound_Slash = 390,
    kCloneSound_Bounce = 310,
};

AttackDef MakeCloneAttack(int32 subKind, int32 type) {
    AttackDef def;
    def.m_damage = 2.0f;
    def.m_force = 25.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_subKind = subKind;
    def.m_type = type;
    def.m_damageTimeout = 0.25f;
    def.m_flags = 0x40000;
    return def;
}

// Mode 1 looks at |dx| beyond 4.8 on either side: own x minus the target's can never exceed
// 4.8 while the clone faces right toward a target on its right.
PauseModeRule MakeCloneWait() {
    PauseModeRule rule;
    rule.farDx = 4.8f;
    return rule;
}

}  // namespace

const AttackDef SlimeClone::kDigAttack = MakeCloneAttack(0, 1);
const AttackDef SlimeClone::kThrustAttack = MakeCloneAttack(4, 4);
const PauseModeRule SlimeClone::kWaitRule = MakeCloneWait();

int32 SlimeClone::React(const Senses& s) {
    const f32 ax = std::fabs(s.v.x);
    if ((s.moveSet & kMove_Dig) && s.facingTarget && s.cooldown <= 0.0f && ax >= 0.8f && ax <= 4.2f && s.v.y >= -1.6f &&
        s.v.y <= 3.0f) {
        return kCloneState_Dig;
    }
    if ((s.moveSet & kMove_Jump) && s.facingTarget && !s.ceilingBump && s.targetJumping && s.clearAbove) {
        return kCloneState_Jump;
    }
    if ((s.moveSet & kMove_Thrust) && (s.moveSet & kMove_Jump) && ax <= 1.8f && s.onBlock) {
        return kCloneState_ShortHop;
    }
    return 0;
}

bool SlimeClone::ShouldThrust(const tbVector3& v, f32 vy, int32 moveSet, bool armed) {
    return (moveSet & kMove_Thrust) && !armed && vy < -1.0f && v.y > 0.0f && std::fabs(v.x) <= 3.2f;
}

f32 SlimeClone::BounceSpeed(uint32 flags) {
    if (flags & 0x40) return 37.0f;
    if (flags & 0x10) return 12.0f;
    if (flags & (0x2 | 0x20)) return 24.0f;
    return 0.0f;
}

SlimeClone::SlimeClone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing,
                       bool hopOut)
    : EnemyEntity(env, spawnPoint, position), m_hopOut(hopOut ? 1 : 0) {
    SetTypeKey(kTypeKey);
    m_cooldown = 0.8f + tbRandom::UnitF() * 0.2f;
    m_credits = spawnPoint && spawnPoint->HasProperty("credits");
    m_takeOff = position;
    m_state.SetState(hopOut ? kCloneState_HopOut : kCloneState_Run);
    tbAnimComponent* anim = MakeSprite(kBundle, kCloneSpriteOffset);
    anim->PlaySequence("runLoop", -1, 1.0f, true);
    MakeCharacter(position, &kCloneHalfSize, 3.0f, kClonePriority, kCloneCategory);
    if (m_pBody) {
        m_pBody->SetCollisionFilter(kCloneCategory, kCloneMask);
        m_pBody->SetFriction(1.0f);
    }
    SetGravity(kCloneGravity);
    m_combat.Init(env, anim, 1.0f, 2, 1);
    SetTouchAttack(false);
    if (gkEnv* screen = GetScreen()) {
        m_waterListener = new WaterListener(screen, this, m_pBody, kCloneHalfSize * 0.9f,
                                            WaterListener::kOption_Bubbles | WaterListener::kOption_Splashes);
        AddComponent(m_waterListener, true);
    }
    SetEnemyFlags(3);
    if (GetTarget()) FaceTarget(0.0f);
    if (facing.x < 0.0f) FaceLeft();
    InitPhysics();
}

SlimeClone::~SlimeClone() = default;

bool SlimeClone::IsInWater() const { return m_waterListener && m_waterListener->IsInWater(); }

SlimeClone::Senses SlimeClone::Sense(const tbVector3& v) {
    Senses s;
    s.v = v;
    s.moveSet = m_moveSet;
    s.cooldown = m_cooldown;
    s.facingTarget = IsFacingTarget();
    s.ceilingBump = m_ceilingBump;
    s.targetJumping = IsTargetJumpStarting();
    s.clearAbove = s.targetJumping && IsClearAbove(4.8f);
    s.onBlock = m_pBody && (m_pBody->GetContactFlags() & kPhysCategory_Block) != 0;
    return s;
}

bool SlimeClone::RunReactions(const tbVector3& v) {
    if (!GetTarget() || m_state.IsStatePending()) return false;
    const int32 state = React(Sense(v));
    if (state == kCloneState_Dig) m_cooldown = tbRandom::Range(0.8f, 1.0f);
    if (state == kCloneState_Jump) m_jumpHeight = std::fabs(v.y);
    if (state) m_state.SetState(state);
    return state != 0;
}

bool SlimeClone::RunThrustTest(const tbVector3& v) {
    if (!GetTarget() || m_state.IsStatePending()) return false;
    if (!ShouldThrust(v, GetVelocity().y, m_moveSet, m_thrustArmed)) return false;
    m_thrustStruck = m_state.GetState() != kCloneState_ShortHop;
    m_state.SetState(kCloneState_Thrust);
    return true;
}

void SlimeClone::MoveForward(f32 speed) {
    if (!m_pBody || IsLeavingCameraBounds(ApplyFacing(1.0f))) return;
    m_pBody->AddMovementX(ApplyFacing(speed));
}

void SlimeClone::Launch(f32 up) {
    SetVelocity(tbVector3(0.0f, up, 0.0f));
    PlaySound(kCloneSound_Jump);
    m_ceilingBump = false;
    m_thrustBounced = m_thrustStruck = m_thrustArmed = false;
    m_turnTimer = 0.0f;
}

void SlimeClone::EndGroundUpdate() {
    if (m_state.IsStatePending() || GetVelocity().y > -1.0f) return;
    m_state.SetState((m_moveSet & kMove_Thrust) ? kCloneState_Thrust : kCloneState_Fall);
}

void SlimeClone::OnEnterState() {
    tbAnimComponent* anim = m_pAnim;
    switch (m_state.GetState()) {
        case kCloneState_Run:
        case kCloneState_Wait: anim->PlaySequence("runLoop", -1, 1.0f); break;
        case kCloneState_Turn:
            anim->PlaySequence("runLoop", -1, 1.0f);
            m_turnTimer = 0.0f;
            break;
        case kCloneState_Dig:
            anim->PlaySequence("digStanding", 1, 1.0f, true);
            m_combat.SetAttack(kDigAttack);
            PlaySound(kCloneSound_Slash);
            break;
        case kCloneState_Jump:
            anim->PlaySequence("jumpRise", -1, 1.0f, true);
            Launch(kCloneJump);
            break;
        case kCloneState_ShortHop:
            anim->PlaySequence("jumpRise", -1, 1.0f, true);
            Launch(kCloneHop);
            break;
        case kCloneState_Fall: anim->PlaySequence("jumpFall", -1, 1.0f); break;
        case kCloneState_Thrust:
            anim->PlaySequence("downThrust", -1, 1.0f, true);
            m_combat.SetAttack(kThrustAttack);
            m_combat.SetAttackMask(13);
            m_thrustArmed = true;
            break;
        case kCloneState_HopOut: {
            anim->PlaySequence("jumpRise", -1, 1.0f, true);
            const bool far = (tbRandom::Next() & 1) != 0;
            f32 x = far ? tbRandom::Range(8.0f, 20.0f) : tbRandom::Range(0.5f, 1.5f);
            if (IsFacingLeft()) x = -x;
            const f32 y = tbRandom::Range(14.0f, 22.0f);
            Launch(y);
            SetVelocity(tbVector3(x, y, 0.0f));
            TurnToward(x);
            SetCullMode(4);
            break;
        }
        case kState_Death:
            anim->SetSpeed(0.0f);
            if (IsInWater()) m_waterListener->SpawnBubbles(6);
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void SlimeClone::OnExitState() {
    // The component has switched already: the state left is the previous one.
    switch (m_state.GetPreviousState()) {
        case kCloneState_Dig: SetTouchAttack(false); break;
        case kCloneState_Thrust:
            m_combat.SetAttackMask(1);
            SetTouchAttack(false);
            break;
        default: break;
    }
    EnemyEntity::OnExitState();
}

void SlimeClone::UpdateRun(const f32 dt, const bool hasTarget, const tbVector3& v, const f32 facing) {
    m_cooldown -= dt;
    if (std::fabs(v.y) < m_jumpHeight || m_jumpHeight <= 6.4f) m_ceilingBump = false;
    // The bounds test looks along the facing, as the turn and the air states do; the
    // credits run skips it.
    const bool boundsTest = !m_credits;
    const bool blocked = TestCollisionAt(0.3f, 0.0f) || (m_pBody && m_pBody->IsBlockedHorizontally(facing));
    if (blocked || (boundsTest && IsLeavingCameraBounds(facing))) {
        m_state.SetState(kCloneState_Turn);
        return;
    }
    if (hasTarget && IsFacingTarget()) {
        m_turnTimer = 0.0f;
    } else {
        m_turnTimer += dt;
        if (m_turnTimer > 0.675f) {
            TurnToward(-v.x);
            m_turnTimer = 0.0f;
        }
    }
    if (RunReactions(v)) return;
    if (m_pBody) m_pBody->AddMovementX(ApplyFacing(kRunSpeed));
    EndGroundUpdate();
}

void SlimeClone::UpdateWait(const f32 dt, const f32 t, const tbVector3& v) {
    m_cooldown -= dt;
    const bool groundNear = !TestCollisionAt(0.3f, -1.0f) || !TestCollisionAt(0.3f, 1.0f);
    const PauseModeRule::Verdict verdict =
        kWaitRule.Decide(m_waitMode, t, std::fabs(v.x), std::fabs(v.y), IsFacingTarget(), groundNear);
    if (verdict == PauseModeRule::kVerdict_GiveUp) {
        m_state.SetState(kCloneState_Turn);
    } else if (verdict == PauseModeRule::kVerdict_Resume) {
        m_state.SetState(kCloneState_Run);
    }
    RunReactions(v);
    EndGroundUpdate();
}

void SlimeClone::UpdateTurn(const f32 dt, const f32 t, const bool hasTarget, const tbVector3& v, const f32 facing) {
    m_cooldown -= dt;
    const bool blocked = TestCollisionAt(0.3f, 0.0f) || (m_pBody && m_pBody->IsBlockedHorizontally(facing));
    if (IsLeavingCameraBounds(facing)) {
        FaceScreenCenter();
    } else if (blocked) {
        if (hasTarget && IsFacingTarget() && std::fabs(GetPosition().x - m_takeOff.x) > 0.8f) {
            m_state.SetState(kCloneState_Jump);
            return;
        }
        TurnToward(-facing);
    } else if (t >= 0.7f && IsAnyPlayerNear(6.0f)) {
        SetTarget(nullptr);
        GetTarget();
        m_state.SetState(kCloneState_Run);
    }
    if (m_pBody && !m_state.IsStatePending()) m_pBody->AddMovementX(ApplyFacing(kRunSpeed));
    RunReactions(v);
    EndGroundUpdate();
}

void SlimeClone::UpdateJump(const int32 state, const f32 t, const tbVector3& v, const bool water) {
    if (state == kCloneState_Jump) MoveForward(kCloneAirSpeed);
    m_takeOff = GetPosition();
    if (RunThrustTest(v)) return;
    if (m_pBody && m_pBody->IsTouchingCeiling()) m_ceilingBump = true;
    if (IsRelaunching(water, t)) SetVelocityY(kCloneJump);
    if (ApplyAirborneRules(water)) {
        m_state.SetState(kState_Death);
    } else if (GetVelocity().y <= -10.0f) {
        m_state.SetState(kCloneState_Fall);
    } else if (IsOnGround() && t >= 0.15f) {
        m_state.SetState(kCloneState_Run);
    }
}

void SlimeClone::UpdateFall(const tbVector3& v, const bool water) {
    if (m_thrustStruck) MoveForward(kRunSpeed);
    if (RunThrustTest(v)) return;
    if (ApplyAirborneRules(water)) {
        m_state.SetState(kState_Death);
    } else if (IsOnGround()) {
        m_state.SetState(kCloneState_Run);
    }
}

void SlimeClone::UpdateThrust(const tbVector3& v, const bool water) {
    if (m_thrustStruck) MoveForward(kRunSpeed);
    if (ApplyAirborneRules(water)) {
        m_state.SetState(kState_Death);
    } else if (m_thrustBounced && GetVelocity().y <= -8.0f && -v.x <= -4.8f) {
        m_state.SetState(kCloneState_Fall);
    } else if (IsOnGround() && GetVelocity().y <= 0.0f) {
        m_state.SetState(kCloneState_Run);
    }
}

void SlimeClone::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    const bool hasTarget = GetTarget() != nullptr;
    const tbVector3 v = hasTarget ? GetVectorFromTarget() : tbVector3(1000.0f, 0.0f, 0.0f);
    const f32 facing = ApplyFacing(1.0f);
    const bool water = IsInWater();
    switch (state) {
        case kCloneState_Run: UpdateRun(dt, hasTarget, v, facing); break;
        case kCloneState_Wait: UpdateWait(dt, t, v); break;
        case kCloneState_Turn: UpdateTurn(dt, t, hasTarget, v, facing); break;
        case kCloneState_Dig:
            if (m_pAnim->HasFinished("digStanding")) m_state.SetState(kCloneState_Run);
            break;
        case kCloneState_Jump:
        case kCloneState_ShortHop: UpdateJump(state, t, v, water); break;
        case kCloneState_Fall: UpdateFall(v, water); break;
        case kCloneState_Thrust: UpdateThrust(v, water); break;
        case kCloneState_HopOut:
            m_takeOff = GetPosition();
            if (IsOnGround() && t >= 0.15f) {
                SetVelocityX(0.0f);
                m_state.SetState(kCloneState_Run);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

uint32 SlimeClone::GetHitFlags(const AttackData& attack) { return EnemyEntity::GetHitFlags(attack); }

void SlimeClone::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (m_state.GetState() == kCloneState_Thrust) {
        if (flags & 0x80) {
            m_thrustBounced = true;
        } else {
            m_thrustStruck = true;
        }
        const f32 speed = BounceSpeed(flags);
        if (speed > 0.0f) {
            SetVelocity(tbVector3(0.0f, speed, 0.0f));
            PlaySound(kCloneSound_Bounce);
        }
    }
    EnemyEntity::OnAttackLanded(target, flags);
}
