#include "maps/MapNotifyIcon.h"

#include "anim/tbAnimComponent.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"

MapNotifyIcon::MapNotifyIcon(tbEnv* env, const tbVector3& position, int32 kind)
    : tbActor(env, nullptr), m_rest(position), m_state(this) {
    SetPosition(position);
    AddComponent(&m_state, false);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    const char* sequence = kind == kKind_Battle ? "notifyBattle" : "notifyPassBy";
    if (m_anim->HasSequence(sequence)) m_anim->PlaySequence(sequence, -1, 1.0f, false);
    m_anim->GetRenderObject().m_drawDepth = kDepth;
    m_anim->SetPosition(position);
    AddComponent(m_anim, true);
    m_state.SetState(kind == kKind_Battle ? kState_Jiggle : kState_Rest);
}

MapNotifyIcon::~MapNotifyIcon() { RemoveComponent(&m_state); }

void MapNotifyIcon::OnEnterState() {
    if (m_state.GetState() == kState_Rest) m_anim->SetPosition(m_rest);
}

void MapNotifyIcon::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Rest:
            if (t >= kRestTime) m_state.SetState(kState_Bob);
            break;
        case kState_Bob:
        case kState_Jiggle:
            m_anim->SetPosition(m_rest + tbVector3(0.0f, tbRandom::Range(-kJiggle, kJiggle), 0.0f));
            if (m_state.GetState() == kState_Bob && t >= kBobTime) m_state.SetState(kState_Rest);
            break;
        default: break;
    }
}
