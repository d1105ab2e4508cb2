#include "enemies/WizardLightning.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/Projectile.h"
#include "framework/PlayerUtil.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kWizardLightningBundle = "objects/lightningBall.anb";
constexpr f32 kWizardLightningDepth = -5.0f, kWizardLightningBurstDepth = -5.1f;
constexpr tbVector3 kWizardLightningBoltHalf(0.2f, 0.2f, 0.0f);
/// Front-drawn, silent at its end, and passed by the reaper's blows.
constexpr uint32 kWizardLightningBoltFlags =
    Projectile::kFlag_Front | Projectile::kFlag_SilentEnd | Projectile::kFlag_IgnoreType28;
constexpr uint32 kWizardLightningBoltHitsHeroes = 1, kWizardLightningBoltHitsEnemies = 6;
constexpr int32 kWizardLightningAttack_Reaper = 28;

int8 WizardLightningSide(f32 d) { return d < 0.0f ? -1 : (d > 0.0f ? 1 : 0); }

}  // namespace

WizardLightning::WizardLightning(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : MagicProjectile(screen, position, velocity, kind) {
    Launch(kWizardLightningBundle, false, kHalfSize);
    if (m_pAnim) m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kWizardLightningDepth));
}

uint32 WizardLightning::GetHitFlags(const AttackData& attack) {
    if (attack.GetType() == kWizardLightningAttack_Reaper) return 0;
    return MagicProjectile::GetHitFlags(attack);
}

bool WizardLightning::OverAHero() {
    const tbVector3 at = GetPosition();
    bool over = PlayerUtil::FindActivePlayerNearX(at, kAboveRange, false) != nullptr;
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < kMaxPlayers; ++i) {
        const tbActor* hero = i < count ? PlayerUtil::GetPlayerActiveEntity(i) : nullptr;
        if (!hero) continue;
        const int8 side = WizardLightningSide(at.x - hero->GetPosition().x);
        // A fast ball can pass a hero between two frames without ever being within range.
        if (m_sides[i] != 0 && side != m_sides[i]) over = true;
        m_sides[i] = side;
    }
    return over;
}

void WizardLightning::Split() {
    if (m_pBody) tbPhysicsUtils::SetBodyVelocity(m_pBody, tbVector3());
    m_velocity = tbVector3();
    if (tbEnv* env = GetEnv()) {
        ProjectileParams bolt;
        bolt.anbPath = kWizardLightningBundle;
        bolt.animName = "lightningBallSmall";
        bolt.size = kWizardLightningBoltHalf;
        bolt.flags = kWizardLightningBoltFlags;
        bolt.attack = kLightningAttack;
        bolt.attackMask = m_combat.IsDead() ? kWizardLightningBoltHitsEnemies : kWizardLightningBoltHitsHeroes;
        for (f32 dir : {1.0f, -1.0f}) {
            env->AddActor(new Projectile(env, GetPosition(), tbVector3(0.0f, dir * kBoltSpeed, 0.0f), bolt));
        }
    }
    if (m_pAnim) {
        m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, kWizardLightningBurstDepth));
        m_pAnim->PlaySequence("lightningBallExplosion", 1, 1.0f, true);
    }
    PickupUtil::PlaySound(m_sound, kSound_Split);
    m_combat.ClearAttackMask();
}

void WizardLightning::OnEnterState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kState_Ending:
        case kState_Split: Split(); break;
        case kState_Flying:
            EnterBaseState(state);
            Arm(kLightningAttack);
            OnHit(m_velocity);
            break;
        default: EnterBaseState(state); break;
    }
}

void WizardLightning::UpdateState() {
    const int32 state = m_state.GetState();
    if (state == kState_Ending || state == kState_Split) {
        if (!m_pAnim || PickupUtil::IsSequenceDone(m_pAnim, "lightningBallExplosion")) SetFlag(kFlag_DestroyPending);
        return;
    }
    if (state == kState_Flying) {
        const bool over = OverAHero();
        if (m_state.GetTimeInState() > kArmTime && over) {
            m_state.SetState(kState_Split);
            return;
        }
    }
    UpdateBaseState();
}
