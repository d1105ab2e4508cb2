#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class CornerCursor;
class tbMenuManager;
class tbTextComponent;

/// A yes/no question inside the frame of the menu that asks: the title "confirm" and, below
/// it, "no" on the left and "yes" on the right with a corner cursor round the selected one.
/// It opens on "no" and keeps its last answer; its owner polls HasAnswer and deletes it.
class ConfirmPrompt : public tbMenuImplementor, public tbComponent, public tbComponentContainer {
public:
    enum Result : int32 { kResult_None = 0, kResult_Yes = 1, kResult_No = 2 };
    static constexpr int32 kSound_Move = 72;
    static constexpr int32 kSound_Back = 77;
    static constexpr int32 kSound_Confirm = 78;
    static constexpr const char* kStrings = "loctext/menus.stb";

    ConfirmPrompt(f32 x, f32 y, f32 z);
    ~ConfirmPrompt() override;

    void Update(float dt) override;

    bool HasAnswer() const { return m_result != kResult_None; }
    bool IsYes() const { return m_result == kResult_Yes; }
    int32 GetResult() const { return m_result; }

    tbMenuManager* GetMenuManager() const { return m_menuManager; }
    CornerCursor* GetCursor() const { return m_cursor; }
    tbTextComponent* GetTitle() const { return m_title; }
    /// The text of the choice "yes" or "no".
    tbTextComponent* GetChoiceText(const char* key) const;

    // The menu manager's implementor.
    bool CanChangeSelection(uint32, uint32) override { return true; }
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;

private:
    int32 m_result = kResult_None;
    CornerCursor* m_cursor = nullptr;
    tbMenuManager* m_menuManager = nullptr;
    tbSoundComponent m_sound;
    tbTextComponent* m_title = nullptr;
    bool m_firstSelection = true;
};
