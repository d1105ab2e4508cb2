#include "enemies/EnemyTotemPiece.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/EnemyTotem.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/CrushDetector.h"
#include "player/WindReceiver.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr uint32 kEnemyTotemPieceMask_Level = kPhysMask_Solid;
constexpr uint32 kEnemyTotemPiecePriority = 5;
constexpr int32 kEnemyTotemPiecePlayerTypeKey = 1;
constexpr int32 kEnemyTotemPieceType_Thrust = 7, kEnemyTotemPieceType_KingBlow = 34;
constexpr uint32 kEnemyTotemPieceAttackFlag_FromOrigin = 0x2;
constexpr f32 kEnemyTotemPieceWindFactor = 0.8f;
constexpr f32 kEnemyTotemPieceHalf = 0.8f;
constexpr f32 kSlotTime = 0.4f, kMoveTime = 0.8f;
constexpr f32 kShiftJiggle = 0.2f, kFaceJiggle = 0.1f, kJiggleMagnitude = 20.0f, kJiggleTime = 0.5f;
constexpr f32 kEnemyTotemPieceSwayLean = 0.2f, kEnemyTotemPieceSwayReach = 0.2f, kEnemyTotemPieceSwayRate = 3.0f;
constexpr f32 kEnemyTotemPieceHopGravity = -96.0f, kEnemyTotemPieceKnockGravity = -64.0f,
              kEnemyTotemPieceKnockRise = 5.0f, kEnemyTotemPieceKnockSlideTime = 0.6f;
constexpr f32 kHopFar = 15.0f, kHopNear = 8.0f, kHopHigh = 22.0f, kHopLow = 10.0f;
constexpr int32 kHopFrame = 2, kStackFrames = 4;
constexpr f32 kLooseZ = 2.0f;

bool IsPlayer(const tbActor* actor) { return actor && actor->GetTypeKey() == kEnemyTotemPiecePlayerTypeKey; }

}  // namespace

EnemyTotemPiece::EnemyTotemPiece(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, EnemyTotem* stack)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kState_PieceStacked);
    SetPalette(EnemyTotem::kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(EnemyTotem::kBundle, tbVector3(0.0f, -kEnemyTotemPieceHalf, 2.1f));
    anim->PlaySequence("idle", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterBody(
            world, this,
            tbCharacterBodyDef(position, tbVector3(kEnemyTotemPieceHalf, kEnemyTotemPieceHalf, 0.0f))
                .Gravity(1.0f)
                .Priority(kEnemyTotemPiecePriority)
                .PlaceBody());
        if (body) {
            body->SetTargetTransform(&GetTransform());
            body->SetCollisionFilter(0, 0);
            body->SetContactListener(this);
            body->m_acceleration.y = 0.0f;
            AttachPhysicsComponent(body, true);
            m_pBody = body;
        }
    }
    m_combat.Init(env, anim, 3.0f, 2, 1);
    SetTouchAttack(false);
    InitPhysics();
    // A stack squeezed by anything at all, not only by a pushing solid, is crushed.
    if (m_pCrushDetector) m_pCrushDetector->m_forced = true;
    m_wind = new WindReceiver();
    m_wind->SetTarget(m_pBody, kEnemyTotemPieceWindFactor, kEnemyTotemPieceWindFactor, 1.0f);
    m_wind->SetActive(false);
    AddComponent(m_wind, true);
    m_animOffset = anim->GetOffset();
    m_stackRef.Set(stack);
    AddEnemyFlags(kEnemyFlag_HazardProof);
    SetCullMode(kCull_Never);
    m_jiggle.m_shakeX = 1;
    m_jiggle.m_shakeY = 1;
}

EnemyTotemPiece::~EnemyTotemPiece() { OnDestroy(); }

void EnemyTotemPiece::OnDestroy() {
    tbSpawnPoint* point = GetSpawnPoint();
    if (m_countedOff && m_countPending && point) {
        m_countPending = false;
        point->SetKeptValue(0, point->GetKeptValue(0) + 1.0f);
    }
}

EnemyTotem* EnemyTotemPiece::GetStack() const { return static_cast<EnemyTotem*>(m_stackRef.Get()); }

bool EnemyTotemPiece::IsStackedState() const {
    const int32 s = m_state.GetState();
    return s == kState_PieceStacked || s == kState_PieceShift || s == kState_PieceJiggle;
}

bool EnemyTotemPiece::IsDislodged() const {
    const int32 s = m_state.GetState();
    return !(s == kState_PieceFace || s == kState_PieceShift || s == kState_PieceJiggle);
}

bool EnemyTotemPiece::HasRecentlyBlocked(const gkEnvPlayer* player) const {
    const EnemyTotem* stack = GetStack();
    return stack && stack->HasBlockedPlayer(player);
}

void EnemyTotemPiece::SetSlot(f32 x, f32 y, f32 z) { m_slot = m_slotTo = m_slotFrom = tbVector3(x, y, z); }

