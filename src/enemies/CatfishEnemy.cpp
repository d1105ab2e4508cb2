#include "enemies/CatfishEnemy.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "pickups/PickupUtil.h"
#include "player/WaterLayer.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr tbVector3 kCatfishEnemySpriteOffset(0.0f, 0.0f, 2.0f);
constexpr tbVector3 kCatfishEnemyBodyHalf(2.0f, 0.4f, 1.0f);
constexpr tbVector3 kCatfishEnemyListenerHalf(0.1f, 0.1f, 1.0f);
constexpr tbVector3 kCatfishEnemyProbeHalf(1.0f, 0.5f, 0.5f);
constexpr tbVector3 kInsideProbe(0.01f, 0.01f, 0.1f);
constexpr tbVector3 kLayerProbe(3.0f, 0.6f, 1.5f);
constexpr uint32 kSwimCategory = kPhysCategory_Enemy,
                 kSwimMask = kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Block | kPhysCategory_NoClimb;
constexpr uint32 kFlopMask = kPhysMask_Solid;
constexpr uint32 kCollisionFlag = 0x200;
constexpr f32 kFlopGravity = 3.0f, kFlopDrop = 2.0f;
constexpr f32 kCatfishEnemyHopSpeedX = 10.0f, kCatfishEnemyHopSpeedYMin = 5.0f, kCatfishEnemyHopSpeedYMax = 25.0f;
constexpr f32 kCatfishEnemyAimSpeedMin = 15.0f, kCatfishEnemyAimSpeedMax = 20.0f;
constexpr f32 kCatfishEnemyAimTime = 0.5f, kCatfishEnemyAimResetBelow = -0.5f;
constexpr f32 kCatfishEnemyHopWaitMin = 0.05f, kCatfishEnemyHopWaitMax = 0.2f;
constexpr f32 kFaceRange = 1.0f;
enum CatfishEnemySound : int32 { kCatfishEnemySound_Appear = 171 };

}  // namespace

CatfishEnemy::CatfishEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    (void)scale;
    SetTypeKey(kTypeKey);
    int32 first = kCatfishState_Lurk;
    if (spawnPoint) {
        const f32 tiles = spawnPoint->GetPropertyFloat("tileRange", 0.0f);
        if (tiles > 0.0f) m_range = tiles * kTileSize;
        if (tiles < 0.0f) first = kCatfishState_Swim;
        m_waitForExit = spawnPoint->GetPropertyBool("onExitRange");
        m_notInWater = spawnPoint->HasProperty("NOTINWATER");
    }
    m_state.SetState(first);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this,
            tbBoxBodyDef(position - tbVector3(0.0f, kCatfishEnemyBodyHalf.y, 0.0f), kCatfishEnemyBodyHalf)
                .Gravity(1.0f));
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetCollisionFilter(0, 0);
        if (g_saveSlot.uPlayerType != kPlayerType_Zova) m_pBody->SetCollisionFlags(kCollisionFlag, 0);
        m_pBody->EnableGravity(false);
        m_pBody->SetContactListener(this);
        m_pBody->SetTargetTransform(&GetTransform());
        AttachPhysicsComponent(m_pBody, true);
    }
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, kCatfishEnemySpriteOffset);
    anim->PlaySequence("swim", -1, 1.0f, true);
    m_combat.Init(env, anim, 2.0f, 2, 1);
    SetTouchAttack(true);
    if (gkEnv* screen = GetScreen()) {
        m_waterListener = new (std::nothrow)
            WaterListener(screen, this, m_pBody, kCatfishEnemyListenerHalf, WaterListener::kOption_None);
        if (m_waterListener) AddComponent(m_waterListener, true);
    }
    FaceTarget(0.0f);
    InitPhysics();
}

CatfishEnemy::~CatfishEnemy() = default;

f32 CatfishEnemy::GetHeroDistance() const { return PlayerUtil::GetDistanceToNearestPlayer(GetPosition()); }

bool CatfishEnemy::IsWet() const { return m_waterListener && m_waterListener->IsInWater(); }

uint32 CatfishEnemy::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (state == kCatfishState_Lurk || state == kCatfishState_WaitExit || state == kCatfishState_Appear) return 0;
    if (EnemyEntity::GetHitFlags(attack) == 0) return 0;
    const int32 type = attack.GetType();
    return (type == 4 || type == 40) ? 0x41 : 1;
}

