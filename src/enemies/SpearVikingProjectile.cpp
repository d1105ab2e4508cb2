#include "enemies/SpearVikingProjectile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kSpearDepth = 1.8f;
constexpr uint32 kSpearMask = 0x82C5;
constexpr f32 kSpearStuckTime = 1.5f, kSpearFadeTime = 1.0f, kSpearBlink = 0.032f;
constexpr f32 kSpearJiggleTime = 0.25f, kSpearJiggleScale = 0.04f, kSpearJiggleSize = 20.0f;
constexpr int32 kSpearSound_RockLand = 373;
constexpr int32 kSpearBreakerKey = 141;

AttackDef MakeSpearAttack() {
    AttackDef def;
    def.m_damage = 2.0f;
    def.m_force = 30.0f;
    def.m_knockbackDir = tbVector3(0.5f, 0.5f, 0.0f);
    def.m_type = 2;
    def.m_damageTimeout = 1.0f;
    def.m_flags = 0x400;
    return def;
}

}  // namespace

const AttackDef SpearVikingProjectile::kSpearAttack = MakeSpearAttack();

f32 SpearVikingProjectile::AngleFor(int32 direction) {
    switch (direction) {
        case kDir_Down: return -kHalfPi;
        case kDir_Left: return kPi;
        case kDir_Up: return kHalfPi;
        default: return 0.0f;
    }
}

SpearVikingProjectile::SpearVikingProjectile(tbEnv* env, const tbVector3& position, int32 direction)
    : EnemyShot(env, nullptr), m_state(this), m_direction(direction < 0 || direction > 3 ? kDir_Right : direction) {
    SetTypeKey(kTypeKey);
    SetCullMode(2);
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kSpearDepth));
    m_pAnim->PlaySequence("spear", -1, 1.0f, true);
    m_pAnim->SetAngle(AngleFor(m_direction));
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(world, this,
                                                              tbAnimShapeBodyDef(position, m_pAnim, "world_collision"));
    }
    if (m_body) {
        m_body->SetCollisionFilter(0, kSpearMask);
        m_body->m_acceleration = tbVector3();
        m_body->SetContactListener(this);
        AttachPhysicsComponent(m_body, true);
    }
    AddSound();
    SetUpCombat(env, 2, 1, &kSpearAttack);
    m_combat.SetShapesRotate(true);
    AddComponent(&m_state, false);
    m_state.ForceState(kSpear_Flying);
}

SpearVikingProjectile::~SpearVikingProjectile() { RemoveComponent(&m_state); }

tbVector3 SpearVikingProjectile::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

void SpearVikingProjectile::Update(float dt) { tbActor::Update(dt); }

uint32 SpearVikingProjectile::GetHitFlags(const AttackData& attack) {
    const tbActor* attacker = attack.GetAttacker();
    if (attack.GetType() == 5 || (attacker && attacker->GetTypeKey() == kSpearBreakerKey)) return 1;
    return 0;
}

void SpearVikingProjectile::OnDamaged(const AttackData& attack) {
    (void)attack;
    if (m_state.GetState() == kSpear_Flying) m_state.SetState(kSpear_Broken);
}

void SpearVikingProjectile::OnCollision(const tbCollisionContact& contact) {
    (void)contact;
    m_touched = true;
}

void SpearVikingProjectile::OnEnterState() {
    switch (m_state.GetState()) {
        case kSpear_Flying: {
            const f32 angle = AngleFor(m_direction);
            if (m_body) m_body->SetVelocity(tbVector3(kSpeed * std::cos(angle), kSpeed * std::sin(angle), 0.0f));
            break;
        }
        case kSpear_Stuck:
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->SetCollisionFilter(2, 0);
            }
            m_combat.SetAttackMask(0);
            m_spriteOffset = m_pAnim->GetOffset();
            m_jiggle = kSpearJiggleTime;
            break;
        case kSpear_Fading: m_blink = 0.0f; break;
        case kSpear_Broken: {
            m_pAnim->PlaySequence("spearBreak", -1, 1.0f, true);
            const tbVector3 scale = GetTransform().GetScale();
            GetTransform().SetScale(tbVector3(scale.x, -1.0f, 0.0f));
            if (m_body) {
                m_body->SetCollisionFilter(0, 0);
                m_body->m_acceleration = tbVector3(0.0f, -40.0f, 0.0f);
                m_body->SetVelocity(tbVector3(tbRandom::Range(-5.0f, 5.0f), 10.0f, 0.0f));
            }
            tbVector3 offset = m_pAnim->GetOffset();
            offset.z = -0.75f;
            m_pAnim->SetOffset(offset);
            m_combat.SetAttackMask(0);
            PickupUtil::PlaySound(m_sound, kSpearSound_RockLand);
            break;
        }
        default: break;
    }
}

void SpearVikingProjectile::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kSpear_Flying:
            if (m_touched || (m_body && m_body->HasContact())) m_state.SetState(kSpear_Broken);
            break;
        case kSpear_Stuck:
            if (m_jiggle > 0.0f) {
                m_jiggle -= dt;
                const f32 shake = kSpearJiggleSize * kSpearJiggleScale * (tbRandom::UnitF() * 2.0f - 1.0f);
                m_pAnim->SetOffset(m_spriteOffset + tbVector3(shake, shake, 0.0f) * (m_jiggle > 0.0f ? 1.0f : 0.0f));
            }
            if (t >= kSpearStuckTime) m_state.SetState(kSpear_Fading);
            break;
        case kSpear_Fading:
            m_blink -= dt;
            if (m_blink <= 0.0f) {
                m_blink += kSpearBlink;
                m_pAnim->ToggleVisible();
            }
            if (t >= kSpearFadeTime) SetFlag(kFlag_DestroyPending);
            break;
        case kSpear_Broken: {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera && camera->IsBelowView(GetPosition().y + 3.0f, 0.0f, 1.0f, false)) SetFlag(kFlag_DestroyPending);
            if (!camera && t > 3.0f) SetFlag(kFlag_DestroyPending);
            break;
        }
        default: break;
    }
}
