#include "frontend/PageArrows.h"

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"
#include "math/tbVector3.h"
#include "render/tbRenderPass.h"

PageArrows::PageArrows(tbEnv* screen) : tbActor(screen, nullptr) {
    const char* sequences[2] = {"arrow_left", "arrow_right"};
    const tbVector3 places[2] = {tbVector3(-19.2f, -2.4f, -3.0f), tbVector3(18.4f, -2.4f, -3.0f)};
    tbAnimComponent** arrows[2] = {&m_left, &m_right};
    for (int32 i = 0; i < 2; ++i) {
        tbAnimComponent* arrow = new tbAnimComponent(&passScreenOverlay);
        if (MenuAnim::Load(arrow, kBundle)) arrow->PlaySequence(sequences[i], -1, 0.0f, true);
        arrow->SetFrame(0);
        arrow->SetPosition(places[i]);
        AddComponent(arrow, true);
        *arrows[i] = arrow;
    }
}

void PageArrows::Update(float dt) {
    m_blinkClock += dt;
    if (m_blinkClock >= kBlinkTime) {
        m_blinkClock = 0.0f;
        m_blink = m_blink ? 0 : 1;
        m_left->SetVisible(m_blink == 0);
        m_right->SetVisible(m_blink == 0);
    }
    tbActor::Update(dt);
}