void CatfishEnemy::OnDamaged(const AttackData& attack) {
    const tbVector3& k = attack.GetKnockbackDir();
    // The blow sends the fish its way: a component against the knock-back turns round.
    if ((m_swimVelocity.x < 0.0f && k.x > 0.0f) || (m_swimVelocity.x > 0.0f && k.x < 0.0f))
        m_swimVelocity.x = -m_swimVelocity.x;
    if ((m_swimVelocity.y < 0.0f && k.y > 0.0f) || (m_swimVelocity.y > 0.0f && k.y < 0.0f))
        m_swimVelocity.y = -m_swimVelocity.y;
    EnemyEntity::OnDamaged(attack);
}

void CatfishEnemy::SetFilter(uint32 category, uint32 mask) {
    if (m_pBody) m_pBody->SetCollisionFilter(category, mask);
}

bool CatfishEnemy::HasWaterAt(const tbVector3& at, const tbVector3& half) const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    return world && world->QueryShape(tbShape(at, half.x, half.y, half.z), WaterListener::kWaterMask, 0, false, 0);
}

void CatfishEnemy::UpdateSwim(f32 dt) {
    const tbVector3 fromTarget = GetVectorFromTarget();
    tbVector3 d(-fromTarget.x, -fromTarget.y, 0.0f);
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    d = length > 0.0f ? d * (1.0f / length) : tbVector3();

    if (IsWet()) {
        m_outOfWaterTime = 0.0f;
    } else {
        m_outOfWaterTime += dt;
        if (m_outOfWaterTime > kDryTime) m_state.SetState(kCatfishState_Flop);
    }

    tbVector3& v = m_swimVelocity;
    v.x += d.x * kSteer * dt;
    if (d.y > 0.0f) {
        v.y += kRise * dt;
    } else if (d.y < 0.0f) {
        v.y -= kSink * dt;
    }
    v.x = std::min(std::max(v.x, -kMaxSpeedX), kMaxSpeedX);
    v.y = std::min(std::max(v.y, kMinSpeedY), kMaxSpeedY);

    const tbVector3 at = GetPosition();
    const bool exitX = !HasWaterAt(at + tbVector3(2.0f * v.x * dt, 0.0f, 0.0f), kCatfishEnemyProbeHalf);
    const bool exitY = !HasWaterAt(at + tbVector3(0.0f, 2.0f * v.y * dt, 0.0f), kCatfishEnemyProbeHalf);

    if (m_outOfWaterTime > 0.0f || !HasWaterAt(at, kInsideProbe)) {
        tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
        tbShapeQuery query;
        if (world) {
            world->QueryShapeInto(query, tbShape(at, kLayerProbe.x, kLayerProbe.y, kLayerProbe.z),
                                  WaterListener::kWaterMask, false, false, 0);
        }
        if (tbPhysicsComponentBox2D* water = query.m_count > 0 ? query.m_found[0] : nullptr) {
            const tbVector3 centre = water->GetPosition(), half = water->GetHalfExtents();
            if (at.y > centre.y + half.y) v.y = -std::fabs(v.y);
            if (at.y < centre.y - half.y) v.y = std::fabs(v.y);
            if (at.x > centre.x + half.x) v.x = -std::fabs(v.x);
            if (at.x < centre.x - half.x) v.x = std::fabs(v.x);
            if (const WaterLayer* layer = WaterLayer::FindByBody(water)) {
                if (dt != 0.0f) v += layer->GetDisplacement() * (kLayerDrift / dt);
            }
        }
    }

    if (exitX || (m_pBody && m_pBody->IsBlockedHorizontally(v.x))) v.x *= kBounceX;
    if (exitY || (m_pBody && m_pBody->IsBlockedVertically(v.y))) v.y *= kBounceY;
    if (m_pBody) m_pBody->SetLinearVelocity(v);
    if (std::fabs(fromTarget.x) > kFaceRange) {
        if (d.x >= 0.0f) {
            FaceRight();
        } else {
            FaceLeft();
        }
    }
}

