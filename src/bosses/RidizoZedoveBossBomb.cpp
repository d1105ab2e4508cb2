#include "bosses/RidizoZedoveBossBomb.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/RidizoZedoveBoss.h"
#include "bosses/RidizoZedoveFloorCrawl.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "effects/Explosion.h"
#include "effects/SpakEffect.h"
#include "framework/SaveManager.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

const AttackDef RidizoZedoveBossBomb::kBombAttack = {1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0x20,
                                                     nullptr, 0.0f};

namespace {

constexpr uint32 kDevoveBossBombMask = 0x82c7;
constexpr uint64 kDevoveBossBombReflectFlag = 0x80000;
constexpr int32 kDevoveBossBombSound = 294;
constexpr uint32 kDevoveBossBombReaper = 2, kDevoveBossBombKing = 3;

}  // namespace

RidizoZedoveBossBomb::RidizoZedoveBossBomb(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : tbActor(env, nullptr), m_kind(kind), m_state(this), m_combat(this) {
    AddComponent(&m_sound, false);
    m_state.SetState(kState_Flying, true);
    AddComponent(&m_state, false);
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_anim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, 0.7f));
    if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        if (m_anim && m_anim->HasNode("world_collision")) {
            m_physics = tbPhysicsUtils::CreateCharacterFromAnimShape(
                world, this, tbAnimShapeBodyDef(position, m_anim, "world_collision").Gravity(1.0f));
        }
        if (m_physics) {
            m_physics->SetCollisionFilter(0, kDevoveBossBombMask);
            m_physics->SetVelocity(velocity);
            m_physics->m_acceleration.y = kGravity;
            m_physics->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(m_physics, true);
        } else {
            tbLog("RidizoZedoveBossBomb: \"%s\" has no \"world_collision\"; the bomb bursts where it is\n", kBundle);
        }
    }
    m_combat.Init(env, m_anim, 1.0f, 0, 0);
    m_combat.SetMasks(0, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetFollowFacing(false);
    AddComponent(&m_combat, false);
    if (velocity.x < 0.0f) GetTransform().SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    SetCullMode(kCull_Never);
    const RidizoZedoveBoss* boss = RidizoZedoveBoss::s_devoveBoss;
    if (boss && boss->IsAltCampaignBoss()) {
        if (AttackShape* attack = m_combat.GetAttackShape()) {
            if (const_cast<RidizoZedoveBoss*>(boss)->CountBosses() > 1) attack->SetBoxScale(0.7f);
        }
        if (DefenseShape* defense = m_combat.GetDefenseShape()) defense->SetBoxScale(1.9f);
    }
}

RidizoZedoveBossBomb::~RidizoZedoveBossBomb() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

tbVector3 RidizoZedoveBossBomb::GetVelocity() const { return m_physics ? m_physics->GetVelocity() : tbVector3(); }

bool RidizoZedoveBossBomb::IsKing() const { return g_saveSlot.uPlayerType == kDevoveBossBombKing; }

bool RidizoZedoveBossBomb::IsReaper() const { return g_saveSlot.uPlayerType == kDevoveBossBombReaper; }

void RidizoZedoveBossBomb::ForceExplode() {
    m_struck = true;
    m_state.SetState(kState_Explode, true);
}

uint32 RidizoZedoveBossBomb::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 28 || type == 32 || type == 43) return 0;
    if (type == 34 || type == 35) return 0x40001;
    if ((type == 4 || type == 40) && IsKing()) return 1;
    if (m_state.GetState() == kState_Explode || type == 4) return 0;
    return 1;
}

void RidizoZedoveBossBomb::OnDamaged(const AttackData& attack) { OnKilled(attack); }

