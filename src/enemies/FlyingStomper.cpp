#include "enemies/FlyingStomper.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "combat/AttackData.h"
#include "effects/EffectHooks.h"
#include "effects/ExplodingDeath.h"
#include "effects/ParticlePresets.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kFlyingStomperGravity = 3.0f;
constexpr uint32 kFlyingStomperMask_Level = kPhysMask_Solid;
constexpr f32 kLurkRaise = 24.0f, kLurkTime = 1.25f;
constexpr f32 kDropSpeed = -2.0f, kIntroDropTime = 0.4f;
constexpr f32 kFlyingStomperRiseTime = 2.0f, kFlyingStomperRiseRampTime = 0.75f, kFlyingStomperRiseTop = 6.8f,
              kFlyingStomperAltRiseTop = 1.5f;
constexpr f32 kRiseAcceleration = 85.0f, kAltRiseAcceleration = 225.0f;
constexpr f32 kLiftOffTime = 1.8f, kLiftOffSpeedX = 6.5f, kLiftOffSpeedY = 4.0f, kAltLevelOffTime = 1.1f;
constexpr f32 kFallSpeedX = 4.0f, kStompTime = 2.5f;
constexpr f32 kFlyingStomperStrainSpeed = 2.0f, kFlyingStomperFallAnimSpeed = 0.5f, kFlyingStomperDeathAnimSpeed = 4.0f;
constexpr f32 kFlyingStomperShakeMagnitude = 6.0f, kFlyingStomperShakeTime = 0.533334f;
constexpr f32 kFlyingStomperDeathTime = 1.8f;
constexpr f32 kDeathCry1 = 0.2f, kDeathCry2 = 0.5f, kDeathCry3 = 0.8f;
constexpr f32 kSweatDepth = -1.5f, kSweatLeftShift = 1.2f, kSweatZ = 0.0001f;
constexpr const char* kSweatNodes[FlyingStomper::kSweatCount] = {"sweatEmitter", "sweatEmitter2", "sweatEmitter3"};
/// The screen walls of its arena: both sides at the drop; only side 8 goes at its death.
constexpr int32 kWallSides = 12, kWallSidesRemoved = 8;
constexpr uint32 kHit_AltBounce = 66;
constexpr int32 kType_ReaperSpin = 27;
constexpr int32 kDropItem = 1;
constexpr uint32 kDropFlag_Second = 0x40, kDropFlag_Loot = 0x10;
constexpr f32 kBurstHalfWidth = 5.5f, kBurstHalfHeight = 4.5f, kBurstCount = 5.0f, kBurstInterval = 1.0f;
enum FlyingStomperSound : int32 {
    kFlyingStomperSound_Drop = 245,
    kFlyingStomperSound_Intro = 206,
    kFlyingStomperSound_SpinUp = 205,
    kFlyingStomperSound_Land = 246,
    kFlyingStomperSound_LargeLand = 193,
    kFlyingStomperSound_Cry = 276,
    kFlyingStomperSound_Explode = 201,
};

}  // namespace

FlyingStomper::FlyingStomper(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kStomperState_Lurk);
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, -kHalfHeight, 2.0f));
    anim->PlaySequence("idle", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this,
            tbBoxBodyDef(position, tbVector3(kHalfWidth, kHalfHeight, 1.0f)).Gravity(kFlyingStomperGravity));
        if (m_pBody) {
            m_pBody->SetContactListener(this);
            m_pBody->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(m_pBody, true);
        }
    }
    m_combat.Init(env, anim, 16.0f, 2, 1);
    SetTouchAttack(false);
    AddEnemyFlags(0xc0dc);
    InitPhysics();
    const uint32 hero = g_saveSlot.uPlayerType;
    m_altCampaign = hero == kPlayerType_Devedid || hero == kPlayerType_Zova;
    if (m_altCampaign) m_combat.SetDefenseShapeCount(2);
    SetCullMode(kCull_OnAreaChange);
    if (scale.x < 0.0f) {
        FaceLeft();
        m_direction = -1.0f;
        SetPosition(GetPosition() - tbVector3(kHalfWidth * 0.5f, 0.0f, 0.0f));
    } else {
        FaceRight();
        m_direction = 1.0f;
    }
    for (int32 i = 0; i < kSweatCount; ++i) {
        tbParticleEffectComponent* sweat = ParticlePresets::Sweat(env, 1.0f, kSweatDepth);
        if (!sweat) continue;
        sweat->SetEmitting(false);
        const tbVector3 node = anim->GetNodePosition(kSweatNodes[i]);
        sweat->SetOffset(node + tbVector3(IsFacingLeft() ? kSweatLeftShift : 0.0f, -kHalfHeight, kSweatZ));
        sweat->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                    tbTransformFollowerComponent::kFollow_Scale);
        AddComponent(sweat, true);
        m_sweat[i] = sweat;
    }
}

