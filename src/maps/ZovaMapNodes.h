#pragma once

#include "core/tbTypes.h"
#include "framework/ZovaMapNodeDefs.h"

/// One world the airship's fast travel can reach.
struct ZovaTravelDestination {
    const char* titleKey;
    const char* iconAnim;  ///< in "menus/fastTravelZova.anb"
    int32 gameState;
};

/// One stage the magic mirror offers.
struct MirrorStageRecord {
    int32 gameState;
    uint8 the;  ///< the confirmation names the stage with its article
    const char* nameKey;
    const char* areaKey;
    const char* stageAnim;     ///< in "menus/levelMap.anb"
    const char* portraitFile;  ///< null for none
    const char* infoKey;
    const char* characterFile;  ///< the keeper shown in the glass; null for none
    int32 characterPalette;
    uint64 completionMask;  ///< one uProgressFlags bit
    int32 rewardType;       ///< entity type whose money value is the gold reward; 0 for none
};

/// The slot and return values a king-map node's state is decided from.
struct ZovaNodeStateInput {
    uint64 progress = 0;
    uint64 secret = 0;
    uint32 encounterFlags = 0;
    uint32 dialogueFlags = 0;
    uint32 mealTicketCollected = 0;
    uint64 freshProgress = 0;
    uint32 freshEncounter = 0;
};

/// A node's state and the anim that replaces the row's own, when one does.
struct ZovaNodeState {
    int32 state = 0;
    const char* animOverride = nullptr;
};

/// The king's map tables and the lookups the map and other screens ask of them.
class ZovaMapNodes : public ZovaNodeKind {
public:
    enum ConditionRule : int32 {
        kRule_AnyProgress = 0,
        kRule_AllProgress = 1,
        kRule_AnySecret = 2,
        kRule_AllSecret = 3,
        kRule_OnReveal = 4,
    };
    static constexpr int32 kNodeCount = 57;
    static constexpr int32 kEncounterCount = 11;
    static constexpr int32 kDestinationCount = 4;
    static constexpr int32 kMirrorStageCount = 11;
    static constexpr int32 kWorldCount = 4;
    /// Junction offsets by the open set of a node (bits 1 up, 2 down, 4 left, 8 right).
    static constexpr int32 kJunctionSetCount = 16;
    static constexpr int32 kJunctionBases[] = {1, 16, 48, 64};

    /// The rows live with the campaign's tables, where the hero and the menus read them too.
    static constexpr const ZovaMapNodeRecord (&kNodes)[kNodeCount] = ZovaDefines::kZovaMapNodes;
    static constexpr const ZovaMapEncounterRecord (&kEncounters)[kEncounterCount] = ZovaDefines::kZovaMapEncounters;
    static const ZovaTravelDestination kDestinations[kDestinationCount];
    static const MirrorStageRecord kMirrorStages[kMirrorStageCount];
    static const int32 kJunctionOffsets[kJunctionSetCount];
    /// A world's start node: the shared map tables' start nodes.
    static const char* const* const kStartNodes;
    static const char* const kArrivalNodes[kWorldCount];  ///< where fast travel sets the king down

    /// The completion mask of the mirror's stage row (the reaper campaign's map node, as the
    /// slot's uPreviousMapNode holds it); 0 for a row the table does not have.
    static uint64 GetMirrorStageMask(uint32 row);
    /// Title key of the first stage row whose mask is exactly the pair; null when none.
    static const char* GetStageKeyByMask(uint32 maskLow, uint32 maskHigh);
    /// Title key of the first row of that game state; null when none or `skip` is non-zero.
    static const char* GetStageKeyByGameState(int32 gameState, int32 skip);
    /// The row of that game state names a portrait.
    static bool HasPortrait(int32 gameState);
    /// The balloon scene of the node the slot stands on (uCurrentMapNode); father talks become
    /// their area's balloon unless `keepFatherTalks`. Off the table the world (from 0) decides.
    static int32 GetBalloonState(bool keepFatherTalks, int32 world);
    static int32 GetBalloonStateFor(uint32 currentNode, bool keepFatherTalks, int32 world);

    /// The first row whose name hashes to `nameHash`; 0 when none.
    static int32 FindRow(uint32 nameHash);
    static int32 FindRowByGameState(int32 gameState);
    /// The row's mask counts as done against the flags its kind tests.
    static bool IsDone(const ZovaMapNodeRecord& row, const ZovaNodeStateInput& in);
    /// A node's state from its row. `cardHouseComplete`: the card house's level has its last
    /// requirement met.
    static ZovaNodeState GetNodeState(const ZovaMapNodeRecord& row, const ZovaNodeStateInput& in,
                                      bool cardHouseComplete);
    /// The junction tile offset of an open set; 0 for the empty set.
    static int32 GetJunctionOffset(uint32 openSet);
    /// `tile` + 15 x world + offset when `tile` is a junction base and the set is not empty;
    /// else `tile` unchanged.
    static int32 GetJunctionTile(int32 tile, int32 world, uint32 openSet);
    /// The boss intro a not-yet-done boss stage goes through; the state itself otherwise.
    static int32 GetBossIntroState(int32 gameState);
};
