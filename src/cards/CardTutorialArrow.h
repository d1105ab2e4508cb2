#pragma once

#include "anim/tbTween.h"
#include "cards/CardDataFormat.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class CardGameManager;

/// The arrow of a tutorial match that points at the hand card and then at the cell and the
/// side from which the scripted move is to be played.
class CardTutorialArrow : public tbComponentContainer, public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(CardTutorialArrow)

public:
    enum State : int32 { kState_Hidden = 0, kState_AtHand = 1, kState_AtCell = 2 };

    explicit CardTutorialArrow(const CardGameManager* manager);
    ~CardTutorialArrow() override;

    void Update(float dt) override;

    void PointAtHand(const CardMovesListItem& step);
    void PointAtCell(const CardMovesListItem& step);
    void HideArrow();

    int32 GetState() const { return m_state.IsStatePending() ? m_state.GetPendingState() : m_state.GetState(); }
    tbAnimComponent* GetArrow() const { return m_arrow; }
    tbAnimComponent* GetFrame() const { return m_frame; }
    const tbVector3& GetGlideFrom() const { return m_glideFrom; }
    const tbVector3& GetGlideTo() const { return m_glideTo; }

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    const CardGameManager* m_manager;
    tbStateComponent m_state;
    int32 m_step[5] = {};
    tbAnimComponent* m_arrow = nullptr;
    tbAnimComponent* m_frame = nullptr;
    tbVector3 m_glideFrom;
    tbVector3 m_glideTo;
    tbTween m_glide;
};
