#include "objects/FloatingCrown.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbMathUtil.h"
#include "player/Player.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"

FloatingCrown::FloatingCrown(tbAnimComponent* followed, Player* owner, int32 kind)
    : m_followed(followed), m_owner(owner), m_kind(kind) {
    m_anim = new tbAnimComponent(followed ? followed->GetRenderPass() : &passWorld);
    m_anim->SetAnimResource(kind == kKind_Mask ? kMaskBundle : kBaronBundle);
    // Its frame is set by hand from the followed frame.
    m_anim->PlaySequence("all", -1, 0.0f, true);
    m_anim->SetVisible(false);
    m_flash = new LightningFlashComponent(owner);
    m_flash->SetTargets(owner, m_anim);
}

FloatingCrown::~FloatingCrown() {
    delete m_flash;
    delete m_anim;
}

void FloatingCrown::SetShown(bool shown) {
    m_shown = shown;
    m_hide = false;
    if (m_anim) m_anim->SetVisible(shown);
}

void FloatingCrown::Update(float dt) {
    if (!m_shown || !m_followed || !m_anim) return;
    const tbVector3 base = m_followed->GetPosition();
    m_crownPoint = m_followed->HasNode("crownPoint") ? m_followed->GetNodePosition("crownPoint")
                                                     : m_followed->GetNodePosition("crownPoint_default");
    m_crownPoint += m_extraOffset;
    m_bobClock += dt;
    if (m_kind == kKind_Baron) m_crownPoint.y += std::sin(m_bobClock * kHalfPi) * 0.2f;
    f32 depth = -2.0f;
    const tbAnimComponent* ownerAnim = m_owner ? m_owner->GetAnim() : nullptr;
    if (ownerAnim && ownerAnim->IsPlaying("gryphonSit")) {
        m_crownPoint.y += 0.2f;
        depth = 4.0f;
    } else if (ownerAnim && ownerAnim->IsPlaying("hangOn")) {
        depth = -2.5f;
    } else if (base.z > 1.0f || !m_owner || !m_owner->IsInputEnabled()) {
        depth = -0.1f;
    }
    m_anim->SetPosition(tbVector3(base.x + m_crownPoint.x, base.y + m_crownPoint.y, base.z + m_crownPoint.z + depth));
    tbVector3 scale = m_followed->GetScale();
    if (m_followed->GetBoolNode("crownFlip", false)) {
        scale.x = -scale.x;
        scale.z = 0.0f;
    }
    m_anim->SetScale(scale);
    if (!(m_owner && m_owner->IsInDeathState()) && !m_hide) {
        const bool hidden = m_followed->HasBoolNode("crownHide");
        m_anim->SetVisible(!hidden && m_followed->IsVisible());
    }
    if (m_kind == kKind_Baron) m_anim->GetRenderObject().m_palette = m_followed->GetRenderObject().m_palette;
    m_flash->Update(dt);
    m_anim->Update(dt);
    int32 frame = 0;
    if (m_followed->HasNode("crownFrame")) {
        f32 value = 0.0f;
        m_followed->GetNodePositionAndValue("crownFrame", &value);
        frame = int32(value);
    }
    if (m_kind == kKind_Mask && frame > kMaskLastFrame) frame = 0;
    m_anim->SetFrame(frame);
}
