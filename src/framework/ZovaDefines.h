#pragma once

#include "core/tbTypes.h"
#include "framework/ZovaMapNodeDefs.h"

struct SaveData;

/// One airship crew member of the king campaign: when present, the bundle and palettes it is
/// shown with, its marker in the airship level, and, for the three optional members, the order
/// in which they stand in for an absent recruit.
struct ZovaCrewDef {
    enum Kind : uint32 {
        kKind_Progress = 0,   ///< the mask within uProgressFlags
        kKind_Hub = 1,        ///< the mask's low word shares a bit with uHubFlags
        kKind_Encounter = 2,  ///< the mask within uMapEncounterFlags
        kKind_Always = 3,
    };
    uint32 kind;
    uint32 zero;
    uint64 mask;
    const char* bundle;
    int32 palette;        ///< -1 none
    int32 secondPalette;  ///< the final-boss scene's
    int32 threshold;      ///< -1 none
    const char* marker;
    int32 fillOrder;  ///< -1 none

    /// Present at a level above 0 by the threshold alone, at level 0 by the save slot.
    bool IsMet(int32 level) const;
};

/// The king campaign's table of record: his abilities (item types 213 to 223, kept as bits of
/// the save slot: owned in uPlayerUpgrades, switched on in uPlayerUpgradesActive), the airship
/// crew, and how much of the map and the card game is complete. Free functions over constant
/// tables and the current save slot; it keeps no state of its own.
namespace ZovaDefines {

constexpr int32 kFirstAbility = 213;
constexpr int32 kLastAbility = 223;
constexpr int32 kAbility_Cry = 213;
constexpr int32 kAbility_BashMagnet = 214;
constexpr int32 kAbility_Pose = 215;
constexpr int32 kAbility_SlideSpark = 216;
constexpr int32 kAbility_Throne = 217;
constexpr int32 kAbility_FancyHUD = 218;
/// The ability items that dress the airship hub in its second and third style.
constexpr int32 kAbility_FancyHub = 219;
constexpr int32 kAbility_FancierHub = 220;
constexpr int32 kAbility_FancyCards = 221;
constexpr int32 kAchievement_CartographyZova = 89;
constexpr int32 kCrewCount = 18;
constexpr int32 kFirstRecruit = 8;
constexpr int32 kLastRecruit = 14;
/// A named ability outside the range is a mistake in the code itself.
static_assert(kAbility_Cry >= kFirstAbility && kAbility_FancyCards <= kLastAbility, "king abilities are 213-223");

extern const ZovaCrewDef kZovaCrew[kCrewCount];

/// 1 << (type - 213) for the ability types; 0 for any other type.
uint32 GetAbilityMask(int32 itemType);
bool IsAbilityOwnedInSlot(const SaveData& slot, int32 itemType);
/// Owned in the current save slot.
bool IsAbilityOwned(int32 itemType);
/// Owned and switched on in the current save slot; in a versus battle with its stage
/// background, the two hulls (219, 220) follow the background's variant instead. A type outside
/// 213 to 223 (from level or save data) answers false and says so once.
bool IsAbilityActive(int32 itemType);
bool OwnsAbilities218To221();
/// Abilities 213 to 221 all owned.
bool OwnsAllAbilities();
int32 GetAbilityPrice(int32 itemType);
/// The versus stage background's variant (0 to 2) while one exists; -1 when none does.
void SetBattleBackgroundVariant(int32 variant);

/// The crew row n (0 to 17; another n gives an empty row that is never met).
const ZovaCrewDef& GetCrewRow(int32 n);
bool IsConditionMetAt(int32 n, int32 level);
/// The row index whose bundle path hashes (seed 123456789) to `hash`; -1 when none does.
int32 FindCrewByAnim(uint32 hash);
/// The row (8 to 14) of the n-th recruit not present; -1 when there are fewer.
int32 GetMissingRecruit(int32 n);
int32 CountRecruits();

int32 CountMapGoals();
int32 CountCompletedMapGoals();
/// The share of the map's goals done in a world (0: every world); 0 when it counts none.
f32 GetMapCompletion(int32 world = 0);
/// The working slot's share of the cards it holds (the card battles come with the card game).
f32 GetCardCompletion();
/// Unlocks achievement 89 once every counted node and encounter is done.
void CheckMapAchievement();
bool IsMapComplete();

/// The courtier view of a crew row that the final boss's crowd reads: the bundle, the fill
/// order (-1 none) and the palettes (its own, the final scene's, its own).
struct ConditionRow {
    const char* bundle = "";
    int32 condition = -1;
    int32 palettes[3] = {-1, -1, -1};
};
ConditionRow GetConditionRow(int32 n);
/// The crew row n is present (by the save slot).
bool IsConditionMet(int32 n);
/// Installs rows in place of the crew table (null restores it); the caller keeps them alive.
/// Bit n of `metMask` makes row n's condition read as met.
void SetConditionRows(const ConditionRow* rows, int32 count, uint32 metMask = 0);

/// The king's map-name tables, every name hashed with seed 123456789.
struct MapExitLink {
    uint32 exitNode;
    uint32 startNode;
    int32 fromMap;
    int32 toMap;
};
constexpr int32 kMapExitLinkCount = 7;
extern const MapExitLink kMapExitLinks[kMapExitLinkCount];
extern const uint32 kAirshipNodes[4];
extern const uint32 kMapStartNodes[4];
struct MapAreaLayers {
    uint32 nodeLayer;
    uint32 pathLayer;
    uint32 mapLayer;
    const char* cloudCover;
    const char* secondCloudCover;
};
extern const MapAreaLayers kMapAreaLayers[4];
/// Per area the two named cloud-cover layers; the third slot of each is empty (0).
extern const uint32 kMapCloudCovers[4][3];

}  // namespace ZovaDefines
