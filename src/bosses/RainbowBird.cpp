#include "bosses/RainbowBird.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/RainbowBirdProjectile.h"
#include "combat/AttackData.h"
#include "effects/ExplodingDeath.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/InfiniteSlashObject.h"
#include "objects/RainbowBridge.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

enum RainbowBirdSound : int32 {
    kRainbowBirdSound_Die = 224,
    kRainbowBirdSound_Screech = 225,
    kRainbowBirdSound_Barf = 369,
    kRainbowBirdSound_Shot = 816,
    kRainbowBirdSound_Swoop = 817,
};

const tbVector3 kRainbowBirdSpriteOffset(0.0f, -0.8f, 2.0f);
const tbVector3 kRainbowBirdBarfOffset(0.0f, -1.6f, -1.2f);
constexpr uint32 kRainbowBirdFlags = 0xC01C;
constexpr int32 kRainbowBirdCullMode = 2;
constexpr f32 kRainbowBirdHomeRise = 4.8f;
constexpr f32 kRainbowBirdWallHeight = 500.0f, kRainbowBirdTopWall = 32.0f;
constexpr int32 kRainbowBirdMaxSlashTargets = 50;
constexpr f32 kRainbowBirdGuardHalf = 5.6f, kRainbowBirdGuardHalfStrafe = 4.4f;
constexpr f32 kRainbowBirdJitter = 4.0f;
constexpr uint32 kRainbowBirdCurve_InQuad = 0, kRainbowBirdCurve_OutQuad = 1, kRainbowBirdCurve_InOutQuad = 2,
                 kRainbowBirdCurve_OutCubic = 5;
constexpr f32 kRainbowBirdSwoopTime = 2.7f, kRainbowBirdFireSwoopTime = 2.8f, kRainbowBirdSwoopRise = 3.2f,
              kRainbowBirdSwoopScatter = 8.0f;
constexpr f32 kRainbowBirdFireSwoopAim = 4.8f, kRainbowBirdFireSwoopReach = 0.65f, kRainbowBirdFireSwoopClimbX = 19.2f,
              kRainbowBirdFireSwoopClimbY = 9.6f;
constexpr f32 kRainbowBirdFireballPause = 0.05f;
constexpr tbVector3 kRainbowBirdShotPoint(4.0f, 0.8f, 0.0f);
constexpr f32 kRainbowBirdLargeBallSpeed = 10.0f;
constexpr tbVector3 kRainbowBirdClusterVelocity(20.0f, 5.0f, 0.0f), kRainbowBirdClusterAcceleration(0.0f, -40.0f, 0.0f);
constexpr f32 kRainbowBirdShotIntervalMin = 0.4f, kRainbowBirdShotIntervalMax = 0.5f;
constexpr f32 kRainbowBirdDipTime = 0.75f, kRainbowBirdDipBack = 1.6f, kRainbowBirdDipDrop = 4.6f;
constexpr f32 kRainbowBirdStrafeReach = 32.0f, kRainbowBirdStrafeTime = 2.3f, kRainbowBirdReturnTime = 0.8f,
              kRainbowBirdIdleTime = 1.0f;
constexpr f32 kRainbowBirdKnockReach = 12.8f, kRainbowBirdKnockBrake = 20.0f, kRainbowBirdRiseGravity = -60.0f;
constexpr f32 kRainbowBirdLanternNear = 4.0f, kRainbowBirdLanternFar = 8.0f;
constexpr f32 kRainbowBirdPlatformLife = 4.0f, kRainbowBirdPlatformShortLife = 0.5f,
              kRainbowBirdPlatformCutLife = 0.25f, kRainbowBirdPlatformLongLife = 5.0f;
constexpr f32 kRainbowBirdRoomOverrun = 13.6f, kRainbowBirdRoomOverhang = 2.0f;
constexpr f32 kRainbowBirdBarfDrop = 2.4f, kRainbowBirdBarfEndDrop = 2.0f, kRainbowBirdBarfNear = 4.0f,
              kRainbowBirdBarfFar = 5.0f, kRainbowBirdBarfSpriteX = 5.8f;
