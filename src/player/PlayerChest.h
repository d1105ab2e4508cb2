#pragma once

#include "core/tbTypes.h"

class Player;

/// What a player's chest states ask of the chest it opens: the chest class implements it beside
/// its actor, so the player base needs no level-object class.
class PlayerChest {
public:
    virtual ~PlayerChest() = default;

    /// The chest remembers the player and starts opening by its content.
    virtual void BeginOpen(Player* player) = 0;
    /// Hands the content over (the chest plays its sound).
    virtual void GiveContent(Player* player) = 0;
    /// The content is shown to the player.
    virtual bool HasPresentableContent() const = 0;
    /// The content is held up ("useItemHeld") rather than presented.
    virtual bool PresentsHeldUp() const = 0;
    /// The chest pushes the player back.
    virtual bool ThrowsBack() const = 0;
};
