#include "framework/VantrixMultiplayerMenu.h"

#include "core/tbAssert.h"

void VantrixMultiplayerMenu::Start() {
    static bool s_told = false;
    if (!s_told) {
        tbLog("VantrixMultiplayerMenu: the card game is not built; the menu closes at once\n");
        s_told = true;
    }
    m_started = 1;
    m_closed = 1;
}