FlyingStomper::~FlyingStomper() = default;

bool FlyingStomper::IsSweating() const {
    for (const tbParticleEffectComponent* sweat : m_sweat) {
        if (sweat && sweat->IsEmitting()) return true;
    }
    return false;
}

void FlyingStomper::SetSweat(bool on) {
    for (tbParticleEffectComponent* sweat : m_sweat) {
        if (sweat) sweat->SetEmitting(on);
    }
}

void FlyingStomper::SetBodyVelocity(f32 x, f32 y) {
    if (m_pBody) m_pBody->SetLinearVelocity(tbVector3(x, y, 0.0f));
}

tbVector3 FlyingStomper::GetBodyVelocity() const { return m_pBody ? m_pBody->GetLinearVelocity() : tbVector3(); }

void FlyingStomper::SetGravityScale(f32 scale) {
    if (m_pBody) m_pBody->SetGravityScale(scale);
}

void FlyingStomper::FlipWhenBlocked() {
    if (m_pBody && m_pBody->IsBlockedHorizontally(m_direction)) m_direction = -m_direction;
}

uint32 FlyingStomper::GetHitFlags(const AttackData& attack) {
    if (m_combat.GetLastHitSlot() == 0) return EnemyEntity::GetHitFlags(attack);
    return attack.GetType() == kType_ReaperSpin ? kHit_AltBounce : 0;
}

void FlyingStomper::OnKilled(const AttackData&) { m_state.SetState(kState_Death); }

tbVector3 FlyingStomper::BombThrow(int32 index, f32 x, f32 cameraX) {
    f32 vx = index == 0 ? kBombSpeedX : -kBombSpeedX;
    f32 vy = kBombSpeedY;
    const f32 fromCamera = x - cameraX;
    // Near an edge of the view the bomb that would fly out of it comes back across the stomper.
    if ((fromCamera > kEdgeDistance || fromCamera < -kEdgeDistance) && (vx > 0.0f) == (fromCamera > 0.0f)) {
        vx *= kEdgeSpeedFactor;
        vy = kEdgeSpeedY;
    }
    return tbVector3(vx, vy, 0.0f);
}

void FlyingStomper::ThrowBomb(const tbVector3& at, f32 vx, f32 vy, bool setWord) {
    static bool s_toldWord = false, s_toldHook = false;
    if (setWord)
        tbLogOnce(s_toldWord, "FlyingStomper: bombs have no setting word; the campaign's extra bombs are plain\n");
    const EffectHooks& hooks = EffectHooks::Get();
    if (!hooks.launchLitBomb) {
        tbLogOnce(s_toldHook, "FlyingStomper: no bombs are installed; its stomps throw none\n");
        return;
    }
    hooks.launchLitBomb(GetEnv(), at, tbVector3(vx, vy, 0.0f));
}

void FlyingStomper::Stomp() {
    PlaySound(kFlyingStomperSound_Land);
    PlaySound(kFlyingStomperSound_LargeLand);
    m_pAnim->SetSpeed(kFlyingStomperFallAnimSpeed);
    SetBodyVelocity(0.0f, 0.0f);
    if (tbGameCamera* camera = GetEnv()->GetGameCamera())
        camera->AddShake(kFlyingStomperShakeMagnitude, kFlyingStomperShakeTime);
    QuakePlayers();
    const tbVector3 p = GetPosition();
    const f32 cameraX = GetCameraPosition().x;
    for (int32 i = 0; i < 2; ++i) {
        const tbVector3 v = BombThrow(i, p.x, cameraX);
        const f32 side = i == 0 ? 1.0f : -1.0f;
        ThrowBomb(p + tbVector3(side * kBombOffsetX, kBombRaise, 0.0f), v.x, v.y, false);
    }
    if (m_altCampaign) {
        for (int32 i = 0; i < 2; ++i) {
            const f32 side = i == 0 ? -1.0f : 1.0f;
            ThrowBomb(p + tbVector3(side * kAltBombOffsetX, kAltBombRaise, 0.0f), side * kBombSpeedX, kAltBombSpeedY,
                      true);
        }
    }
}

