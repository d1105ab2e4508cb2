#include "objects/LaunchRock.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/LightningFlashComponent.h"
#include "framework/RivalUtil.h"
#include "framework/SaveData.h"
#include "framework/gkLevelHooks.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kLaunchRockSpriteOffset(0.0f, -1.0f, 3.0f);
const tbVector3 kGoneOffset(0.0f, -1.0f, -0.6f);
constexpr f32 kLaunchRockShakeMagnitude = 20.0f;
constexpr f32 kShakeOffsetScale = 0.1f;
constexpr f32 kShakeSpeed = 3.0f;
constexpr int32 kShakeLoops = 4;
constexpr int32 kTopLoops = 6, kTopLoopsGone = 7, kTopLoopsKing = 8;
constexpr f32 kKingTopSpeed = 2.0f;
constexpr f32 kLandingProbe = 0.4f;

bool IsCharge(int32 type) { return type == 34 || type == 35; }
bool LaunchRockIsKing() { return LevelObjectUtil::GetHeroType() == kPlayerType_Zova; }

}  // namespace

LaunchRock::LaunchRock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    // The state machine reads the body's contacts before the body's own update clears them.
    AddComponent(&m_state, false);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kLaunchRockSpriteOffset);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        const tbVector3 half(kHalfSize, kHalfSize, 1.0f);
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this,
            tbBoxBodyDef(position - tbVector3(0.0f, kHalfSize, 0.0f), half).Gravity(1.0f).Filter(0, kBodyMask));
        if (m_pBody) AttachPhysicsComponent(m_pBody, true);
    } else {
        SetPosition(position);
    }
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, kDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_lightning = new LightningFlashComponent(this);
    m_lightning->SetTargets(this, m_pAnim, nullptr);
    AddComponent(m_lightning, true);
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_shake.SetMagnitude(kLaunchRockShakeMagnitude);
    m_noXMovement = (spawnPoint && spawnPoint->HasProperty("NO_X_MOVEMENT")) ? 1 : 0;
    const bool burned = spawnPoint && spawnPoint->GetKeptValue(0) > 0.0f;
    m_state.SetState(burned ? kState_Burned : kState_Idle);
}

LaunchRock::~LaunchRock() { RemoveComponent(&m_state); }

tbVector3 LaunchRock::GetVelocity() const { return LevelObjectUtil::GetBodyVelocity(m_pBody); }

void LaunchRock::SetVerticalSpeed(f32 vy) {
    if (m_pBody) m_pBody->SetVelocityY(vy);
}

bool LaunchRock::IsInAir() const { return !m_onGround; }

void LaunchRock::Shake() { m_state.SetState(kState_Shaken, true); }

void LaunchRock::Pop() {
    SetVerticalSpeed(kPopSpeed);
    m_state.SetState(kState_Hop, true);
}

void LaunchRock::Launch() {
    LevelObjectUtil::PlaySound(m_sound, kSound_Launch);
    SetVerticalSpeed(kLaunchSpeed);
    m_state.SetState(kState_Rise, true);
}

void LaunchRock::Update(float dt) {
    m_onGround = m_pBody && m_pBody->IsOnGround();
    if (m_noXMovement && m_pBody) m_pBody->SetVelocityX(0.0f);
    tbActor::Update(dt);
}

uint32 LaunchRock::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    const int32 type = attack.GetType();
    if (state == kState_Gone) return 0;
    if (type == 5) return kAnswer_Swing;
    if (type == 28 && state == kState_Idle) return 0;
    if (type == 27) return kAnswer_DashSlash;
    if (!IsCharge(type)) return kAnswer_Struck;
    if (IsInAir()) {
        if (state == kState_Fall) return 0;
        if (state != kState_Shaken) return 1;
    }
    return kAnswer_DashSlash;
}

f32 LaunchRock::GetDamageTimeout(uint32 flags, const AttackData& attack) {
    (void)flags;
    (void)attack;
    return 0.0f;
}

void LaunchRock::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    const int32 state = m_state.GetState();
    const uint32 hero = LevelObjectUtil::GetHeroType();
    bool asReaperSlash = type == 26;
    if (type == 19 || type == 20 || attack.HasFlags(kFireFlag)) {
        if (hero == kPlayerType_Devove) {
            m_state.SetState(kState_Burn);
            return;
        }
        if (hero != kPlayerType_Gorvin || (type != 19 && type != 20)) return;
        asReaperSlash = true;
    }
    if (asReaperSlash) {
        Launch();
        return;
    }
    if (type == 34) {
        if (state == kState_Top) {
            m_state.SetState(kState_Top, true);
        } else {
            m_state.SetState(kState_Shaken);
        }
        return;
    }
    if (attack.GetKnockbackDir().y <= 0.0f || type == 27) {
        if (state == kState_Idle) {
            SetVerticalSpeed(kPopSpeed);
        } else if (hero == kPlayerType_Zova) {
            if (state != kState_Hop) {
                if (GetVelocity().y > 0.0f) SetVerticalSpeed(0.0f);
                m_state.SetState(kState_Fall);
            }
        } else {
            m_state.SetState(kState_Fall);
            SetVerticalSpeed(kKnockDownSpeed);
        }
        return;
    }
    if (type == 5) Launch();
}

