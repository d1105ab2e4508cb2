#include "player/PlayerHUD.h"

#include "core/tbAssert.h"
#include "framework/gkPauseHooks.h"
#include "scene/tbComponent.h"

PlayerHUD::PlayerHUD(gkEnvPlayer* player, int32 kind, bool introDisplay, int32 slot)
    : m_player(player), m_kind(kind), m_introDisplay(introDisplay), m_slot(slot) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("PlayerHUD: the player displays are not drawn yet\n");
    }
    const gkPauseHooks& hooks = gkPauseHooks::Get();
    if (slot == 0 && hooks.createPauseMenu) m_pauseMenu = hooks.createPauseMenu(0, true);
}

PlayerHUD::~PlayerHUD() { delete m_pauseMenu; }

void PlayerHUD::Update(f32 dt) {
    if (m_pauseMenu) m_pauseMenu->Update(dt);
}
