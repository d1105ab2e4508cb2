#include "npc/TospelBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kTospelPatrolDefault = 4.0f;
constexpr f32 kTospelPatrolScale = 1.6f;
constexpr f32 kTospelRushAnimRate = 2.0f;
constexpr f32 kTospelChairRise = 0.2f;
constexpr f32 kTospelTurnSeconds = 1.0f;
/// The gap test looks this far down, one step past the body's edge.
constexpr f32 kTospelGapDepth = 1.3f;
constexpr f32 kTospelGapStep = 0.5f;
constexpr f32 kTospelLeapKingLeft = 10.08f;
constexpr f32 kTospelNearPlayer = 16.0f;
constexpr f32 kTospelClearRay = 0.8f;
constexpr f32 kTospelSlideAhead = 1.28f;
constexpr f32 kTospelSlideBelow = 1.6f;
constexpr f32 kTospelSlideWiden = 0.15f;
constexpr f32 kTospelSlideSpeed = 27.0f;
constexpr f32 kTospelDodgeSpeed = 12.0f;
constexpr f32 kTospelDodgeTime = 1.0f / 12.0f;
constexpr f32 kTospelDodgeX = 1.6f;
constexpr f32 kTospelDodgeY = 3.2f;
constexpr f32 kTospelDropAccel = -96.0f;
constexpr f32 kTospelDropSpeed = -12.0f;
constexpr f32 kTospelDropStart = 0.4f;
constexpr int32 kTospelSoundLeap = 249;
constexpr int32 kTospelSoundDrop = 251;

}  // namespace

TospelBehavior::TospelBehavior(const Context& context) : KingBehavior(context) {
    m_state.SetState(kState_Patrol);
    if (!m_npc) return;
    SetPalette(kPalette);
    const tbVector3 at = m_npc->GetPosition();
    const tbVector3 half(kBodyWidth * 0.5f, kBodyHeight * 0.5f, 0.5f);
    m_body = dynamic_cast<tbPhysicsCharacterBox2D*>(
        m_npc->AttachBoxBody(tbVector3(at.x, at.y - half.y, at.z), half, 1.0f, kBodyCategory, kBodyMask));
    m_home = m_npc->GetPosition();
    const tbSpawnPoint* point = m_npc->GetSpawnPoint();
    m_patrolRange = (point ? point->GetPropertyFloat("patrolRangeX", kTospelPatrolDefault) : kTospelPatrolDefault) *
                    kTospelPatrolScale;
    m_builtOnFrame = m_env ? m_env->GetFrameCounter() : 0;
    m_state.Update(0.0f);
}

TospelBehavior::~TospelBehavior() = default;

void TospelBehavior::PickChair() {
    m_chairPicked = true;
    // Only a chair in view at start-up counts: one off screen never takes him.
    const tbVector3 at = m_npc->GetPosition();
    if (const tbSpawnMarker* chair = FindNearestMarker("chair", at, kChairSearchHeight, true)) {
        m_chair = chair->m_position;
        m_hasChair = true;
    }
    if (GetBehaviorValue() == 1.0f && m_hasChair) {
        m_npc->SetPosition(tbVector3(m_chair.x - kSeatLeftOfChair, at.y, at.z));
        m_npc->FaceRight();
        SetSeatedOffset();
        m_state.SetState(kState_Seated);
    }
}

void TospelBehavior::SetSeatedOffset() {
    if (!m_anim) return;
    tbVector3 offset = m_anim->GetOffset();
    offset.y = -kBodyHeight * 0.5f;
    m_anim->SetOffset(offset);
    // The talk zone and its prompt follow the sprite down, or a hero beside him never reaches it.
    m_npcComponent->m_promptHeight = offset.y;
}

void TospelBehavior::Update(float dt) {
    RegisterListener();
    // A level builds him in its first frame, before its camera has come to the hero: what that
    // camera sees is known only from the next frame on, so the chair is picked then.
    if (!m_chairPicked && m_npc && (!m_env || m_env->GetFrameCounter() > m_builtOnFrame)) PickChair();
    m_state.Update(dt);
    m_sound.Update(dt);
}

