#include "fighters/btHatJavelin.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/gkAttackListener.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "fighters/btBoltOrb.h"
#include "framework/ObjectUtil.h"
#include "framework/ScreenWrapArea.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/Player.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btHatJavelin::kAttack = {1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 0, 2, 0.15f, 0.8f, 0x100000000ull};

namespace {

constexpr uint32 kJavelinWorldMask = 0x82C7;
constexpr uint32 kJavelinStartFlags = 0x42;
constexpr f32 kJavelinFlyDepth = 0.7f, kJavelinFreeDepth = -5.0f, kJavelinWallDepth = 5.1f, kJavelinFloorDepth = 4.9f;
constexpr f32 kJavelinPoseSpeedX = 2.0f, kJavelinPoseSpeedY = 5.0f;
constexpr f32 kJavelinFlyOffView = 1.5f, kJavelinStuckOffView = 0.2f, kJavelinLaunchOffView = 3.0f;
constexpr f32 kJavelinDropSpeed = -12.0f;
constexpr f32 kJavelinStuckGravity = -96.0f;
constexpr f32 kJavelinGroundLossTime = 1.0f / 12.0f;
constexpr f32 kJavelinShakeScale = 0.04f;
/// Its ground gone, it is knocked back and up as it falls away, blinking at this pace.
constexpr f32 kJavelinFallAwayBackX = 10.0f, kJavelinFallAwayUpY = 25.0f, kJavelinBlinkEvery = 1.0f / 30.0f;
/// Breaking, it jitters this far to each side; its explosion column starts this far below it.
constexpr f32 kJavelinBreakJitter = 0.1f, kJavelinBreakColumnDrop = 1.2f;
constexpr int32 kJavelinExplosion = 1;
/// Attacks that pass through: the shields' and the mirror's, and those flagged so.
constexpr int32 kJavelinIgnoredTypes[] = {46, 47, 57};
constexpr uint32 kJavelinIgnoredHighFlag = 0x20;
constexpr int32 kJavelinOwnerSlash = 1;
constexpr int32 kJavelinTargetType = 425, kJavelinPassType = 362;
constexpr uint32 kJavelinTargetBreakFlag = 0x80000;
constexpr int32 kJavelinSoundStick = 263, kJavelinSoundRise = 234, kJavelinSoundLaunch = 235;
const tbVector3 kJavelinStartHalf(0.2f, 0.2f, 1.0f);
const tbVector3 kJavelinBodyHalf(0.3f, 0.3f, 1.0f);

}  // namespace

btHatJavelin::btHatJavelin(tbEnv* env, const tbVector3& position, const tbVector3& fallback, const tbVector3& velocity)
    : tbActor(env, nullptr), m_state(this), m_core(this) {
    AddComponent(&m_state, false);
    m_anim = btBoltOrb::SetUpBall(*this, kTypeKey, velocity.x, kBundle, "javelin", -1);
    m_anim->SetSpeed(0.0f);
    m_anim->SetFrame(1);
    SetDepth(kJavelinFlyDepth);
    tbVector3 start = position;
    auto* screen = dynamic_cast<gkEnv*>(env);
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    // Never start inside a wall: a throw against one starts from the thrower.
    if (world && world->QueryShape(tbShape(position, kJavelinStartHalf.x, kJavelinStartHalf.y, kJavelinStartHalf.z),
                                   kJavelinWorldMask, 0, false, kJavelinStartFlags))
        start = fallback;
    SetPosition(start);
    if (world) {
        tbVector3 half = kJavelinBodyHalf;
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(start, m_anim, "world_collision").Priority(5).HalfExtentsOut(&half));
        if (!m_body)
            m_body = tbPhysicsUtils::CreateCharacterBody(
                world, this, tbCharacterBodyDef(start - tbVector3(0.0f, half.y, 0.0f), half).Priority(5));
        if (m_body) {
            m_body->SetCollisionFilter(0, kJavelinWorldMask);
            m_body->SetVelocity(velocity);
            m_body->m_acceleration.y = kGravity;
            AttachPhysicsComponent(m_body, true);
        }
    }
    m_core.Init(env, m_anim, 1.0f, 0, 4);
    m_core.SetOwnerEntity(this);
    m_core.SetAttackEnabled(false);
    m_core.SetShapesRotate(true);
    // The knock-back always points where it is written, whichever way the javelin faces.
    m_core.SetFollowFacing(false);
    AddComponent(&m_core, false);
    AddComponent(&m_sound, false);
    SetCullMode(kCull_OutsideActive);
    m_stuckShake.m_shakeX = 1;
    m_stuckShake.m_shakeY = 1;
    m_state.SetState(kState_Flying);
}

