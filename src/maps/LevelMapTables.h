#pragma once

#include "core/tbTypes.h"

/// One kind of map node: a level point whose name hashes like `name` becomes this node.
struct MapNodeTypeRow {
    const char* name;
    const char* titleKey;
    const char* altTitleKey;  ///< the alchemist's title, or null
    const char* bossKey;
    const char* animFile;  ///< null: the map's own bundle
    const char* anim;
    int32 frame;               ///< the frame the anim is held on, -1 to play it
    const char* portraitFile;  ///< " " for none
    int32 gameState;           ///< the map's own state means the node cannot be entered
    uint32 progressBit;
    int32 kind;
};

/// One kind of wandering encounter.
struct MapEncounterTypeRow {
    uint32 bit;  ///< set in the slot's map encounter flags once beaten
    int32 gameState;
    const char* animFile;
    const char* anim;
    uint32 progressMask;
    int32 maskRule;  ///< 0: any bit of the mask, 1: all of them
    const char* nodeName;
    uint32 flags;  ///< byte 0 stationary, byte 1 late
};

/// A part of the map that opens once the progress bits it needs are all set.
struct MapMilestoneRow {
    const char* name;
    uint32 requiredLow, requiredHigh;
    uint32 flagLow, flagHigh;
};

/// Where the cloud cover stands once every bit of the mask is set.
struct MapCoverPointRow {
    const char* name;
    uint32 progressMask;
};

/// A plain node that leads from one map area to another.
struct MapExitLinkRow {
    const char* exitNode;
    const char* destinationNode;
    int32 fromArea, toArea;
};

/// The layers of one area of the king's map: three layers by name hash (0 for none), the cloud
/// layer and the cover layer by name (null for none).
struct MapAreaLayerRow {
    uint32 words[4];
    uint32 visible;
    uint32 unused[3];
    const char* layerA;
    const char* layerB;
    const char* layerC;
    const char* cloudLayer;
    const char* coverLayer;
};

namespace LevelMapTables {

enum NodeKind : int32 {
    kNodeKind_Plain = 0,
    kNodeKind_Stage = 1,
    kNodeKind_Event = 2,
    kNodeKind_Closed = 3,
    kNodeKind_Lock = 4,
    kNodeKind_Village = 5,
};

enum EncounterFlag : uint32 {
    kEncounterFlag_Stationary = 0x1,
    kEncounterFlag_Late = 0x100,
};

constexpr int32 kNodeTypeCount = 32;
constexpr int32 kEncounterTypeCount = 9;
constexpr int32 kMilestoneCount = 8;
constexpr int32 kCoverPointCount = 5;
constexpr int32 kExitLinkCount = 7;
constexpr int32 kAirshipNodeCount = 4;
constexpr int32 kAreaCount = 4;
constexpr int32 kCloudCoversPerArea = 3;

/// The milestone whose own flag is opened by the first key item rather than by progress.
constexpr uint32 kCameoFlagLow = 0x10000;

extern const MapNodeTypeRow kMapNodeTypes[kNodeTypeCount];
extern const MapEncounterTypeRow kMapEncounterTypes[kEncounterTypeCount];
extern const MapMilestoneRow kMilestones[kMilestoneCount];
extern const MapCoverPointRow kMapCoverPoints[kCoverPointCount];
extern const MapExitLinkRow kMapExitLinks[kExitLinkCount];
extern const char* const kAirshipNodes[kAirshipNodeCount];
/// The start node of areas 1 to 4.
extern const char* const kMapStartNodes[kAreaCount];
extern const MapAreaLayerRow kMapAreaLayers[kAreaCount];
/// Each area's two cover names and an empty entry (null).
extern const char* const kMapCloudCovers[kAreaCount][kCloudCoversPerArea];

/// The map tables' names as their hashes, computed once for every reader (0 for no name).
struct HashedTables {
    uint32 milestones[kMilestoneCount];
    uint32 exitNodes[kExitLinkCount];
    uint32 arrivalNodes[kExitLinkCount];
    uint32 airshipNodes[kAirshipNodeCount];
    uint32 startNodes[kAreaCount];
    uint32 areaLayers[kAreaCount][3];
    uint32 cloudCovers[kAreaCount][kCloudCoversPerArea];
};
const HashedTables& GetHashed();

/// The name hash every map table is matched by (case matters).
uint32 NameHash(const char* name);

/// The first node type whose name hashes to `nameHash`; 0, the plain fallback, when none does.
int32 FindNodeType(uint32 nameHash);

/// The milestone row named by `groupHash`, or -1.
int32 FindMilestone(uint32 groupHash);

/// The title text key of node type `type` for a campaign's hero: the reaper names two
/// nodes by their own keys, the alchemist takes a row's alternate key where it has one.
/// A type outside the table gives the plain row's key.
const char* GetNodeTitleKey(int32 type, uint32 playerType);

/// The exit link row (1 and up) whose exit node hashes to `key`, else 0.
int32 FindExitLink(uint32 key);
/// The exit link row (0 and up) whose arrival node hashes to `key`, else -1.
int32 FindArrivalLink(uint32 key);

}  // namespace LevelMapTables
