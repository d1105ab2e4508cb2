#include "player/PlayerHUD.h"

#include "core/tbAssert.h"

PlayerHUD::PlayerHUD(gkEnvPlayer* player, int32 kind, bool introDisplay, int32 slot)
    : m_player(player), m_kind(kind), m_introDisplay(introDisplay), m_slot(slot) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("PlayerHUD: the player displays are not drawn yet\n");
    }
}

void PlayerHUD::Update(f32) {}
