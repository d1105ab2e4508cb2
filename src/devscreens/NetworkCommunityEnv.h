#pragma once

#include "world/tbEnv.h"

class TabMenu;

/// The second-screen display: the inventory tab menu alone, with the menu music.
class NetworkCommunityEnv : public tbEnv {
public:
    static constexpr int32 kMusicEvent = 36;
    static constexpr int32 kMusicScene = 2;

    NetworkCommunityEnv();
    ~NetworkCommunityEnv() override;

    TabMenu* GetTabMenu() const { return m_tabMenu; }

private:
    TabMenu* m_tabMenu;
};
