#include "objects/ElectricTile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "combat/AttackDef.h"
#include "effects/LightningFlashComponent.h"
#include "effects/MovingRoomRiderComponent.h"
#include "enemies/CollisionMaskTimerComponent.h"
#include "enemies/Projectile.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kElectricTileKey_Player = 1;
constexpr int32 kKey_BarrelRobot = 384;
constexpr uint32 kElectricTileCategory_Moving = kPhysCategory_Platform;
constexpr f32 kElectricTileOnScreenMargin = 3.0f;
constexpr f32 kLandingNormal = -0.5f;
constexpr f32 kCentreTolerance = 0.2f;
const tbVector3 kBaseOffset(1.6f, 2.4f, 0.0f);
const tbVector3 kBodyCorner(-3.2f, -3.2f, 0.0f);
const tbVector3 kElectricTileBodyHalf(0.8f, 0.8f, 0.0f);
const tbVector3 kTileShift(1.6f, 1.6f, 0.0f);
const tbVector3 kElectricTileSpriteOffset(0.0f, -0.8f, -0.9f);
const tbVector3 kBoltHalf(0.2f, 0.2f, 0.0f);
constexpr AttackDef kElectricTileBoltAttack = {2.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 6, 1.0f, 0.5f, 0, nullptr, 0.0f};

/// In wide rooms a bolt meets only what covers its centre, so that it passes the tiles beside
/// the one it leaves.
constexpr f32 kWideRoomHalfWidth = 20.4f;

bool BoltContactTest(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other, const tbVector3&) {
    return ElectricTile::IsCentredOn(self, other);
}

}  // namespace

ElectricTile::ElectricTile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 angle)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    tbVector3 base = position + kBaseOffset;
    if (spawnPoint && spawnPoint->GetKeptValue(0) != 0.0f) {
        base = tbVector3(spawnPoint->GetKeptValue(0), spawnPoint->GetKeptValue(1), position.z);
    }

    AddComponent(&m_state, false);
    m_follow = new MovingRoomRiderComponent(this);
    AddComponent(m_follow, true);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kElectricTileSpriteOffset);
    m_pAnim->PlaySequence("eclectricTile", -1, 0.0f, false);
    m_pAnim->SetAngle(angle);

    // The body sits one tile square on the spawn point; the actor stays on the body.
    const tbVector3 at = base + LevelObjectUtil::TurnedZ(kBodyCorner, angle) + kTileShift;
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this, tbBoxBodyDef(at, kElectricTileBodyHalf).Filter(kElectricTileCategory_Moving, 0).Static());
        if (m_pBody) {
            m_pBody->SetCollisionFilter(kElectricTileCategory_Moving, 0);
            m_pBody->SetStatic();
            m_pBody->SetContactListener(this);
            AttachPhysicsComponent(m_pBody, true);
        }
    } else {
        tbLog("ElectricTile: no physics world; the tile cannot be stepped on\n");
    }
    SetPosition(at);

    m_state.SetState(kState_Idle);
    m_flash = new LightningFlashComponent(this);
    m_flash->SetTargets(this, m_pAnim);
    AddComponent(m_flash, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

ElectricTile::~ElectricTile() { RemoveComponent(&m_state); }

bool ElectricTile::IsCentredOn(const tbPhysicsComponentBox2D* own, const tbPhysicsComponentBox2D* other) {
    if (!own || !other) return false;
    const tbVector3 a = own->GetPosition(), ah = own->GetHalfExtents();
    const tbVector3 b = other->GetPosition(), bh = other->GetHalfExtents();
    const f32 left = std::fmax(a.x - ah.x, b.x - bh.x), right = std::fmin(a.x + ah.x, b.x + bh.x);
    const f32 bottom = std::fmax(a.y - ah.y, b.y - bh.y), top = std::fmin(a.y + ah.y, b.y + bh.y);
    if (right - left <= 0.0f || top - bottom <= 0.0f) return false;
    return std::fabs((left + right) * 0.5f - a.x) <= kCentreTolerance &&
           std::fabs((bottom + top) * 0.5f - a.y) <= kCentreTolerance;
}

void ElectricTile::Activate() {
    if (!IsIdle()) return;
    m_state.SetState(kState_Charging);
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kMaxSpread];
    const uint32 count = env->FindActorsByType(kMaxSpread, found, kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        if (found[i] == this) continue;
        auto* tile = static_cast<ElectricTile*>(found[i]);
        if (tile->IsIdle()) tile->m_state.SetState(kState_Charging);
    }
}