void EnemyTotemPiece::MoveToSlot(const tbVector3& slot, const tbVector3& stackMovement) {
    m_slotFrom = m_slot - stackMovement;
    m_slotTo = slot;
    m_slotTween.m_begin = 0.0f;
    m_slotTween.m_change = 1.0f;
    m_slotTween.Start(kTweenCurve_InQuad, kSlotTime);
}

void EnemyTotemPiece::ApplyStateNow() { m_state.Update(0.0f); }

void EnemyTotemPiece::KillNow() {
    m_uDeathFlags |= kDeath_Hazard;
    m_state.SetState(kState_Death);
}

uint32 EnemyTotemPiece::GetHitFlags(const AttackData& attack) {
    if (IsStackedState()) return kHit_TurnedAside;
    if (m_state.GetState() != kState_PieceFace) return kHit_Loose;
    const tbVector3 knock = attack.GetKnockbackDir();
    if (knock.y < 0.0f) return kHit_Hurt;
    const f32 originX = attack.GetOrigin().x, x = GetPosition().x;
    const bool thrust = attack.GetType() == kEnemyTotemPieceType_Thrust;
    if (IsFacingRight() && originX > x && (knock.x < 0.0f || thrust)) return kHit_Hurt;
    if (IsFacingLeft() && originX < x && (knock.x > 0.0f || thrust)) return kHit_Hurt;
    return kHit_TurnedAside;
}

void EnemyTotemPiece::OnInvulnerabilityHit(const AttackData& attack) {
    const tbActor* attacker = attack.GetAttacker();
    EnemyTotem* stack = GetStack();
    if (!IsPlayer(attacker) || !IsStackedState() || !stack) return;
    stack->RecordBlockedPlayer(PickupUtil::FindPlayerOf(attacker));
}

void EnemyTotemPiece::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    if (m_state.GetState() != kState_PieceStacked && m_state.GetState() != kState_Death) {
        m_state.SetState(kState_PieceKnockback);
    }
    const bool fromOrigin = attack.HasFlags(kEnemyTotemPieceAttackFlag_FromOrigin);
    const bool pushRight = fromOrigin ? attack.GetOrigin().x < GetPosition().x : attack.GetKnockbackDir().x > 0.0f;
    m_knockDir = pushRight ? 1.0f : -1.0f;
    m_knockStrength = attack.GetType() == kEnemyTotemPieceType_KingBlow ? kStrongKnockStrength : kKnockStrength;
}

void EnemyTotemPiece::SetSpriteZ(f32 z) {
    if (!m_pAnim) return;
    tbVector3 offset = m_pAnim->GetOffset();
    offset.z = z;
    m_pAnim->SetOffset(offset);
}

void EnemyTotemPiece::OnEnterState() {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    switch (m_state.GetState()) {
        case kState_PieceStacked:
            m_pAnim->PlaySequence("stack", -1, 0.0f, true);
            m_pAnim->SetFrame(int32(tbRandom::Next() % kStackFrames));
            if (m_wind) m_wind->SetActive(false);
            m_swayPhase = tbRandom::Range(1.0f, 10.0f);
            m_swaySpeed = tbRandom::Range(1.0f, 2.0f);
            FaceTarget(0.0f);
            FlipFacing();
            break;
        case kState_PieceFace:
            m_pAnim->PlaySequence("idle", -1, 1.0f);
            m_isFace = true;
            FaceTarget(0.0f);
            m_swayPhase = tbRandom::Range(1.0f, 10.0f);
            m_swaySpeed = tbRandom::Range(1.0f, 2.0f);
            break;
        case kState_PieceShift:
        case kState_PieceJiggle:
            m_pAnim->PlaySequence("stack", -1, 1.0f, true);
            m_pAnim->SetFrame(int32(tbRandom::Next() % kStackFrames));
            m_jiggle.SetMagnitude(kJiggleMagnitude);
            m_jiggle.SetDuration(kJiggleTime);
            break;
        case kState_PieceHop:
            m_pAnim->PlaySequence("hop", -1, 1.0f, true);
            m_lastFrame = m_pAnim->GetFrame();
            if (body) {
                body->SetCollisionFilter(0, kEnemyTotemPieceMask_Level);
                body->m_pusher = 1;
                body->m_acceleration.y = kEnemyTotemPieceHopGravity;
            }
            FaceTarget(0.0f);
            SetSpriteZ(kLooseZ);
            SetCullMode(kCull_OutsideActive);
            break;
        case kState_PieceKnockback: {
            m_pAnim->PlaySequence("knockback", -1, 1.0f);
            if (m_knockDir == 0.0f) m_knockStrength = 0.0f;
            if (m_firstKnock) {
                m_firstKnock = false;
                tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
                if (body && world) {
                    const tbVector3 half = body->GetHalfExtents();
                    const tbShape box(body->GetPosition(), half.x, half.y, 1.0f);
                    // Knocked out inside the level, it leaves from the stack's line instead.
                    if (world->QueryShape(box, kEnemyTotemPieceMask_Level, 0, false, 0)) {
                        tbVector3 p = GetPosition();
                        p.x = m_fallbackX;
                        SetPosition(p);
                    }
                }
            }
            if (body) {
                body->SetVelocity(
                    tbVector3(m_knockDir * kKnockSpeed * m_knockStrength, kEnemyTotemPieceKnockRise, 0.0f));
                body->m_acceleration.x = -m_knockDir * kKnockBrake * m_knockStrength;
                body->m_acceleration.y = kEnemyTotemPieceKnockGravity;
                body->SetCollisionFilter(0, kEnemyTotemPieceMask_Level);
                body->m_pusher = 1;
            }
            SetSpriteZ(kLooseZ);
            SetCullMode(kCull_OutsideActive);
            tbSpawnPoint* point = GetSpawnPoint();
            if (!m_countedOff && point) {
                point->SetKeptValue(0, point->GetKeptValue(0) - 1.0f);
                m_countedOff = true;
            }
            m_stackRef.Set(nullptr);
            break;
        }
        case kState_Death:
            EnemyEntity::OnEnterState();
            SetCullMode(kCull_OutsideActive);
            break;
        default:
            if (m_state.GetState() < kState_Display || m_state.GetState() > kState_Dialogue)
                EnemyEntity::OnEnterState();
            break;
    }
}