f32 TospelBehavior::Facing() const { return m_npc && m_npc->IsFacingLeft() ? -1.0f : 1.0f; }

void TospelBehavior::OnEnterState() {
    if (!m_npc) return;
    switch (m_state.GetState()) {
        case kState_Patrol:
            if (m_npc->IsUpsideDown()) m_npc->FlipVertical();
            Play("blobIdle");
            if (m_anim) {
                tbVector3 offset = m_anim->GetOffset();
                offset.y = kBodyHeight;
                m_anim->SetOffset(offset);
                m_anim->Update(0.0f);
            }
            if (m_body) m_body->m_acceleration.y = 0.0f;
            m_npcComponent->m_locked = true;
            m_npc->SetCullMode(tbActor::kCull_OnAreaChange);
            break;
        case kState_Ceiling:
            Play("blobToCeilingIntro", 1);
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration.y = 0.0f;
            }
            PlaySound(kTospelSoundLeap);
            m_npc->SetCullMode(tbActor::kCull_OutsideActive);
            m_npcComponent->m_locked = true;
            break;
        case kState_Seated:
            m_npcComponent->m_locked = false;
            m_npc->SetCullMode(tbActor::kCull_OnAreaChange);
            if (m_body) m_body->SetVelocity(tbVector3(0.0f, m_body->GetVelocity().y, 0.0f));
            if (m_hasChair && std::fabs(m_chair.y - m_npc->GetPosition().y) <= kSeatedHeight) {
                Play("cardsIdle");
                m_npcComponent->m_faceOnTalk = false;
                SetBehaviorValue(1.0f);
            } else {
                Play("bowIdle");
                m_npcComponent->m_approachEnabled = false;
                SetKey(kMissKey);
            }
            if (m_firstState && m_anim) m_anim->Update(0.0f);
            break;
        default: break;
    }
    m_firstState = false;
}

void TospelBehavior::UpdateState() {
    if (!m_npc) return;
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Patrol: UpdatePatrol(dt); break;
        case kState_Ceiling: UpdateCeiling(dt); break;
        default: break;
    }
}

bool TospelBehavior::IsRayClear(f32 dx) const {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(m_env);
    if (!world || !m_body) return false;
    const tbVector3 from = m_npc->GetPosition();
    return !world->RayCastHit(from, from + tbVector3(dx, 0.0f, 0.0f), m_body->GetMaskBits());
}

void TospelBehavior::UpdatePatrol(f32 dt) {
    const tbVector3 at = m_npc->GetPosition();
    gkEnvPlayer* king = PlayerUtil::GetNearestActivePlayerX(at.x);
    const tbActor* kingActor = king ? king->GetActor() : nullptr;
    const tbVector3 kingAt = kingActor ? kingActor->GetPosition() : tbVector3();
    if (kingActor && m_hasChair && kingAt.y >= m_chair.y - kTospelChairRise &&
        (kingAt - m_chair).Length() <= kRushReach)
        m_rushTimer = kRushSeconds;

    f32 speed = kWalkSpeed;
    f32 rate = 1.0f;
    if (m_rushTimer > 0.0f) {
        m_rushTimer -= dt;
        m_npc->FaceTowardX(m_chair.x);
        speed = kRushSpeed;
        rate = kTospelRushAnimRate;
    }
    if (m_anim) m_anim->SetSpeed(rate);

    m_turnTimer -= dt;
    if (m_turnTimer <= 0.0f) {
        const bool wall = m_body && (Facing() > 0.0f ? m_body->IsTouchingWallRight() : m_body->IsTouchingWallLeft());
        if (wall || std::fabs(at.x - m_home.x) > m_patrolRange ||
            (m_body && m_npc->IsGapAhead(kTospelGapDepth, Facing() * kTospelGapStep, false))) {
            m_npc->FlipFacing();
            m_turnTimer = kTospelTurnSeconds;
            m_rushTimer = 0.0f;
        }
    }
    if (m_body) m_body->AddMovementX(speed * Facing());

    if (!m_hasChair) return;
    if (at.x >= m_chair.x - kLeapFar && at.x < m_chair.x - kSeatLeftOfChair) {
        m_state.SetState(kState_Ceiling);
        return;
    }
    if (m_rushTimer <= 0.0f && kingActor && kingAt.x <= m_chair.x - kTospelLeapKingLeft && kingAt.y <= at.y &&
        PlayerUtil::FindActivePlayerNearX(at, kTospelNearPlayer, false) && at.x < m_chair.x - kLeapFar &&
        IsRayClear(-Facing() * kTospelClearRay) && IsRayClear(Facing() * kTospelClearRay))
        m_state.SetState(kState_Ceiling);
}

