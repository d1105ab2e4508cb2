#include "bosses/ReriruVovadeDizadiSmall.h"

#include "anim/tbAnimComponent.h"
#include "bosses/ReriruVovadeBoss.h"
#include "combat/AttackData.h"
#include "framework/BodySwap.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef ReriruVovadeDizadiSmall::kSmallDizadiAttack = {
    1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0x1000, nullptr, 0.0f};

namespace {

constexpr f32 kReriruVovadeDizadiSmallHalf = 0.4f, kReriruVovadeDizadiSmallBodyDrop = 0.4f,
              kReriruVovadeDizadiSmallDepth = 0.7f;
constexpr uint32 kReriruVovadeDizadiSmallMask = kPhysCategory_Level | kPhysCategory_Platform;
constexpr uint32 kReriruVovadeDizadiSmallAbsorbed = 2;
enum ReriruVovadeDizadiSmallSound : int32 { kReriruVovadeDizadiSmallSound_Clank = 380 };

}  // namespace

ReriruVovadeDizadiSmall::ReriruVovadeDizadiSmall(tbEnv* env, ReriruVovadeBoss* owner, const tbVector3& position,
                                                 const tbVector3& direction)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_owner(owner), m_direction(direction) {
    SetPosition(position);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    const char* path = BodySwap::GetVariantPath(ReriruVovadeBoss::kBundleEntry, 0);
    // The body hangs below the throw point; the sprite is drawn back at it.
    m_pAnim = PickupUtil::AddSprite(this, path ? path : ReriruVovadeBoss::kBundle,
                                    tbVector3(0.0f, kReriruVovadeDizadiSmallBodyDrop, kReriruVovadeDizadiSmallDepth));
    const tbVector3 low(position.x, position.y - kReriruVovadeDizadiSmallBodyDrop, position.z);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this,
            tbBoxBodyDef(low, tbVector3(kReriruVovadeDizadiSmallHalf, kReriruVovadeDizadiSmallHalf, 0.0f))
                .Filter(0, kReriruVovadeDizadiSmallMask));
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetGravityScale(0.0f);
        AttachPhysicsComponent(m_pBody, true);
    }
    m_combat.Init(env, m_pAnim, 1.0f, 4, 13);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kSmallDizadiAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    AddComponent(&m_combat, false);
    if (direction.x >= 0.0f) {
        FaceRight();
    } else {
        FaceLeft();
    }
    m_state.SetState(kState_Flying);
}

ReriruVovadeDizadiSmall::~ReriruVovadeDizadiSmall() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

uint32 ReriruVovadeDizadiSmall::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return kReriruVovadeDizadiSmallAbsorbed;
}

void ReriruVovadeDizadiSmall::OnInvulnerabilityHit(const AttackData& attack) {
    PickupUtil::PlaySound(m_sound, kReriruVovadeDizadiSmallSound_Clank);
    const tbVector3 origin = attack.GetOrigin();
    const tbVector3 p = GetPosition();
    if ((p.x > origin.x && m_direction.x < 0.0f) || (p.x < origin.x && m_direction.x > 0.0f)) {
        m_direction.x = -m_direction.x;
        FlipFacing();
    }
    if ((p.y > origin.y && m_direction.y < 0.0f) || (p.y < origin.y && m_direction.y > 0.0f))
        m_direction.y = -m_direction.y;
}

void ReriruVovadeDizadiSmall::OnEnterState() { m_pAnim->PlaySequence("smallDizadi", -1, 1.0f); }

void ReriruVovadeDizadiSmall::UpdateState() {
    if (m_pBody && m_pBody->IsBlockedHorizontally(m_direction.x)) {
        m_direction.x = -m_direction.x;
        FlipFacing();
    }
    const f32 y = GetPosition().y;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const bool upBand = camera && m_direction.y > 0.0f && camera->IsAboveView(y, kBandMargin, 1.0f, false);
    const bool downBand = camera && m_direction.y < 0.0f && camera->IsBelowView(y, kBandMargin, 1.0f, false);
    if (upBand || downBand || (m_pBody && m_pBody->IsBlockedVertically(m_direction.y))) m_direction.y = -m_direction.y;
    if (m_pBody) m_pBody->SetLinearVelocity(tbVector3(m_direction.x * kSpeed, m_direction.y * kSpeed, 0.0f));
}
