#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "maps/LevelMapTables.h"
#include "maps/MapSavedEncounter.h"
#include "math/tbVector3.h"

/// What the map's node graph is decided from: the slot and session values as the screen saw
/// them when it opened.
struct MapGraphInput {
    uint32 progressLow = 0, progressHigh = 0;  ///< the progress bits when the map opened
    uint32 clearedLow = 0, clearedHigh = 0;    ///< the bits the stage just played set
    int32 returnEncounter = 0;
    uint32 liveProgressLow = 0;  ///< the slot's progress bits now (the village opens on one)
    uint32 keyItemFlags = 0;
    uint32 mapEncounterFlags = 0;
    uint32 playerType = 0;
    bool demo = false;
    f64 playTime = 0.0;
    uint32 bonusStat = 0;  ///< entry 1 of the slot's stats, which gates the bonus encounters
    int32 lastGameState = -1;
    uint32 currentNode = 0;
};

/// A named point of the map level.
struct MapGraphPoint {
    uint32 nameHash = 0;
    uint32 groupHash = 0;
    f32 x = 0.0f, y = 0.0f;
};

/// A node the graph set-up decided to make.
struct MapGraphNode {
    uint32 key = 0;
    uint32 nameHash = 0;
    int32 type = 0;
    int32 state = 0;
    tbVector3 position;
    bool disabled = false;
    bool newlyRevealed = false;  ///< its milestone opens on this visit
    bool queued = false;         ///< its reveal joins the queue (new, or a lock opening now)
    bool encounterBlocked = false;
    uint32 links[5] = {};  ///< keys by direction 1 up, 2 down, 3 left, 4 right
};

/// An encounter the set-up places on the map.
struct MapGraphEncounter {
    int32 type = 0;
    tbVector3 position;
    bool isNew = false;  ///< appears hidden and is revealed on this visit
};

/// The decisions that turn the map level's points and splines into nodes, links and
/// encounters: which parts are shown, each node's key and state, how nodes link, which
/// encounters may appear and where the markers stand.
class MapNodeGraph {
public:
    enum Milestone : int32 { kMilestone_Reached = 0, kMilestone_New = 1, kMilestone_Hidden = 2 };
    enum Direction : uint32 { kDir_Up = 1, kDir_Down = 2, kDir_Left = 3, kDir_Right = 4 };
    enum NodeState : int32 {
        kState_Plain = 0,
        kState_Stage = 1,
        kState_StageCleared = 2,
        kState_EventVisited = 3,
        kState_EventOpen = 6,
        kState_Closed = 7,
        kState_Locked = 8,
    };
    static constexpr int32 kMaxEncounters = 12;
    static constexpr int32 kCoverCount = 5;

    /// Copies the encounter types, with the alchemist's own rule for the knight.
    explicit MapNodeGraph(const MapGraphInput& input);

    int32 GetMilestoneState(uint32 groupHash) const;
    /// The state of a node of type `type`; `disabled` is raised for the stages a hero skips.
    int32 GetNodeState(int32 type, bool& disabled) const;

    /// Builds the node list from the level's points in order, with the cover points found
    /// among them and the node to select first.
    void SetupNodes(const MapGraphPoint* points, int32 count);
    /// Links the two nodes nearest a spline's ends (within 5.0); false when there are none.
    bool LinkSpline(const tbVector3& start, const tbVector3& end, uint32 groupHash);

    /// The progress bits the milestones reached on this visit add to the slot (each once).
    static void MilestoneFlags(uint32 progressLow, uint32 progressHigh, uint32 keyItemFlags, uint32& low, uint32& high);
    /// The cover the cloud stands at now and the one it stood at before the bits just cleared;
    /// in the demo the cloud stays at cover 1.
    static void CoverTargets(uint32 progressLow, uint32 clearedLow, bool demo, int32& target, int32& previous);

    /// The key a node gets from its name hash, its kind and the running point counter.
    static uint32 NodeKey(uint32 nameHash, int32 kind, int32 counter);
    /// The directions a link from `start` to `end` takes at each end.
    static void LinkDirections(const tbVector3& start, const tbVector3& end, uint32& startDir, uint32& endDir);
    /// The push a refused step gives the markers: toward the new node, flat, and only along x
    /// when the step is diagonal.
    static tbVector3 BumpDirection(const tbVector3& from, const tbVector3& to);
    /// Marker i of n stands here, in a row centred beside the node.
    static tbVector3 MarkerPlace(const tbVector3& node, int32 index, int32 count);
    /// Whether the markers may step from a node in `currentState` onto another one.
    static bool CanStep(bool demo, bool currentDisabled, int32 currentState, bool toPrevious);
    static bool IsPassable(bool disabled, int32 state) { return disabled || (state != 1 && state != 7 && state != 8); }

    /// Whether encounter type `type` qualifies to appear on this visit; `existing` lists the
    /// types on the map. Its node name (after the alchemist's relocation) goes to `node`, with
    /// `alternate` non-null when it may move others aside.
    bool EncounterQualifies(int32 type, const std::vector<int32>& existing, const char*& node,
                            const char*& alternate) const;

    /// Restores the saved encounters that still stand on a node and adds the types that
    /// qualify now, at most twelve in all; nothing when `off`.
    void SetupEncounters(const MapSavedEncounter* saved, int32 savedCount, bool off);
    const std::vector<MapGraphEncounter>& GetEncounters() const { return m_encounters; }
    /// Whether an encounter of the knight's kind is on the map.
    bool HasRuzezeEncounter() const;

    /// The (r mod count)-th of the linked nodes of `key` in direction order that is not
    /// locked, not blocked and not `avoid`; 0 when none is left.
    uint32 PickEncounterStep(uint32 key, uint32 avoid, uint32 r) const;

    MapGraphNode* FindNode(uint32 key);
    const MapGraphNode* FindNode(uint32 key) const;
    /// The node nearest `point`, or null when none is nearer than `radius`.
    const MapGraphNode* FindNearestNode(const tbVector3& point, f32 radius) const;

    const std::vector<MapGraphNode>& GetNodes() const { return m_nodes; }
    std::vector<MapGraphNode>& GetNodes() { return m_nodes; }
    uint32 GetInitialNode() const { return m_initialNode; }
    const tbVector3& GetCoverPoint(int32 i) const { return m_coverPoints[i]; }
    const MapEncounterTypeRow& GetEncounterType(int32 type) const { return m_encounterTypes[type]; }

private:
    MapGraphInput m_in;
    MapEncounterTypeRow m_encounterTypes[LevelMapTables::kEncounterTypeCount];
    MapGraphNode* FindNodeByName(const char* name);

    std::vector<MapGraphNode> m_nodes;
    std::vector<MapGraphEncounter> m_encounters;
    tbVector3 m_coverPoints[kCoverCount];
    uint32 m_initialNode = 0;
};