void RidizoZedoveBossBomb::OnKilled(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (m_state.GetTimeInState() <= kHitGrace) return;
    const bool reflect = type == 5 || type == 33;
    const bool detonate = type == 27 || type == 26 || type == 34 || type == 35 || type == 4 || type == 40;
    if (!reflect && !detonate) return;
    m_combat.GetAttackData().AddFlags(uint32(kDevoveBossBombReflectFlag));
    if (tbEnv* env = GetEnv()) {
        const bool left = GetTransform().GetScale().x < 0.0f;
        auto* spark = new (std::nothrow) SpakEffect(env, GetPosition(), left ? -1.0f : 1.0f, 0, 0.0f);
        if (spark) env->AddActor(spark);
    }
    if (reflect) {
        tbVector3 v = GetVelocity();
        // Knocked against its flight: it turns back at half speed; it always bounces upward.
        if (attack.GetKnockbackDir().x * v.x < 0.0f) v.x *= -0.5f;
        v.y = -v.y;
        if (m_physics) m_physics->SetVelocity(v);
        m_state.SetState(kState_Reflected, true);
        m_combat.SetHealth(1.0f);
    } else {
        m_struck = true;
        m_state.SetState(kState_Explode, true);
    }
}

void RidizoZedoveBossBomb::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    m_landedHit = true;
    m_state.SetState(kState_Explode);
}

void RidizoZedoveBossBomb::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flying: {
            m_combat.SetMasks(4, 1);
            AttackDef attack = kBombAttack;
            attack.m_pAttacker = this;
            m_combat.SetAttack(attack);
            break;
        }
        case kState_Reflected:
            m_combat.SetMasks(4, 3);
            m_struck = true;
            break;
        case kState_Explode: Explode(); break;
        default: break;
    }
}

void RidizoZedoveBossBomb::UpdateState() {
    const int32 state = m_state.GetState();
    if (state != kState_Flying && state != kState_Reflected) return;
    // Without a body there is nothing to fly with: the bomb bursts where it is.
    if (!m_physics || m_physics->HasContact()) m_state.SetState(kState_Explode);
}

void RidizoZedoveBossBomb::Explode() {
    Explosion::PlayEvent(m_sound, kDevoveBossBombSound);
    if (m_landedHit && m_kind == kKind_Big) m_kind = kKind_Plain;
    tbEnv* env = GetEnv();
    LevelObjectUtil::ShakeCamera(env, 3.0f, 0.3f);
    if (m_struck && (IsReaper() || IsKing())) m_kind = kKind_Plain;
    SetFlag(kFlag_DestroyPending);
    if (!env) return;
    const tbVector3 at = GetPosition();
    const RidizoZedoveBoss* boss = RidizoZedoveBoss::s_devoveBoss;
    if (m_kind == kKind_Big) {
        auto* blast = new (std::nothrow) Explosion(env, ExplosionDef(tbVector3(at.x, at.y - 0.3f, at.z + 1.0f), 4));
        if (!blast) return;
        AttackData& attack = blast->GetCombat().GetAttackData();
        attack.SetType(14);
        attack.SetDamage(1.0f);
        env->AddActor(blast);
        return;
    }
    auto* blast = new (std::nothrow) Explosion(env, ExplosionDef(at, 7));
    if (!blast) return;
    CombatCore& core = blast->GetCombat();
    uint32 mask = core.GetAttackMask();
    if (!m_struck) {
        mask &= ~2u;
    } else if (IsReaper()) {
        mask &= ~1u;
    } else {
        mask |= 2u;
    }
    core.SetAttackMask(mask);
    core.GetAttackData().SetDamage(1.0f);
    if (boss && boss->IsAltCampaignBoss()) {
        if (AttackShape* shape = core.GetAttackShape()) shape->SetBoxScale(0.6f);
    }
    env->AddActor(blast);
    if (m_kind == kKind_FloorCrawl && !m_struck) {
        const tbVector3 from(at.x, at.y + 0.5f, at.z);
        for (bool leftward : {true, false}) {
            auto* crawl = new (std::nothrow) RidizoZedoveFloorCrawl(env, from, leftward);
            if (crawl) env->AddActor(crawl);
        }
    }
}
