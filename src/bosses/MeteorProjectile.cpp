#include "bosses/MeteorProjectile.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "effects/Explosion.h"
#include "enemies/Projectile.h"
#include "framework/PaletteManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const int32 MeteorProjectile::kMeteoritePalettes[kPaletteCount] = {84, 85, 86, 85};
const AttackDef MeteorProjectile::kMeteorAttack = {2.0f, 0.0f, tbVector3(), 0, 0, 0.0f, 1.0f, 0};

namespace {

constexpr tbVector3 kMeteorHalfSize(1.4f, 1.2f, 1.0f);
constexpr f32 kMeteorDepth = 0.7f, kMeteoriteDepth = 3.0f;
constexpr const char* kMeteorBundle = "objects/meteor.anb";
constexpr const char* kMeteoriteBundle = "objects/meteorite.anb";
constexpr uint32 kMeteorDefenseMask = 4, kMeteorAttackMask = 1;
constexpr uint32 kMeteorLandingMask = 0x82C7;
constexpr f32 kMeteorLandShake = 12.0f, kMeteorLandShakeTime = 0.6f, kMeteorFlashTime = 0.5f;
constexpr f32 kMeteorTrembleAt = 0.7f, kMeteorBlastAt = 1.3f, kMeteorTrembleGrow = 1.2f;
constexpr f32 kMeteorPi = 3.14159265f;
constexpr f32 kMeteorChunkDrop = 0.6f, kMeteorChunkSpread = 6.4f / 3.0f;
constexpr f32 kMeteorChunkSide = 5.0f, kMeteorChunkRise = 10.0f, kMeteorChunkRiseStep = 6.0f;
constexpr f32 kMeteorChunkGravity = 2.0f, kMeteorChunkFling = 38.0f, kMeteorChunkFlingStep = 1.5f;
constexpr int32 kMeteorBounceType = 4;
constexpr uint32 kMeteorBounceFlag = 0x1000;
constexpr uint32 kMeteorBreaks = 193, kMeteorDeflects = 66, kMeteorShrugs = 10;
enum MeteorSound : int32 {
    kMeteorSound_Blast = 105,
    kMeteorSound_Land = 107,
    kMeteorSound_Explode = 200,
    kMeteorSound_Crack = 352,
};

ProjectileParams MeteorChunkParams() {
    ProjectileParams p;
    p.anbPath = kMeteoriteBundle;
    p.animName = "meteoriteChunks";
    p.paletteObject = PaletteManager::Exists()
                          ? PaletteManager::GetInstance()->GetPalette(MeteorProjectile::kMeteoritePalettes[0], true)
                          : nullptr;
    p.attackMask = kMeteorAttackMask;
    p.collisionCategory = 0;
    p.collisionMask = 0;
    p.size = tbVector3(1.0f, 1.0f, 0.0f);
    p.hitSound = -1;
    p.lifetime = 15.0f;
    p.flags = Projectile::kFlag_Front;
    p.endFlags = 0;
    p.explosion = -1;
    p.attack = MeteorProjectile::kMeteorAttack;
    return p;
}

}  // namespace

MeteorProjectile::MeteorProjectile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                   const tbVector3& facing, bool stay)
    : tbActor(env, spawnPoint), m_state(this), m_stayOnGround(stay) {
    m_combat = new CombatCore(this);
    m_sound = new (std::nothrow) tbSoundComponent();
    SetCullMode(kCull_OnAreaChange);
    SetTypeKey(kTypeKey);
    if (facing.x < 0.0f) FaceLeft();
    m_state.SetState(kState_Fall);
    AddComponent(&m_state, false);

    f32 top = position.y;
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) top = camera->GetBoundsOverride().GetMax().y;
    const tbVector3 start(position.x + ApplyFacing(-kStartBehind), top + kStartAbove, position.z);
    SetPosition(start);

    m_pAnim = PickupUtil::AddSprite(this, kMeteorBundle, tbVector3(0.0f, -kMeteorHalfSize.y, kMeteorDepth));
    if (m_pAnim) m_pAnim->PlaySequence("meteor", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pPhysics =
            tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(start, kMeteorHalfSize).PlaceBody());
    }
    if (m_pPhysics) {
        m_pPhysics->SetUnitMass();
        m_pPhysics->SetCollisionFilter(0, 0);
        m_pPhysics->SetVelocity(tbVector3(ApplyFacing(kSpeed), -kSpeed, 0.0f));
        AttachPhysicsComponent(m_pPhysics, true);
    } else {
        tbLog("MeteorProjectile: no physics world; the meteor cannot fall\n");
    }
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, kMeteorDefenseMask, kMeteorAttackMask);
    m_combat->SetAttack(kMeteorAttack);
    m_combat->GetAttackData().SetAttacker(this);
    if (m_sound) AddComponent(m_sound, true);
}

