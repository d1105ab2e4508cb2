#include "heroes/TrundleCog.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SubWeaponUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kTrundleCogBodyHalf(0.8f, 0.8f, 1.0f);
constexpr tbVector3 kTrundleCogBoxHalf(0.6f, 0.6f, 1.0f);
constexpr tbVector3 kBoxOffset(0.0f, -0.6f, 1.2f);
constexpr tbVector3 kCartOffset(0.0f, -0.8f, 1.2f);
constexpr f32 kLowerOnThrow = 0.6f;
constexpr uint32 kTrundleCogCollisionFlags = 0x8000180u;
constexpr uint32 kBoxMask = kPhysMask_Solid | kPhysCategory_Kill;
constexpr uint32 kCartCategory = kPhysCategory_Soft;
constexpr uint32 kTrundleCogDefence = 4u, kTrundleCogAttack = 6u;
constexpr uint32 kTrundleCogHeroCategory = kPhysCategory_Player;
constexpr f32 kTrundleCogHealth = 5.0f;

constexpr f32 kThrowSpeedX = 4.0f, kThrowSpeedY = 10.0f;
constexpr f32 kLandDelay = 0.1f;
constexpr f32 kRollSpeed = 12.0f;
constexpr f32 kTrundleCogHopSpeed = 19.0f, kTrundleCogHopDecay = 20.0f, kTrundleCogHopFloor = -18.0f;
constexpr f32 kSteadyTime = 0.3f, kTweenDelay = 0.2f;
constexpr f32 kTrundleCogJitterScale = 0.1f;
constexpr f32 kTrundleCogShake = 20.0f;
constexpr f32 kStopSeconds = 0.9f;
constexpr f32 kLiftSpeed = 5.0f, kLiftSeconds = 1.0f, kSettleSeconds = 0.6f;
constexpr f32 kPoofAhead = 0.2f;
constexpr f32 kTrundleCogProbeHalf = 0.05f, kTrundleCogProbeGap = 0.01f;

constexpr int32 kTrundleCogSound_Unfold = 332, kTrundleCogSound_Roll = 335, kTrundleCogSound_Stop = 336,
                kTrundleCogSound_Gone = 242, kTrundleCogSound_Hop = 245;

constexpr int32 kTrundleCogRelic = 6;
constexpr int32 kTypeKey_PassThrough = 359;
constexpr int32 kTypeKey_Crusher = 61;
constexpr uint32 kCrusherCategory = kPhysCategory_Kill;
constexpr uint32 kTrundleCogHit_Killed = 0x200u;

const AttackDef kBoxAttack = {1.0f, 250.0f, {0.5f, 0.5f, 0.0f}, 0, 2, 0.0f, 1.0f, 0};
const AttackDef kCartAttack = {2.0f, 50.0f, {0.5f, 0.5f, 0.0f}, 0, 11, 0.0f, 1.0f, 0};

}  // namespace

TrundleCog::TrundleCog(tbEnv* env, const tbVector3& position, f32 direction, int32 attackOwner)
    : tbActor(env, nullptr), m_state(this), m_combat(this) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Thrown);
    if (direction <= 0.0f) FaceLeft();

    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetAnimResource(kBundle);
    m_pAnim->SetOffset(kBoxOffset);
    m_pAnim->SetFollowTarget(&GetTransform(), 5);
    m_pAnim->PlaySequence("box", -1, 1.0f, true);
    AddComponent(m_pAnim, true);

    SetPosition(position);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                     tbCharacterBodyDef(position, kTrundleCogBodyHalf).Gravity(1.0f));
    }
    if (m_body) {
        m_body->SetCollisionFilter(0, 0);
        m_body->SetCollisionFlags(kTrundleCogCollisionFlags, 0);
        // The closed box is smaller than the cart it unfolds into.
        m_body->SetBoxSize(kTrundleCogBoxHalf);
        m_body->SetMaskBits(kBoxMask);
        m_body->SetContactListener(this);
        m_body->SetFixedRotation(true);
        AttachPhysicsComponent(m_body, true);
    }
    SetPosition(position - tbVector3(0.0f, kLowerOnThrow, 0.0f));
    if (m_body) m_body->SetPosition(GetPosition());

    m_combat.Init(env, m_pAnim, kTrundleCogHealth, kTrundleCogDefence, kTrundleCogAttack);
    m_combat.SetOwnerEntity(this);
    m_combat.SetAttack(kBoxAttack);
    m_combat.SetAttackPlayerIndex(attackOwner);
    AddComponent(&m_combat, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_baseOffset = m_pAnim->GetOffset();

    TB_ASSERT(m_pAnim, "TrundleCog");
    m_lightning.SetTargets(this, m_pAnim);
    AddComponent(&m_lightning, false);
}

TrundleCog::~TrundleCog() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

bool TrundleCog::IsResting() const {
    const int32 s = m_state.GetState();
    return s == kState_Unfolding || s == kState_Waiting;
}

bool TrundleCog::IsRolling() const {
    const int32 s = m_state.GetState();
    return s >= kState_Rolling && s <= kState_Settling;
}