void LaunchRock::DropMoneyOnce() {
    tbSpawnPoint* point = GetSpawnPoint();
    if (point && point->GetKeptValue(0) != 0.0f) return;
    const int32 money = RivalUtil::GetMoneyValue(kTypeKey, point);
    if (money > 0 && gkLevelHooks::Get().dropMoney) gkLevelHooks::Get().dropMoney(GetEnv(), GetPosition(), money);
    if (point) point->SetKeptValue(0, 1.0f);
}

void LaunchRock::OnEnterState() {
    const int32 state = m_state.GetState();
    const bool king = LaunchRockIsKing();
    switch (state) {
        case kState_Idle: m_pAnim->PlaySequence("idle", -1, 1.0f, false); break;
        case kState_Shaken:
            LevelObjectUtil::PlaySound(m_sound, kSound_Spring);
            SetVerticalSpeed(0.0f);
            if (m_pBody) m_pBody->SetGravityScale(0.0f);
            m_pAnim->PlaySequence("riseToFall", kShakeLoops, kShakeSpeed, true);
            m_savedOffset = m_pAnim->GetOffset();
            m_shake.SetDuration(-1.0f);
            break;
        case kState_Rise:
        case kState_Hop:
            m_pAnim->PlaySequence("rise", -1, 1.0f, false);
            m_riseTween.m_begin = 0.0f;
            m_riseTween.m_change = 1.0f;
            m_riseTween.Start(kTweenCurve_InSine, kRiseTween);
            m_landingSound = 1;
            break;
        case kState_Top: {
            LevelObjectUtil::PlaySound(m_sound, kSound_Spring);
            SetVerticalSpeed(0.0f);
            if (m_pBody) m_pBody->SetGravityScale(0.0f);
            const int32 previous = m_state.GetPreviousState();
            if (previous == kState_Hop) {
                m_pAnim->PlaySequence("riseToFall", 1, 1.0f, true);
            } else {
                const int32 loops = king ? kTopLoopsKing : (m_gone ? kTopLoopsGone : kTopLoops);
                const f32 speed = (king && previous == kState_Top) ? kKingTopSpeed : 1.0f;
                m_pAnim->PlaySequence("riseToFall", loops, speed, true);
            }
            break;
        }
        case kState_Fall:
            m_pAnim->PlaySequence("fall", -1, 1.0f, false);
            if (m_pBody) m_pBody->SetGravityScale(kFallGravityScale);
            break;
        case kState_Burn:
            m_pAnim->PlaySequence("burn", 1, 1.0f, true);
            m_combat->SetDefenseMask(0);
            DropMoneyOnce();
            break;
        case kState_Burned:
            m_pAnim->PlaySequence("burnedIdle", -1, 1.0f, false);
            m_combat->SetDefenseMask(0);
            break;
        case kState_Gone:
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            m_pAnim->SetVisible(false);
            m_gone = 1;
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            m_pAnim->SetOffset(kGoneOffset);
            break;
        default: break;
    }
}

void LaunchRock::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_Shaken:
            m_shake.Update(dt);
            m_pAnim->SetOffset(m_savedOffset + m_shake.GetOffset() * kShakeOffsetScale);
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "riseToFall")) Launch();
            break;
        case kState_Rise:
        case kState_Hop: {
            m_riseTween.Update(dt);
            const f32 top = state == kState_Hop ? kHopSpeed : (LaunchRockIsKing() ? kKingRiseSpeed : kRiseSpeed);
            SetVerticalSpeed((1.0f - m_riseTween.m_value) * top);
            if (state == kState_Rise && t >= kRiseTime) m_state.SetState(kState_Top);
            if (state == kState_Hop && t >= kHopTime) m_state.SetState(kState_Fall);
            break;
        }
        case kState_Top:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "riseToFall")) {
                m_state.SetState(kState_Fall);
            } else {
                SetVerticalSpeed(std::sin(t * 4.0f * -kPi));
            }
            break;
        case kState_Fall:
            if (m_landingSound) {
                tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
                const tbVector3 below = GetPosition() - tbVector3(0.0f, kLandingProbe, 0.0f);
                if (world && world->QueryShape(tbShape(below, kHalfSize, kHalfSize, 1.0f), kBodyMask, 0, false, 0)) {
                    LevelObjectUtil::PlaySound(m_sound, kSound_Land);
                    m_landingSound = 0;
                }
            }
            if (m_onGround) {
                if (m_landingSound) LevelObjectUtil::PlaySound(m_sound, kSound_Land);
                m_landingSound = 0;
                m_state.SetState(kState_Idle);
            }
            break;
        case kState_Burn:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "burn")) m_state.SetState(kState_Burned);
            break;
        default: break;
    }
}

void LaunchRock::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kState_Shaken: m_pAnim->SetOffset(m_savedOffset); break;
        case kState_Top:
            LevelObjectUtil::StopSound(m_sound, kSound_Spring, true);
            if (m_pBody) m_pBody->SetGravityScale(kFallGravityScale);
            break;
        case kState_Gone: m_pAnim->SetVisible(true); break;
        default: break;
    }
}
