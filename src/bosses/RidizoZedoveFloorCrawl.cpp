#include "bosses/RidizoZedoveFloorCrawl.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"

const AttackDef RidizoZedoveFloorCrawl::kCrawlAttack = {1.0f,    100.0f, {0.25f, 0.75f, 0.0f}, 0, 2, 0.0f, 1.0f, 0x2,
                                                        nullptr, 0.0f};

namespace {
constexpr uint32 kDevoveCrawlMask = 0x82c7;
}  // namespace

tbVector3 RidizoZedoveFloorCrawl::CrawlVelocity(bool leftward, const Contacts& now, const Contacts& before,
                                                const tbVector3& current) {
    tbVector3 v = current;
    auto set = [&v](f32 x, f32 y) { v = tbVector3(x, y, 0.0f); };
    if (!leftward) {
        if (!now.ground && before.ground) set(-10.0f, -10.0f);
        if (now.left) set(-1.0f, -10.0f);
        if (now.ground) set(10.0f, -1.0f);
        if (now.right) set(1.0f, 10.0f);
        if (now.ceiling) set(-10.0f, 1.0f);
        if (!now.any && !now.left && before.left) set(-10.0f, 1.0f);
        if (!now.any && !now.right && before.right) set(10.0f, -1.0f);
        if (!now.any && !now.ceiling && before.ceiling) set(10.0f, 10.0f);
    } else {
        if (!now.ceiling && before.ceiling) set(-10.0f, 10.0f);
        if (now.right) set(1.0f, -10.0f);
        if (now.ground) set(-10.0f, -1.0f);
        if (now.left) set(-1.0f, 10.0f);
        if (now.ceiling) set(10.0f, 1.0f);
        if (!now.any && !now.left && before.left) set(-10.0f, -1.0f);
        if (!now.any && !now.right && before.right) set(10.0f, 1.0f);
        if (!now.any && !now.ground && before.ground) set(1.0f, -10.0f);
    }
    return v;
}

RidizoZedoveFloorCrawl::RidizoZedoveFloorCrawl(tbEnv* env, const tbVector3& position, bool leftward)
    : tbActor(env, nullptr), m_leftward(leftward), m_combat(this) {
    SetPosition(position);
    SetCullMode(kCull_Never);
    m_anim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, 0.7f));
    if (leftward) GetTransform().SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    if (m_anim) m_anim->PlaySequence("floorCrawl", -1, leftward ? -1.0f : 1.0f, true);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        if (m_anim && m_anim->HasNode("world_collision")) {
            m_physics = tbPhysicsUtils::CreateCharacterFromAnimShape(
                world, this, tbAnimShapeBodyDef(position, m_anim, "world_collision").Gravity(1.0f));
        }
        if (m_physics) {
            m_physics->SetCollisionFilter(0, kDevoveCrawlMask);
            m_physics->m_acceleration.y = kGravity;
            m_physics->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(m_physics, true);
        } else {
            tbLog("RidizoZedoveFloorCrawl: \"%s\" has no \"world_collision\"; the flame goes out\n", kBundle);
            SetFlag(kFlag_DestroyPending);
        }
    }
    m_combat.Init(env, m_anim, 0.0f, 0, 1);
    AttackDef attack = kCrawlAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
}

RidizoZedoveFloorCrawl::~RidizoZedoveFloorCrawl() { RemoveComponent(&m_combat); }

RidizoZedoveFloorCrawl::Contacts RidizoZedoveFloorCrawl::ReadContacts() const {
    Contacts c;
    if (!m_physics) return c;
    c.ground = m_physics->IsOnGround();
    c.ceiling = m_physics->IsTouchingCeiling();
    c.left = m_physics->IsTouchingWallLeft();
    c.right = m_physics->IsTouchingWallRight();
    c.any = m_physics->HasContact();
    return c;
}

void RidizoZedoveFloorCrawl::Update(float dt) {
    if (m_physics) {
        const Contacts now = ReadContacts();
        if (!m_crawling) {
            if (now.ground) {
                m_crawling = true;
                m_physics->m_acceleration.y = 0.0f;
            }
        } else {
            m_physics->SetVelocity(CrawlVelocity(m_leftward, now, m_before, m_physics->GetVelocity()));
        }
        m_before = now;
    }
    if (GetClock() > kLifeTime) SetFlag(kFlag_DestroyPending);
    tbActor::Update(dt);
    const tbVector3 at = GetPosition();
    if (at.x == m_lastPos.x && at.y == m_lastPos.y && at.z == m_lastPos.z) {
        // The still time adds up over the flame's life: two short stalls end it as one long one.
        m_stillTime += GetDeltaTime();
        if (m_stillTime > kStillLimit) SetFlag(kFlag_DestroyPending);
    }
    m_lastPos = at;
}

void RidizoZedoveFloorCrawl::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    SetFlag(kFlag_DestroyPending);
}
