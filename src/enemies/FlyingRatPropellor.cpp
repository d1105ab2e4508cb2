#include "enemies/FlyingRatPropellor.h"

#include "anim/tbAnimComponent.h"
#include "enemies/FlyingRat.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "pickups/PickupUtil.h"
#include "anim/tbAnimRenderObject.h"

namespace {
constexpr uint32 kFlyingRatPropellorKingHeroType = 3;
constexpr f32 kFlyingRatPropellorAnimDepth = -0.49f;
}  // namespace

const char* FlyingRatPropellor::Bundle() {
    if (g_wingedRats != 0) return "enemies/flyingRatWings.anb";
    if (g_saveSlot.uPlayerType == kFlyingRatPropellorKingHeroType) return "enemies/flyingRatWPal.anb";
    return "enemies/flyingRat.anb";
}

FlyingRatPropellor::FlyingRatPropellor(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool flag)
    : tbActor(env, spawnPoint) {
    SetPosition(position);
    m_anim = PickupUtil::AddSprite(this, Bundle(), tbVector3(0.0f, 0.0f, kFlyingRatPropellorAnimDepth));
    m_anim->PlaySequence("deathPropeller", -1, 1.0f, true);
    m_anim->GetRenderObject().m_drawDepth = kDepth;
    m_velocity = tbVector3(flag ? -kSpeedX : kSpeedX, kSpeedY, 0.0f);
    m_depthRate = 0.75f * g_randomStream.Unit() - 2.25f;
}

void FlyingRatPropellor::Update(float dt) {
    m_age += dt;
    if (m_age > kLife) SetFlag(kFlag_DestroyPending);
    m_velocity.y += kLift * dt;
    m_depth += m_depthRate * dt;
    if (m_depth < kNearestDepth) m_depth = kNearestDepth;
    if (m_anim) m_anim->GetRenderObject().m_drawDepth = m_depth;
    SetPosition(GetPosition() + m_velocity * dt);
    tbActor::Update(dt);
}
