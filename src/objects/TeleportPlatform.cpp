#include "objects/TeleportPlatform.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

TeleportPlatform::TeleportPlatform(tbEnv* env, const tbVector3& position, const tbVector3& scale, tbActor* owner,
                                   const char* bundle, const char* sequence)
    : tbActor(env, nullptr) {
    SetPosition(position);
    SetCullMode(kCull_Never);
    m_owner.Set(owner);
    static bool s_told = false;
    tbLogOnce(s_told, "TeleportPlatform: its intro and outro, its lightning flash and its closing when its owner walks "
                      "off are not built; its owner closes it\n");
    m_anim = new (std::nothrow) tbAnimComponent(&passWorld);
    if (!m_anim) return;
    if (bundle && sequence && AnimEffect::LoadBundle(m_anim, bundle)) m_anim->PlaySequence(sequence, -1, 1.0f, true);
    m_anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_anim->SetScale(scale);
    AddComponent(m_anim, true);
}

void TeleportPlatform::FollowOwner(f32 belowOwner) {
    m_followOwner = true;
    m_belowOwner = belowOwner;
    PlaceUnderOwner();
}

void TeleportPlatform::PlaceUnderOwner() {
    if (const tbActor* owner = m_owner.Get()) SetPosition(owner->GetPosition() - tbVector3(0.0f, m_belowOwner, 0.0f));
}

void TeleportPlatform::SetPalette(const tbTexture* palette) {
    if (m_anim) m_anim->GetRenderObject().m_palette = palette;
}

void TeleportPlatform::Update(float dt) {
    if (m_followOwner) {
        if (!m_owner.Get()) {
            SetFlag(kFlag_DestroyPending);
            return;
        }
        PlaceUnderOwner();
    }
    tbActor::Update(dt);
}