void FlyingStomper::OnEnterState() {
    switch (m_state.GetState()) {
        case kStomperState_Lurk:
            SetPosition(GetPosition() + tbVector3(0.0f, kLurkRaise, 0.0f));
            SetGravityScale(0.0f);
            break;
        case kStomperState_Drop:
            SetGravityScale(kFlyingStomperGravity);
            SetBodyVelocity(GetBodyVelocity().x, kDropSpeed);
            m_pAnim->PlaySequence("idle", -1, 1.0f, true);
            if (gkEnv* screen = GetScreen()) screen->AddScreenWallsAt(kWallSides, 0.0f, 0.0f, 1.6f, 0);
            PlaySound(kFlyingStomperSound_Drop);
            break;
        case kStomperState_Rise:
            m_pAnim->SetSpeed(kFlyingStomperStrainSpeed);
            SetGravityScale(0.0f);
            if (m_pBody) m_pBody->SetCollisionFilter(0, kFlyingStomperMask_Level);
            PlaySound(kFlyingStomperSound_Intro);
            break;
        case kStomperState_LiftOff:
            m_pAnim->SetSpeed(kFlyingStomperStrainSpeed);
            SetGravityScale(0.0f);
            SetSweat(true);
            PlaySound(kFlyingStomperSound_SpinUp);
            break;
        case kStomperState_Fall:
            m_pAnim->SetSpeed(kFlyingStomperFallAnimSpeed);
            SetGravityScale(kFlyingStomperGravity);
            break;
        case kStomperState_Stomp: Stomp(); break;
        case kState_Death: {
            m_pAnim->SetSpeed(kFlyingStomperDeathAnimSpeed);
            m_combat.ClearAttackMask();
            StartHurtFlash(kFlyingStomperDeathTime, -1);
            SetBodyVelocity(0.0f, 0.0f);
            SetGravityScale(0.0f);
            RecordKill();
            const tbVector3 p = GetPosition();
            const int32 money = TakeMoneyValue();
            auto* death = new ExplodingDeath(GetEnv(), ExplodingDeath::Def(p, kFlyingStomperDeathTime)
                                                           .Drop(kDropItem, uint32(money > 0 ? money : 0))
                                                           .Box(tbVector3(), kBurstHalfWidth, kBurstHalfHeight)
                                                           .Bursts(kBurstCount, kBurstInterval));
            if (GetEnemyFlags() & kDropFlag_Second) {
                death->EnableGamePlusDrop();
            } else if (uint32(GetDropFlags()) & kDropFlag_Loot) {
                death->EnableLootDrop();
            }
            AddComponent(death, true);
            if (gkEnv* screen = GetScreen()) screen->RemoveScreenWalls(kWallSidesRemoved);
            break;
        }
        default: EnemyEntity::OnEnterState(); break;
    }
}

void FlyingStomper::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kStomperState_Lurk:
            if (t > kLurkTime) m_state.SetState(kStomperState_Drop);
            break;
        case kStomperState_Drop:
            if (m_state.GetPreviousState() == kStomperState_Lurk) {
                if (t > kIntroDropTime) m_state.SetState(kStomperState_Rise);
            } else if (m_pBody && m_pBody->IsOnGround()) {
                m_state.SetState(kStomperState_Stomp);
            }
            break;
        case kStomperState_Rise: {
            const f32 top = m_altCampaign ? kFlyingStomperAltRiseTop : kFlyingStomperRiseTop;
            f32 vy = GetBodyVelocity().y;
            if (t <= kFlyingStomperRiseRampTime) {
                vy += m_state.GetDeltaTime() * (m_altCampaign ? kAltRiseAcceleration : kRiseAcceleration);
                if (vy > top) vy = top;
            } else {
                SetSweat(true);
                vy = (1.0f - (t - kFlyingStomperRiseRampTime) / (kFlyingStomperRiseTime - kFlyingStomperRiseRampTime)) *
                     top;
            }
            SetBodyVelocity(GetBodyVelocity().x, vy);
            if (t > kFlyingStomperRiseTime) m_state.SetState(kStomperState_Drop);
            break;
        }
        case kStomperState_LiftOff: {
            FlipWhenBlocked();
            const f32 vy = (m_altCampaign && t >= kAltLevelOffTime) ? 0.0f : kLiftOffSpeedY;
            SetBodyVelocity(m_state.GetProgress(1.0f, 0.0f) * kLiftOffSpeedX * m_direction, vy);
            if (t > kLiftOffTime) m_state.SetState(kStomperState_Fall);
            break;
        }
        case kStomperState_Fall:
            FlipWhenBlocked();
            SetBodyVelocity(kFallSpeedX * m_direction, GetBodyVelocity().y);
            if (m_pBody && m_pBody->IsOnGround()) m_state.SetState(kStomperState_Stomp);
            break;
        case kStomperState_Stomp:
            FlipWhenBlocked();
            if (t > kStompTime) m_state.SetState(kStomperState_LiftOff);
            break;
        case kState_Death:
            if (m_state.PassedTime(kDeathCry1) || m_state.PassedTime(kDeathCry2) || m_state.PassedTime(kDeathCry3)) {
                PlaySound(kFlyingStomperSound_Cry);
            }
            if (m_state.PassedTime(kDeathCry3)) PlaySound(kFlyingStomperSound_Explode);
            if (GetHurtFlashTime() <= 0.0f) SetFlag(0);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void FlyingStomper::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    if (left == kStomperState_Rise || left == kStomperState_LiftOff) SetSweat(false);
    EnemyEntity::OnExitState();
}