void EnemyTotemPiece::Sway() {
    const f32 t = m_state.GetTimeInState();
    m_slot.x = ApplyFacing(kEnemyTotemPieceSwayLean) +
               kEnemyTotemPieceSwayReach * std::sin(kEnemyTotemPieceSwayRate * m_swaySpeed * (t + m_swayPhase));
}

void EnemyTotemPiece::UpdateState() {
    const int32 s = m_state.GetState();
    const f32 dt = m_state.GetDeltaTime();
    tbPhysicsCharacterBox2D* body = GetCharacter();
    switch (s) {
        case kState_PieceStacked:
        case kState_PieceFace:
            Sway();
            if (s == kState_PieceFace && m_pAnim->IsPlaying("idleWarning") && m_pAnim->HasFinished("idleWarning")) {
                m_pAnim->PlaySequence("idle", -1, 1.0f);
            }
            break;
        case kState_PieceShift:
        case kState_PieceJiggle: {
            m_slotTween.Update(dt);
            const f32 k = m_slotTween.m_value;
            m_slot = m_slotFrom + (m_slotTo - m_slotFrom) * k;
            const f32 t = m_state.GetTimeInState();
            if (t <= kMoveTime) {
                m_jiggle.Update(dt);
                const f32 scale = s == kState_PieceShift ? kShiftJiggle : kFaceJiggle;
                m_pAnim->SetOffset(m_animOffset + tbVector3(m_jiggle.GetOffset().x * scale, 0.0f, 0.0f));
            } else {
                m_pAnim->SetOffset(m_animOffset);
                m_state.SetState(m_isFace ? kState_PieceFace : kState_PieceStacked);
            }
            break;
        }
        case kState_PieceHop: {
            if (body && body->IsOnGround()) body->SetVelocity(tbVector3(0.0f, body->GetVelocity().y, 0.0f));
            const int32 frame = m_pAnim->GetFrame();
            if (frame != m_lastFrame && frame == kHopFrame && body) {
                FaceTarget(0.0f);
                const f32 vx = ApplyFacing(tbRandom::Next() % 3 == 0 ? kHopFar : kHopNear);
                const f32 vy = (tbRandom::Next() % 3 == 0 && body->IsOnGround()) ? kHopHigh : kHopLow;
                body->SetVelocity(tbVector3(vx, vy, 0.0f));
            }
            m_lastFrame = frame;
            m_uEnemyFlags &= ~uint32(kEnemyFlag_HazardProof);
            return;
        }
        case kState_PieceKnockback:
            if (body && m_state.GetTimeInState() > kEnemyTotemPieceKnockSlideTime) {
                body->m_acceleration.x = 0.0f;
                body->SetVelocity(tbVector3(0.0f, body->GetVelocity().y, 0.0f));
            }
            if (body && body->IsOnGround() && body->GetVelocity().x == 0.0f) m_state.SetState(kState_PieceHop);
            m_uEnemyFlags &= ~uint32(kEnemyFlag_HazardProof);
            return;
        default:
            EnemyEntity::UpdateState();
            m_uEnemyFlags &= ~uint32(kEnemyFlag_HazardProof);
            return;
    }
    AddEnemyFlags(kEnemyFlag_HazardProof);
    if (EnemyTotem* stack = GetStack()) {
        SetPosition(stack->GetPosition() + m_slot);
    } else {
        SetFlag(0);
    }
}

void EnemyTotemPiece::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    if (left == kState_PieceShift || left == kState_PieceJiggle) {
        m_pAnim->SetOffset(m_animOffset);
        return;
    }
    EnemyEntity::OnExitState();
}
