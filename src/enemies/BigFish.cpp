#include "enemies/BigFish.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "pickups/PickupUtil.h"
#include "player/WaterLayer.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kBigFishSpriteOffset(0.0f, 0.0f, 2.0f);
constexpr f32 kPassThroughDepth = -0.5f;
constexpr uint32 kBigFishCategory = kPhysCategory_Enemy, kBigFishLevelMask = kPhysCategory_Level;
constexpr f32 kBigFishHealth = 6.0f, kBigFishTouchDamage = 4.0f, kBigFishKingTouchDamage = 2.0f;
constexpr uint32 kFishFlags = 0x8418;
constexpr tbVector3 kBigFishListenerHalf(0.1f, 0.1f, 1.0f);
constexpr tbVector3 kBigFishBoundsProbe(0.09f, 0.09f, 0.1f);
constexpr tbVector3 kSurfaceProbe(1.35f, 1.35f, 1.5f);
constexpr f32 kLevelWithTarget = 1.0f;
constexpr f32 kBigFishViewMargin = 1.6f;
constexpr f32 kBigFishEdgeProbe = 0.1f, kBigFishEdgeMargin = 8.0f;
constexpr f32 kBoundsLead = 2.0f;
constexpr f32 kLeapKeep = 0.6f, kLeapBase = 16.0f, kLeapSpreadMin = 2.0f, kLeapSpreadMax = 6.0f;
constexpr f32 kBigFishSplashVolume = 0.7f;
constexpr f32 kFlopSpeedX = 8.0f, kFlopSpeedYMin = 5.0f, kFlopSpeedYMax = 25.0f;
constexpr f32 kBigFishAimSpeedMin = 10.0f, kBigFishAimSpeedMax = 12.0f;
constexpr f32 kBigFishAimTime = 0.5f, kBigFishAimResetBelow = -0.5f;
constexpr f32 kFlopWaitMin = 0.05f, kFlopWaitMax = 0.2f;
constexpr f32 kBigFishKnockSettle = 0.1f;
constexpr f32 kBigFishDeathFlash = 1.8f, kBigFishDeathHalfWidth = 3.0f, kBigFishDeathHalfHeight = 2.0f,
              kBigFishDeathBursts = 5.0f, kBigFishDeathInterval = 1.0f;
constexpr int32 kBigFishDeathDrop = -2;
constexpr f32 kPuffSpacing = 1.6f, kPuffRaise = 0.8f;
constexpr int32 kBigFishPuffEffect = 0;
constexpr f32 kSpinKnockSpeed = 25.0f;
enum BigFishSound : int32 {
    kBigFishSound_Die = 91,
    kBigFishSound_Scratch = 222,
    kBigFishSound_Roar = 225,
    kBigFishSound_Swipe = 248,
    kBigFishSound_SplashIn = 437,
    kBigFishSound_SplashOut = 438,
};

/// Each of the three is set to 0 when it points the way `sign` names (0 counts on both sides).
void StopToward(f32 sign, f32& a, f32& b, f32& c) {
    const auto stop = [sign](f32& v) {
        if (sign > 0.0f ? v >= 0.0f : v <= 0.0f) v = 0.0f;
    };
    stop(a);
    stop(b);
    stop(c);
}

}  // namespace

BigFish::BigFish(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    m_turnDelay = 0.0f;
    m_state.SetState(kFish_Swim);
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, kBigFishSpriteOffset);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 0.0f, 0, kBigFishCategory)) {
        body->SetCollisionFilter(kBigFishCategory, kBigFishLevelMask);
    }
    m_wind.SetTarget(m_pBody, 0.9f, 0.9f, 1.0f);
    AddComponent(&m_wind, false);
    m_combat.Init(env, anim, kBigFishHealth, 2, 1);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetDamage(g_saveSlot.uPlayerType == kPlayerType_Zova ? kBigFishKingTouchDamage
                                                                                  : kBigFishTouchDamage);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    if (gkEnv* screen = GetScreen()) {
        m_waterListener = new (std::nothrow)
            WaterListener(screen, this, m_pBody, kBigFishListenerHalf, WaterListener::kOption_Splashes);
        if (m_waterListener) AddComponent(m_waterListener, true);
    }
    SetCullModeFromSpawn();
    m_combat.SetRoundUpDamage(true);
    AddEnemyFlags(kFishFlags);
    if (spawnPoint && spawnPoint->HasProperty("PIT_IMMUNITY")) AddEnemyFlags(kEnemyFlag_HazardProof);
    SetCullMode(kCull_OnAreaChange);
    if (extent.x < 0.0f) FaceLeft();
    InitPhysics();
    if (spawnPoint && spawnPoint->HasProperty("USE_COLLISION")) m_passThrough = false;
    if (m_passThrough) {
        if (m_pBody) m_pBody->SetCollisionFilter(kBigFishCategory, 0);
        anim->SetOffset(tbVector3(kBigFishSpriteOffset.x, kBigFishSpriteOffset.y, kPassThroughDepth));
    }
}

