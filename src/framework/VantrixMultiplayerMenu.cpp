#include "framework/VantrixMultiplayerMenu.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

void VantrixMultiplayerMenu::Start() {
    static bool s_told = false;
    tbLogOnce(s_told, "VantrixMultiplayerMenu: the card game is not built; the menu closes at once\n");
    m_started = 1;
    m_closed = 1;
}
