#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "maps/MapSavedEncounter.h"
#include "math/tbVector3.h"

/// A spawn point of the king map's level as the node set-up reads it.
struct ZovaGraphPoint {
    uint32 nameHash = 0;  ///< 0: the point has no name
    uint32 layerHash = 0;
    int32 entityType = 0;
    bool passThrough = false;  ///< it holds a "PATH_THROUGH" property
    f32 x = 0.0f, y = 0.0f;
};

/// A king-map node: its row, state, links and reveal bookkeeping.
struct ZovaGraphNode {
    uint32 nameHash = 0;
    int32 row = 0;
    int32 state = 0;
    const char* animOverride = nullptr;
    bool passThrough = false;
    bool visible = true;
    bool occupied = false;
    tbVector3 position;
    int32 paths[4] = {-1, -1, -1, -1};        ///< by slot: 0 up, 1 right, 2 down, 3 left
    int32 targets[5] = {-1, -1, -1, -1, -1};  ///< by direction 1 up, 2 down, 3 left, 4 right
    bool queued = false;                      ///< its reveal entry is in the queue
    bool keyed = false;
    bool playsWithEqualKeys = false;
    f32 key = 0.0f;
};

/// A king-map path between two nodes.
struct ZovaGraphPath {
    int32 startNode = -1, endNode = -1;
    int32 mode = 1;  ///< 0 shown, 1 hidden, 2 opening, 3 secret
    bool secret = false;
    bool trim = true;
    bool drawFromEnd = false;
    int32 world = -1;  ///< the world whose "%i_path" tile layer it draws on; -1 for none
    int32 pieces = 1;
    tbVector3 oneWay;
    uint32 linkHash = 0;  ///< a remote path opens with the node of this name
    bool queued = false;
    bool keyed = false;
    bool playsWithEqualKeys = false;
    f32 key = 0.0f;
};

/// One item of the reveal queue, in the order it was queued.
struct ZovaRevealItem {
    enum Kind : int32 { kKind_Node = 0, kKind_Path = 1 };
    int32 kind = kKind_Node;
    int32 index = 0;
};

/// An encounter the set-up puts on a node.
struct ZovaPlacedEncounter {
    int32 row = 0;
    int32 node = -1;
    const char* anim = nullptr;
    bool stationary = false;
    bool isNew = false;  ///< appears hidden and joins the reveal
};

struct ZovaMapEncounterRecord;

/// What the king map decides its graph from: the slot's flags and the last level's fresh bits.
struct ZovaGraphInput {
    uint64 progress = 0;
    uint64 secret = 0;
    uint32 encounterFlags = 0;
    uint32 dialogueFlags = 0;
    uint32 mealTicketCollected = 0;
    uint64 freshProgress = 0;
    uint64 freshSecret = 0;
    uint64 freshEncounter = 0;
    bool campaignFlag = false;  ///< the slot's first campaign flag, which opens the king's house
    /// The card house of a game state has its champion beaten; none is while unset.
    bool (*isCardHouseComplete)(int32 gameState) = nullptr;
};

/// The king map's node graph: nodes from the level's spawn points, paths from its splines
/// (one-way, "hide_end" and remote), and the reveal walk that decides which paths and hidden
/// nodes are open and queues the ones the last level freshly opened, with their sort keys.
class ZovaMapGraph {
public:
    enum Direction : int32 { kDir_Up = 1, kDir_Down = 2, kDir_Left = 3, kDir_Right = 4 };
    enum OpenBit : uint32 { kOpen_Up = 1, kOpen_Down = 2, kOpen_Left = 4, kOpen_Right = 8 };
    enum LayerKind : int32 { kLayer_Visible = 0, kLayer_Other = 2 };
    static constexpr int32 kNodeMax = 256;
    static constexpr int32 kPathRemoteMax = 32;
    static constexpr int32 kAnimTriggerType = 46;
    static constexpr f32 kSnapRadius = 5.0f;
    static constexpr int32 kMaxEncounters = 12;
    static constexpr f32 kSavedEncounterReach = 1.5f;

    explicit ZovaMapGraph(const ZovaGraphInput& input) : m_in(input) {}

    /// Layer kind 0 for the four "%i_object_visible" layers, 2 for any other.
    static int32 GetObjectLayerKind(uint32 layerHash);
    /// The path slot of a menu direction: 2 and 3 keep theirs, 4 is slot 1, the rest slot 0.
    static int32 GetPathSlot(int32 direction);
    /// Which of the twelve object layers a hash names: its world 0 to 3, with the secret flag;
    /// -1 for none.
    static int32 FindObjectLayerWorld(uint32 layerHash, bool& secret, bool& visible);

