#include "heroes/DevovePotionDrop.h"

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kDevovePotionDropSpriteDepth = 0.75f;
constexpr f32 kDevovePotionDropDensity = 1.0f;
constexpr uint32 kDevovePotionDropPriority = 5;
constexpr uint32 kDevovePotionDropCategory = 0;
constexpr uint32 kDevovePotionDropLevelMask = kPhysMask_Solid;
constexpr f32 kShardShiftX = -0.1f;

}  // namespace

DevovePotionDrop::DevovePotionDrop(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 direction)
    : tbActor(env, spawnPoint) {
    SetPosition(position);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->PlaySequence("dropped", -1, 1.0f, false);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kDevovePotionDropSpriteDepth));
    m_anim->SetFollowTarget(&GetTransform(), 5);

    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                     tbCharacterBodyDef(position, tbVector3(0.4f, 0.4f, 1.0f))
                                                         .Gravity(kDevovePotionDropDensity)
                                                         .Priority(kDevovePotionDropPriority));
    }
    if (m_body) {
        // The bottle keeps its own fall whatever the level's gravity and its own mass.
        m_body->SetUnitMass();
        m_body->SetCollisionFilter(kDevovePotionDropCategory, kDevovePotionDropLevelMask);
        const tbVector3 velocity(direction * kSpeedX, kSpeedY, 0.0f);
        m_body->SetVelocity(velocity);
        m_body->m_acceleration = tbVector3(0.0f, kGravityY, 0.0f);
        m_body->SetPosition(position);
        AttachPhysicsComponent(m_body, true);
    }
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

DevovePotionDrop::~DevovePotionDrop() = default;

void DevovePotionDrop::Update(float dt) {
    tbActor::Update(dt);
    if (!m_shattered && m_body && m_body->HasContact()) Shatter();
}

void DevovePotionDrop::Shatter() {
    if (m_shattered) return;
    m_shattered = true;
    LevelObjectUtil::PlaySound(m_sound, kSound_Shatter);
    if (tbEnv* env = GetEnv()) {
        const tbVector3 at = GetPosition();
        DebrisEffect::SpawnSmallBurst(env, at + tbVector3(kShardShiftX, 0.0f, 0.0f));
        DebrisEffect::SpawnDigBurst(env, at, kShardPalette);
    }
    SetFlag(kFlag_DestroyPending);
}
