#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "scene/tbTransformComponent.h"

class tbAnimComponent;
class tbStringTable;
class tbTextComponent;

/// The plate that drops from the top of the screen to announce a round, holds three seconds
/// and rises away again. It rides with the camera.
class BattleRoundDisplay : public tbComponent, public tbComponentContainer, public tbStateListener {
    TB_COMPONENT_TYPE(BattleRoundDisplay)

public:
    enum State : int32 { kState_Dropping = 0, kState_Holding = 1, kState_Rising = 2, kState_Hidden = 3 };
    static constexpr f32 kSlideTime = 0.5f;
    static constexpr f32 kHoldTime = 3.0f;
    static constexpr f32 kRestHeight = 12.0f;
    static constexpr f32 kSlideHeight = 4.0f;
    static constexpr uint32 kStyleOneColor = 0xFF0038FCu;
    static constexpr uint32 kStyleColor = 0xFFFCC038u;

    /// `strings` the owner screen's table (not owned; may be null: the texts show their keys).
    explicit BattleRoundDisplay(const tbStringTable* strings);
    ~BattleRoundDisplay() override;
    BattleRoundDisplay(const BattleRoundDisplay&) = delete;
    BattleRoundDisplay& operator=(const BattleRoundDisplay&) = delete;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// Shows round `round` + 1 in the colour of `style`; a plate already down keeps its place.
    void Show(int32 round, int32 style);
    void Hide();
    void SetVisible(bool visible);

    int32 GetState() const { return m_state.GetState(); }
    bool IsVisible() const { return m_visible; }
    const tbVector3& GetOffset() const { return m_offset; }
    tbTextComponent* GetLabel() const { return m_label; }
    tbTextComponent* GetNumber() const { return m_number; }
    tbAnimComponent* GetPlate() const { return m_plate; }

private:
    const char* String(const char* key) const;
    void Place();
    static tbVector3 ScreenRest();

    const tbStringTable* m_strings;
    tbStateComponent m_state;
    tbTransformComponent m_carrier;
    tbTextComponent* m_label = nullptr;
    tbTextComponent* m_number = nullptr;
    tbAnimComponent* m_plate = nullptr;
    tbTween m_tween;
    tbVector3 m_from, m_to, m_offset;
    f32 m_holdTime = kHoldTime;
    bool m_visible = false;
};
