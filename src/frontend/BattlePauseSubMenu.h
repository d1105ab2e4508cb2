#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class CornerCursor;
class TiledRectAnim;
class tbMenuManager;

/// What the sub-menus of a versus match's pause menu share: a menu over their own layout, the
/// state machine whose states 0, 1 and 2 are closed, opening and closing (the frame of a framed
/// one grows and shrinks), and the menu sounds. The pause menu polls IsIdle and then deletes it.
class BattlePauseSubMenu : public tbComponent,
                           public tbComponentContainer,
                           public tbMenuImplementor,
                           public tbStateListener {
public:
    static constexpr int32 kSubState_Idle = 0, kSubState_Opening = 1, kSubState_Closing = 2;

    ~BattlePauseSubMenu() override;

    void Update(float dt) override;
    bool IsIdle() const { return m_state.GetState() == kSubState_Idle && !m_state.IsStatePending(); }
    int32 GetState() const { return m_state.GetState(); }
    tbMenuManager* GetMenu() const { return m_menu; }
    void PlaySound(int32 event);

protected:
    /// The menu listens to `player` first when one is given (not below 0).
    BattlePauseSubMenu(bool framed, int32 player, const char* owner, const char* layout);
    /// Through the frame's shrink when framed, else closed at once.
    void Close();
    /// Takes the frame of layout item `id` (none when the layout lacks it).
    void FindFrame(uint32 id);
    /// Whether the frame's grow or shrink has ended (at once without a frame).
    bool IsFrameDone() const;
    /// Opening ends in `openState` and closing in idle once the frame is done; false in the
    /// other states.
    bool UpdateFrameStates(int32 openState);
    /// A corner cursor that follows the menu and marks its selection, owned by this menu.
    CornerCursor* AddMenuCursor();

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbMenuManager* m_menu = nullptr;
    TiledRectAnim* m_frame = nullptr;
    bool m_framed;
    f32 m_dt = 0.0f;
};
