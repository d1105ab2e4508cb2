#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbGameCamera;
class tbStringTable;
class tbTextComponent;

/// The plate that drops in at the top of a card match to announce each turn ("Round n") in
/// the colours of the side whose turn begins, holds, and rises away again.
class CardRoundPlate : public tbComponentContainer, public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(CardRoundPlate)

public:
    enum State : int32 { kState_Coming = 0, kState_Shown = 1, kState_Leaving = 2, kState_Hidden = 3 };
    static constexpr f32 kHold = 1.2f;

    CardRoundPlate(const tbStringTable* strings, const tbGameCamera* camera);
    ~CardRoundPlate() override;

    void Update(float dt) override;

    void SetRound(int32 round, int32 player);
    void HurryRound();
    void SetRoundPlateVisible(bool show);
    void RefreshRoundPlate();

    int32 GetState() const { return m_state.GetState(); }
    int32 GetRound() const { return m_round; }
    f32 GetHold() const { return m_hold; }
    f32 GetTimeInState() const { return m_state.GetTimeInState(); }
    bool IsVisible() const { return m_visible; }
    tbTextComponent* GetNumberText() const { return m_number; }

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    tbVector3 WordOffset() const;
    void PlaceLayers();

    const tbStringTable* m_strings;
    const tbGameCamera* m_camera;
    tbStateComponent m_state;
    tbTextComponent* m_word = nullptr;
    tbTextComponent* m_number = nullptr;
    tbAnimComponent* m_plate = nullptr;
    int32 m_round = 0;
    f32 m_hold = kHold;
    tbVector3 m_from;
    tbVector3 m_to;
    tbVector3 m_current{0.0f, 16.0f, 0.0f};
    tbTween m_slide;
    bool m_visible = false;
};
