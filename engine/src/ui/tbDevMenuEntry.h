#pragma once

#include "core/tbTypes.h"
#include "ui/tbDevMenuLine.h"

/// A game state in the developer menu's tree: select or right starts it, pin pins it.
class tbDevMenuEntry : public tbDevMenuLine {
public:
    static constexpr uint32 kColour = 0xFFFFFFFFu;

    /// A line named name that starts state, not yet linked: the parent's AppendChild links it.
    tbDevMenuEntry(tbDevMenu* menu, tbDevMenuPage* parent, const char* name, int32 state);

    bool MatchesId(int32 id) override { return id == m_id; }
    /// True for the state's exact display name.
    bool MatchesName(const char* name) override;
    /// This entry while active; it leaves position as it is.
    tbDevMenuLine* FindFocus(tbVector3* position, bool active) override;
    /// One line at position, highlighted or white; the next line goes below it.
    tbVector3 Place(const tbVector3& position, bool active, bool highlight) override;
    /// Select or right starts the state, pin pins it; the rest goes to the page.
    bool Input(int32 code) override;

    /// The game state the entry starts and pins.
    int32 GetState() const { return m_state; }

private:
    int32 m_state;
};