BigFish::~BigFish() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_wind);
}

uint32 BigFish::GetHitFlags(const AttackData& attack) {
    switch (attack.GetType()) {
        case 6: return 1;
        case 28: return m_state.GetState() == kState_Death ? 10 : 1;
        case 31:
        case 39: return 11;
        case 29: return 0;
        default: return 10;
    }
}

void BigFish::OnInvulnerabilityHit(const AttackData& attack) {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    const tbVector3& k = attack.GetKnockbackDir();
    tbVector3 v = body->GetVelocity();
    if (attack.GetType() == 34) {
        body->m_acceleration.x = 0.0f;
        v.x = k.x * kSpinKnockSpeed;
        v.y = k.y * std::fabs(v.y) * 0.5f;
    } else {
        v.x = k.x * std::fabs(v.x) * 0.75f;
        v.y = k.y * std::fabs(v.y) * 0.5f;
        // A blow never leaves the fish drifting slower than the floor speed.
        if (v.x >= 0.0f && v.x < kMinKnockSpeed) {
            v.x = kMinKnockSpeed;
        } else if (v.x < 0.0f && v.x > -kMinKnockSpeed) {
            v.x = -kMinKnockSpeed;
        }
    }
    body->SetVelocity(v);
}

tbPhysicsComponentBox2D* BigFish::FindWater(const tbVector3& half) const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return nullptr;
    tbShapeQuery query;
    world->QueryShapeInto(query, tbShape(GetPosition(), half.x, half.y, half.z), WaterListener::kWaterMask, false,
                          false, 0);
    return query.m_count > 0 ? query.m_found[0] : nullptr;
}

bool BigFish::ApplyLimits(f32 dt) {
    if (m_turnDelay > 0.0f) m_turnDelay -= dt;
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return false;
    const tbVector3 half = body->GetHalfExtents();
    if (m_floorY == 0.0f) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera) m_floorY = camera->GetBoundsOverride().GetMin().y + half.y;
    }
    if (m_trackWater) {
        if (tbPhysicsComponentBox2D* water = FindWater(kBigFishBoundsProbe)) {
            const tbVector3 centre = water->GetPosition(), extent = water->GetHalfExtents();
            m_maxX = centre.x + extent.x - half.x;
            m_minX = centre.x - extent.x + half.x;
            m_floorY = std::max(m_floorY, centre.y - extent.y + half.y);
        }
    }
    const tbVector3 at = GetPosition();
    tbVector3 v = body->GetVelocity();
    tbVector3 move = body->GetMovement();
    bool held = false;
    if (m_maxX != 0.0f && at.x >= m_maxX) {
        held = true;
        StopToward(1.0f, body->m_acceleration.x, v.x, move.x);
    }
    if (m_minX != 0.0f && at.x <= m_minX) {
        held = true;
        StopToward(-1.0f, body->m_acceleration.x, v.x, move.x);
    }
    if (m_floorY != 0.0f && at.y <= m_floorY) StopToward(-1.0f, body->m_acceleration.y, v.y, move.y);
    body->SetVelocity(v);
    body->SetMovement(move);
    return held;
}

