#include "guests/PlayerBikeShadow.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"

PlayerBikeShadow::~PlayerBikeShadow() { delete m_anim; }

void PlayerBikeShadow::Init(tbActor* owner, tbAnimComponent* source, f32 offset) {
    m_owner.Set(owner);
    m_source = source;
    m_offset = offset;
    m_sourceBase = source ? source->GetOffset() : tbVector3();
    if (m_anim) return;
    m_anim = new tbAnimComponent(&passWorld);
    if (tbFileReader::IsAvailable(kBundle)) {
        m_anim->SetAnimResource(kBundle);
        if (m_anim->CanPlaySequence(kSequence)) m_anim->PlaySequence(kSequence, -1, 0.0f);
    } else {
        tbLog("PlayerBikeShadow: no \"%s\"; the shadow stays undrawn\n", kBundle);
    }
    m_anim->GetRenderObject().m_drawDepth = kDepth;
    m_anim->SetVisible(false);
}

void PlayerBikeShadow::SetVisible(bool visible) {
    if ((visible ? 1 : 0) == m_visible) return;
    m_visible = visible ? 1 : 0;
    if (m_anim) m_anim->SetVisible(visible);
}

int32 PlayerBikeShadow::FrameForHeight(f32 height) {
    f32 t = height / kFullHeight;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return int32((1.0f - t) * 2.9f);
}

void PlayerBikeShadow::Update(float dt) {
    if (!m_anim) return;
    const tbActor* owner = m_owner.Get();
    if (!m_visible || !owner) {
        m_anim->SetVisible(false);
        return;
    }
    m_anim->SetVisible(true);
    const tbVector3 at = owner->GetPosition();
    f32 y, height;
    if (m_fixedHeight == 0.0f) {
        y = at.y + m_offset;
        height = m_source ? m_source->GetOffset().y - m_sourceBase.y : 0.0f;
    } else {
        y = m_fixedHeight;
        height = at.y - m_fixedHeight;
    }
    m_anim->SetPosition(tbVector3(at.x, y, kDepth));
    m_anim->SetFrame(FrameForHeight(height));
    m_anim->Update(dt);
}
