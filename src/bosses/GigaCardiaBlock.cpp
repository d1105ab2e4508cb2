#include "bosses/GigaCardiaBlock.h"

#include <cstdint>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kGigaCardiaBlockBodyFromPoint(1.6f, 2.4f, 0.0f);
constexpr tbVector3 kGigaCardiaBlockPlaceShift(1.6f, 1.6f, 0.0f);
constexpr f32 kGigaCardiaBlockDepth = -0.9f;
constexpr uint32 kGigaCardiaBlockCategory = 4;

}  // namespace

GigaCardiaBlock::GigaCardiaBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this), m_combat(this) {
    SetTypeKey(kEntityType);
    tbVector3 p = position + kGigaCardiaBlockBodyFromPoint;
    // A kept pair on the spawn point places the body where it says.
    if (spawnPoint && spawnPoint->GetKeptValue(0) != 0.0f) {
        p.x = spawnPoint->GetKeptValue(0);
        p.y = spawnPoint->GetKeptValue(1);
    }
    AddComponent(&m_state, false);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kGigaCardiaBlockDepth));
    if (m_pAnim) {
        m_pAnim->PlaySequence("idle", -1, 1.0f, true);
        m_pAnim->SetVisible(false);
    }
    AddComponent(&m_sound, false);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this, tbBoxBodyDef(p, tbVector3(kHalf, kHalf, 0.0f)).Filter(kGigaCardiaBlockCategory, 0).Static());
    }
    if (m_pBody) {
        m_pBody->SetTargetTransform(&GetTransform());
        m_pBody->SetCollisionFilter(kGigaCardiaBlockCategory, 0);
        m_pBody->SetStatic();
        m_pBody->SetUserIndex(reinterpret_cast<intptr_t>(this));
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("GigaCardiaBlock: no physics world; the space block has no body\n");
    }
    if (m_pAnim) m_pAnim->SetOffset(tbVector3(0.0f, kHalf, kGigaCardiaBlockDepth));
    SetPosition(p);
    SetPosition(GetPosition() - kGigaCardiaBlockPlaceShift);
    m_state.SetState(0);
}

GigaCardiaBlock::~GigaCardiaBlock() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

void GigaCardiaBlock::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }
