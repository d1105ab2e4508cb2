#include "enemies/GryphonProjectile.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

// Mode 4 runs on its body and mode 5 on its wave parameters; their rows are unused.
const GryphonProjectile::PathRow GryphonProjectile::kPaths[kModeCount] = {
    {25.0f, 0.0f, 0.0f, 4.0f, 10.0f},  {25.0f, 0.0f, 0.0f, -4.0f, 10.0f},  {15.0f, 0.0f, 0.0f, 7.0f, 5.0f},
    {15.0f, 0.0f, 0.0f, -7.0f, 5.0f},  {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},     {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 12.0f, -12.0f, 0.0f, 4.0f}, {0.0f, -12.0f, -12.0f, 0.0f, 4.0f},
};

const AttackDef GryphonProjectile::kFireballAttack = {2.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0,
                                                      nullptr, 0.0f};

namespace {

constexpr f32 kGryphonProjectileDepth = -5.0f;
constexpr tbVector3 kLobHalfSize{0.6f, 0.6f, 0.0f};
constexpr uint32 kLobPriority = 5, kLobMask = kPhysMask_Solid;
constexpr uint32 kGryphonProjectileDefenseMask = 0, kGryphonProjectileAttackMask = 1;
/// What was struck: something that breaks fireballs into debris.
constexpr uint32 kStruck_Breaks = 0x4000;
constexpr int32 kExplosion_EarthRazer = 22;
constexpr f32 kGryphonProjectileExplosionDrop = -0.8f;
enum GryphonProjectileSound : int32 { kGryphonProjectileSound_BombExplode = 128 };

}  // namespace

GryphonProjectile::GryphonProjectile(tbEnv* env, const tbVector3& position, const tbVector3& direction, int32 mode)
    : EnemyShot(env, nullptr), m_mode(mode) {
    if (direction.x < 0.0f) FaceLeft();
    if (m_mode == kMode_Lob) {
        if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
            m_body = tbPhysicsUtils::CreateCharacterBody(
                world, this,
                tbCharacterBodyDef(position, kLobHalfSize).Gravity(1.0f).Priority(kLobPriority).PlaceBody());
        }
        if (m_body) {
            m_body->SetUnitMass();
            m_body->SetCollisionFilter(0, kLobMask);
            m_body->SetVelocity(tbVector3(ApplyFacing(kLobSpeed), 0.0f, 0.0f));
            m_body->m_acceleration.x = ApplyFacing(-kLobSpeed);
            AttachPhysicsComponent(m_body, true);
        }
    }
    m_pAnim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kGryphonProjectileDepth));
    m_pAnim->PlaySequence("idle", -1, 1.0f, true);
    SetUpCombat(env, kGryphonProjectileDefenseMask, kGryphonProjectileAttackMask, &kFireballAttack);
    AddSound();
    SetPosition(position);
    m_start = position;
}

GryphonProjectile::~GryphonProjectile() { RemoveComponent(&m_combat); }

void GryphonProjectile::SetWaveParams(f32 amplitude, f32 frequency, f32 speed) {
    m_waveAmplitude = amplitude;
    m_waveFrequency = frequency;
    m_speed = speed;
}

uint32 GryphonProjectile::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void GryphonProjectile::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    if (!(flags & kStruck_Breaks) || IsDestroyPending()) return;
    DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
    SetFlag(kFlag_DestroyPending);
}

void GryphonProjectile::UpdateLob(float dt) {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    f32& a = m_body->m_acceleration.x;
    if (m_landTime == 0.0f) {
        if (m_body->IsOnGround()) {
            v.x = a = 0.0f;
            m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, m_pAnim->GetOffset().y, kLobLandDepth));
            m_landTime += dt;
            if (GetEnv()) {
                GetEnv()->AddActor(new Explosion(
                    GetEnv(), ExplosionDef(GetPosition() + tbVector3(0.0f, kGryphonProjectileExplosionDrop, 0.0f),
                                           kExplosion_EarthRazer)
                                  .Weak(true)));
            }
            PickupUtil::PlaySound(m_sound, kGryphonProjectileSound_BombExplode);
        } else if ((v.x >= 0.0f) == (a >= 0.0f)) {
            // The drift has run out: the ball drops straight.
            v.x = a = 0.0f;
        }
    } else {
        v.x = a = 0.0f;
        const f32 sink = -kLobSink * std::min(m_landTime / kLobSinkTime, 1.0f);
        m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, sink, m_pAnim->GetOffset().z));
        m_landTime += dt;
        if (m_landTime >= kLobSinkTime) SetFlag(kFlag_DestroyPending);
    }
    m_body->SetVelocity(v);
}

void GryphonProjectile::Update(float dt) {
    m_time += dt;
    const f32 t = m_time;
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    tbVector3 p = GetPosition();
    if (m_mode == kMode_Lob) {
        UpdateLob(dt);
    } else if (m_mode == kMode_Wave) {
        p.x += m_speed * dt * facing;
        p.y =
            m_start.y - m_waveAmplitude * std::sin(m_waveFrequency * t) - kWaveDrop * std::min(kWaveDropRate * t, 1.0f);
        SetPosition(p);
    } else if (m_mode >= 0 && m_mode < kModeCount) {
        const PathRow& row = kPaths[m_mode];
        const f32 swing = std::sin(row.frequency * t);
        p.x = row.speedX != 0.0f ? p.x + row.speedX * dt * facing : m_start.x + row.swingX * swing;
        p.y = row.speedY != 0.0f ? p.y + row.speedY * dt : m_start.y + row.swingY * swing;
        SetPosition(p);
    }
    tbActor::Update(dt);
}