void CatfishEnemy::UpdateHop(f32 dt) {
    m_hopTimer -= dt;
    m_aimTimer -= dt;
    if (m_hopTimer <= 0.0f && m_pBody && m_pBody->IsOnGround()) {
        f32 vx = tbRandom::Range(-kCatfishEnemyHopSpeedX, kCatfishEnemyHopSpeedX);
        const f32 vy = tbRandom::Range(kCatfishEnemyHopSpeedYMin, kCatfishEnemyHopSpeedYMax);
        if (m_aimTimer > 0.0f) {
            const f32 speed = std::fabs(tbRandom::Range(kCatfishEnemyAimSpeedMin, kCatfishEnemyAimSpeedMax));
            vx = GetTargetPosition().x - GetPosition().x >= 0.0f ? speed : -speed;
        }
        if (m_aimTimer < kCatfishEnemyAimResetBelow) m_aimTimer = kCatfishEnemyAimTime;
        m_pBody->SetLinearVelocity(tbVector3(vx, vy, 0.0f));
        m_hopTimer = tbRandom::Range(kCatfishEnemyHopWaitMin, kCatfishEnemyHopWaitMax);
        if (vx > 0.0f) {
            FaceRight();
        } else if (vx < 0.0f) {
            FaceLeft();
        }
    }
    if (IsWet()) {
        if (m_pBody) m_pBody->SetGravityScale(0.0f);
        m_state.SetState(kCatfishState_Swim);
    }
}

void CatfishEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kCatfishState_Lurk:
        case kCatfishState_WaitExit:
            m_pAnim->SetVisible(false);
            m_combat.SetAttackEnabled(false);
            break;
        case kCatfishState_Appear:
            FaceTarget(0.0f);
            m_pAnim->SetVisible(false);
            m_combat.SetAttackEnabled(false);
            PlaySound(kCatfishEnemySound_Appear);
            m_flickerTimer = 0.0f;
            SetFilter(kSwimCategory, kSwimMask);
            break;
        case kCatfishState_Swim:
            m_pAnim->SetVisible(true);
            m_pAnim->PlaySequence("swim", -1, 1.0f, false);
            m_combat.SetAttackEnabled(true);
            SetFilter(kSwimCategory, kSwimMask);
            m_outOfWaterTime = 0.0f;
            break;
        case kCatfishState_Flop:
            m_pAnim->PlaySequence("flop", -1, 1.0f, false);
            if (m_pBody) {
                m_pBody->SetGravityScale(kFlopGravity);
                m_pBody->SetCollisionFilter(0, kFlopMask);
                m_pBody->SetCollisionFlags(0, 0);
                const tbVector3 v = m_pBody->GetLinearVelocity();
                if (v.y >= 0.0f) m_pBody->SetVelocityY(v.y - kFlopDrop);
            }
            m_hopTimer = 0.0f;
            m_aimTimer = kCatfishEnemyAimTime;
            if (m_waterListener) m_waterListener->SetSplashes(true);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void CatfishEnemy::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const bool mayShow = m_notInWater || IsWet();
    switch (m_state.GetState()) {
        case kCatfishState_Lurk:
            if (GetHeroDistance() <= m_range && mayShow) {
                SetTarget(nullptr);
                m_state.SetState(m_waitForExit ? kCatfishState_WaitExit : kCatfishState_Appear);
            }
            break;
        case kCatfishState_WaitExit:
            if (GetHeroDistance() > m_range && mayShow) m_state.SetState(kCatfishState_Appear);
            break;
        case kCatfishState_Appear:
            m_flickerTimer -= dt;
            if (m_flickerTimer <= 0.0f) {
                m_flickerTimer = kFlickerTime;
                m_pAnim->ToggleVisible();
            }
            if (m_state.GetTimeInState() > kAppearTime) {
                m_pAnim->SetVisible(true);
                m_state.SetState(mayShow ? kCatfishState_Swim : kCatfishState_Flop);
            }
            break;
        case kCatfishState_Swim: UpdateSwim(dt); break;
        case kCatfishState_Flop: UpdateHop(dt); break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void CatfishEnemy::OnExitState() {
    if (m_state.GetPreviousState() == kCatfishState_Flop) {
        if (m_pBody) m_pBody->SetCollisionFlags(kCollisionFlag, 0);
        return;
    }
    EnemyEntity::OnExitState();
}
