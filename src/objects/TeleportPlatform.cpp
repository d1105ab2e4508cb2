#include "objects/TeleportPlatform.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

TeleportPlatform::TeleportPlatform(tbEnv* env, const tbVector3& position, const tbVector3& scale, int32 playerIndex,
                                   const char* bundle)
    : tbActor(env, nullptr), m_playerIndex(playerIndex) {
    SetPosition(position);
    static bool s_told = false;
    tbLogOnce(s_told, "TeleportPlatform: its lightning flash and its closing when its owner walks off are not built; "
                      "its owner closes it\n");
    m_anim = new (std::nothrow) tbAnimComponent(&passWorld);
    if (!m_anim) return;
    if (bundle && AnimEffect::LoadBundle(m_anim, bundle)) m_anim->PlaySequence(kSequence, -1, 1.0f, true);
    m_anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_anim->SetScale(scale);
    AddComponent(m_anim, true);
}

void TeleportPlatform::SetPalette(const tbTexture* palette) {
    if (m_anim) m_anim->GetRenderObject().m_palette = palette;
}
