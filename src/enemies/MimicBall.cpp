#include "enemies/MimicBall.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbLogOnce.h"
#include "framework/ScreenTouch.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kMimicBallPriority = 5;
constexpr uint32 kMimicBallMask = 1;
constexpr f32 kMimicBallPileDepth = 1.96f, kMimicBallDepth = 1.64f;
constexpr uint32 kMimicBallDefenseMask = 2;
constexpr uint32 kMimicBallUnscaled = 2;
constexpr int32 kMimicBallAttackBat = 5, kMimicBallAttackA = 26, kMimicBallAttackB = 27;
constexpr uint64 kMimicBallFlagLaunch = 0x400;
constexpr f32 kMimicBallViewEdge = -0.4f, kMimicBallFallOut = 2.0f;
enum MimicBallSound : int32 {
    kMimicBallSound_Shake = 146,    // "EFFECT_CAULDRON_SHAKE"
    kMimicBallSound_Pop = 280,      // "EFFECT_VUDI_FLASK_SPIN"
    kMimicBallSound_Bounce = 238,   // "EFFECT_HATRUZEZE_BOUNCE"
    kMimicBallSound_Crack = 180,    // "EFFECT_HESMALIN_GLASS_CRACK"
    kMimicBallSound_Explode = 199,  // "EFFECT_EXPLODE_SMALL"
};
bool s_mimicBallNoWorldTold = false;

f32 MimicBallSign(f32 x) { return x < 0.0f ? -1.0f : 1.0f; }

}  // namespace

MimicBall::MimicBall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : tbActor(env, spawnPoint), m_state(this), m_pileFlag(spawnPoint != nullptr) {
    AddComponent(&m_state, false);
    SetTypeKey(m_pileFlag ? 0 : kTypeKey);
    SetFlag(kMimicBallUnscaled);
    if (facing.x < 0.0f) FaceLeft();
    SetPosition(position);
    m_anim =
        PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, m_pileFlag ? kMimicBallPileDepth : kMimicBallDepth));
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        const tbVector3 half(kHalfSize, kHalfSize, 1.0f);
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position, half).Gravity(1.0f).Priority(kMimicBallPriority).PlaceBody());
    }
    if (m_body) {
        m_body->SetUnitMass();
        m_body->SetCollisionFilter(0, kMimicBallMask);
        m_body->m_acceleration.y = kGravity;
        m_body->SetTargetTransform(&GetTransform());
        AttachPhysicsComponent(m_body, true);
    } else {
        tbLogOnce(s_mimicBallNoWorldTold, "MimicBall: no physics world; the ball stays where it was made\n");
    }
    m_combat = new CombatCore(this);
    m_combat->Init(env, m_anim, 1.0f, kMimicBallDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    AddComponent(m_combat, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    if (m_pileFlag) {
        m_state.SetState(kState_Pile);
    } else {
        m_state.SetState(kState_Ball);
        if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
        SetVelocity(tbVector3(kPopVelocity.x * MimicBallSign(facing.x), kPopVelocity.y, 0.0f));
        m_stored = GetVelocity();
    }
}

MimicBall::~MimicBall() {
    m_ball.Set(nullptr);
    RemoveComponent(&m_state);
}

tbVector3 MimicBall::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

void MimicBall::SetVelocity(const tbVector3& v) {
    if (m_body) m_body->SetVelocity(v);
}

void MimicBall::SetAccelerationX(f32 x) {
    if (m_body) m_body->m_acceleration.x = x;
}

void MimicBall::Kick(const tbVector3& velocity) {
    if (m_anim && std::fabs(velocity.x) > kHitSpeed) m_anim->PlaySequence("getHit", 1, 1.0f, true);
    m_bounces = 0;
    SetVelocity(velocity);
    m_rollDeceleration = std::fabs(velocity.x) * 0.5f;
    if (m_body && m_body->IsOnGround()) SetAccelerationX(velocity.x > 0.0f ? -m_rollDeceleration : m_rollDeceleration);
    m_stored = velocity;
}

uint32 MimicBall::GetHitFlags(const AttackData& attack) {
    if (m_knockedAway) return 0;
    const int32 type = attack.GetType();
    if ((type == kMimicBallAttackA || type == kMimicBallAttackB) && m_state.GetState() != kState_Wiggle) {
        return kStruckAnswer;
    }
    return 0;
}

void MimicBall::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void MimicBall::OnDamaged(const AttackData& attack) {
    m_rollDeceleration = kRollDeceleration;
    if (m_pileFlag) {
        m_hitKnockback = attack.GetKnockbackDir();
        m_state.SetState(kState_Wiggle, true);
        return;
    }
    m_holdOff = kKickCooldown;
    PickupUtil::PlaySound(m_sound, kMimicBallSound_Crack, 0.6f);
    tbVector3 v(8.0f + 12.0f * tbRandom::Float(1.0f), 14.0f + 6.0f * tbRandom::Float(1.0f), 0.0f);
    if (m_smallKick) {
        v.x += 3.0f;
        v.y *= 0.7f;
    }
    if (attack.GetType() == kMimicBallAttackBat && (attack.GetFlags() & kMimicBallFlagLaunch)) {
        // Batted hard, it flies off through everything and is out of play.
        PickupUtil::PlaySound(m_sound, kMimicBallSound_Explode);
        const f32 away = GetPosition().x < attack.GetOrigin().x ? -1.0f : 1.0f;
        v = tbVector3(kKnockAwaySpeed * away, kKnockAwaySpeed, 0.0f);
        if (m_body) m_body->SetCollisionFilter(0, 0);
        m_knockedAway = true;
    } else {
        v.x *= MimicBallSign(attack.GetKnockbackDir().x);
    }
    if (m_anim) m_anim->PlaySequence("getHit", 1, 1.0f, true);
    m_bounces = 0;
    v.z = 0.0f;
    SetVelocity(v);
    m_stored = v;
}

void MimicBall::PopBall() {
    if (GetPileBall() || !GetEnv()) return;
    f32 side = m_hitKnockback.x != 0.0f ? MimicBallSign(m_hitKnockback.x) : (tbRandom::Next() % 2 ? 1.0f : -1.0f);
    PickupUtil::PlaySound(m_sound, kMimicBallSound_Pop);
    auto* ball = new MimicBall(GetEnv(), nullptr, GetPosition(), tbVector3(side, 1.0f, 1.0f));
    m_ball.Set(ball);
    GetEnv()->AddActor(ball);
}

void MimicBall::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Pile:
            if (m_anim) m_anim->PlaySequence("pileIdle", -1, 1.0f, true);
            break;
        case kState_Wiggle:
            if (m_anim) m_anim->PlaySequence("pileWiggle", 1, 1.0f, true);
            PickupUtil::PlaySound(m_sound, kMimicBallSound_Shake);
            break;
        default: break;
    }
}

