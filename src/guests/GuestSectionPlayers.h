#pragma once

#include "core/tbTypes.h"

class tbEnv;

/// What the guest sections do to the screen's active players as a group: whether all are out of
/// play, giving or taking their control, and a challenge's clear when a section is won.
class GuestSectionPlayers {
public:
    /// Every active player is in its death state (false with none active).
    static bool AreAllOut(const tbEnv* env);
    static void SetControl(tbEnv* env, bool on);
    /// In challenge mode: the challenge's clear without the celebration and the first player's
    /// campaign sound. False (nothing shown) outside challenges.
    static bool ShowChallengeClear(tbEnv* env);
};
