#include "npc/FollowerHangBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SessionManager.h"
#include "heroes/DoroDoduzu.h"
#include "objects/LevelObjectUtil.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr f32 kFollowerHopSpeed = 23.0f;
constexpr f32 kFollowerLeapMinUp = 20.0f;
/// Within 1.92 units of the rope's hang point the leap has arrived.
constexpr f32 kFollowerGrabDistanceSq = 3.6864f;
constexpr f32 kFollowerRayAhead = 3.0f, kFollowerRayFoot = 0.1f;
constexpr int32 kFollowerLeapSound = 198, kFollowerGrabSound = 370;
constexpr f32 kFollowerSoundVolume = 0.6f;
constexpr const char* kFollowerRise[] = {"jumpRise", "jump", "jumpFall"};
constexpr const char* kFollowerFall[] = {"jumpFall", "jump"};
constexpr const char* kFollowerLeap[] = {"jump", "jumpRise", "jumpFall"};
bool s_followerBalloonGoneTold = false;

}  // namespace

FollowerHangBehavior::FollowerHangBehavior(tbActor* actor, tbAnimComponent* anim, const char* animResource)
    : m_actor(actor), m_anim(anim), m_state(this), m_animResource(animResource),
      m_walkAnimHash(tbHash::HashString("walk")) {
    m_state.SetState(kState_Wait);
}

FollowerHangBehavior::~FollowerHangBehavior() = default;

void FollowerHangBehavior::SetWalkAnim(const char* name) {
    if (name) m_walkAnimHash = tbHash::HashString(name);
}

DoroDoduzu* FollowerHangBehavior::King() {
    if (LevelObjectUtil::GetHeroType() != uint32(kPlayerType_Zova)) return nullptr;
    return dynamic_cast<DoroDoduzu*>(PlayerUtil::GetPlayerEntity(0));
}

RatRopeBalloon* FollowerHangBehavior::Balloon() {
    const DoroDoduzu* king = King();
    return king ? king->GetRopeBalloon() : nullptr;
}

bool FollowerHangBehavior::OnGround() const { return m_body && m_body->IsOnGround(); }

bool FollowerHangBehavior::ObstacleAhead() const {
    if (!m_body || !m_actor || !m_body->IsOnGround()) return false;
    const bool left = m_actor->IsFacingLeft();
    if (m_body->IsTouchingWall(left)) return true;
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(m_actor->GetEnv());
    if (!world) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbVector3 at = m_body->GetPosition();
    const f32 side = left ? -1.0f : 1.0f;
    const tbVector3 from(at.x + side * half.x, at.y + kFollowerRayFoot, 0.0f);
    const tbVector3 to(from.x + side * kFollowerRayAhead, from.y, 0.0f);
    return world->RayCast(from, to, m_body->GetMaskBits()).m_hit != 0;
}

void FollowerHangBehavior::PlayFirst(const char* const* names, int32 count, int32 loops) {
    if (!m_anim) return;
    for (int32 i = 0; i < count; ++i) {
        if (!m_anim->HasSequence(names[i])) continue;
        if (!m_anim->IsPlaying(names[i])) m_anim->PlaySequence(names[i], loops, 1.0f, false);
        return;
    }
}

void FollowerHangBehavior::SetBodySpeed(f32 x, f32 y, bool setY) {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    v.x = x;
    if (setY) v.y = y;
    m_body->SetVelocity(v);
}

void FollowerHangBehavior::SetAnimZ(f32 z) {
    if (!m_anim) return;
    tbVector3 offset = m_anim->GetOffset();
    offset.z = z;
    m_anim->SetOffset(offset);
}

void FollowerHangBehavior::Update(float dt) {
    if (!m_actor) return;
    const int32 s = m_state.GetState();
    if (!m_body) {
        const f32 step = m_actor->GetDeltaTime();
        m_velocity += m_accel * (step * 0.5f);
        m_actor->SetPosition(m_actor->GetPosition() + m_velocity * step);
        m_velocity += m_accel * (step * 0.5f);
    } else if (s != kState_Wait && s != kState_Ready && s != kState_Hang) {
        m_body->m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
    }
    // A balloon that went while it was on its way leaves nothing to follow: it waits again.
    // (Before its first step the state is still unset: that is not a follower on its way.)
    if (s > kState_Wait && !Balloon()) {
        tbLogOnce(s_followerBalloonGoneTold, "FollowerHangBehavior: the king's balloon is gone; the follower waits\n");
        m_velocity = m_accel = tbVector3();
        SetBodySpeed(0.0f, 0.0f, true);
        m_state.SetState(kState_Wait);
    }
    m_state.Update(dt);
    m_sound.Update(dt);
}

