#include "enemies/BubbleFrog.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kBubbleFrogHalfX = 0.7f, kBubbleFrogHalfY = 1.1f;
constexpr f32 kBubbleFrogMainDepth = 1.8f, kBubbleFrogPopDepth = 1.9f, kBubbleFrogFrontMain = -0.5f,
              kBubbleFrogFrontPop = -0.4f;
constexpr f32 kBubbleFrogGravity = -64.0f;
constexpr uint32 kBubbleFrogPriority = 3;
constexpr f32 kBubbleFrogHealth = 2.0f;
constexpr uint32 kBubbleFrogDefenseMask = 2, kBubbleFrogAttackMask = 1;
constexpr uint32 kBubbleFrogFollowFlags =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr f32 kThinkMin = 0.05f, kThinkSpread = 0.25f;
constexpr f32 kHopSpeedY = 34.0f, kSmallHopY = 10.0f, kDropX = 3.0f, kDropY = -6.0f, kLongHop = 1.5f;
constexpr uint32 kHopSpread = 6, kHopBase = 6;
constexpr uint32 kBubbleFrogRolls = 30;
constexpr int32 kIdleRolls = 10, kLeapRolls = 14;
constexpr f32 kLeapRange = 12.0f;
constexpr f32 kBubbleFrogKnockX = 10.0f, kBubbleFrogKnockY = 18.0f, kBubbleFrogKnockSettle = 0.1f;
constexpr f32 kBlowLift = 11.0f;
constexpr f32 kBubbleFrogRiseMin = 6.5f, kBubbleFrogRiseMax = 11.5f, kBubbleFrogRiseThroughSpeed = 2.0f,
              kBubbleFrogFloatSpeed = 3.0f, kBubbleFrogFloatStart = 4.0f;
constexpr f32 kBobY = 0.3f, kBobRateY = 3.5f, kBobRateX = 3.0f;
constexpr f32 kBubbleFrogTopMargin = -2.4f, kBubbleFrogFaceTime = 1.0f, kBubbleFrogDriftRamp = 3.0f,
              kBubbleFrogDriftSpeed = 5.0f, kBubbleFrogTurnPause = 0.1f;
constexpr f32 kDropRange = 3.2f, kDropAfter = 1.0f;
constexpr f32 kBubbleFrogFlickerTime = 0.6f, kBubbleFrogBlinkPeriod = 1.0f / 30.0f;
constexpr f32 kLaunchGuard = 0.05f, kLaunchFlight = 0.5f;
constexpr f32 kPopDrop = 0.8f;
constexpr int32 kBubbleFrogAttack_KingSide = 34, kBubbleFrogAttack_KingSideAlt = 35;
constexpr uint32 kHitFlagOriginSide = 0x2;
constexpr uint32 kBubbleFrogHitBubble = 1, kBubbleFrogHitDefault = 65;
enum BubbleFrogSound : int32 { kBubbleFrogSound_Shoot = 139, kBubbleFrogSound_Blow = 174, kBubbleFrogSound_Pop = 679 };

}  // namespace

BubbleFrog::BubbleFrog(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetPalette(kPaletteIndex);
    if (spawnPoint) ReadMode(*spawnPoint);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, -(kBubbleFrogHalfY + 0.1f), kBubbleFrogMainDepth));
    anim->PlaySequence("idle", -1, 1.0f);
    if (PaletteManager::Exists())
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPaletteIndex, true));
    m_popAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, -(kBubbleFrogHalfY + 0.1f), kBubbleFrogPopDepth));
    m_popAnim->PlaySequence("bubble", -1, 1.0f);
    m_popAnim->SetVisible(false);
    const tbVector3 half(kBubbleFrogHalfX, kBubbleFrogHalfY, 1.0f);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, &half, 2.0f, kBubbleFrogPriority, 0)) {
        // Heroes standing on it ride along.
        body->m_pusher = 1;
    }
    m_combat.Init(env, anim, kBubbleFrogHealth, kBubbleFrogDefenseMask, kBubbleFrogAttackMask);
    SetTouchAttack(false);
    m_lightning.SetTargets(this, anim);
    AddComponent(&m_lightning, false);
    if (scale.x < 0.0f) FaceLeft();
    static constexpr int32 kFirstStates[] = {kState_FrogIdle, kState_FrogBlow, kState_FrogBubble, kState_FrogBubble,
                                             kState_FrogBubble};
    m_state.SetState(kFirstStates[m_mode]);
    m_thinkTimer = kThinkMin + kThinkSpread * tbRandom::UnitF();
    m_combat.SetRoundUpDamage(true);
    AddEnemyFlags(kEnemyFlag_NoHitStop);
    InitPhysics();
}

