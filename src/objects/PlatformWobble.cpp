#include "objects/PlatformWobble.h"

#include "anim/tbAnimComponent.h"

void PlatformWobble::Start(tbAnimComponent* anim, f32 magnitude, f32 seconds) {
    m_anim = anim;
    if (anim) m_rest = anim->GetOffset();
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_shake.SetMagnitude(magnitude);
    m_shake.SetDuration(seconds);
}

tbVector3 PlatformWobble::GetOffset() const {
    const tbVector3& o = m_shake.GetOffset();
    return tbVector3(o.x * kOffsetScale, o.y * kOffsetScale, 0.0f);
}

bool PlatformWobble::Update(f32 dt) {
    m_shake.Update(dt);
    if (m_anim) m_anim->SetOffset(m_rest + GetOffset());
    return !IsDone();
}

void PlatformWobble::Stop() {
    if (m_anim) m_anim->SetOffset(m_rest);
    m_anim = nullptr;
}
