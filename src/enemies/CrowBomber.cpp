#include "enemies/CrowBomber.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "enemies/CrowBomberPotion.h"
#include "framework/PlayerUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kCrowBomberExtents(0.8f, 0.4f, 1.0f);
constexpr tbVector3 kCrowBomberSpriteOffset(0.0f, -0.4f, -0.5f);
constexpr f32 kCrowBomberHealth = 1.0f;
constexpr uint32 kCrowBomberDefenseMask = 2, kCrowBomberAttackMask = 1;
constexpr uint32 kCrowBomberFlags = EnemyEntity::kEnemyFlag_NoCrush | EnemyEntity::kEnemyFlag_HazardProof;
enum CrowBomberSound : int32 { kCrowBomberSound_Drop = 460 };

}  // namespace

CrowBomber::CrowBomber(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_state.SetState(kCrowState_Fly);
    tbAnimComponent* anim = MakeSprite(kBundle, kCrowBomberSpriteOffset);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(position, kCrowBomberExtents).Gravity(1.0f));
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetGravityScale(0.0f);
        m_pBody->SetContactListener(this);
        AttachPhysicsComponent(m_pBody, true);
    }
    m_combat.Init(env, anim, kCrowBomberHealth, kCrowBomberDefenseMask, kCrowBomberAttackMask);
    SetTouchAttack(true);
    if (scale.x < 0.0f) FaceLeft();
    SetEnemyFlags(kCrowBomberFlags);
    // A crow of a later hub's dream waves is built without a point, and has no key to read.
    const f32 drop = spawnPoint ? spawnPoint->GetPropertyFloat("DROP_X", 0.0f) : 0.0f;
    if (drop > 0.0f) m_dropRange = drop * kTile;
    auto* potion = new CrowBomberPotion(env, nullptr, position, scale);
    m_potion.Set(potion);
    if (env) env->AddActor(potion);
    m_armed = true;
    InitPhysics();
}

CrowBomber::~CrowBomber() {
    if (tbActor* potion = m_potion.Get()) potion->SetFlag(kFlag_DestroyPending);
    m_potion.Set(nullptr);
}

CrowBomberPotion* CrowBomber::GetPotion() const { return static_cast<CrowBomberPotion*>(m_potion.Get()); }

tbVector3 CrowBomber::GetBodyVelocity() const { return m_pBody ? m_pBody->GetLinearVelocity() : tbVector3(); }

void CrowBomber::SetBodyVelocity(const tbVector3& velocity) {
    if (m_pBody) m_pBody->SetLinearVelocity(velocity);
}

f32 CrowBomber::NearestPlayerDistanceX() const {
    tbVector3 offset;
    PlayerUtil::OffsetFromNearestPlayer(&offset, GetPosition());
    return std::fabs(offset.x);
}

void CrowBomber::DropPotion() {
    if (CrowBomberPotion* potion = GetPotion()) potion->Launch(ApplyFacing(kDropSpeed), 0.0f, 0.0f);
    m_potion.Set(nullptr);
}

void CrowBomber::OnEnterState() {
    switch (m_state.GetState()) {
        case kCrowState_Fly:
            m_pAnim->PlaySequence("fly", -1, 1.0f);
            SetBodyVelocity(tbVector3(ApplyFacing(kFlySpeed), 0.0f, 0.0f));
            break;
        case kCrowState_Dive:
            m_pAnim->PlaySequence("dive", -1, 1.0f);
            SetBodyVelocity(tbVector3(ApplyFacing(kDiveStartX), kDiveStartY, 0.0f));
            break;
        case kState_Death:
            EnemyEntity::OnEnterState();
            if (m_potion.Get()) DropPotion();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void CrowBomber::ForgetSpawnPoint() {
    tbSpawnPoint* point = GetSpawnPoint();
    if (!point) return;
    // The point links its actor only once the crow is built, so the crow forgets it here, and
    // the point lets go of the crow too: nothing keeps a pointer to the crow past its life, and
    // the point builds no other.
    if (point->GetSpawnedActor() == this) point->MarkRemoved();
    ClearSpawnPoint();
}

void CrowBomber::UpdateState() {
    ForgetSpawnPoint();
    switch (m_state.GetState()) {
        case kCrowState_Fly: {
            if (GetHitStopTime() <= 0.0f) {
                tbVector3 v = GetBodyVelocity();
                v.x = ApplyFacing(kFlySpeed);
                SetBodyVelocity(v);
            }
            if (CrowBomberPotion* potion = GetPotion()) {
                potion->SetPosition(GetPosition() + m_pAnim->GetNodePosition("potion_point"));
                if (NearestPlayerDistanceX() <= m_dropRange) {
                    m_armed = false;
                    PlaySound(kCrowBomberSound_Drop);
                    DropPotion();
                }
            } else if (m_armed && NearestPlayerDistanceX() <= kDiveRange) {
                m_armed = false;
                m_state.SetState(kCrowState_Dive);
            }
            break;
        }
        case kCrowState_Dive: {
            const f32 t = m_state.GetTimeInState();
            const f32 vy = std::min(GetBodyVelocity().y + kDiveLiftY * GetDeltaTime(), kDiveMaxY);
            SetBodyVelocity(tbVector3(ApplyFacing(std::min(kDiveBaseX + kDiveRampX * t, kDiveMaxX)), vy, 0.0f));
            break;
        }
        default: EnemyEntity::UpdateState(); break;
    }
}
