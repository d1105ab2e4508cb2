#include "fighters/btMoleCelebrate.h"

#include "anim/tbAnimComponent.h"
#include "math/tbVector3.h"
#include "render/tbRenderPass.h"

btMoleCelebrate::btMoleCelebrate(tbAnimComponent* followed) : m_followed(followed) {
    m_moles = new tbAnimComponent(followed ? followed->GetRenderPass() : &passWorld);
    m_moles->SetAnimResource(kBundle);
    m_moles->PlaySequence("celebrate", -1, 1.0f, false);
    Follow();
    m_moles->SetVisible(false);
}

btMoleCelebrate::~btMoleCelebrate() { delete m_moles; }

tbComponent* btMoleCelebrate::Create(tbAnimComponent* followed) { return new btMoleCelebrate(followed); }

void btMoleCelebrate::Follow() {
    if (!m_followed) return;
    tbVector3 at = m_followed->GetPosition();
    at.z -= kDepthAhead;
    m_moles->SetPosition(at);
    m_moles->SetScale(m_followed->GetScale());
}

void btMoleCelebrate::Update(float dt) {
    if (m_followed) {
        // They come up with the fighter's celebration, not before.
        if (!m_moles->IsVisible() && m_followed->IsPlaying("celebrateIntro")) {
            m_moles->PlaySequence("celebrateIntro", 1, 1.0f, false);
            m_moles->SetVisible(true);
        }
        Follow();
    }
    m_moles->Update(dt);
    if (m_moles->HasFinished("celebrateIntro")) m_moles->PlaySequence("celebrate", -1, 1.0f, false);
}