f32 TrundleCog::Facing() const { return IsFacingRight() ? 1.0f : -1.0f; }

void TrundleCog::SetBodyVelocity(const tbVector3& v) {
    if (m_body) m_body->SetVelocity(v);
}

bool TrundleCog::IsBlocked(f32 x, f32 y, uint32 mask) const {
    // A body at rest gets no contacts from its sides: the level is looked for just beyond them.
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world || !m_body) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    // Clear of the body's own skin, which reaches its reported half extents.
    const f32 out = kTrundleCogProbeHalf + kTrundleCogProbeGap;
    const tbVector3 centre = m_body->GetPosition() + tbVector3(x * (half.x + out), y * (half.y + out), 0.0f);
    const tbShape probe(centre, x != 0.0f ? kTrundleCogProbeHalf : half.x * 0.5f,
                        y != 0.0f ? kTrundleCogProbeHalf : half.y * 0.5f, 1.0f);
    return world->QueryShape(probe, mask, 0u, false, 0u);
}

bool TrundleCog::IsPinched() const {
    if (!m_body) return false;
    const bool left = (m_body->GetWallCategories(true) & kWallMask) || IsBlocked(-1.0f, 0.0f, kWallMask);
    const bool right = (m_body->GetWallCategories(false) & kWallMask) || IsBlocked(1.0f, 0.0f, kWallMask);
    const bool below = (m_body->GetGroundCategories() & kWallMask) || IsBlocked(0.0f, -1.0f, kWallMask);
    const bool above = (m_body->GetCeilingCategories() & kWallMask) || IsBlocked(0.0f, 1.0f, kWallMask);
    return (left && right) || (below && above);
}

bool TrundleCog::CoopDialogueRuns() const { return PlayerUtil::IsCoop() && DialogueManager::GetInstance().IsRunning(); }

void TrundleCog::Jitter(f32 scale) {
    const f32 m = m_shakeMagnitude * scale * 0.01f;
    m_pAnim->SetOffset(m_baseOffset + tbVector3(tbRandom::Range(-m, m), tbRandom::Range(-m, m), 0.0f));
}

void TrundleCog::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Thrown:
            m_pAnim->PlaySequence("box", -1, 1.0f, false);
            SetBodyVelocity(tbVector3(kThrowSpeedX * Facing(), kThrowSpeedY, 0.0f));
            break;
        case kState_Unfolding: {
            if (m_body) {
                tbVector3 v = m_body->GetVelocity();
                v.x = 0.0f;
                m_body->SetVelocity(v);
                m_body->SetBoxSize(kTrundleCogBodyHalf);
                m_body->SetFixedRotation(true);
                m_body->SetCollisionFilter(0, kWallMask);
            }
            m_combat.SetAttackEnabled(false);
            // The cart stands 0.2 taller than the box and opens backward.
            SetPosition(GetPosition() + tbVector3(-0.2f * Facing(), 0.2f, 0.0f));
            if (m_body) m_body->SetPosition(GetPosition());
            m_pAnim->SetOffset(kCartOffset);
            m_pAnim->PlaySequence("move", -1, 0.0f, true);
            m_baseOffset = m_pAnim->GetOffset();
            if (tbEnv* env = GetEnv()) {
                const tbVector3 at(GetPosition().x + kPoofAhead * Facing(), GetPosition().y + kCartOffset.y, 0.0f);
                auto* poof = new AnimEffect(env, at, kBundle, "poof", 0, !IsFacingRight());
                poof->AddLightningFlash();
                env->AddActor(poof, true);
            }
            LevelObjectUtil::PlaySound(m_sound, kTrundleCogSound_Unfold);
            break;
        }
        case kState_Waiting:
            m_pAnim->PlaySequence("move", -1, 0.0f, false);
            m_combat.SetDefenseMask(kTrundleCogDefence);
            if (m_body) m_body->SetCollisionFilter(kCartCategory, kWallMask);
            break;
        case kState_Rolling:
            m_pAnim->PlaySequence("move", -1, 1.0f, true);
            LevelObjectUtil::PlaySound(m_sound, kTrundleCogSound_Roll);
            m_combat.SetAttackEnabled(true);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(kTweenCurve_InQuad, 0.5f);
            m_combat.SetDefenseMask(0);
            m_combat.SetAttack(kCartAttack);
            m_shakeMagnitude = kTrundleCogShake;
            break;
        case kState_Stopped:
            LevelObjectUtil::PlaySound(m_sound, kTrundleCogSound_Stop);
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            m_shakeMagnitude = kTrundleCogShake;
            break;
        case kState_Lifted: LevelObjectUtil::PlaySound(m_sound, kTrundleCogSound_Stop); break;
        case kState_Settling:
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            m_pAnim->SetFrameElapsed(0.0f);
            break;
        case kState_Gone:
            LevelObjectUtil::PlaySound(m_sound, kTrundleCogSound_Gone);
            m_combat.GetAttackData().SetFlags(0);
            if (tbEnv* env = GetEnv()) {
                auto* puff = new AnimEffect(env, GetPosition(), 0, !IsFacingRight());
                puff->AddLightningFlash();
                env->AddActor(puff, true);
            }
            break;
        default: break;
    }
}