void FollowerHangBehavior::OnEnterState() {
    RatRopeBalloon* balloon = Balloon();
    switch (m_state.GetState()) {
        case kState_Leap: {
            PlayFirst(kFollowerLeap, 3, -1);
            m_accel.y = kGravity;
            if (balloon && m_actor) {
                const tbVector3 target = balloon->HangOnFeet(m_anim, false);
                m_velocity = tbPhysicsUtils::ComputeLaunchVelocity(m_actor->GetPosition(), target, kGravity,
                                                                   kFollowerLeapMinUp, true);
                SetAnimZ(balloon->HangOnFeet(m_anim, m_hangMirrored).z);
            }
            LevelObjectUtil::PlaySound(&m_sound, kFollowerLeapSound, kFollowerSoundVolume);
            if (m_body) {
                m_body->SetVelocity(m_velocity);
                m_body->m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
                m_body->SetCollisionFilter(0, 0);
            }
            break;
        }
        case kState_Hang: {
            if (m_anim) {
                if (m_anim->HasSequence("jumpGrab"))
                    m_anim->PlaySequence("jumpGrab", 1, 1.0f, true);
                else
                    m_anim->PlaySequence("hangOn", -1, 1.0f, true);
            }
            if (m_hangMirrored && m_actor) {
                const tbVector3 scale = m_actor->GetTransform().GetScale();
                m_actor->GetTransform().SetScale(tbVector3(-scale.x, scale.y, scale.z));
            }
            if (balloon && m_actor) {
                const tbVector3 hold = balloon->HangOnHands(m_anim);
                m_actor->SetPosition(hold);
                SetAnimZ(hold.z);
            }
            const char* resource = m_animResource;
            const tbSpawnPoint* point = m_actor ? m_actor->GetSpawnPoint() : nullptr;
            if (!resource && point) resource = point->GetProperty("animResource");
            g_sessionManager.AddRopeBalloon(resource, m_anim ? m_anim->GetRenderObject().m_palette : nullptr,
                                            m_balloonId, m_hangMirrored ? 1 : 0, 0);
            LevelObjectUtil::PlaySound(&m_sound, kFollowerGrabSound, kFollowerSoundVolume);
            m_velocity = m_accel = tbVector3();
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            break;
        }
        default: break;
    }
}

void FollowerHangBehavior::UpdateState() {
    const DoroDoduzu* king = King();
    RatRopeBalloon* balloon = Balloon();
    switch (m_state.GetState()) {
        case kState_Wait:
            if (balloon && (balloon->IsFollowerReady() || king->GetPlayerState() == kKingState_BalloonLeap))
                m_state.SetState(kState_Ready);
            break;
        case kState_Ready:
            if (m_startWhenReady && m_state.GetTimeInState() >= m_waitTime) m_state.SetState(kState_Walk);
            break;
        case kState_Walk:
            if (balloon) UpdateWalk(*balloon, m_state.GetDeltaTime());
            break;
        case kState_Leap:
            if (balloon && m_actor) {
                const tbVector3 d = balloon->HangOnFeet(m_anim, false) - m_actor->GetPosition();
                if (d.x * d.x + d.y * d.y + d.z * d.z < kFollowerGrabDistanceSq) m_state.SetState(kState_Hang);
            }
            break;
        case kState_Hang:
            if (m_anim && m_anim->GetLoopsRemaining() == 0 && !m_anim->IsPlaying("hangOn"))
                m_anim->PlaySequence("hangOn", -1, 1.0f, true);
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            if (balloon && m_actor) m_actor->SetPosition(balloon->HangOnHands(m_anim));
            if (m_anim) m_anim->Update(0.0f);
            break;
        default: break;
    }
}

void FollowerHangBehavior::UpdateWalk(RatRopeBalloon& balloon, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    if (m_anim && t >= m_walkAnimDelay && t - dt < m_walkAnimDelay)
        m_anim->PlaySequenceByHash(m_walkAnimHash, -1, 1.0f, true);
    if (t < m_walkAnimDelay || !m_actor) return;
    const tbVector3 at = m_actor->GetPosition();
    if (balloon.GetPosition().x < at.x)
        m_actor->FaceLeft();
    else
        m_actor->FaceRight();
    const f32 speed = m_actor->ApplyFacing(m_walkSpeed);
    m_velocity.x = speed;
    const tbVector3 p = balloon.HangOnFeet(m_anim, m_hangMirrored);
    if (std::fabs(at.x - p.x) < kLeapDistance) {
        if (balloon.GetState() == RatRopeBalloon::kState_FlyAway && (!m_body || OnGround())) {
            m_state.SetState(kState_Leap);
            return;
        }
        // The king cannot take it yet: it stands by until he can.
        m_velocity = tbVector3();
        SetBodySpeed(0.0f, 0.0f, false);
        if ((!m_body || OnGround()) && m_anim && !m_anim->IsPlaying("idle"))
            m_anim->PlaySequence("idle", -1, 1.0f, true);
        return;
    }
    if (!m_body) return;
    SetBodySpeed(speed, 0.0f, false);
    if (ObstacleAhead()) {
        m_body->m_acceleration.y = kGravity;
        SetBodySpeed(speed, kFollowerHopSpeed, true);
    }
    const f32 vy = m_body->GetVelocity().y;
    if (vy > 0.0f && !OnGround()) {
        PlayFirst(kFollowerRise, 3, -1);
    } else if (OnGround()) {
        if (m_anim && !m_anim->IsPlayingHash(m_walkAnimHash))
            m_anim->PlaySequenceByHash(m_walkAnimHash, -1, 1.0f, false);
    } else {
        PlayFirst(kFollowerFall, 2, -1);
    }
}