BubbleFrog::~BubbleFrog() { RemoveComponent(&m_lightning); }

void BubbleFrog::ReadMode(const tbSpawnPoint& point) {
    // Tested in this order, each present key overwriting: STILL wins over BUBBLE over RISE
    // over FLOAT.
    static constexpr struct {
        const char* key;
        int32 mode;
    } kKeys[] = {
        {"FLOAT", kFrogMode_Float}, {"RISE", kFrogMode_Rise}, {"BUBBLE", kFrogMode_Bubble}, {"STILL", kFrogMode_Still}};
    for (const auto& k : kKeys) {
        if (point.HasProperty(k.key)) m_mode = k.mode;
    }
}

bool BubbleFrog::IsInBubble() const {
    const int32 state = m_state.GetState();
    return (state == kState_FrogBlow && m_pAnim && m_pAnim->GetFrame() != 0) || state == kState_FrogBubble;
}

bool BubbleFrog::IsPopShowing() const { return m_popAnim && m_popAnim->IsVisible(); }

void BubbleFrog::Launch(f32 vx, f32 vy, f32 vz) {
    SetVelocity(tbVector3(vx, vy, vz));
    m_state.SetState(kState_FrogLaunched);
}

uint32 BubbleFrog::GetHitFlags(const AttackData& attack) {
    if (m_flickerTime > 0.0f) return 0;
    if (m_state.GetState() == kState_FrogLaunched && m_state.GetTimeInState() <= kLaunchGuard) return 0;
    if (GetState() == kState_Death || m_combat.IsDead()) return 0;
    const int32 type = attack.GetType();
    if ((type == kBubbleFrogAttack_KingSide || type == kBubbleFrogAttack_KingSideAlt) && IsInBubble())
        return kBubbleFrogHitBubble;
    return kBubbleFrogHitDefault;
}

void BubbleFrog::PrepareHit(AttackData& attack) {
    if (IsInBubble()) attack.SetDamage(0.0f);
}

void BubbleFrog::OnDamaged(const AttackData& attack) {
    if (IsInBubble()) {
        // The bubble bursts: no hurt, a low hop away.
        m_flickerTime = kBubbleFrogFlickerTime;
        m_state.SetState(kState_FrogHopBack);
        m_smallHop = true;
        return;
    }
    EnemyEntity::OnDamaged(attack);
    const bool fromRight = attack.HasFlags(kHitFlagOriginSide) ? attack.GetOrigin().x > GetPosition().x
                                                               : attack.GetKnockbackDir().x < 0.0f;
    SetVelocity(tbVector3(fromRight ? -kBubbleFrogKnockX : kBubbleFrogKnockX, kBubbleFrogKnockY, 0.0f));
    m_state.SetState(kState_FrogKnockback, true);
}

bool BubbleFrog::ChooseMove() {
    if (m_thinkTimer != 0.0f) return false;
    const int32 roll = int32(tbRandom::Next() % kBubbleFrogRolls);
    m_thinkTimer = kThinkMin + kThinkSpread * tbRandom::UnitF();
    if (!m_extraIdle && roll <= kIdleRolls) {
        m_extraIdle = true;
        m_state.SetState(kState_FrogIdle, true);
        return true;
    }
    tbVector3 offset;
    PlayerUtil::OffsetFromNearestPlayer(&offset, GetPosition());
    m_state.SetState(roll < kLeapRolls && std::fabs(offset.x) < kLeapRange ? kState_FrogLeap : kState_FrogHop);
    return true;
}

void BubbleFrog::SetDepths(f32 main, f32 pop) {
    tbVector3 o = m_pAnim->GetOffset();
    m_pAnim->SetOffset(tbVector3(o.x, o.y, main));
    o = m_popAnim->GetOffset();
    m_popAnim->SetOffset(tbVector3(o.x, o.y, pop));
}