btHatJavelin::~btHatJavelin() {
    m_owner.Set(nullptr);
    RemoveComponent(&m_sound);
    RemoveComponent(&m_core);
    RemoveComponent(&m_state);
}

void btHatJavelin::PoseFor(const tbVector3& v, int32* frame, f32* rotation) {
    *frame = 0;
    *rotation = 0.0f;
    const int32 row = v.y > kJavelinPoseSpeedY ? 0 : (v.y < -kJavelinPoseSpeedY ? 2 : 1);
    if (v.x > kJavelinPoseSpeedX) {
        *frame = row == 1 ? 0 : 1;
        *rotation = row == 0 ? 0.0f : kQuarterTurn;
    } else if (v.x < -kJavelinPoseSpeedX) {
        *frame = row == 1 ? 0 : 1;
        *rotation = row == 2 ? 0.0f : kQuarterTurn;
    }
}

void btHatJavelin::ApplyPose(int32 frame, f32 rotation) {
    m_anim->SetFrame(frame);
    m_anim->SetAngle(rotation);
}

void btHatJavelin::SetDepth(f32 z) {
    tbVector3 offset = m_anim->GetOffset();
    offset.z = z;
    m_anim->SetOffset(offset);
}

bool btHatJavelin::IsOffView(f32 margin) const { return !btBoltOrb::IsOnScreen(GetEnv(), GetPosition(), -margin); }

void btHatJavelin::Spin(f32 dt) {
    m_spinTime -= dt;
    if (m_spinTime > 0.0f) return;
    const f32 vx = m_body ? m_body->GetVelocity().x : 0.0f;
    m_spinCounter += vx < -1.0f ? -1 : 1;
    m_spinTime = m_state.GetState() == kState_FallAway ? 0.034f : 0.032f;
    const int32 step = ((m_spinCounter % 4) + 4) % 4;
    ApplyPose(step % 2, step >= 2 ? kQuarterTurn : 0.0f);
}

void btHatJavelin::KnockAway(f32 vx, f32 vy) {
    if (m_body) {
        m_body->SetVelocity(tbVector3(vx, vy, 0.0f));
        m_body->m_acceleration.y = kGravity;
    }
    RequestState(kState_FallAway);
}

void btHatJavelin::Break() {
    if (m_state.GetState() != kState_FallAway) RequestState(kState_Break);
}

uint32 btHatJavelin::GetHitFlags(const AttackData& attack) {
    if (AttackTypeMatches(m_core.GetDefenseMask(), attack))
        return (attack.GetAttacker() && attack.GetAttacker() == m_owner.Get()) ? 1 : 0;
    for (int32 type : kJavelinIgnoredTypes) {
        if (attack.GetType() == type) return 0;
    }
    return attack.HasFlags(0, kJavelinIgnoredHighFlag) ? 0 : 1;
}

void btHatJavelin::OnDamaged(const AttackData& hit) {
    const f32 kx = hit.GetKnockbackDir().x;
    if (hit.GetAttacker() && hit.GetAttacker() == m_owner.Get()) {
        const int32 state = m_state.GetState();
        if (hit.GetType() != kJavelinOwnerSlash || (state != kState_Flying && state != kState_Stuck)) return;
        if (kx < 0.0f) FaceLeft();
        if (kx > 0.0f) FaceRight();
        RequestState(kState_Rise);
        return;
    }
    KnockAway(kx > 0.0f ? kKnockAwayX : -kKnockAwayX, kKnockAwayY);
}

void btHatJavelin::OnAttackLanded(CombatCore* target, uint32 flags) {
    const tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    const bool passes = owner && (owner->GetTypeKey() == kJavelinTargetType || owner->GetTypeKey() == kJavelinPassType);
    if ((flags & kJavelinTargetBreakFlag) == 0 && passes) return;
    KnockAway(ApplyFacing(-kKnockAwayX), kKnockAwayY);
}

void btHatJavelin::OnBattleOver() {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    if (!screen || !screen->IsModeBattle()) return;
    m_state.SetState(kState_Remove, true);
    SetFlag(kFlag_UnscaledTime);
    auto* poof = new AnimEffect(screen, GetPosition(), 0, false);
    poof->SetFlag(kFlag_UnscaledTime);
    screen->AddActor(poof);
    SetFlag(kFlag_DestroyPending);
}