void TrundleCog::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    const bool ground = m_body && m_body->IsOnGround();
    switch (m_state.GetState()) {
        case kState_Thrown:
            if (m_body && m_body->IsTouchingCeiling() && m_body->GetVelocity().y > 0.0f) {
                tbVector3 v = m_body->GetVelocity();
                v.y = 0.0f;
                m_body->SetVelocity(v);
            }
            if (ground && t >= kLandDelay) m_state.SetState(kState_Unfolding);
            break;
        case kState_Unfolding:
            m_speedY = 0.0f;
            m_state.SetState(kState_Waiting);
            break;
        case kState_Waiting: {
            if (t > kWaitSeconds || IsPinched() || CoopDialogueRuns()) {
                m_state.SetState(kState_Gone);
            } else if (m_body && ((m_body->GetCeilingCategories() & kTrundleCogHeroCategory) ||
                                  IsBlocked(0.0f, 1.0f, kTrundleCogHeroCategory))) {
                // Stepped on.
                m_state.SetState(kState_Rolling);
            }
            break;
        }
        case kState_Rolling: {
            if (IsPinched()) {
                m_state.SetState(kState_Gone);
                break;
            }
            if (t < kSteadyTime) {
                m_pAnim->SetOffset(m_baseOffset);
            } else {
                Jitter(kTrundleCogJitterScale);
            }
            if (t >= kTweenDelay) m_tween.Update(dt);
            if (!ground && m_body && m_body->WasOnGround() && !m_hop) {
                // Off a ledge: a little hop before the fall.
                LevelObjectUtil::PlaySound(m_sound, kTrundleCogSound_Hop);
                m_hop = true;
                m_speedY = kTrundleCogHopSpeed;
            }
            if (ground) {
                m_hop = false;
                m_speedY = 0.0f;
            } else {
                m_speedY = std::fmax(kTrundleCogHopFloor, m_speedY - kTrundleCogHopDecay * dt);
            }
            if (m_body) {
                m_body->SetVelocity(tbVector3(0.0f, m_speedY, 0.0f));
                m_body->AddMovementX(kRollSpeed * m_tween.m_value * Facing());
            }
            const bool wall = m_body && (m_body->GetWallCategories(!IsFacingRight()) & kWallMask);
            if (wall || CoopDialogueRuns()) m_state.SetState(kState_Stopped);
            break;
        }
        case kState_Stopped:
            Jitter(kTrundleCogJitterScale);
            if (t > kStopSeconds) {
                m_pAnim->SetOffset(m_baseOffset);
                m_state.SetState(kState_Gone);
            }
            break;
        case kState_Lifted: {
            SetBodyVelocity(tbVector3(0.0f, kLiftSpeed, 0.0f));
            bool held = false;
            if (t <= kLiftSeconds && m_body) {
                tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
                const tbVector3 half = m_body->GetHalfExtents();
                const tbVector3 from = GetPosition() - tbVector3(0.0f, 0.95f * 2.0f * half.y, 0.0f);
                const tbVector3 to = from + tbVector3((half.x + 0.2f) * Facing(), 0.0f, 0.0f);
                held = world && world->RayCastHit(from, to, kWallMask);
            }
            if (!held) m_state.SetState(kState_Settling);
            break;
        }
        case kState_Settling:
            if (t > kSettleSeconds) m_state.SetState(kState_Gone);
            break;
        case kState_Gone: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

uint32 TrundleCog::GetHitFlags(const AttackData& attack) {
    // Only slashes and thrown things start it: the dig slash's first frame and the thrust pass.
    return attack.GetType() == 5 || attack.GetType() == 2 ? 1u : 0u;
}

void TrundleCog::OnDamaged(const AttackData&) {
    if (m_state.GetState() == kState_Waiting) m_state.SetState(kState_Rolling);
}

void TrundleCog::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (flags & kTrundleCogHit_Killed) {
        SubWeaponUtil::MarkSubWeaponKill(kTrundleCogRelic);
        if (m_state.GetState() == kState_Rolling && m_rollKills < 255) {
            ++m_rollKills;
            if (m_rollKills == 5 && tbAchievements::Exists()) {
                tbAchievements::GetInstance()->Unlock(kRollKillAchievement, 0.0f, false);
            }
        }
        return;
    }
    const tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
    if (!struck || struck->GetTypeKey() != kTypeKey_PassThrough) m_state.SetState(kState_Gone);
}

void TrundleCog::OnCollision(const tbCollisionContact& contact) {
    if (m_state.GetState() > kState_Rolling || !contact.other) return;
    if (!(contact.other->GetCategoryBits() & kCrusherCategory)) return;
    // The body's user word is not always an actor: the owner is asked through the component.
    const auto* owner = dynamic_cast<const tbActor*>(contact.other->GetOwner());
    if (owner && owner->GetTypeKey() == kTypeKey_Crusher) m_state.SetState(kState_Gone);
}