void BigFish::UpdateSwim(f32 dt, bool held) {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    if (!m_waterListener || !m_waterListener->IsInWater()) {
        m_state.SetState(kFish_Leap);
        return;
    }
    const tbVector3 fromTarget = GetVectorFromTarget();
    const tbVector3 at = GetPosition();
    m_surfaced = false;
    bool dive = true;
    tbPhysicsComponentBox2D* water = FindWater(kSurfaceProbe);
    const f32 top = water ? water->GetPosition().y + water->GetHalfExtents().y : 0.0f;
    if (water && top - at.y <= kSurfaceDepth) {
        tbVector3 v = body->GetVelocity();
        if (fromTarget.y <= kLevelWithTarget && !(v.y < 0.0f && body->m_acceleration.y < 0.0f)) {
            body->m_acceleration.y = 0.0f;
            v.y = 0.0f;
            body->SetVelocity(v);
        }
        if (dt != 0.0f) {
            MoveByVelocity(tbVector3(0.0f, (top - kSurfaceDepth - at.y) / dt + kSurfaceRise, 0.0f));
            if (const WaterLayer* layer = WaterLayer::FindByBody(water)) {
                MoveByVelocity(tbVector3(0.0f, layer->GetDisplacement().y / dt, 0.0f));
            }
        }
        m_surfaced = true;
        dive = fromTarget.y > 0.0f;
    }
    if (dive) {
        body->m_acceleration.y = fromTarget.y >= 0.0f ? -kDiveAcceleration : kDiveAcceleration;
        tbVector3 v = body->GetVelocity();
        v.y = std::min(std::max(v.y, -kDiveSpeedCap), kDiveSpeedCap);
        body->SetVelocity(v);
    }

    // Turning: in this state the delay runs down at twice the rate.
    m_turnDelay -= dt;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && (camera->IsLeftOfView(at.x, kBigFishViewMargin, 1.0f, false) ||
                   camera->IsRightOfView(at.x, kBigFishViewMargin, 1.0f, false))) {
        FaceScreenCenter();
    } else if (m_turnDelay <= 0.0f) {
        const bool wall = body->IsTouchingAnyWall() || held;
        const bool edge = camera && !IsFacingX(GetCameraPosition().x) &&
                          IsPastScreenEdge(body->m_acceleration.x > 0.0f ? kBigFishEdgeProbe : -kBigFishEdgeProbe,
                                           kBigFishEdgeMargin);
        if (wall || edge) {
            if (wall) {
                body->m_acceleration.x = 0.0f;
                tbVector3 v = body->GetVelocity();
                v.x = 0.0f;
                body->SetVelocity(v);
            }
            FlipFacing();
            m_turnDelay = kTurnDelay;
        }
    }

    m_biteCooldown -= dt;
    m_biteTime -= dt;
    if (m_biteTime <= 0.0f) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    m_leapCooldown -= dt;
    if (m_leapCooldown <= 0.0f && IsFacingTarget() && IsTargetInRangeX(kLeapRangeX, false) && m_surfaced) {
        m_state.SetState(kFish_Leap);
    } else if (m_biteCooldown <= 0.0f && m_biteTime <= 0.0f && IsFacingTarget() &&
               IsTargetInRangeX(kBiteRangeX, false) && IsTargetInRangeY(kBiteRangeY)) {
        m_biteCooldown = kBiteCooldown;
        m_biteTime = kBiteTime;
        m_pAnim->PlaySequence("bite", -1, 1.0f, false);
        PlaySound(kBigFishSound_Swipe);
    }
    body->m_acceleration.x = ApplyFacing(kThrust);
    tbVector3 v = body->GetVelocity();
    v.x = std::min(std::max(v.x, -kSwimSpeedCap), kSwimSpeedCap);
    if (IsLeavingCameraBounds(ApplyFacing(kBoundsLead))) v.x = 0.0f;
    body->SetVelocity(v);
}

void BigFish::UpdateLeap() {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    body->m_acceleration.y = kLeapGravity;
    const bool inWater = m_waterListener && m_waterListener->IsInWater();
    if (inWater && body->GetVelocity().y <= 0.0f) {
        m_leapCooldown = kLeapCooldown;
        PlaySound(kBigFishSound_SplashIn, kBigFishSplashVolume);
        m_state.SetState(kFish_Swim);
    } else if (!inWater && body->IsOnGround()) {
        m_state.SetState(kFish_Flop);
    }
    if (IsLeavingCameraBounds(ApplyFacing(kBoundsLead))) {
        tbVector3 v = body->GetVelocity();
        v.x = 0.0f;
        body->SetVelocity(v);
    }
}