void btHatJavelin::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flying:
            m_core.SetAttack(kAttack);
            m_core.GetAttackData().SetAttacker(this);
            m_core.SetAttackEnabled(true);
            m_anim->PlaySequence("javelin", -1, 0.0f, false);
            break;
        case kState_Stuck: EnterStuck(); break;
        case kState_Rise: EnterRise(); break;
        case kState_Hover:
            m_anim->PlaySequence("javelin", -1, 0.0f, false);
            SetDepth(kJavelinFreeDepth);
            break;
        case kState_Launch: EnterLaunch(); break;
        case kState_FallAway:
            LevelObjectUtil::PlaySound(&m_sound, kJavelinSoundRise);
            m_anim->PlaySequence("javelin", -1, 0.0f, false);
            if (m_body) m_body->SetCollisionFilter(0, 0);
            m_core.SetAttackEnabled(false);
            m_core.SetDefenseMask(0);
            SetDepth(kJavelinFreeDepth);
            break;
        case kState_Break:
            m_anim->PlaySequence("straight", -1, 2.0f, true);
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration.y = 0.0f;
            }
            m_anim->SetAngle(0.0f);
            m_breakUpdates = 0;
            break;
        case kState_OwnerGone: EnterOwnerGone(); break;
        case kState_Remove: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void btHatJavelin::EnterStuck() {
    m_anim->PlaySequence("straight", -1, 1.0f, true);
    m_anim->SetAngle(0.0f);
    if (m_body) {
        m_body->SetVelocity(tbVector3());
        m_body->m_acceleration.y = kJavelinStuckGravity;
    }
    const bool wall = m_body && (m_body->IsBlockedHorizontally(-1.0f) || m_body->IsBlockedHorizontally(1.0f));
    SetDepth(wall ? kJavelinWallDepth : kJavelinFloorDepth);
    m_stuckOffset = m_anim->GetOffset();
    m_stuckShake.SetMagnitude(20.0f);
    m_stuckShake.SetDuration(0.25f);
    LevelObjectUtil::PlaySound(&m_sound, kJavelinSoundStick);
    const f32 h = m_body ? m_body->GetHalfExtents().x : 0.0f;
    tbVector3 wrapOffset;
    ScreenWrapArea::WrapPoint(GetPosition() + tbVector3(ApplyFacing(h), h, h), &wrapOffset);
    // A javelin stuck half across a wrap edge would show on both sides: it goes.
    if (wrapOffset.x != 0.0f || wrapOffset.y != 0.0f) SetFlag(kFlag_DestroyPending);
}

void btHatJavelin::EnterRise() {
    if (m_body) {
        m_body->SetVelocity(tbVector3());
        m_body->SetCollisionFilter(0, 0);
        m_body->m_acceleration.y = 0.0f;
    }
    m_riseStart = m_previousPosition = GetPosition();
    m_riseTarget = m_riseStart + tbVector3(0.0f, kRiseHeight, 0.0f);
    m_rise.m_begin = 0.0f;
    m_rise.m_change = 1.0f;
    m_rise.Start(1, kRiseTime);
    LevelObjectUtil::PlaySound(&m_sound, kJavelinSoundRise);
    m_anim->PlaySequence("javelin", -1, 0.0f, false);
    SetDepth(kJavelinFreeDepth);
}

void btHatJavelin::EnterLaunch() {
    SetDepth(kJavelinFreeDepth);
    f32 speed = ApplyFacing(kLaunchSpeed);
    const Player* owner = dynamic_cast<const Player*>(m_owner.Get());
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    const tbActor* target = nullptr;
    f32 best = 0.0f;
    for (int32 i = 0; screen && i < screen->GetPlayerCount(); ++i) {
        gkEnvPlayer* player = screen->GetActivePlayer(i);
        const auto* other = player ? dynamic_cast<const Player*>(player->GetActor()) : nullptr;
        if (!other || other == owner || (owner && other->GetTeam() == owner->GetTeam())) continue;
        const f32 distance = std::fabs(other->GetPosition().x - GetPosition().x);
        if (!target || distance < best) {
            target = other;
            best = distance;
        }
    }
    m_anim->SetFrame(1);
    if (target) {
        speed = GetPosition().x > target->GetPosition().x ? -kLaunchSpeed : kLaunchSpeed;
        m_anim->SetAngle(kQuarterTurn);
    }
    if (m_body) m_body->SetVelocity(tbVector3(speed, -kLaunchSpeed, 0.0f));
    if (speed < 0.0f)
        FaceLeft();
    else
        FaceRight();
    LevelObjectUtil::PlaySound(&m_sound, kJavelinSoundLaunch, 0.8f);
    m_anim->PlaySequence("javelin", -1, 0.0f, false);
}

void btHatJavelin::EnterOwnerGone() {
    if (tbEnv* env = GetEnv()) {
        auto* poof = new AnimEffect(env, GetPosition(), 0, false);
        if (HasFlag(kFlag_UnscaledTime)) poof->SetFlag(kFlag_UnscaledTime);
        SetActorScreenWrapRecursive(poof, false);
        env->AddActor(poof);
    }
    if (m_body) {
        m_body->SetVelocity(tbVector3());
        m_body->m_acceleration.y = 0.0f;
    }
    SetFlag(kFlag_DestroyPending);
    m_anim->SetVisible(false);
    m_core.SetAttackMask(0);
    m_core.SetDefenseMask(0);
}

