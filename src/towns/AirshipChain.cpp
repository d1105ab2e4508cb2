#include "towns/AirshipChain.h"

#include "anim/tbAnimComponent.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "math/tbShape.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint64 kChainAcolyteRecruited = 0x400000;
constexpr uint32 kChainVisitSeen = 0x800;
constexpr int32 kChainSelector = 122;
constexpr f32 kChainEdge = 8.0f;
constexpr f32 kChainBelowTop = 0.5f;
constexpr int32 kChainFrameCycle = 17, kChainLastFrame = 15;

tbShape ChainView(tbEnv* env) {
    tbShape view;
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->GetViewBounds(view);
    return view;
}

}  // namespace

AirshipChain::AirshipChain(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                           int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex), m_state(this) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    const SaveData& slot = SaveManager::GetSaveSlot();
    const bool seen = (slot.uDialogueFlags & kChainVisitSeen) != 0;
    if (((slot.uProgressFlags & kChainAcolyteRecruited) && !seen) ||
        g_sessionManager.GetDevSceneSelector() == kChainSelector) {
        m_state.SetState(kState_Hauling);
        m_placed = 1;
    } else if (!seen) {
        m_state.SetState(kState_Hanging);
    } else {
        m_state.SetState(m_pAnim && m_pAnim->IsPlaying("chainTop") ? kState_Top : kState_Hanging);
        m_placed = 1;
    }
    const tbShape view = ChainView(env);
    const f32 x = GetPosition().x;
    if (x < view.GetMin().x + kChainEdge)
        m_layerOffset.x -= 0.2f;
    else if (x < view.GetCenterRef().x)
        m_layerOffset.x -= 0.1f;
    if (x < view.GetCenterRef().x) m_layerOffset.y -= 0.5f;
}

AirshipChain::~AirshipChain() { RemoveComponent(&m_state); }

void AirshipChain::Hide() {
    m_visibleEnabled = false;
    if (m_pAnim) m_pAnim->SetVisible(false);
}

void AirshipChain::OnEnterState() {
    const tbShape view = ChainView(GetEnv());
    const tbVector3 p = GetPosition();
    const tbVector3 centre = view.GetCenterRef();
    switch (m_state.GetState()) {
        case kState_Hanging:
            if (m_placed) {
                if ((SaveManager::GetSaveSlot().uDialogueFlags & kChainVisitSeen) || (p.x < centre.x && p.y < centre.y))
                    Hide();
            } else if (p.x < centre.x && p.y <= centre.y + 1.6f) {
                Hide();
            }
            break;
        case kState_Hauling:
            if (m_pAnim) m_pAnim->SetSpeed(1.0f);
            break;
        case kState_Gone: Hide(); break;
        default: break;
    }
}

void AirshipChain::UpdateState() {
    if (m_state.GetState() != kState_Hauling || !m_pAnim) return;
    const AirshipHubScene* hub = AirshipHubScene::s_instance;
    const tbShape view = ChainView(GetEnv());
    const tbVector3 p = GetPosition();
    const f32 riseY = hub ? hub->m_winchOffset : 0.0f;
    const f32 line = view.GetMin().y + riseY - kChainBelowTop;
    if (p.x < view.GetCenterRef().x && !m_pAnim->IsPlaying("chainTop") && p.y < line) {
        if (!m_pAnim->IsPlaying("chainBottom")) m_pAnim->PlaySequence("chainBottom", 1, 0.0f, true);
        m_pAnim->SetSpeed(0.0f);
        int32 frame = int32((line - p.y) * 10.0f) % kChainFrameCycle;
        if (frame > kChainLastFrame) {
            frame = kChainLastFrame;
            m_state.SetState(kState_Gone);
        }
        m_pAnim->SetFrame(frame / 2);
    } else {
        m_pAnim->SetSpeed(hub ? hub->m_winchSpeed : 0.0f);
    }
    if (hub && hub->m_winchDone) m_pAnim->SetSpeed(0.0f);
}