bool TospelBehavior::IsFloorAt(f32 aheadX) const {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(m_env);
    if (!world || !m_body) return true;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbVector3 centre = m_npc->GetPosition() + tbVector3(aheadX, -kTospelSlideBelow, 0.0f);
    const tbShape box(centre, half.x + kTospelSlideWiden * 0.5f, half.y, half.z);
    return world->QueryShape(box, kFloorMask, 0, false, 0);
}

void TospelBehavior::TrySlide(f32 dt) {
    if (!m_body) return;
    const f32 facing = Facing();
    tbVector3 v = m_body->GetVelocity();
    if (!IsFloorAt(facing * kTospelSlideAhead)) {
        v.x = -kTospelSlideSpeed * facing;
    } else if (!IsFloorAt(-facing * kTospelSlideAhead)) {
        v.x = kTospelSlideSpeed * facing;
    } else if (m_slideTime <= kTospelDodgeTime || m_slideCount > 0) {
        m_slideTime += dt;
        const tbVector3 at = m_npc->GetPosition();
        gkEnvPlayer* near = PlayerUtil::GetNearestActivePlayer(at);
        const tbActor* actor = near ? near->GetActor() : nullptr;
        if (!actor) return;
        const tbVector3 p = actor->GetPosition();
        if (std::fabs(p.x - at.x) > kTospelDodgeX || std::fabs(p.y - at.y) > kTospelDodgeY) return;
        m_npc->FaceTowardX(p.x);
        v.x = p.x <= at.x ? kTospelDodgeSpeed : -kTospelDodgeSpeed;
    } else {
        return;
    }
    m_body->SetVelocity(v);
    ++m_slideCount;
}

void TospelBehavior::Land() {
    m_npcComponent->m_locked = false;
    SetSeatedOffset();
    if (m_npc->IsUpsideDown()) m_npc->FlipVertical();
    if (m_hasChair && (m_npc->GetPosition() - m_chair).Length() <= kCardsReach) {
        Play("blobToCards", 1);
        m_npcComponent->m_faceOnTalk = false;
        SetBehaviorValue(1.0f);
        m_npc->FaceRight();
    } else {
        Play("blobToBow", 1);
        m_npcComponent->m_approachEnabled = false;
        SetKey(kMissKey);
        gkEnvPlayer* near = PlayerUtil::GetNearestActivePlayer(m_npc->GetPosition());
        if (near && near->GetActor()) m_npc->FaceActor(*near->GetActor());
    }
}

void TospelBehavior::UpdateCeiling(f32 dt) {
    if (IsPlaying("blobToBow") && m_slideCount <= kMaxSlides) TrySlide(dt);
    if (IsPlaying("blobToCeilingIdle")) {
        if (m_body && m_body->IsOnGround()) Land();
        return;
    }
    if (!AnimFinished()) return;
    if (IsPlaying("blobToCeilingIntro")) {
        PlaySound(kTospelSoundDrop);
        Play("blobToCeilingIdle");
        if (m_body) {
            m_body->m_acceleration.y = kTospelDropAccel;
            m_body->SetVelocity(tbVector3(0.0f, kTospelDropSpeed, 0.0f));
        }
        m_npc->SetPosition(m_npc->GetPosition() - tbVector3(0.0f, kTospelDropStart, 0.0f));
        return;
    }
    if (const tbActor* first = FirstPlayer()) m_npc->FaceActor(*first);
    m_state.SetState(kState_Seated);
}