void BigFish::UpdateFlop(f32 dt) {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    m_flopTimer -= dt;
    m_aimTimer -= dt;
    if (m_flopTimer <= 0.0f && body->IsOnGround()) {
        f32 vx = tbRandom::Range(-kFlopSpeedX, kFlopSpeedX);
        const f32 vy = tbRandom::Range(kFlopSpeedYMin, kFlopSpeedYMax);
        FlipFacing();
        // Without a target an aimed flop keeps its random speed.
        if (m_aimTimer > 0.0f && GetTarget()) {
            const f32 speed = std::fabs(tbRandom::Range(kBigFishAimSpeedMin, kBigFishAimSpeedMax));
            vx = GetTargetPosition().x < GetPosition().x ? -speed : speed;
        }
        if (m_aimTimer < kBigFishAimResetBelow) m_aimTimer = kBigFishAimTime;
        body->SetVelocity(tbVector3(vx, vy, 0.0f));
        m_flopTimer = tbRandom::Range(kFlopWaitMin, kFlopWaitMax);
    }
    if (m_state.GetTimeInState() > kFlopLife) m_state.SetState(kState_Death);
    if (m_waterListener && m_waterListener->IsInWater()) m_state.SetState(kFish_Swim);
}

void BigFish::UpdateDeath() {
    m_combat.SetDefenseMask(0);
    m_combat.SetAttackMask(0);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
        body->m_acceleration = tbVector3();
        body->SetVelocity(tbVector3());
    }
    if (m_fHurtFlashTime > 0.0f || IsDestroyPending()) return;
    const f32 halfHeight = m_pBody ? m_pBody->GetHalfExtents().y : 0.0f;
    const tbVector3 centre = GetPosition() + tbVector3(0.0f, -halfHeight + kPuffRaise, 0.0f);
    if (tbEnv* env = GetEnv()) {
        for (int32 row = -1; row <= 1; ++row) {
            for (int32 column = -1; column <= 1; ++column) {
                const tbVector3 at = centre + tbVector3(f32(column) * kPuffSpacing, f32(row) * kPuffSpacing, 0.0f);
                env->AddActor(new AnimEffect(env, at, kBigFishPuffEffect, false));
            }
        }
    }
    SetFlag(kFlag_DestroyPending);
}

void BigFish::OnEnterState() {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    switch (m_state.GetState()) {
        case kFish_Swim:
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            m_turnDelay = 0.0f;
            break;
        case kFish_Leap:
            m_pAnim->PlaySequence("jump", -1, 1.0f, false);
            if (body) {
                body->m_acceleration.x = 0.0f;
                tbVector3 v = body->GetVelocity();
                v.x *= kLeapKeep;
                v.y = kLeapBase + tbRandom::Range(kLeapSpreadMin, kLeapSpreadMax);
                body->SetVelocity(v);
                body->m_acceleration.y = kLeapGravity;
            }
            PlaySound(kBigFishSound_SplashOut, kBigFishSplashVolume);
            PlaySound(kBigFishSound_Scratch);
            break;
        case kFish_Flop:
            m_pAnim->PlaySequence("jump", -1, 1.0f, false);
            if (body) {
                body->m_acceleration = tbVector3(0.0f, kLeapGravity, 0.0f);
                body->SetVelocity(tbVector3());
            }
            m_flopTimer = 0.0f;
            m_aimTimer = kBigFishAimTime;
            break;
        case kFish_Drop:
            m_pAnim->PlaySequence("jump", -1, 0.0f, true);
            m_combat.SetAttackEnabled(false);
            break;
        case kState_Death:
            m_pAnim->PlaySequence("jump", -1, 0.0f, true);
            if (body) {
                body->m_acceleration = tbVector3();
                body->SetVelocity(tbVector3());
            }
            StartExplodingDeath({kBigFishDeathFlash, 0.0f, kBigFishDeathDrop, kBigFishDeathHalfWidth,
                                 kBigFishDeathHalfHeight, kBigFishDeathBursts, kBigFishDeathInterval});
            PlaySound(kBigFishSound_Die);
            PlaySound(kBigFishSound_Roar);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void BigFish::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const bool held = ApplyLimits(dt);
    switch (m_state.GetState()) {
        case kFish_Swim: UpdateSwim(dt, held); break;
        case kFish_Leap: UpdateLeap(); break;
        case kFish_Flop: UpdateFlop(dt); break;
        case kFish_Drop:
            if (IsOnGround() && GetVelocity().y <= 0.0f) m_state.SetState(kState_Death);
            break;
        case kState_Stunned:
            if (IsBelowCameraBounds() || (IsOnGround() && m_state.GetTimeInState() > kBigFishKnockSettle)) {
                m_state.SetState(kState_Death);
            }
            break;
        case kState_Death: UpdateDeath(); break;
        default: EnemyEntity::UpdateState(); break;
    }
}
