#include "framework/PlayerIndicator.h"

#include "core/tbAssert.h"

namespace {
bool s_loggedNotDrawn = false;
}

PlayerIndicator::PlayerIndicator(const tbVector3& position, const tbStringTable* strings, bool versusStyle)
    : m_position(position), m_strings(strings), m_versusStyle(versusStyle) {
    if (!s_loggedNotDrawn) {
        s_loggedNotDrawn = true;
        tbLog("PlayerIndicator: the player-number label is not drawn yet\n");
    }
}

void PlayerIndicator::Show(bool visible, int32 playerIndex) {
    m_shown = visible;
    m_playerIndex = playerIndex;
}