    /// Adds the node of a spawn point (points of the animation trigger type make none); false
    /// when it makes none. A node past the 256 the map holds is logged and dropped.
    bool AddNode(const ZovaGraphPoint& point);
    /// Adds the path of a spline whose ends lie at `start` and `end`; -1 when either end finds
    /// no node within 5.0 or both find the same one.
    int32 AddPath(const tbVector3& start, const tbVector3& end, uint32 layerHash, const char* name);

    bool IsNodeOpen(int32 node, bool throughSecretPath) const;
    /// The walk from a node: opens paths, brings hidden nodes into view and queues what opens
    /// with animation.
    void RevealFrom(int32 node, bool fromFreshClear, bool animate);
    void ScheduleReveal(int32 path, f32 t);
    /// The start pass from the world's start node, then, unless the heroes arrived by travel,
    /// the pass from every node the last level freshly cleared.
    void UpdateProgress(int32 world, bool arrivedByTravel);
    /// The open directions of a node (paths shown or opening), as open bits.
    uint32 GetOpenSet(int32 node) const;

    /// The map's copy of the encounter rows: the ghost of the tower stands still and comes at
    /// once, two others stand still until enough play time has passed.
    static void AdjustEncounterRecords(ZovaMapEncounterRecord* records, f64 playTime);
    /// Whether an encounter row's appearance condition holds; rule 4 holds on a node being
    /// revealed, which the placement checks.
    static bool EncounterConditionHolds(const ZovaMapEncounterRecord& record, const ZovaGraphInput& in);
    /// Puts the saved encounters back on their nodes, then the rows 1 to 10 that qualify in
    /// world `world` (from 0), at most twelve in all; none when `off`.
    void SetupEncounters(const ZovaMapEncounterRecord* records, const MapSavedEncounter* saved, int32 savedCount,
                         int32 world, f64 playTime, bool off);
    const std::vector<ZovaPlacedEncounter>& GetEncounters() const { return m_encounters; }
    /// Raises the highest world reached to `world` + 1; true when that opened a new world
    /// through an exit link (the map reloaded itself).
    static bool RaiseMapReached(uint32& mapReached, int32 world, bool reloadedItself);
    /// The king stands on a world boss's node whose bit is set while the world after it is not
    /// reached yet.
    static bool IsWorldBossFreshlyBeaten(uint64 progress, uint32 mapReached, uint32 currentNode);

    int32 FindNode(uint32 nameHash) const;
    int32 FindNearestNode(const tbVector3& point, f32 radius) const;
    int32 GetNodeCount() const { return int32(m_nodes.size()); }
    int32 GetPathCount() const { return int32(m_paths.size()); }
    ZovaGraphNode& GetNode(int32 i) { return m_nodes[i]; }
    const ZovaGraphNode& GetNode(int32 i) const { return m_nodes[i]; }
    ZovaGraphPath& GetPath(int32 i) { return m_paths[i]; }
    const ZovaGraphPath& GetPath(int32 i) const { return m_paths[i]; }
    const std::vector<ZovaRevealItem>& GetRevealQueue() const { return m_queue; }
    /// The reveal queue in key order (equal keys keep their queue order).
    std::vector<ZovaRevealItem> GetSortedRevealQueue() const;
    f32 GetItemKey(const ZovaRevealItem& item) const;
    const std::vector<int32>& GetRemotePaths() const { return m_remotePaths; }
    int32 GetVisitedCount() const { return int32(m_visited.size()); }
    f32 GetRevealTime() const { return m_revealTime; }
    const ZovaGraphInput& GetInput() const { return m_in; }

private:
    void Enqueue(int32 kind, int32 index);
    bool IsFresh(int32 node, bool secretPath) const;
    void OpenPath(int32 path, int32 direction, bool animate);

    ZovaGraphInput m_in;
    std::vector<ZovaGraphNode> m_nodes;
    std::vector<ZovaGraphPath> m_paths;
    std::vector<int32> m_remotePaths;
    std::vector<uint32> m_visited;
    std::vector<ZovaRevealItem> m_queue;
    std::vector<ZovaPlacedEncounter> m_encounters;
    f32 m_revealTime = 0.0f;
    int32 m_nodeCounter = 0;
};
