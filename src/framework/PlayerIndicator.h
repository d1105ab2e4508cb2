#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbStringTable;

/// The player-number label with its frame that menus show in co-op sessions. It keeps the
/// calls its owners make (shown, which player, where) but draws nothing yet; the first one
/// made says so in the log.
class PlayerIndicator : public tbComponent {
    TB_COMPONENT_TYPE(PlayerIndicator)

public:
    PlayerIndicator(const tbVector3& position, const tbStringTable* strings, bool versusStyle);

    void Update(float dt) override { (void)dt; }

    /// Shows the label with that player's number (or hides it).
    void Show(bool visible, int32 playerIndex);
    void SetPosition(const tbVector3& position) { m_position = position; }
    /// Reloads the text after a language change.
    void RefreshText() { ++m_refreshCount; }

    bool IsShown() const { return m_shown; }
    int32 GetPlayerIndex() const { return m_playerIndex; }
    const tbVector3& GetPosition() const { return m_position; }
    bool IsVersusStyle() const { return m_versusStyle; }
    int32 GetRefreshCount() const { return m_refreshCount; }

private:
    tbVector3 m_position;
    const tbStringTable* m_strings;
    bool m_versusStyle;
    bool m_shown = false;
    int32 m_playerIndex = 0;
    int32 m_refreshCount = 0;
};
