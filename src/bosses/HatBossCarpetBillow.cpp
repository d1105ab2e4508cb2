#include "bosses/HatBossCarpetBillow.h"

#include "anim/tbAnimComponent.h"
#include "bosses/HatBossCarpet.h"
#include "physics/tbPhysicsComponentBox2D.h"

ProjectileParams HatBossCarpetBillow::Params() {
    ProjectileParams params;
    params.anbPath = HatBossCarpet::kBundle;
    params.animName = "billow";
    params.attackMask = 5;
    params.collisionCategory = 0;
    params.collisionMask = 0;
    params.size = tbVector3(1.0f, 1.0f, 0.0f);
    params.lifetime = kLifetime;
    params.flags = 4;
    params.attack = HatBossCarpet::kCarpetAttack;
    return params;
}

HatBossCarpetBillow::HatBossCarpetBillow(tbEnv* env, const tbVector3& position, const tbVector3& velocity)
    : Projectile(env, position, velocity, Params()), m_roll(velocity) {
    SetTypeKey(kTypeKey);
    if (tbAnimComponent* anim = GetAnim()) anim->PlaySequence("billow", 1, 1.0f, true);
    if (tbPhysicsComponentBox2D* body = GetPhysics()) body->SetVelocityX(0.0f);
}

void HatBossCarpetBillow::Update(float dt) {
    tbAnimComponent* anim = GetAnim();
    tbPhysicsComponentBox2D* body = GetPhysics();
    if (anim && body) {
        if (!m_waving && anim->GetBoolNode("motion", false)) body->SetLinearVelocity(m_roll);
        if (!m_waving && anim->GetLoopsRemaining() == 0) {
            m_waving = true;
            anim->PlaySequence("wave", -1, 1.0f, false);
            body->SetLinearVelocity(m_roll);
        }
    }
    Projectile::Update(dt);
}