void btHatJavelin::UpdateState() {
    const int32 state = m_state.GetState();
    const Player* owner = dynamic_cast<const Player*>(m_owner.Get());
    if ((!owner || owner->IsInDeathState()) && state != kState_OwnerGone) {
        RequestState(kState_OwnerGone);
        return;
    }
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_Flying: UpdateFlying(); break;
        case kState_Stuck: UpdateStuck(t, dt); break;
        case kState_Rise:
            Spin(dt);
            m_rise.Update(dt);
            m_previousPosition = GetPosition();
            SetPosition(m_riseStart + (m_riseTarget - m_riseStart) * m_rise.m_value);
            if (m_rise.IsDone()) RequestState(kState_Hover);
            break;
        case kState_Hover:
            Spin(dt);
            m_previousPosition = GetPosition();
            if (t > kHoverTime) RequestState(kState_Launch);
            break;
        case kState_Launch:
            if (IsOffView(kJavelinLaunchOffView)) RequestState(kState_Remove);
            break;
        case kState_FallAway:
            m_blinkTime -= dt;
            if (m_blinkTime <= 0.0f) {
                m_blinkTime = kJavelinBlinkEvery;
                m_anim->ToggleVisible();
            }
            Spin(dt);
            if (t >= kFallAwayTime) RequestState(kState_Remove);
            break;
        case kState_Break: UpdateBreak(t); break;
        default: break;
    }
}

// In flight it points along its speed; falling fast out of view it is gone, and it sticks where
// it lands.
void btHatJavelin::UpdateFlying() {
    const tbVector3 v = m_body ? m_body->GetVelocity() : tbVector3();
    int32 frame = 0;
    f32 rotation = 0.0f;
    PoseFor(v, &frame, &rotation);
    ApplyPose(frame, rotation);
    if (v.y <= kJavelinDropSpeed && IsOffView(kJavelinFlyOffView)) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (m_body && m_body->IsTouchingCeiling() && v.y > 0.0f) m_body->SetVelocity(tbVector3(v.x, 0.0f, 0.0f));
    if (m_body && m_body->IsOnGround()) RequestState(kState_Stuck);
}

// Stuck in the ground it shakes off its hit, rises when launched, and falls away when the ground
// under it goes.
void btHatJavelin::UpdateStuck(f32 t, f32 dt) {
    if (m_launch) {
        RequestState(kState_Rise);
        return;
    }
    if (IsOffView(kJavelinStuckOffView)) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (m_stuckShake.GetTimeLeft() > 0.0f) {
        m_stuckShake.Update(dt);
        const tbVector3 shake = m_stuckShake.GetOffset();
        m_anim->SetOffset(m_stuckOffset + tbVector3(shake.x, shake.y, 0.0f) * kJavelinShakeScale);
    } else {
        m_anim->SetOffset(m_stuckOffset);
    }
    if (m_body && !m_body->IsOnGround() && t > kJavelinGroundLossTime) {
        m_body->SetVelocity(tbVector3(ApplyFacing(-kJavelinFallAwayBackX), kJavelinFallAwayUpY, 0.0f));
        m_body->m_acceleration.y = kGravity;
        RequestState(kState_FallAway);
    }
}

// Breaking, it jitters every other update, then bursts into an explosion column at its foot.
void btHatJavelin::UpdateBreak(f32 t) {
    if (++m_breakUpdates % 2 == 0) {
        tbVector3 offset = m_anim->GetOffset();
        offset.x = offset.x > 0.0f ? -kJavelinBreakJitter : kJavelinBreakJitter;
        m_anim->SetOffset(offset);
    }
    if (t >= kBreakTime && !IsDestroyPending()) {
        Explosion::SpawnColumn(GetEnv(), GetPosition() - tbVector3(0.0f, kJavelinBreakColumnDrop, 0.0f),
                               kJavelinExplosion, m_core.GetAttackPlayerIndex());
        SetFlag(kFlag_DestroyPending);
    }
}

tbVector3 btHatJavelin::GetThreatVelocity() const {
    const int32 state = m_state.GetState();
    const f32 dt = m_state.GetDeltaTime();
    if ((state == kState_Rise || state == kState_Hover) && dt > 0.0f)
        return (GetPosition() - m_previousPosition) * (0.5f / dt);
    return m_body ? m_body->GetVelocity() : tbVector3();
}

f32 btHatJavelin::GetThreatTime() const {
    const int32 state = m_state.GetState();
    if (state == kState_Rise || state == kState_Hover) return 0.5f - m_state.GetTimeInState();
    return state == kState_Launch ? 2.0f : 0.3f;
}
