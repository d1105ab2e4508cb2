#include "guests/GuestHeroEnemy.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "framework/SessionManager.h"
#include "guests/GuestSteering.h"
#include "math/tbShape.h"
#include "player/KnockbackComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "render/tbRenderDevice.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

GuestHeroEnemy::GuestHeroEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(def.typeKey);
    SetCullMode(kCull_Never);
    tbAnimComponent* anim = MakeSprite(def.bundle, def.offset);
    anim->PlaySequence(def.sequence, -1, 0.0f, true);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 1.0f, 0)) {
        body->SetFriction(1.0f);
        body->SetCollisionFilter(kCategory, kMask);
    }
    const bool coop = g_sessionManager.CountJoinedPlayers() > 1;
    m_combat.Init(env, anim, coop ? kCoopHealth : kHealth, kDefenceMask, kAttackMask);
    SetEnemyFlags(kEnemyFlags);
    m_home = position;
    AddComponent(&m_shadow, false);
    m_shadow.Init(this, anim, def.shadowOffset);
    m_shadow.SetVisible(true);
    if (tbRenderDevice::Exists() && (m_deathFlash = new (std::nothrow) BossDeathFlash())) {
        m_deathFlash->SetOwner(this);
        AddComponent(m_deathFlash, true);
    }
    if ((m_flash = new (std::nothrow) LightningFlashComponent())) {
        m_flash->SetTargets(this, anim);
        AddComponent(m_flash, true);
    }
    if (m_pBody && (m_knockback = new (std::nothrow) KnockbackComponent(m_pBody, 0.0f, 0.0f))) {
        m_knockback->SetTargets(env, m_pBody);
        AddComponent(m_knockback, true);
    }
    ApplyDifficulty();
    InitPhysics();
}

GuestHeroEnemy::~GuestHeroEnemy() {
    // The shadow is a member: it leaves the component list before it goes.
    RemoveComponent(&m_shadow);
}

void GuestHeroEnemy::Play(const char* sequence, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(sequence, loops, speed, restart);
}

void GuestHeroEnemy::BrakeBody(f32 x, f32 y, f32 dt) {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    tbVector3 v = body->GetVelocity();
    v.x = GuestSteering::Brake(v.x, x, dt);
    v.y = GuestSteering::Brake(v.y, y, dt);
    body->m_acceleration = tbVector3();
    body->SetVelocity(v);
}

f32 GuestHeroEnemy::ViewHalfWidth() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return 0.0f;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetHalfExtentsRef().x;
}

f32 GuestHeroEnemy::ViewHalfHeight() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return 0.0f;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetHalfExtentsRef().y;
}

void GuestHeroEnemy::TriggerDeathFlash(bool on) {
    if (m_deathFlash) m_deathFlash->Trigger(on);
}

void GuestHeroEnemy::PushFromHit(const AttackData& attack) {
    if (!m_knockback) return;
    const f32 side = GuestSteering::ThrowSide(attack, GetPosition().x);
    m_knockback->Start(kHitPushSpeed * side, kHitPushTime, kHitPushBrake * side);
}