MeteorProjectile::~MeteorProjectile() {
    if (m_flashAdded) RemoveComponent(&m_bgFlash);
    RemoveComponent(&m_state);
}

Projectile* MeteorProjectile::GetChunk(int32 i) const {
    return (i >= 0 && i < kChunkCount) ? static_cast<Projectile*>(m_chunks[i].Get()) : nullptr;
}

void MeteorProjectile::Shake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void MeteorProjectile::Sound(int32 event) { PickupUtil::PlaySound(m_sound, event, -1.0f); }

void MeteorProjectile::SpawnChunks(bool launch) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const ProjectileParams params = MeteorChunkParams();
    for (int32 i = 0; i < kChunkCount; ++i) {
        if (m_chunks[i].Get()) continue;
        const int32 r = i % 3;
        if (launch && r == 2) continue;
        f32 offset = launch ? f32(r) : f32(r) * kMeteorChunkSpread;
        const int32 frame = launch ? r : 2 - r;
        const bool left = i >= 3;
        if (left) offset = -offset;
        const tbVector3 p = GetPosition();
        auto* chunk = new (std::nothrow)
            Projectile(env, tbVector3(p.x + offset, p.y - kMeteorChunkDrop, p.z), tbVector3(), params);
        if (!chunk) continue;
        if (tbAnimComponent* anim = chunk->GetAnim()) anim->SetFrame(frame);
        m_chunks[i].Set(chunk);
        env->AddActor(chunk);
        if (left) chunk->FaceLeft();
        if (launch) {
            if (tbPhysicsComponentBox2D* body = chunk->GetPhysics()) {
                const tbVector3 v(left ? -kMeteorChunkSide : kMeteorChunkSide,
                                  kMeteorChunkRiseStep * f32(r) + kMeteorChunkRise, 0.0f);
                if (auto* character = dynamic_cast<tbPhysicsCharacterBox2D*>(body)) {
                    character->SetVelocity(v);
                } else {
                    body->SetLinearVelocity(v);
                }
                body->SetGravityScale(kMeteorChunkGravity);
            }
            m_chunks[i].Set(nullptr);
        }
    }
}

void MeteorProjectile::Shatter() {
    for (tbActorRef& ref : m_chunks) {
        if (tbActor* chunk = ref.Get()) chunk->SetFlag(kFlag_DestroyPending);
        ref.Set(nullptr);
    }
    SpawnChunks(true);
    SetFlag(kFlag_DestroyPending);
}

uint32 MeteorProjectile::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    const bool armed = m_combat->IsAttackEnabled();
    if (state == kState_Destroyed && !armed) return 0;
    if (state == kState_ImpactBurst && !armed) return 0;
    const bool bounce = attack.HasFlags(kMeteorBounceFlag);
    if (state == kState_Destroyed && bounce) return 0;
    if (state == kState_Fall) return 0;
    if (attack.GetType() == kMeteorBounceType) return bounce ? kMeteorBreaks : kMeteorDeflects;
    return kMeteorShrugs;
}

void MeteorProjectile::OnKilled(const AttackData& attack) {
    (void)attack;
    m_state.SetState(kState_Destroyed);
}

void MeteorProjectile::Land() {
    Shake(kMeteorLandShake, kMeteorLandShakeTime);
    Sound(kMeteorSound_Land);
    m_bgFlash.SetActive(true);
    m_bgFlash.m_time = kMeteorFlashTime;
    if (!m_flashAdded) {
        AddComponent(&m_bgFlash, false);
        m_flashAdded = true;
    }
}

