#include "objects/TeleportPlatform.h"

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "render/tbRenderPass.h"

TeleportPlatform::TeleportPlatform(tbEnv* env, tbActor* rider, f32 riderHalfHeight)
    : tbActor(env, nullptr), m_riderHalfHeight(riderHalfHeight) {
    static bool s_told = false;
    tbLogOnce(s_told, "TeleportPlatform: the teleport is not built; the respawn platform only carries its sprite\n");
    m_rider.Set(rider);
    SetCullMode(kCull_Never);
    m_anim = new tbAnimComponent(&passWorld);
    AnimEffect::PlayOrEnd(m_anim, AnimEffect::LoadBundle(m_anim, kBundle), kSequence, -1);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kDepth));
    AddComponent(m_anim, true);
    FollowRider();
}

void TeleportPlatform::FollowRider() {
    tbActor* rider = m_rider.Get();
    if (!rider) return;
    const tbVector3 at = rider->GetPosition() - tbVector3(0.0f, m_riderHalfHeight + kBelowFeet, 0.0f);
    SetPosition(at);
    m_anim->SetPosition(at);
}

void TeleportPlatform::Update(float dt) {
    if (!m_rider.Get()) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    FollowRider();
    tbActor::Update(dt);
}