bool MimicBall::TouchKick() {
    tbVector3 touch;
    if (!ScreenTouch::IsDownIn(GetEnv(), GetPosition(), kTouchHalf, &touch)) return false;
    const f32 away = touch.x > GetPosition().x ? -1.0f : 1.0f;
    tbVector3 v = GetVelocity();
    v.x = 4.0f * tbRandom::Range(1.0f, 6.0f) * away;
    v.y = tbRandom::Range(10.0f, 20.0f);
    if (m_body && m_body->m_acceleration.x * v.x > 0.0f) SetAccelerationX(-m_body->m_acceleration.x);
    SetVelocity(v);
    return true;
}

void MimicBall::MoveBall() {
    if (!m_body) return;
    TouchKick();
    tbVector3 v = GetVelocity();
    const tbVector3 p = GetPosition();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        if (v.y > 0.0f && camera->IsAboveView(p.y, 0.0f, 1.0f, false)) v.y = -v.y;
        if (camera->IsBelowView(p.y, kMimicBallFallOut, 1.0f, false)) {
            SetFlag(kFlag_DestroyPending);
            return;
        }
    }
    const bool pastRight = v.x > 0.0f && camera && camera->IsRightOfView(p.x, kMimicBallViewEdge, 1.0f, false);
    const bool pastLeft = v.x < 0.0f && camera && camera->IsLeftOfView(p.x, kMimicBallViewEdge, 1.0f, false);
    const bool wall = (v.x > 0.0f && m_body->IsTouchingWallRight()) || (v.x < 0.0f && m_body->IsTouchingWallLeft());
    if (pastRight || pastLeft || wall) {
        v.x = -v.x;
        SetAccelerationX(-m_body->m_acceleration.x);
        FlipFacing();
    }
    if (m_body->IsOnGround() && v.y <= 0.0f) {
        if (m_bounces > 1) {
            v.y = 0.0f;
        } else if (m_stored.y < 0.0f) {
            v.x = kBounceSpeedX * MimicBallSign(m_stored.x);
            v.y = -m_stored.y / kBounceDamping;
            ++m_bounces;
            PickupUtil::PlaySound(m_sound, kMimicBallSound_Bounce, 0.8f);
        }
    } else if (v.y > 0.0f && m_body->IsTouchingCeiling()) {
        v.y = -std::fabs(m_stored.y);
    }
    const f32 ax = m_body->m_acceleration.x;
    if (m_body->IsOnGround() && v.y <= 0.0f) {
        if (ax != 0.0f && (ax > 0.0f) == (v.x > 0.0f)) {
            // The deceleration has spent the roll.
            v.x = 0.0f;
            SetAccelerationX(0.0f);
        } else if (v.x != 0.0f) {
            SetAccelerationX(v.x > 0.0f ? -m_rollDeceleration : m_rollDeceleration);
        }
    } else {
        SetAccelerationX(0.0f);
    }
    SetVelocity(v);
    m_stored = v;
}

void MimicBall::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Pile: SetTypeKey(0); break;
        case kState_Wiggle:
            SetTypeKey(0);
            if (m_state.PassedTime(kPopTime)) PopBall();
            if (t >= kWiggleTime) m_state.SetState(kState_Pile);
            break;
        case kState_Ball: MoveBall(); break;
        default: break;
    }
    if (m_anim && m_anim->GetLoopsRemaining() == 0 && !m_anim->IsPlaying("idle") && !m_anim->IsPlaying("pileIdle") &&
        PickupUtil::IsSequenceDone(m_anim, "getHit") && PickupUtil::IsSequenceDone(m_anim, "pileWiggle")) {
        m_anim->PlaySequence(m_pileFlag && m_state.GetState() != kState_Ball ? "pileIdle" : "idle", -1);
    }
}

void MimicBall::Update(float dt) {
    if (m_holdOff > 0) --m_holdOff;
    tbActor::Update(dt);
}
