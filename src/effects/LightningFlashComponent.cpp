#include "effects/LightningFlashComponent.h"

#include "anim/tbAnimComponent.h"
#include "effects/LightningArea.h"
#include "framework/TiledRectAnim.h"
#include "framework/TiledRectAnimSeq.h"

void LightningFlashComponent::SetTargets(tbActor* owner, tbAnimComponent* anim, tbAnimComponent* secondAnim) {
    m_pOwner = owner;
    m_pAnim = anim;
    m_pSecondAnim = secondAnim;
    m_pTiledRect = nullptr;
    m_pTiledSeq = nullptr;
}

void LightningFlashComponent::SetTiledTarget(tbActor* owner, TiledRectAnim* tiledRect) {
    m_pOwner = owner;
    m_pAnim = m_pSecondAnim = nullptr;
    m_pTiledRect = tiledRect;
    m_pTiledSeq = nullptr;
}

void LightningFlashComponent::SetTiledSeqTarget(tbActor* owner, TiledRectAnimSeq* tiledSeq) {
    m_pOwner = owner;
    m_pAnim = m_pSecondAnim = nullptr;
    m_pTiledRect = nullptr;
    m_pTiledSeq = tiledSeq;
}

void LightningFlashComponent::Paint(uint32 colour) {
    if (m_pAnim) m_pAnim->GetRenderObject().m_tint = colour;
    if (m_pSecondAnim) m_pSecondAnim->GetRenderObject().m_tint = colour;
    if (m_pTiledRect) m_pTiledRect->GetRenderObject().m_tint = colour;
    if (m_pTiledSeq) {
        for (int32 i = 0; i < m_pTiledSeq->GetTileCount(); ++i)
            m_pTiledSeq->GetTile(i)->GetRenderObject().m_tint = colour;
    }
}

void LightningFlashComponent::Restore() {
    // A tiled rectangle without tiles has nothing drawn to restore.
    TiledRectAnim* tiled = m_pTiledRect;
    if (tiled && tiled->GetTileCount() <= 0) m_pTiledRect = nullptr;
    Paint(kLit);
    m_pTiledRect = tiled;
}

void LightningFlashComponent::Update(float) {
    if (!m_enabled) return;
    m_renewed = 0;
    const bool hasTarget = m_pAnim || m_pTiledRect || m_pTiledSeq;
    if (LightningArea::HasAreaList() && m_pOwner && hasTarget) {
        for (LightningArea* area = LightningArea::GetFirst(); area; area = LightningArea::GetNext(area)) {
            if (area->IsDark() && area->AffectsEntities()) {
                m_flashing = m_renewed = 1;
                Paint(kDark);
                break;
            }
        }
    }
    if (m_flashing && !m_renewed) {
        Restore();
        m_flashing = 0;
    }
}

void LightningFlashComponent::SetEnabled(bool enabled) {
    m_enabled = enabled ? 1 : 0;
    if (enabled) {
        Update(1.0f / 60.0f);
        return;
    }
    if (m_flashing) Restore();
    m_flashing = m_renewed = 0;
}

void LightningFlashComponent::Refresh() {
    if (m_enabled && m_flashing) Paint(kDark);
}
