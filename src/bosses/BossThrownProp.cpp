#include "bosses/BossThrownProp.h"

#include "anim/tbAnimComponent.h"
#include "objects/LevelObjectUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

/// How far below the view a falling prop is taken away.
constexpr f32 kBossThrownPropBelowView = 3.2f;

}  // namespace

BossThrownProp::BossThrownProp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const char* bundle,
                               const char* sequence)
    : tbActor(env, spawnPoint) {
    SetCullMode(kCull_Never);
    m_anim = LevelObjectUtil::AddSprite(this, bundle, tbVector3());
    if (m_anim) m_anim->PlaySequence(sequence, -1, 1.0f, false);
    SetPosition(position);
}

void BossThrownProp::Update(float dt) {
    m_age += dt;
    m_velocity.y -= kGravity * dt;
    SetPosition(GetPosition() + m_velocity * dt);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const bool below =
        camera && m_velocity.y < 0.0f && camera->IsBelowView(GetPosition().y, kBossThrownPropBelowView, 1.0f, true);
    if (below || m_age >= kLifetime) Destroy();
    tbActor::Update(dt);
}
