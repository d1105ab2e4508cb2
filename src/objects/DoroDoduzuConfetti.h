#pragma once

#include "objects/ConfettiPiece.h"

/// A confetti piece blown by the king's horns. On the boss fight it hurts the hero; its bundle
/// follows the campaign and the screen (tallies, hub, battle).
class DoroDoduzuConfetti : public ConfettiPiece {
public:
    static constexpr const char* kBundleKing = "playerZova/confetti.anb";
    static constexpr const char* kBundleMenus = "menus/confetti.anb";
    static constexpr const char* kBundleBattle = "battle/confetti.anb";
    static constexpr const char* kBundleEnemy = "enemies/doroDoduzuConfetti.anb";

    DoroDoduzuConfetti(tbEnv* env, const tbVector3& position, const tbVector3& target, bool side, f32 delay,
                       bool removeAfterLaunch);

    /// Starts fluttering down from the target.
    void Release();

    /// The bundle a piece loads in the current game state and campaign, and whether it draws
    /// in the menu pass.
    static const char* BundleFor(int32 gameState, uint32 heroType, bool* menuPass);
    /// Tallies and credits: pieces fall to a fixed bottom there.
    static bool IsResultsState(int32 gameState);

protected:
    bool AttacksIn(int32 state) const override;
    f32 ScreenBottom() const override;
};
