#include "bosses/RainbowBirdProjectile.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

const AttackDef RainbowBirdProjectile::kAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0, nullptr, 0.0f};

namespace {

constexpr tbVector3 kRainbowBallSpriteOffset(0.0f, 0.0f, -5.0f);
constexpr f32 kRainbowBallTremble = 0.2f;
constexpr int32 kRainbowBallSound_Burst = 816;
constexpr f32 kRainbowBallPi = 3.14159265f;
/// A cluster ball slower than this on an axis is drawn round rather than angled.
constexpr f32 kRainbowBallAngledSpeed = 1.0f, kRainbowBallFlatSpeed = 5.0f;

bool RainbowBallBurstsOnSlash(int32 type) { return type == 26 || type == 27 || (type >= 33 && type <= 35); }

}  // namespace

RainbowBirdProjectile::RainbowBirdProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                                             int32 kind, tbVector3 acceleration)
    : EnemyShot(env, nullptr), m_kind(kind), m_velocity(velocity), m_acceleration(acceleration) {
    SetCullMode(kCull_OutsideActive);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, kRainbowBallSpriteOffset);
    m_pAnim->PlaySequence("cluster", -1, 1.0f);
    SetUpCombat(env, 0, 1, &kAttack);
    AddSound();
    SetPosition(position);
    m_origin = position;
    if (m_kind == kKind_Cluster) UpdateOrientation();
}

bool RainbowBirdProjectile::IsBursting() const { return m_pAnim && m_pAnim->IsPlaying("ballBurst"); }

const char* RainbowBirdProjectile::Orientation(const tbVector3& v, f32* angle) {
    const f32 ax = std::fabs(v.x), ay = std::fabs(v.y);
    const bool round = ax < kRainbowBallAngledSpeed || ay < kRainbowBallAngledSpeed;
    f32 a = 0.0f;
    if (!round) {
        if (v.x > 0.0f) {
            a = v.y >= 0.0f ? 0.0f : -kRainbowBallPi * 0.5f;
        } else {
            a = v.y > 0.0f ? -kRainbowBallPi * 1.5f : -kRainbowBallPi;
        }
    } else if (ax > kRainbowBallFlatSpeed) {
        a = v.x > 0.0f ? 0.0f : -kRainbowBallPi;
    } else {
        a = v.y < 0.0f ? -kRainbowBallPi * 0.5f : kRainbowBallPi * 0.5f;
    }
    if (angle) *angle = a;
    return round ? "ball" : "ballAngle";
}

void RainbowBirdProjectile::UpdateOrientation() {
    f32 angle = 0.0f;
    const char* sequence = Orientation(m_velocity, &angle);
    m_pAnim->PlaySequence(sequence, -1, 1.0f);
    m_pAnim->SetAngle(angle);
}

uint32 RainbowBirdProjectile::GetHitFlags(const AttackData& attack) {
    // The ball never takes damage; a slashable one bursts under a hero's slash while it is new.
    if (m_hittable && m_age < kSlashWindow && RainbowBallBurstsOnSlash(attack.GetType())) Burst();
    return 0;
}

void RainbowBirdProjectile::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    if (m_kind == kKind_Cluster && !IsBursting()) Burst();
}

void RainbowBirdProjectile::Burst() {
    m_pAnim->PlaySequence("ballBurst", 1, 1.0f, true);
    m_velocity = tbVector3();
}

void RainbowBirdProjectile::SplitIntoClusters() {
    PickupUtil::PlaySound(m_sound, kRainbowBallSound_Burst);
    tbEnv* env = GetEnv();
    for (int32 i = 0; env && i < kClusterCount; ++i) {
        const f32 a = (f32(i) / f32(kClusterCount)) * 2.0f * kRainbowBallPi;
        const f32 s = std::sin(a), c = std::cos(a);
        auto* ball = new (std::nothrow)
            RainbowBirdProjectile(env, GetPosition() + tbVector3(kClusterSpread * s, kClusterSpread * c, 0.0f),
                                  tbVector3(kClusterSpeed * s, kClusterSpeed * c, 0.0f), kKind_Cluster, tbVector3());
        if (ball) env->AddActor(ball);
    }
    SetFlag(kFlag_DestroyPending);
}

void RainbowBirdProjectile::Update(float dt) {
    if (gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv()))
        m_pAnim->GetRenderObject().m_paletteCyclePhase = screen->GetPaletteClock();
    m_age += dt;
    if (m_kind == kKind_Large) {
        if (m_age > kTrembleAge) {
            m_pAnim->SetOffset(tbVector3(tbRandom::UnitF() * kRainbowBallTremble - kRainbowBallTremble * 0.5f,
                                         tbRandom::UnitF() * kRainbowBallTremble - kRainbowBallTremble * 0.5f,
                                         kRainbowBallSpriteOffset.z));
        }
        if (m_age > kBurstAge && !IsDestroyPending()) SplitIntoClusters();
    } else if (m_acceleration.y < 0.0f && !IsBursting()) {
        UpdateOrientation();
    }
    m_velocity += m_acceleration * (dt * 0.5f);
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity += m_acceleration * (dt * 0.5f);
    if (IsBursting() && m_pAnim->GetLoopsRemaining() == 0) SetFlag(kFlag_DestroyPending);
    tbActor::Update(dt);
}
