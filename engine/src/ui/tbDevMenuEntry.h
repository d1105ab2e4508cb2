#pragma once

#include "core/tbTypes.h"
#include "ui/tbDevMenuLine.h"

/// A game state in the developer menu's tree: select or right starts it, pin pins it.
class tbDevMenuEntry : public tbDevMenuLine {
public:
    static constexpr uint32 kColour = 0xFFFFFFFFu;

    tbDevMenuEntry(tbDevMenu* menu, tbDevMenuPage* parent, const char* name, int32 state);

    bool MatchesId(int32 id) override { return id == m_id; }
    bool MatchesName(const char* name) override;
    tbDevMenuLine* FindFocus(tbVector3* position, bool active) override;
    tbVector3 Place(const tbVector3& position, bool active, bool highlight) override;
    bool Input(int32 code) override;

    int32 GetState() const { return m_state; }

private:
    int32 m_state;
};
