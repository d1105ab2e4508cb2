#pragma once

#include "core/tbTypes.h"

/// The edition this executable runs as, decided once at start from the archives present:
/// 0 the collection, 1 to 4 one campaign each (first hero, alchemist, reaper, king), 5 versus.
extern int32 g_gameEdition;

enum GameEdition : int32 {
    kGameEdition_Collection = 0,
    kGameEdition_Gorvin = 1,
    kGameEdition_Devove = 2,
    kGameEdition_Devedid = 3,
    kGameEdition_Zova = 4,
    kGameEdition_Battle = 5,
};

/// True for every edition but the collection, the versus edition included.
inline bool IsSingleCampaignEdition() { return g_gameEdition > kGameEdition_Collection; }

/// The hero type of a single-campaign edition; 0 for the collection and the versus edition.
inline uint32 GetEditionHeroType() {
    return (g_gameEdition >= kGameEdition_Gorvin && g_gameEdition <= kGameEdition_Zova)
               ? uint32(g_gameEdition - kGameEdition_Gorvin)
               : 0u;
}
