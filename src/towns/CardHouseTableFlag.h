#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// The little flag on a card table that shows whether its card battle was won. Its own look is
/// not built: the actor keeps the table's layer, its place and its battle, and draws nothing.
class CardHouseTableFlag : public tbActor {
public:
    static constexpr int32 kTypeKey = 407;

    CardHouseTableFlag(tbEnv* env, int32 layer, const tbVector3& position, int32 battle);
    ~CardHouseTableFlag() override;

    /// A flag for the battle on the level layer, added to the screen; null without a screen.
    static CardHouseTableFlag* Create(tbEnv* env, int32 layer, const tbVector3& position, int32 battle);

    int32 GetLayer() const { return m_layer; }
    int32 GetBattle() const { return m_battle; }

private:
    int32 m_layer;
    int32 m_battle;
};