void ElectricTile::OnCollision(const tbCollisionContact& contact) {
    if (m_state.GetState() != kState_Idle || contact.normal.y >= kLandingNormal || !contact.other) return;
    const auto* owner = reinterpret_cast<const tbActor*>(contact.other->GetUserIndex());
    const int32 key = owner ? owner->GetTypeKey() : 0;
    if (key == kElectricTileKey_Player || key == kKey_BarrelRobot) Activate();
}

void ElectricTile::FireBolts() {
    tbEnv* env = GetEnv();
    if (!env) return;
    ProjectileParams params;
    params.anbPath = kBundle;
    params.animName = "electricity";
    params.attackMask = 1;
    params.collisionCategory = 0;
    params.collisionMask = kBoltMask;
    params.size = kBoltHalf;
    params.lifetime = kBoltLifetime;
    params.flags = Projectile::kFlag_SilentEnd;
    params.attack = kElectricTileBoltAttack;
    const tbVector3 from = GetPosition() - tbVector3(0.0f, kBoltDrop, 0.0f);
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    const bool wideRoom = screen && screen->GetCurrentRoom().GetHalfExtentsRef().x > kWideRoomHalfWidth;
    const f32 directions[] = {1.0f, -1.0f};
    for (const f32 direction : directions) {
        auto* bolt = new Projectile(env, from, tbVector3(0.0f, kBoltSpeed * direction, 0.0f), params);
        if (direction < 0.0f) bolt->FlipVertical();
        if (wideRoom && bolt->GetPhysics()) bolt->GetPhysics()->SetShouldCollide(&BoltContactTest);
        env->AddActor(bolt);
        if (bolt->GetPhysics()) {
            bolt->AddComponent(new CollisionMaskTimerComponent(bolt->GetPhysics(), kBoltArmDelay, kBoltArmedMask),
                               true);
        }
    }
}

void ElectricTile::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Idle:
            if (m_state.GetPreviousState() != kState_Cooling) m_pAnim->PlaySequence("idle", -1, 0.0f, false);
            break;
        case kState_Charging:
            m_pAnim->PlaySequence("active", -1, 1.0f, true);
            m_pAnim->SetFrame(1);
            if (LevelObjectUtil::IsOnScreen(this, kElectricTileOnScreenMargin))
                LevelObjectUtil::PlaySound(m_sound, kSound_Charge);
            break;
        case kState_Firing:
            m_pAnim->PlaySequence("lit", -1, 1.0f, false);
            if (LevelObjectUtil::IsOnScreen(this, kElectricTileOnScreenMargin))
                LevelObjectUtil::PlaySound(m_sound, kSound_Fire);
            FireBolts();
            break;
        case kState_Cooling:
            m_pAnim->PlaySequence("active", -1, 0.0f, false);
            m_pAnim->SetFrame(0);
            break;
        default: break;
    }
}

void ElectricTile::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Idle:
            // The cooling frame stays one more update before the tile rests.
            if (m_state.GetPreviousState() == kState_Cooling && m_state.GetUpdateCount() == 2) {
                m_pAnim->PlaySequence("idle", -1, 0.0f, false);
            }
            break;
        case kState_Charging:
            if (t >= kChargeTime) m_state.SetState(kState_Firing);
            break;
        case kState_Firing:
            if (t >= kFireTime) m_state.SetState(kState_Cooling);
            break;
        case kState_Cooling:
            if (t >= kCoolTime) m_state.SetState(kState_Idle);
            break;
        default: break;
    }
}