void MeteorProjectile::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fall:
            if (m_pAnim) m_pAnim->PlaySequence("meteor", -1, 1.0f);
            break;
        case kState_ImpactStay: Land(); break;
        case kState_ImpactBurst:
            Land();
            SpawnChunks(true);
            if (m_pAnim) m_pAnim->SetVisible(false);
            m_combat->SetAttackEnabled(false);
            break;
        case kState_Meteorite:
            m_paletteTimer = kPaletteStep;
            m_paletteStep = 0;
            if (m_pAnim) {
                if (tbFileReader::IsAvailable(kMeteoriteBundle)) m_pAnim->SetAnimResource(kMeteoriteBundle);
                m_pAnim->PlaySequence("meteorite", -1, 1.0f);
                tbVector3 o = m_pAnim->GetOffset();
                o.z = kMeteoriteDepth;
                m_pAnim->SetOffset(o);
            }
            if (m_pPhysics) m_pPhysics->SetVelocity(tbVector3());
            break;
        default: break;
    }
}

void MeteorProjectile::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Fall:
            if (t >= kGhostTime && m_pPhysics) m_pPhysics->SetCollisionFilter(0, kMeteorLandingMask);
            if (m_pPhysics && m_pPhysics->IsOnGround()) {
                m_pPhysics->SetVelocity(tbVector3());
                m_state.SetState(m_stayOnGround ? kState_Meteorite : kState_ImpactBurst);
            }
            break;
        case kState_ImpactStay: m_state.SetState(kState_Meteorite); break;
        case kState_ImpactBurst:
            if (m_bgFlash.m_time <= 0.0f) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Meteorite: UpdateMeteorite(dt); break;
        case kState_Destroyed: UpdateDestroyed(t); break;
        default: break;
    }
}

void MeteorProjectile::UpdateMeteorite(const f32 dt) {
    if (m_bgFlash.m_time <= 0.0f) m_bgFlash.SetActive(false);
    m_paletteTimer -= dt;
    if (m_paletteTimer <= 0.0f) {
        m_paletteStep = uint8((m_paletteStep + 1) % kPaletteCount);
        if (m_pAnim && PaletteManager::Exists())
            m_pAnim->SetOverridePalette(
                PaletteManager::GetInstance()->GetPalette(kMeteoritePalettes[m_paletteStep], true));
        m_paletteTimer = kPaletteStep;
    }
}

void MeteorProjectile::UpdateDestroyed(const f32 t) {
    if (m_state.PassedTime(kMeteorTrembleAt)) Sound(kMeteorSound_Crack);
    if (t >= kMeteorBlastAt) {
        for (int32 i = 0; i < kChunkCount; ++i) {
            Projectile* chunk = GetChunk(i);
            if (!chunk) continue;
            const f32 speed = kMeteorChunkFling + kMeteorChunkFlingStep * f32(i % 3);
            if (tbPhysicsComponentBox2D* body = chunk->GetPhysics()) {
                const f32 vx = i >= 3 ? -speed : speed;
                if (auto* character = dynamic_cast<tbPhysicsCharacterBox2D*>(body)) {
                    tbVector3 v = character->GetVelocity();
                    v.x = vx;
                    character->SetVelocity(v);
                } else {
                    tbVector3 v = body->GetLinearVelocity();
                    v.x = vx;
                    body->SetLinearVelocity(v);
                }
            }
            m_chunks[i].Set(nullptr);
        }
        ExplosionPatternDef burst(GetEnv(), GetPosition(), 0);
        burst.hitsEnemies = false;
        Explosion::SpawnCluster(burst);
        SetFlag(kFlag_DestroyPending);
        Shake(kMeteorLandShake, kMeteorLandShakeTime);
        Sound(kMeteorSound_Blast);
        Sound(kMeteorSound_Explode);
    } else if (t >= kMeteorTrembleAt && !IsDestroyPending()) {
        SpawnChunks(false);
        if (m_pAnim) m_pAnim->SetVisible(false);
        m_combat->SetAttackEnabled(false);
        const f32 p = m_state.GetProgress(kMeteorTrembleGrow, 0.0f);
        const tbVector3 at = GetPosition();
        for (int32 i = 0; i < kChunkCount; ++i) {
            Projectile* chunk = GetChunk(i);
            if (!chunk) continue;
            const f32 x = 0.1f * f32(i) + 0.7f * kMeteorPi * p * std::sin(8.0f * t + 1.2f * f32(i));
            const f32 y = 0.7f * kMeteorPi * std::sin(12.0f * t + 3.0f * f32(i % 2));
            chunk->SetPosition(tbVector3(at.x + x, at.y + y, at.z));
        }
    }
}
