#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "frontend/BattleHoldRepeat.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class ArrowCursor;
class tbAnimComponent;
class BattleSetupMenuEnv;
class TiledRectAnim;
class tbController;
class tbTextComponent;

/// The story run's difficulty panel on the setup screen: easy, medium or hard, chosen with up
/// and down; the choice is the set-up record's story difficulty, which gives the run its lives.
class BattleDifficultyMenu : public tbComponent, public tbComponentContainer, public tbStateListener {
    TB_COMPONENT_TYPE(BattleDifficultyMenu)

public:
    enum State : int32 {
        kState_Choosing = 0,
        kState_Confirmed = 1,
        kState_Done = 2,
        kState_Cancelled = 3,
        kState_SlideOut = 4,
    };
    static constexpr f32 kConfirmBlink = 0.6f;
    static constexpr f32 kSlideTime = 0.4f;
    /// A controller away this long counts as backing out (as the menus treat it).
    static constexpr f32 kBackHold = 0.5f;
    /// A row taller than the choices need: the keys the panel takes stand under them.
    static constexpr int32 kPanelWidth = 8, kPanelHeight = 6;

    explicit BattleDifficultyMenu(BattleSetupMenuEnv* owner);
    ~BattleDifficultyMenu() override;
    BattleDifficultyMenu(const BattleDifficultyMenu&) = delete;
    BattleDifficultyMenu& operator=(const BattleDifficultyMenu&) = delete;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    void SetState(int32 state) { m_state.SetState(state); }
    bool IsStatePending() const { return m_state.IsStatePending(); }
    /// The slide-out has ended.
    bool IsGone() const { return GetState() == kState_SlideOut && m_tween.IsDone(); }
    bool IsCursorVisible() const { return m_cursorVisible; }
    tbTextComponent* GetChoices() const { return m_choices; }
    tbTextComponent* GetKeys() const { return m_keys; }
    /// The arrow that points at the chosen difficulty.
    tbAnimComponent* GetCursorArrow() const;

private:
    void Place();
    tbController* Controller() const;

    BattleSetupMenuEnv* m_owner;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    TiledRectAnim* m_panel = nullptr;
    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_choices = nullptr;
    tbTextComponent* m_keys = nullptr;
    ArrowCursor* m_cursor = nullptr;
    tbTween m_tween;
    tbVector3 m_from, m_to, m_point;
    BattleHoldRepeat m_holds[BattleHoldRepeat::kDirectionCount];
    bool m_cursorVisible = true;
};
