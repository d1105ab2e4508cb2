#include "bosses/ZadorazirOdaderCloud.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "math/tbRandom.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kCloudBundle = "objects/clouds.anb";
constexpr int32 kCloudOutroState = 349;

}  // namespace

ZadorazirOdaderCloud::ZadorazirOdaderCloud(tbEnv* env, const tbVector3& position) : tbActor(env, nullptr) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_speedFactor = 0.75f + 0.45f * f32(tbRandom::Next() % 10001u) / 10000.0f;
    m_anim = PickupUtil::AddSprite(this, kCloudBundle, tbVector3(0.0f, 0.0f, IsInFront() ? -5.0f : 5.0f));
    if (m_anim) {
        m_anim->PlaySequence("Default", -1, 0.0f, true);
        m_anim->SetFrame(int32(tbRandom::Next() % 2u));
    }
}

void ZadorazirOdaderCloud::Update(float dt) {
    if (IsDestroyPending()) return;
    tbVector3 camera;
    if (const tbGameCamera* view = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) view->GetPosition(&camera);
    const bool above = GetPosition().y > camera.y;
    if (const ZadorazirOdaderBoss* boss = ZadorazirOdaderBoss::s_instance) {
        // Until the scenery scrolls the cloud is never culled, however far it has risen.
        if (m_rises && boss->IsSkyScrolling() && above) SetCullMode(kCull_OutsideActive);
        SetPosition(GetPosition() + tbVector3(0.0f, boss->GetSkySpeed() * m_speedFactor * dt, 0.0f));
    }
    if (tbGameFlow::GetState() == kCloudOutroState) {
        if (above) SetCullMode(kCull_OutsideActive);
        SetPosition(GetPosition() - tbVector3(0.0f, kOutroSinkSpeed * m_speedFactor * dt, 0.0f));
    }
    tbActor::Update(dt);
}
