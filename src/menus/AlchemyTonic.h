#pragma once

#include "core/tbTypes.h"

class gkEnvPlayer;
class tbSoundComponent;

/// The alchemist's health tonic as the gear menus give it: below the largest maximum health
/// a tonic raises it by one bubble, from there on it heals. A tonic is used only while play
/// may be held for it, and never when none is held.
namespace AlchemyTonic {

constexpr int32 kTonicItem = 62;
constexpr int32 kTonicStatistic = 7;
constexpr int32 kMaxHealthLimit = 20;
constexpr int32 kSound_Refused = 253;
constexpr int32 kSound_Drunk = 284;

enum Result : int32 {
    kResult_NoneHeld = 0,
    kResult_NotNow = 1,
    kResult_FullHealth = 2,
    kResult_MaxHealthRaised = 3,
    kResult_Healed = 4,
};

/// 8 plus two for each health upgrade and each tonic bonus of the current slot.
int32 GetMaxHealth();
/// The gameplay world runs with this player alive, lets play be held and has its menu gate
/// open, and no fade runs.
bool IsAllowed(const gkEnvPlayer* player);
/// Drinks one tonic for the player (may be null) and plays its sound: refusals for none held
/// and for "not now" in `refusalScene`, the rest in the interface scene. True when one was used.
Result Drink(gkEnvPlayer* player, tbSoundComponent& sound, int32 refusalScene);
inline bool WasUsed(Result result) { return result == kResult_MaxHealthRaised || result == kResult_Healed; }

}  // namespace AlchemyTonic