constexpr f32 kRainbowBirdStunLongest = 8.0f, kRainbowBirdStunBare = 4.0f, kRainbowBirdStunCut = 2.5f,
              kRainbowBirdStunOffScreen = 1.0f;
constexpr f32 kRainbowBirdStunOutroTime = 2.0f, kRainbowBirdStunScreechTime = 0.11f,
              kRainbowBirdStunRecoverDamage = 3.0f;
constexpr f32 kRainbowBirdStopSpeed = 0.2f;
constexpr f32 kRainbowBirdOnScreenMargin = 4.8f, kRainbowBirdHitScreenMargin = 6.4f;
constexpr f32 kRainbowBirdBlinkGrace = 0.5f;
constexpr uint64 kRainbowBirdHitFlag_Forced = 0x400;
constexpr f32 kRainbowBirdDeathFlash = 1.8f;
constexpr f32 kRainbowBirdDeathEdge = 3.2f;
constexpr uint32 kRainbowBirdLootFlag = 0x10, kRainbowBirdNoLootFlag = 0x40;
enum RainbowBirdAttackType : int32 {
    kRainbowBirdAttack_DownThrust = 4,
    kRainbowBirdAttack_Dash = 27,
    kRainbowBirdAttack_Blink = 28
};

}  // namespace

f32 RainbowBird::PlatformLife(f32 life, f32 stunDamage, f32 maxHealth, f32 stunTime) {
    if (life > kRainbowBirdPlatformCutLife && life < kRainbowBirdPlatformLongLife && stunDamage >= maxHealth * 0.25f)
        return kRainbowBirdPlatformCutLife;
    if (life >= kRainbowBirdPlatformLongLife && stunTime <= kRainbowBirdStunBare &&
        stunDamage <= kRainbowBirdStunRecoverDamage)
        return kRainbowBirdPlatformLife;
    return life;
}

bool RainbowBird::StunEnds(f32 t, bool platformLeft, f32 stunDamage, f32 maxHealth, bool onScreen) {
    if (!onScreen) return t > kRainbowBirdStunOffScreen;
    return t > kRainbowBirdStunLongest || (t > kRainbowBirdStunBare && !platformLeft) ||
           (stunDamage >= maxHealth * 0.25f && t > kRainbowBirdStunCut);
}

RainbowBird::RainbowBird(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetBoss(true);
    SetCullMode(kRainbowBirdCullMode);
    m_state.SetState(kState_Idle);
    SetPalette(kPalette);
    MakeSprite(kBundle, kRainbowBirdSpriteOffset);
    // The stream is mirrored on its own, so it follows the bird's place only.
    m_pRainbowAnim = PickupUtil::AddSprite(this, kRainbowBundle, kRainbowBirdSpriteOffset + kRainbowBirdBarfOffset);
    m_pRainbowAnim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_pRainbowAnim->SetVisible(false);
    m_combat.Init(env, m_pAnim, kHealth, 2, 1);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetDamage(2.0f);
    AddEnemyFlags(kRainbowBirdFlags);
    InitPhysics();
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_roomShape, position, true);
        m_roomCenter = m_roomShape.GetCenterRef();
    } else {
        m_roomShape = tbShape(position, 20.0f, 12.0f, 0.0f);
        m_roomCenter = position;
    }
    SetPosition(position + tbVector3(0.0f, kRainbowBirdHomeRise, 0.0f));
    m_home = m_pathPosition = GetPosition();
    if (facing.x < 0.0f) FaceLeft();
    if (gkEnv* screen = GetScreen()) {
        screen->AddScreenWallsAt(gkEnv::kWall_Left, 0.0f, kRainbowBirdWallHeight, 0.0f, 0);
        screen->AddScreenWallsAt(gkEnv::kWall_Right, 0.0f, kRainbowBirdWallHeight, 0.0f, 0);
        gkEnvRooms::WallsDef walls;
        walls.sides = gkEnv::kWall_Top;
        walls.yOffset = kRainbowBirdTopWall;
        screen->AddScreenWalls(walls);
    }
    m_baseAnimOffset = kRainbowBirdSpriteOffset;
}

