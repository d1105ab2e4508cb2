#include "enemies/TentacleProjectile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

const AttackDef kTentacleBulletAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0, nullptr, 0.0f};
constexpr uint32 kTentacleBulletDefenseMask = 4, kTentacleBulletAttackMask = 13;
constexpr uint32 kTentacleBulletReflectedMask = 3;
constexpr uint64 kTentacleBulletReflectedFlag = 0x80000;
constexpr f32 kTentacleBulletDepth = -0.75f;
constexpr int32 kBulletAttackBat = 5, kBulletAttackStomp = 4, kBulletAttackDown = 40;
constexpr uint32 kTentacleBatAnswer = 257;

tbVector3 TentacleUnit(const tbVector3& v) {
    const f32 n = std::sqrt(v.x * v.x + v.y * v.y);
    return n > 0.0f ? tbVector3(v.x / n, v.y / n, 0.0f) : tbVector3(1.0f, 0.0f, 0.0f);
}

}  // namespace

TentacleProjectile::TentacleProjectile(tbEnv* env, const tbVector3& position, const tbVector3& reach)
    : EnemyShot(env, nullptr), m_reach(reach) {
    SetCullMode(kCull_Never);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kTentacleBulletDepth));
    if (PaletteManager::Exists())
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
    m_pAnim->PlaySequence("bullet", -1, 1.0f, true);
    SetUpCombat(env, kTentacleBulletDefenseMask, kTentacleBulletAttackMask, nullptr);
    m_combat.SetFollowFacing(false);
    AddSound();
    SetPosition(position);
}

TentacleProjectile::~TentacleProjectile() { RemoveComponent(&m_combat); }

void TentacleProjectile::Aim() {
    ArmAttack(kTentacleBulletAttack);
    // With no hero about, it flies the way the tentacle points.
    tbVector3 way = m_reach;
    gkEnvPlayer* hero = PlayerUtil::GetRandomActivePlayer();
    if (tbActor* body = hero ? hero->GetActor() : nullptr) way = body->GetPosition() - GetPosition();
    const tbVector3 unit = TentacleUnit(way);
    m_velocity = unit * kSpeed;
    m_axis = tbVector3(-unit.y, unit.x, 0.0f);
    m_state = kState_Flying;
}

void TentacleProjectile::End() {
    m_state = kState_Gone;
    SetFlag(kFlag_DestroyPending);
}

uint32 TentacleProjectile::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (m_state == kState_Gone || type == kBulletAttackStomp || type == kBulletAttackDown) return 0;
    if (type == kBulletAttackBat && m_state != kState_Reflected && m_time > kBatAnswerAfter) {
        return kTentacleBatAnswer;
    }
    return 1;
}

void TentacleProjectile::OnDamaged(const AttackData& attack) { OnKilled(attack); }

void TentacleProjectile::OnKilled(const AttackData& attack) {
    if (attack.GetType() == kBulletAttackBat && m_state != kState_Reflected && m_time > kReflectAfter) {
        m_combat.GetAttackData().SetFlags(m_combat.GetAttackData().GetFlags() | kTentacleBulletReflectedFlag);
        m_velocity = m_velocity * -kReflectSpeedUp;
        m_combat.SetMasks(0, kTentacleBulletReflectedMask);
        m_state = kState_Reflected;
        return;
    }
    End();
}

void TentacleProjectile::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    End();
}

void TentacleProjectile::Update(float dt) {
    if (m_state < 0) Aim();
    if (m_state != kState_Gone) {
        m_time += dt;
        const tbVector3 wobble = m_axis * (kWobble * std::sin(kWobbleRate * m_time));
        SetPosition(GetPosition() - m_wobble + m_velocity * dt + wobble);
        m_wobble = wobble;
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const tbVector3 p = GetPosition();
        if (m_time > kLife || (camera && !camera->IsPointOnScreen(p.x, p.y, p.z, kViewMargin, false))) End();
    }
    tbActor::Update(dt);
}
