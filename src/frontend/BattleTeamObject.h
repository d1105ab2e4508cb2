#pragma once

#include "core/tbTypes.h"
#include "frontend/BattleHoldRepeat.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class BattleTeamPanel;
class tbAnimComponent;
class tbController;
class tbTextComponent;

/// One fighter on the team page: its portrait in its team's column, its tag and arrows; left
/// and right move it between the three teams, up and down move a human's editing cursor.
class BattleTeamObject : public tbComponent, public tbComponentContainer, public tbStateListener {
    TB_COMPONENT_TYPE(BattleTeamObject)

public:
    static constexpr f32 kInputDelay = 1.0f / 12.0f;
    static constexpr f32 kRowStep = 4.56f;
    static constexpr f32 kArrowBlink = 0.02f;

    BattleTeamObject(BattleTeamPanel* panel, int32 slot);
    ~BattleTeamObject() override;
    BattleTeamObject(const BattleTeamObject&) = delete;
    BattleTeamObject& operator=(const BattleTeamObject&) = delete;

    void Update(float dt) override;
    void OnEnterState() override {}
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetSlot() const { return m_slot; }
    tbVector3 GetPortraitPosition() const;
    void RefreshPortrait();
    /// The human slot editing this computer's team (-1 none).
    int32 GetEditor() const { return m_editor; }
    bool IsTaken() const { return m_taken; }
    void SetEditor(int32 editor, bool taken, f32 blink);

private:
    tbController* Controller() const;

    BattleTeamPanel* m_panel;
    int32 m_slot;
    tbStateComponent m_state;
    tbAnimComponent* m_portrait = nullptr;
    tbTextComponent* m_tag = nullptr;
    tbAnimComponent* m_arrows[2] = {};
    int32 m_editor = -1;
    bool m_taken = false;
    BattleHoldRepeat m_holds[BattleHoldRepeat::kDirectionCount];
    int32 m_skipFrames = 0;
    f32 m_blink = 0.0f;
    bool m_controlled = false;
};