void BubbleFrog::StartHop(int32 state) {
    if (IsOnGround()) ++m_hopCount;
    m_extraIdle = false;
    FaceTarget(0.0f);
    if (state == kState_FrogHopBack) FlipFacing();
    f32 vx = ApplyFacing(f32(tbRandom::Next() % kHopSpread + kHopBase));
    if (state != kState_FrogHop) vx *= kLongHop;
    f32 vy = kHopSpeedY;
    if (m_smallHop) {
        vy = kSmallHopY;
    } else if (m_dropAttack) {
        vx = ApplyFacing(kDropX);
        vy = kDropY;
    }
    m_smallHop = m_dropAttack = false;
    m_pAnim->PlaySequence("jumpRise", -1, 1.0f);
    SetVelocity(tbVector3(vx, vy, 0.0f));
}

void BubbleFrog::OnEnterState() {
    SetGravity(kBubbleFrogGravity);
    SetDepths(kBubbleFrogMainDepth, kBubbleFrogPopDepth);
    if (m_pBody) m_pBody->SetCollisionFilter(0, kWalkerMask);
    m_uEnemyFlags &= ~uint32(kEnemyFlag_HazardProof);
    switch (m_state.GetState()) {
        case kState_FrogIdle: m_pAnim->PlaySequence("idle", -1, 1.0f, true); break;
        case kState_FrogHop:
        case kState_FrogLeap:
        case kState_FrogHopBack: StartHop(m_state.GetState()); break;
        case kState_FrogKnockback:
            m_pAnim->PlaySequence("knockBack", -1, 1.0f);
            if (m_thinkTimer > kThinkMin) m_thinkTimer = tbRandom::Float(kThinkMin);
            break;
        case kState_FrogBlow:
            m_pAnim->PlaySequence(m_mode == kFrogMode_Bubble ? "blowLong" : "blow", 1, 1.0f, true);
            m_hopCount = 0;
            SetGravity(0.0f);
            AddEnemyFlags(kEnemyFlag_HazardProof);
            PlaySound(kBubbleFrogSound_Blow);
            break;
        case kState_FrogBubble:
            m_pAnim->PlaySequence("frogBubble", -1, 1.0f);
            SetGravity(0.0f);
            m_riseSpeed = tbRandom::Range(kBubbleFrogRiseMin, kBubbleFrogRiseMax);
            AddEnemyFlags(kEnemyFlag_HazardProof);
            if (m_mode == kFrogMode_Rise) m_riseThrough = true;
            if (m_mode == kFrogMode_Float) {
                FaceTarget(0.0f);
                SetVelocityX(ApplyFacing(kBubbleFrogFloatSpeed));
                m_state.SetTimeInState(kBubbleFrogFloatStart);
            }
            if (m_riseThrough) {
                SetDepths(kBubbleFrogFrontMain, kBubbleFrogFrontPop);
                if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            }
            break;
        case kState_FrogLaunched:
            m_pAnim->PlaySequence("frogBubble", -1, 1.0f);
            SetGravity(0.0f);
            AddEnemyFlags(kEnemyFlag_HazardProof);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void BubbleFrog::UpdateHop() {
    if (IsPastScreenEdge(GetVelocity().x, 0.0f)) SetVelocityX(0.0f);
    if (m_pAnim->IsPlaying("jumpRise")) {
        const bool ceiling = m_pBody && m_pBody->IsTouchingCeiling();
        if (GetVelocity().y <= 1.0f || ceiling) m_pAnim->PlaySequence("jumpRiseToFall", 1, 1.0f, true);
        if (ceiling && GetVelocity().y > 0.0f) SetVelocityY(0.0f);
    } else if (m_pAnim->HasFinished("jumpRiseToFall")) {
        m_pAnim->PlaySequence("jumpFall", -1, 1.0f);
    }
    if (IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
        return;
    }
    if (!IsOnGround() || m_state.GetUpdateCount() <= 1) return;
    SetVelocityX(0.0f);
    if (!m_pAnim->IsPlaying("jumpLand")) m_pAnim->PlaySequence("jumpLand", 1, 1.0f, true);
    if (m_pAnim->HasFinished("jumpLand")) {
        if (m_hopCount >= 2) {
            m_state.SetState(kState_FrogBlow);
        } else {
            m_state.SetState(kState_FrogIdle, true);
        }
    }
}

void BubbleFrog::UpdateBubble() {
    const f32 t = m_state.GetTimeInState();
    tbVector3 v = GetVelocity();
    if (m_mode == kFrogMode_Still) {
        v.y = kBobY * std::sin(kBobRateY * t);
        v.x = kBobY * std::sin(kBobRateX * t);
    } else if (m_riseThrough) {
        v.y = kBubbleFrogRiseThroughSpeed;
        v.x = kBobY * std::sin(kBobRateX * t);
    } else {
        const f32 k = std::min(std::max(0.5f * t, 0.0f), 1.0f);
        v.y = m_riseSpeed * (1.0f - k) + kBobY * std::sin(kBobRateX * t);
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && camera->IsAboveView(GetPosition().y, kBubbleFrogTopMargin, 1.0f, false)) m_riseSpeed = 0.0f;
        if (m_state.PassedTime(kBubbleFrogFaceTime)) FaceTarget(0.0f);
        const f32 h = std::min(std::max((t - kBubbleFrogFaceTime) / kBubbleFrogDriftRamp, 0.0f), 1.0f);
        if (h < 1.0f) v.x = ApplyFacing(kBubbleFrogDriftSpeed * h);
        if (m_turnTime <= 0.0f && ((m_pBody && m_pBody->IsBlockedHorizontally(v.x)) || IsPastScreenEdge(v.x, 0.0f))) {
            m_turnTime = kBubbleFrogTurnPause;
            FlipFacing();
            v.x = -v.x;
        }
    }
    SetVelocity(v);
    if (IsAboveTarget(0.0f) && IsTargetInRangeX(kDropRange, false) && t > kDropAfter) {
        m_dropAttack = true;
        m_state.SetState(kState_FrogHop);
    }
}

void BubbleFrog::UpdateState() {
    const f32 dt = GetDeltaTime();
    if (m_turnTime > 0.0f) m_turnTime -= dt;
    if (m_flickerTime > 0.0f) {
        m_combat.SetAttackMask(0);
        m_flickerTime -= dt;
        m_blinkTime -= dt;
        if (m_flickerTime <= 0.0f) {
            m_combat.SetAttackMask(kBubbleFrogAttackMask);
            m_pAnim->SetVisible(true);
            m_blinkTime = 0.0f;
        } else if (m_blinkTime <= 0.0f) {
            m_pAnim->ToggleVisible();
            m_blinkTime = kBubbleFrogBlinkPeriod;
        }
    }
    if (m_popAnim->IsVisible() && m_popAnim->HasFinished("bubblePop")) m_popAnim->SetVisible(false);
    switch (m_state.GetState()) {
        case kState_FrogIdle:
            if (m_thinkTimer > 0.0f) m_thinkTimer = std::max(m_thinkTimer - m_state.GetDeltaTime(), 0.0f);
            ChooseMove();
            break;
        case kState_FrogHop:
        case kState_FrogLeap:
        case kState_FrogHopBack: UpdateHop(); break;
        case kState_FrogKnockback:
            if (IsOnGround() && m_state.GetTimeInState() > kBubbleFrogKnockSettle) {
                SetVelocityX(0.0f);
                m_state.SetState(kState_FrogIdle);
            }
            break;
        case kState_FrogBlow:
            if (m_pAnim->GetFrame() > 1) SetVelocityY(kBlowLift);
            if (m_pAnim->GetLoopsRemaining() == 0) {
                PlaySound(kBubbleFrogSound_Shoot);
                m_state.SetState(kState_FrogBubble);
            }
            break;
        case kState_FrogBubble: UpdateBubble(); break;
        case kState_FrogLaunched:
            if (m_state.GetTimeInState() > kLaunchFlight) m_state.SetState(kState_FrogBubble);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void BubbleFrog::OnExitState() {
    if (m_state.GetPreviousState() == kState_FrogBubble) {
        m_mode = kFrogMode_Hop;
        m_popAnim->SetVisible(true);
        m_popAnim->PlaySequence("bubblePop", 1, 1.0f, true);
        // The burst stays where the bubble was.
        m_popAnim->SetFollowTarget(nullptr, kBubbleFrogFollowFlags);
        m_popAnim->SetPosition(GetPosition() - tbVector3(0.0f, kPopDrop, 0.0f));
        PlaySound(kBubbleFrogSound_Pop);
    }
    EnemyEntity::OnExitState();
}
