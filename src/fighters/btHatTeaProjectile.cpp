#include "fighters/btHatTeaProjectile.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "combat/gkAttackListener.h"
#include "effects/AnimEffect.h"
#include "fighters/btBoltOrb.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btHatTeaProjectile::kAttack = {
    1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 0, 2, 1.0f / 12.0f, 1.0f, 0x2000u | btHatTeaProjectile::kFirstHitFlag};

namespace {

constexpr f32 kTeaCupDepth = -5.0f;
constexpr f32 kTeaCupBelowViewMargin = 1.6f;
const tbVector3 kTeaCupHalf(btHatTeaProjectile::kHalfSize, btHatTeaProjectile::kHalfSize, 1.0f);

}  // namespace

btHatTeaProjectile::btHatTeaProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : tbActor(env, nullptr), m_core(this), m_spawnPosition(position) {
    m_anim = btBoltOrb::SetUpBall(*this, kTypeKey, velocity.x, "battle/btHatRuzezeTeaCup.anb", "teaCup", -1);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kTeaCupDepth));
    SetPosition(position);
    auto* screen = dynamic_cast<gkEnv*>(env);
    if (tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr) {
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position - tbVector3(0.0f, kTeaCupHalf.y, 0.0f), kTeaCupHalf).Priority(5));
        if (m_body) {
            m_body->SetUnitMass();
            m_body->SetCollisionFilter(0, btHatTeaProjectile::kBodyMask);
            m_body->SetVelocity(velocity);
            m_body->m_acceleration.y = kGravity;
            AttachPhysicsComponent(m_body, true);
        }
    }
    m_core.Init(env, m_anim, 1.0f, 0, 4);
    m_core.SetOwnerEntity(this);
    m_core.SetAttack(kAttack);
    m_core.GetAttackData().SetAttacker(this);
    AddComponent(&m_core, false);
    AddComponent(&m_sound, false);
}

btHatTeaProjectile::~btHatTeaProjectile() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_core);
}

tbVector3 btHatTeaProjectile::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

uint32 btHatTeaProjectile::HitFlagsFor(int32 type, bool ownGroup) {
    if (type == 2 && ownGroup) return 0;
    switch (type) {
        case 5: return 2;
        case 4: return 0x21;
        case 1:
        case 2:
        case 34:
        case 35:
        case 44:
        case 58:
        case 59: return 1;
        // Every other attack (type 36 among them) passes through the cup.
        default: return 0;
    }
}

uint32 btHatTeaProjectile::GetHitFlags(const AttackData& attack) {
    return HitFlagsFor(attack.GetType(), AttackTypeMatches(m_core.GetDefenseMask(), attack));
}

void btHatTeaProjectile::Shatter() {
    if (m_core.IsDead()) return;
    m_core.SetDead(true);
    m_shattered = true;
    if (tbEnv* env = GetEnv()) {
        auto* poof = new AnimEffect(env, GetPosition(), 0, false);
        SetActorScreenWrapRecursive(poof, false);
        env->AddActor(poof);
    }
    SetFlag(kFlag_DestroyPending);
}

void btHatTeaProjectile::OnBattleOver() {
    Shatter();
    AnimEffect::PuffAway(*this);
}

void btHatTeaProjectile::Update(float dt) {
    const int32 owner = m_core.GetAttackPlayerIndex();
    if (owner >= 0 && BattleSettings::IsPlayerActive(owner))
        m_anim->GetRenderObject().m_tint = BattleSettings::GetPlayerColor2(owner);
    if (m_timeLeft > 0.0f) {
        m_timeLeft -= dt;
        if (m_timeLeft <= 0.0f) Shatter();
        if (m_timeLeft <= kFirstHitWindow) m_core.GetAttackData().RemoveFlags(kFirstHitFlag);
    }
    if (m_body && !IsDestroyPending()) {
        tbVector3 v = m_body->GetVelocity();
        if (v.x != 0.0f && m_body->IsBlockedHorizontally(v.x))
            m_body->SetVelocity(tbVector3(v.x * kWallBounce, v.y, 0.0f));
        if (m_body->IsOnGround()) Shatter();
        if (GetPosition().y <= m_spawnPosition.y - kShatterDrop) Shatter();
        tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && camera->IsBelowView(GetPosition().y, kTeaCupBelowViewMargin, 1.0f, false))
            SetFlag(kFlag_DestroyPending);
        v = m_body->GetVelocity();
        if (v.y <= kMaxFallSpeed) m_body->SetVelocity(tbVector3(v.x, kMaxFallSpeed, 0.0f));
    }
    tbActor::Update(dt);
}