RainbowBird::~RainbowBird() = default;

RainbowBridge* RainbowBird::GetPlatform() const {
    auto* platform = static_cast<RainbowBridge*>(m_platform.Get());
    // A platform that has faded out is gone for the bird even before the screen deletes it.
    return platform && !platform->IsFinished() && !platform->IsDestroyPending() ? platform : nullptr;
}

void RainbowBird::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

f32 RainbowBird::HealthFraction() const { return m_combat.GetHealth() / m_combat.GetMaxHealth(); }

tbVector3 RainbowBird::FarPerch() const {
    const f32 side = m_home.x >= GetPosition().x ? 1.0f : -1.0f;
    return m_home + tbVector3(m_sideOffset.x * side, m_sideOffset.y, 0.0f);
}

f32 RainbowBird::NearestPlayerX() const {
    gkEnv* screen = GetScreen();
    f32 best = m_home.x;
    f32 bestDistance = -1.0f;
    for (int32 i = 0; screen && i < screen->GetActiveCount(); ++i) {
        gkEnvPlayer* player = screen->GetActivePlayer(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const f32 d = std::fabs(actor->GetPosition().x - m_home.x);
        if (bestDistance < 0.0f || d < bestDistance) {
            bestDistance = d;
            best = actor->GetPosition().x;
        }
    }
    return best;
}

void RainbowBird::StartLeg(const tbVector3& from, const tbVector3& to, uint32 curveX, f32 timeX, uint32 curveY,
                           f32 timeY) {
    m_legStart = from;
    m_legEnd = to;
    for (tbTween* tween : {&m_tweenX, &m_tweenY}) {
        tween->m_begin = 0.0f;
        tween->m_change = 1.0f;
    }
    m_tweenX.Start(curveX, timeX > 0.0f ? timeX : 1.0f / 60.0f);
    m_tweenY.Start(curveY, timeY > 0.0f ? timeY : 1.0f / 60.0f);
}

bool RainbowBird::AdvanceLeg(f32 dt) {
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    m_pathPosition.x = m_legStart.x + (m_legEnd.x - m_legStart.x) * m_tweenX.m_value;
    m_pathPosition.y = m_legStart.y + (m_legEnd.y - m_legStart.y) * m_tweenY.m_value;
    return m_tweenX.m_progress >= 1.0f;
}

void RainbowBird::PickNextAttack() {
    m_nextAttack = AttackFor(m_attackCount);
    m_state.SetState(kState_Pause, true);
    ++m_attackCount;
}

void RainbowBird::Shoot(int32 kind, const tbVector3& velocity, const tbVector3& acceleration, bool hittable) {
    if (!GetEnv()) return;
    const tbVector3 at = GetPosition() + tbVector3(Ahead(kRainbowBirdShotPoint.x), kRainbowBirdShotPoint.y, 0.0f);
    auto* ball = new (std::nothrow) RainbowBirdProjectile(GetEnv(), at, velocity, kind, acceleration);
    if (!ball) return;
    ball->SetHittable(hittable);
    GetEnv()->AddActor(ball);
}

// --- Combat --------------------------------------------------------------------------------------

uint32 RainbowBird::GetHitFlags(const AttackData& attack) {
    if (m_combat.IsDead()) return 0;
    const int32 type = attack.GetType();
    const bool stunned = GetState() == kState_Stun;
    const tbVector3 at = GetPosition();
    const tbVector3& origin = attack.GetOrigin();
    if (type == kRainbowBirdAttack_Blink && stunned &&
        (m_state.GetTimeInState() < kRainbowBirdBlinkGrace || origin.y < at.y))
        return 0;
    if (!IsOnScreen(kRainbowBirdHitScreenMargin)) return 0;
    const bool forced = attack.HasFlags(kRainbowBirdHitFlag_Forced);
    if (type == kRainbowBirdAttack_DownThrust && !forced) return kHit_Jitter;
    f32 window = 2.0f;
    if (type == kRainbowBirdAttack_Dash) window = GetState() == kState_Strafe ? 3.2f : 2.5f;
    const bool inWindow = origin.y >= at.y - window || (stunned && origin.y > at.y - 2.8f);
    const bool faced = IsFacingLeft() ? origin.x <= at.x : origin.x >= at.x;
    if ((inWindow && faced) || forced) return EnemyEntity::GetHitFlags(attack);
    return kHit_Deflect;
}

void RainbowBird::OnDamaged(const AttackData& attack) {
    EnemyEntity::OnDamaged(attack);
    m_knockDirection = tbVector3(IsFacingRight() ? -1.0f : 1.0f, 1.0f, 1.0f);
    m_stunDamage += attack.GetDamageDealt();
    const int32 state = GetState();
    if (state != kState_Stun && state != kState_Return && !m_combat.IsDead()) m_state.SetState(kState_Stun);
}

void RainbowBird::OnInvulnerabilityHit(const AttackData& attack) {
    (void)attack;
    m_hitShakeTime = kHitFreeze;
}

// --- Slash targets -------------------------------------------------------------------------------

void RainbowBird::GuardSlashTargets() {
    if (!GetEnv()) return;
    tbActor* found[kRainbowBirdMaxSlashTargets] = {};
    const uint32 n = GetEnv()->FindActorsByType(kRainbowBirdMaxSlashTargets, found, kSlashTargetTypeKey);
    const f32 half = m_state.GetPreviousState() == kState_Strafe ? kRainbowBirdGuardHalfStrafe : kRainbowBirdGuardHalf;
    const tbShape box(GetPosition(), half, half, half);
    for (uint32 i = 0; i < n; ++i) {
        auto* lantern = dynamic_cast<InfiniteSlashObject*>(found[i]);
        if (lantern) lantern->SetBlinkSlashTarget(!box.Contains(lantern->GetPosition()));
    }
}

void RainbowBird::ReleaseSlashTargets() {
    m_guardSlashTargets = false;
    if (!GetEnv()) return;
    tbActor* found[kRainbowBirdMaxSlashTargets] = {};
    const uint32 n = GetEnv()->FindActorsByType(kRainbowBirdMaxSlashTargets, found, kSlashTargetTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        if (auto* lantern = dynamic_cast<InfiniteSlashObject*>(found[i])) lantern->SetBlinkSlashTarget(true);
    }
}

// --- States --------------------------------------------------------------------------------------

void RainbowBird::OnEnterState() {
    switch (GetState()) {
        case kState_Idle:
            Play("idle", -1);
            m_pathPosition = m_home + m_sideOffset;
            break;
        case kState_Stun: EnterStun(); break;
        case kState_Swoop: EnterSwoop(false); break;
        case kState_FireSwoop: EnterSwoop(true); break;
        case kState_Dip: {
            const tbVector3 at = GetPosition();
            StartLeg(at, tbVector3(at.x - Ahead(kRainbowBirdDipBack), at.y - kRainbowBirdDipDrop, at.z),
                     kRainbowBirdCurve_InOutQuad, kRainbowBirdDipTime, kRainbowBirdCurve_InOutQuad,
                     kRainbowBirdDipTime);
            break;
        }
        case kState_Strafe: {
            Play("idle", -1);
            const tbVector3 at = GetPosition();
            const f32 x = m_home.x > at.x ? m_home.x + kRainbowBirdStrafeReach : m_home.x - kRainbowBirdStrafeReach;
            StartLeg(at, tbVector3(x, at.y, m_home.z), kRainbowBirdCurve_InQuad, kRainbowBirdStrafeTime,
                     kRainbowBirdCurve_InQuad, kRainbowBirdStrafeTime);
            FaceTowardX(x);
            m_shotTimer = 0.0f;
            break;
        }
        case kState_Return: {
            Play("flap", 1);
            const tbVector3 at = GetPosition();
            const f32 side = m_home.x <= at.x ? 1.0f : -1.0f;
            tbVector3 end = m_home + tbVector3(m_sideOffset.x * side, m_sideOffset.y, 0.0f);
            end.y += tbRandom::Float(kRainbowBirdSwoopScatter);
            StartLeg(at, end, kRainbowBirdCurve_InQuad, kRainbowBirdReturnTime, kRainbowBirdCurve_InQuad,
                     kRainbowBirdReturnTime);
            break;
        }
        case kState_Pause: break;
        case kState_Death: EnterDeath(); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void RainbowBird::OnExitState() {
    // The component has already switched: the state being left is the previous one.
    if (m_state.GetPreviousState() == kState_Stun) {
        m_velocity = m_acceleration = tbVector3();
        return;
    }
    EnemyEntity::OnExitState();
}

void RainbowBird::EnterSwoop(bool fire) {
    Play(fire ? "flap" : "idle", fire ? 1 : -1);
    if (m_pAnim) m_pAnim->SetSpeed(1.0f);
    m_pathOffset = tbVector3();
    tbVector3 start = GetPosition();
    tbVector3 end = FarPerch();
    if (!fire) end.y += kRainbowBirdSwoopRise;
    if (FromOtherSide(m_attackCount, HealthFraction())) {
        const f32 x = start.x;
        start.x = end.x;
        end.x = x;
        m_pathPosition = start;
        SetPosition(start);
    }
    end.y += tbRandom::Float(kRainbowBirdSwoopScatter);
    m_secondTarget = end;
    f32 px = NearestPlayerX();
    if (fire) px = std::fmax(m_home.x - kRainbowBirdFireSwoopAim, std::fmin(px, m_home.x + kRainbowBirdFireSwoopAim));
    const f32 span = std::fabs(end.x - start.x);
    f32 r = span > 0.0f ? std::fabs(px - start.x) / span : 0.0f;
    if (fire) r *= kRainbowBirdFireSwoopReach;
    m_legTotalTime = fire ? kRainbowBirdFireSwoopTime : kRainbowBirdSwoopTime;
    m_firstLegTime = m_legTotalTime * r;
    if (fire) {
        m_fireballPause = 0.0f;
        m_secondTarget = tbVector3(
            start.x <= m_home.x ? m_home.x - kRainbowBirdFireSwoopClimbX : m_home.x + kRainbowBirdFireSwoopClimbX,
            m_home.y + kRainbowBirdFireSwoopClimbY, m_home.z);
    }
    tbVector3 first = end;
    first.x = start.x + r * (end.x - start.x);
    first.y = m_home.y;
    StartLeg(start, first, kRainbowBirdCurve_InQuad, m_firstLegTime, kRainbowBirdCurve_InOutQuad, m_firstLegTime);
    FaceTowardX(first.x);
    m_secondLeg = false;
}

void RainbowBird::UpdateSwoop(f32 dt) {
    if (m_state.PassedTime(0.3f)) PlaySound(kRainbowBirdSound_Swoop);
    if (!AdvanceLeg(dt)) return;
    if (!m_secondLeg) {
        m_secondLeg = true;
        const f32 rest = m_legTotalTime - m_firstLegTime;
        StartLeg(GetPosition(), m_secondTarget, kRainbowBirdCurve_OutQuad, rest, kRainbowBirdCurve_InOutQuad,
                 rest * 0.9f);
        AdvanceLeg(1.0f / 60.0f);
        return;
    }
    PickNextAttack();
}

void RainbowBird::UpdateFireSwoop(f32 dt) {
    if (m_state.PassedTime(0.3f)) PlaySoundPitched(kRainbowBirdSound_Screech, -1.0f, 0.05f);
    if (AnimEnded()) Play("flap", -1);
    if (m_fireballPause > 0.0f) {
        m_fireballPause -= dt;
        return;
    }
    if (!AdvanceLeg(dt)) return;
    if (!m_secondLeg) {
        m_secondLeg = true;
        Play("fireballShoot", 1);
        Shoot(RainbowBirdProjectile::kKind_Large, tbVector3(Ahead(kRainbowBirdLargeBallSpeed), 0.0f, 0.0f), tbVector3(),
              false);
        m_fireballPause = kRainbowBirdFireballPause;
        const f32 rest = m_legTotalTime - m_firstLegTime;
        StartLeg(GetPosition(), m_secondTarget, kRainbowBirdCurve_OutCubic, rest, kRainbowBirdCurve_InOutQuad, rest);
        PlaySound(kRainbowBirdSound_Shot);
        return;
    }
    m_state.SetState(kState_Dip, true);
}

void RainbowBird::EnterStun() {
    m_stunDamage = 0.0f;
    PlaySound(kRainbowBirdSound_Screech);
    m_velocity = m_acceleration = tbVector3();
    Play("stunnedIntro", 1, 1.0f, true);
    m_pRainbowAnim->SetVisible(true);
    m_pRainbowAnim->PlaySequence("barfIntro", 1, 1.0f, true);
    const tbVector3 at = GetPosition();
    tbVector3 target = at + m_knockDirection * kRainbowBirdKnockReach;
    if (m_state.GetPreviousState() != kState_Strafe && GetEnv()) {
        // A lantern just ahead of the knock holds it short, so the hero can still reach it.
        tbActor* found[kRainbowBirdMaxSlashTargets] = {};
        const uint32 n = GetEnv()->FindActorsByType(kRainbowBirdMaxSlashTargets, found, kSlashTargetTypeKey);
        for (uint32 i = 0; i < n; ++i) {
            const f32 d = std::fabs(found[i]->GetPosition().x - at.x);
            if (d > kRainbowBirdLanternNear && d < kRainbowBirdLanternFar) {
                target = target - m_knockDirection * ((2.2f - (d - kRainbowBirdLanternNear) * 0.25f) * 1.6f);
                break;
            }
        }
    }
    RainbowBridge* platform = GetEnv() ? new (std::nothrow) RainbowBridge(GetEnv(), at) : nullptr;
    if (platform) {
        platform->Update(m_state.GetDeltaTime());
        platform->SetLifetime(kRainbowBirdPlatformLife);
    }
    const tbVector3 lo = m_roomShape.GetMin(), hi = m_roomShape.GetMax();
    if (target.x < lo.x) {
        if (target.x <= lo.x - kRainbowBirdRoomOverrun) {
            if (platform) platform->SetLifetime(kRainbowBirdPlatformShortLife);
        } else {
            target.x = lo.x - kRainbowBirdRoomOverhang;
        }
    } else if (target.x > hi.x) {
        if (target.x >= hi.x + kRainbowBirdRoomOverrun) {
            if (platform) platform->SetLifetime(kRainbowBirdPlatformShortLife);
        } else {
            target.x = hi.x + kRainbowBirdRoomOverhang;
        }
    }
    m_acceleration.x = -m_knockDirection.x * kRainbowBirdKnockBrake;
    // Launched toward the target and braked to a stop about there.
    const f32 dx = target.x - at.x;
    m_velocity.x = (dx >= 0.0f ? 1.0f : -1.0f) * std::sqrt(2.0f * kRainbowBirdKnockBrake * std::fabs(dx));
    m_barfHeight = m_roomCenter.y;
    if (at.y < m_barfHeight) {
        m_acceleration.y = kRainbowBirdRiseGravity;
        m_velocity.y = std::sqrt(2.0f * -kRainbowBirdRiseGravity * (m_barfHeight - at.y));
    } else {
        m_barfHeight = at.y;
    }
    m_platform.Set(platform);
    if (platform) {
        const f32 y0 = m_barfHeight - kRainbowBirdBarfDrop;
        if (m_knockDirection.x < 0.0f) {
            platform->SetMinCorner(tbVector3(at.x + Ahead(kRainbowBirdBarfNear), y0, 0.0f), false);
        } else {
            platform->SetMaxCorner(tbVector3(at.x + Ahead(kRainbowBirdBarfFar), y0 - kRainbowBirdBarfEndDrop, 0.0f),
                                   false);
        }
        GetEnv()->AddActor(platform);
    }
    if (m_velocity.x > 0.0f) {
        FaceLeft();
    } else if (m_velocity.x < 0.0f) {
        FaceRight();
    }
    const bool left = IsFacingLeft();
    m_pRainbowAnim->SetOffset(tbVector3(left ? -kRainbowBirdBarfSpriteX : kRainbowBirdBarfSpriteX,
                                        m_pRainbowAnim->GetOffset().y, m_pRainbowAnim->GetOffset().z));
    m_pRainbowAnim->SetScale(tbVector3(left ? 1.0f : -1.0f, 1.0f, 1.0f));
}

void RainbowBird::UpdateStun(f32 dt) {
    (void)dt;
    const f32 t = m_state.GetTimeInState();
    if (m_state.PassedTime(kRainbowBirdStunScreechTime)) PlaySound(kRainbowBirdSound_Barf);
    if (m_pRainbowAnim->GetLoopsRemaining() == 0 && !m_pRainbowAnim->IsPlaying("barfOutro"))
        m_pRainbowAnim->PlaySequence("barf", -1, -1.0f, true);
    const tbVector3 at = GetPosition();
    const f32 y0 = m_barfHeight - kRainbowBirdBarfDrop;
    RainbowBridge* platform = GetPlatform();
    if (platform) {
        // The free end follows the beak.
        if (m_knockDirection.x <= 0.0f) {
            platform->SetMaxCorner(tbVector3(at.x + Ahead(kRainbowBirdBarfNear), y0 - kRainbowBirdBarfEndDrop, 0.0f),
                                   true);
        } else {
            platform->SetMinCorner(tbVector3(at.x + Ahead(kRainbowBirdBarfFar), y0, 0.0f), true);
        }
        const f32 life = platform->GetLifetime();
        const f32 next = PlatformLife(life, m_stunDamage, m_combat.GetMaxHealth(), t);
        if (next != life) platform->SetLifetime(next);
    }
    if (m_velocity.y <= 0.0f) m_velocity.y = m_acceleration.y = 0.0f;
    const bool sameWay = (m_velocity.x >= 0.0f) == (m_acceleration.x >= 0.0f);
    if (std::fabs(m_velocity.x) <= kRainbowBirdStopSpeed || sameWay) m_velocity.x = m_acceleration.x = 0.0f;
    if (m_state.PassedTime(kRainbowBirdStunOutroTime)) {
        Play("stunned", -1);
        if (m_pRainbowAnim->IsPlaying("barf")) m_pRainbowAnim->PlaySequence("barfOutro", 1, 1.0f, true);
    }
    const bool onScreen = IsOnScreen(kRainbowBirdOnScreenMargin);
    if (StunEnds(t, platform != nullptr, m_stunDamage, m_combat.GetMaxHealth(), onScreen)) LeaveStun();
}

void RainbowBird::LeaveStun() {
    m_pRainbowAnim->SetVisible(false);
    m_platform.Set(nullptr);
    m_state.SetState(kState_Return);
    m_velocity = m_acceleration = tbVector3();
}

void RainbowBird::EnterDeath() {
    ReleaseSlashTargets();
    m_combat.SetDead(true);
    m_combat.ClearAttackMask();
    Play("stunned", -1);
    m_velocity = m_acceleration = tbVector3();
    StartHurtFlash(kRainbowBirdDeathFlash);
    RecordKill();
    f32 x = GetPosition().x;
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        x = std::fmax(view.GetMin().x + kRainbowBirdDeathEdge, std::fmin(x, view.GetMax().x - kRainbowBirdDeathEdge));
    }
    const int32 money = TakeMoneyValue();
    auto* death = new (std::nothrow) ExplodingDeath(
        GetEnv(), ExplodingDeath::Def(tbVector3(x, GetPosition().y, GetPosition().z), kRainbowBirdDeathFlash)
                      .Drop(3, uint32(money > 0 ? money : 0))
                      .Box(tbVector3(0.0f, 3.0f, 0.0f), 3.0f, 2.0f)
                      .Bursts(5.0f, 1.0f));
    if (death) {
        if ((GetDeathFlags() & kRainbowBirdLootFlag) && !(GetDeathFlags() & kRainbowBirdNoLootFlag))
            death->EnableLootDrop();
        AddComponent(death, true);
    }
    PlaySound(kRainbowBirdSound_Die);
    if (gkEnv* screen = GetScreen()) screen->RemoveScreenWalls(gkEnv::kWall_Right);
}

void RainbowBird::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    m_velocity += m_acceleration * (dt * 0.5f);
    m_pathPosition += m_velocity * dt;
    m_velocity += m_acceleration * (dt * 0.5f);
    SetPosition(m_pathPosition + m_pathOffset);
    if (m_hitShakeTime > 0.0f) {
        // A blocked hit freezes the flight while the sprite jitters.
        if (m_pAnim) {
            m_pAnim->SetOffset(m_baseAnimOffset + tbVector3(tbRandom::Range(-1.0f, 1.0f) * kRainbowBirdJitter * 0.1f,
                                                            tbRandom::Range(-1.0f, 1.0f) * kRainbowBirdJitter * 0.1f,
                                                            0.0f));
        }
        m_hitShakeTime -= dt;
        return;
    }
    if (m_pAnim) m_pAnim->SetOffset(m_baseAnimOffset);
    if (m_guardSlashTargets) GuardSlashTargets();
    if (gkEnv* screen = GetScreen()) m_pRainbowAnim->GetRenderObject().m_paletteCyclePhase = screen->GetPaletteClock();
    if (m_pRainbowAnim->IsPlaying("barfOutro") && m_pRainbowAnim->GetLoopsRemaining() == 0)
        m_pRainbowAnim->SetVisible(false);
    const f32 t = m_state.GetTimeInState();
    switch (GetState()) {
        case kState_Idle:
            if (t > kRainbowBirdIdleTime) PickNextAttack();
            break;
        case kState_Stun: UpdateStun(dt); break;
        case kState_Swoop: UpdateSwoop(dt); break;
        case kState_FireSwoop: UpdateFireSwoop(dt); break;
        case kState_Dip:
            if (AdvanceLeg(dt)) m_state.SetState(kState_Strafe);
            break;
        case kState_Strafe:
            if (m_shotTimer > 0.0f) {
                m_shotTimer -= dt;
            } else {
                m_shotTimer = tbRandom::Range(kRainbowBirdShotIntervalMin, kRainbowBirdShotIntervalMax);
                Play("fireballShoot", 1, 2.0f, true);
                Shoot(RainbowBirdProjectile::kKind_Cluster,
                      tbVector3(Ahead(kRainbowBirdClusterVelocity.x), kRainbowBirdClusterVelocity.y, 0.0f),
                      kRainbowBirdClusterAcceleration, true);
                PlaySound(kRainbowBirdSound_Shot);
            }
            if (AnimEnded()) Play("idle", -1);
            if (AdvanceLeg(dt)) PickNextAttack();
            break;
        case kState_Return:
            if (AnimEnded()) Play("idle", -1);
            if (AdvanceLeg(dt)) PickNextAttack();
            break;
        case kState_Pause:
            if (t > PauseFor(HealthFraction())) m_state.SetState(m_nextAttack, true);
            break;
        case kState_Death:
            if (GetHurtFlashTime() <= 0.0f) SetFlag(kFlag_DestroyPending);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
