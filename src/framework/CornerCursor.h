#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "ui/tbMenuListener.h"

class tbMenuItem;
class tbTransformComponent;

/// The menu cursor: four corner marks round the selected item. Menus hand it to their
/// manager as listener and place it on the manager's selection anchor.
class CornerCursor : public tbMenuListener {
public:
    explicit CornerCursor(const tbTransformComponent* anchor);

    void SetVisible(bool visible) override;
    void OnSelectionChanged(tbMenuItem* item, bool immediate) override;
    void OnItemSelected(tbMenuItem*) override {}
    void OnItemSecondary(tbMenuItem*) override {}

    bool IsVisible() const { return m_visible; }
    bool IsAttached() const { return m_target != nullptr; }
    tbMenuItem* GetTarget() const { return m_target; }
    /// Where the cursor sits: the anchor's position while attached.
    tbVector3 GetPosition() const;
    /// Moves that asked for the move sound so far (silent moves do not).
    int32 GetMoveSoundCount() const { return m_moveSounds; }

    /// The sound event a move plays in sound scene 0; -1 for none (menus set 72).
    int32 m_moveSound = -1;

private:
    const tbTransformComponent* m_anchor;
    tbMenuItem* m_target = nullptr;
    bool m_visible = true;
    int32 m_moveSounds = 0;
};
