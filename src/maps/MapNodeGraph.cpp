#include "maps/MapNodeGraph.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "maps/LevelMapTables.h"

namespace {

using namespace LevelMapTables;

constexpr f32 kNodeZ = 4.5f;
constexpr f32 kCoverZ = -1.0f;
constexpr f32 kMapNodeGraphSplineReach = 5.0f;
constexpr f32 kMarkerSpacing = 1.5f;
constexpr f32 kMarkerLead = 0.75f;
constexpr uint32 kVillageOpenBit = 0x800000;
constexpr f64 kVillageQuietTime = 840.0;
constexpr f64 kLateEncounterTime = 3600.0;
constexpr uint32 kLateEncounterBit = 0x400;
constexpr uint32 kTowerOneBit = 0x200;
constexpr uint32 kMapNodeGraphHeroFirst = 0;
constexpr uint32 kMapNodeGraphHeroAlchemist = 1;
constexpr uint32 kMapNodeGraphHeroKing = 3;

/// Where the alchemist's knight encounter waits, by which single one of its progress bits is set.
struct KnightPlace {
    uint32 bit;
    const char* node;
    const char* alternate;
};
constexpr KnightPlace kKnightPlaces[] = {
    {0x40, "node_fnk", "node_bolt"},
    {0x4, "node_wamsel_next", "node_fnk"},
    {0x100, "node_bolt", "node_fnk"},
};

/// The event nodes a return from their state selects first, and the hero rule for them.
struct ReturnNode {
    int32 state;
    const char* name;
};
constexpr ReturnNode kReturnNodes[] = {
    {GAMESTATE_VILLAGE, "village"}, {GAMESTATE_ARMORER, "armorer"}, {GAMESTATE_CATAPULT, "catapult"}};

bool AllSet(uint32 value, uint32 mask) { return (value & mask) == mask; }

constexpr uint32 kKnightBit = 0x40;
constexpr uint32 kDarkKnightBit = 0x80;
constexpr f32 kMapNodeGraphSavedReach = 1.5f;

bool IsKnightBit(uint32 bit) { return bit == kKnightBit || bit == kDarkKnightBit; }
constexpr uint32 kAlchemistKnightMask = 324;

}  // namespace

MapNodeGraph::MapNodeGraph(const MapGraphInput& input) : m_in(input) {
    for (int32 i = 0; i < kEncounterTypeCount; ++i) {
        m_encounterTypes[i] = kMapEncounterTypes[i];
        if (m_in.playerType == kMapNodeGraphHeroAlchemist && m_encounterTypes[i].bit == kKnightBit) {
            m_encounterTypes[i].progressMask = kAlchemistKnightMask;
            m_encounterTypes[i].maskRule = 0;
            m_encounterTypes[i].flags = kEncounterFlag_Stationary;
        }
    }
}

int32 MapNodeGraph::GetMilestoneState(uint32 groupHash) const {
    const int32 row = FindMilestone(groupHash);
    if (row < 0) return kMilestone_Hidden;
    const MapMilestoneRow& m = kMilestones[row];
    if (m.flagLow == kCameoFlagLow && m.flagHigh == 0) {
        if (m_in.progressLow & kCameoFlagLow) return kMilestone_Reached;
        return (m_in.keyItemFlags & 1u) ? kMilestone_New : kMilestone_Hidden;
    }
    if (!AllSet(m_in.progressLow, m.requiredLow) || !AllSet(m_in.progressHigh, m.requiredHigh))
        return kMilestone_Hidden;
    if (m.flagLow == 0 && m.flagHigh == 0) return kMilestone_Reached;
    if ((m_in.progressLow & m.flagLow) || (m_in.progressHigh & m.flagHigh)) return kMilestone_Reached;
    return kMilestone_New;
}

void MapNodeGraph::MilestoneFlags(uint32 progressLow, uint32 progressHigh, uint32 keyItemFlags, uint32& low,
                                  uint32& high) {
    low = 0;
    high = 0;
    for (const MapMilestoneRow& m : kMilestones) {
        const bool cameo = m.flagLow == kCameoFlagLow && m.flagHigh == 0;
        const bool applies = cameo ? (keyItemFlags & 1u) != 0
                                   : (m.requiredLow | m.requiredHigh) != 0 && AllSet(progressLow, m.requiredLow) &&
                                         AllSet(progressHigh, m.requiredHigh);
        if (!applies) continue;
        low |= m.flagLow;
        high |= m.flagHigh;
    }
}

void MapNodeGraph::CoverTargets(uint32 progressLow, uint32 clearedLow, bool demo, int32& target, int32& previous) {
    if (demo) {
        target = previous = 1;
        return;
    }
    target = previous = 0;
    for (int32 i = kCoverPointCount - 1; i >= 0; --i) {
        if (AllSet(progressLow, kMapCoverPoints[i].progressMask)) {
            target = i;
            break;
        }
    }
    const uint32 before = progressLow & ~clearedLow;
    for (int32 i = kCoverPointCount - 1; i >= 0; --i) {
        if (AllSet(before, kMapCoverPoints[i].progressMask)) {
            previous = i;
            break;
        }
    }
}

int32 MapNodeGraph::GetNodeState(int32 type, bool& disabled) const {
    const MapNodeTypeRow& row = kMapNodeTypes[type];
    const bool set = (m_in.progressLow & row.progressBit) != 0;
    switch (row.kind) {
        case kNodeKind_Plain: return kState_Plain;
        case kNodeKind_Stage:
            if (set) return kState_StageCleared;
            if (m_in.playerType == kMapNodeGraphHeroFirst && row.gameState == GAMESTATE_SKY_GALLEON) disabled = true;
            if (m_in.demo && m_in.playerType == kMapNodeGraphHeroKing && row.gameState == GAMESTATE_PLAINS)
                return kState_Plain;
            return kState_Stage;
        case kNodeKind_Event: return set ? kState_EventVisited : kState_EventOpen;
        case kNodeKind_Closed: return set ? kState_Plain : kState_Closed;
        case kNodeKind_Lock:
            if (!set) return kState_Locked;
            return (row.progressBit == m_in.clearedLow && m_in.clearedHigh == 0) ? kState_Locked : kState_Plain;
        case kNodeKind_Village:
            if (m_in.demo && m_in.playerType != kMapNodeGraphHeroKing) return kState_Plain;
            return (m_in.liveProgressLow & kVillageOpenBit) ? kState_EventOpen : kState_Closed;
        default: return kState_Stage;
    }
}

uint32 MapNodeGraph::NodeKey(uint32 nameHash, int32 kind, int32 counter) {
    if (nameHash != 0 && kind != kNodeKind_Lock) return nameHash;
    char name[512];
    snprintf(name, sizeof(name), "node_%i", counter);
    return tbHash::HashString(name);
}

void MapNodeGraph::SetupNodes(const MapGraphPoint* points, int32 count) {
    m_nodes.clear();
    m_initialNode = 0;
    for (tbVector3& cover : m_coverPoints) cover = tbVector3();
    int32 counter = 0;
    uint32 selected = 0;
    uint32 firstPlains = 0;
    uint32 returnNode = 0;
    const bool returnsToEvent = m_in.playerType != kMapNodeGraphHeroAlchemist ||
                                (m_in.clearedLow == 0 && m_in.clearedHigh == 0 && m_in.returnEncounter == 0);
    uint32 alchemistLocks[2] = {};
    const uint32 lockNames[2] = {NameHash("Lvuvavaruv"), NameHash("Lvillageofdeath")};

    for (int32 i = 0; i < count; ++i) {
        const MapGraphPoint& p = points[i];
        for (int32 c = 0; c < kCoverCount; ++c) {
            if (p.nameHash == NameHash(kMapCoverPoints[c].name)) {
                m_coverPoints[c] = tbVector3(p.x, p.y, kCoverZ);
                ++counter;
            }
        }
        const int32 milestone = GetMilestoneState(p.groupHash);
        const int32 type = FindNodeType(p.nameHash);
        const MapNodeTypeRow& row = kMapNodeTypes[type];
        const int32 pointCounter = counter++;
        if (milestone == kMilestone_Hidden || row.gameState == GAMESTATE_SP_ARENA) continue;

        MapGraphNode node;
        node.nameHash = p.nameHash;
        node.type = type;
        node.key = NodeKey(p.nameHash, row.kind, pointCounter);
        node.position = tbVector3(p.x, p.y, kNodeZ);
        node.disabled = m_in.demo && row.gameState != GAMESTATE_VILLAGE;
        if (m_in.playerType == kMapNodeGraphHeroAlchemist && !m_in.demo) {
            for (int32 l = 0; l < 2; ++l) {
                if (p.nameHash == lockNames[l]) alchemistLocks[l] = node.key;
            }
        }
        bool disabled = false;
        node.state = GetNodeState(type, disabled);
        if (disabled) node.disabled = true;
        node.newlyRevealed = milestone == kMilestone_New;
        const bool lockOpens =
            row.kind == kNodeKind_Lock && node.state == kState_Locked && (m_in.progressLow & row.progressBit) != 0;
        node.queued = node.newlyRevealed || lockOpens;
        node.encounterBlocked = row.gameState == GAMESTATE_TOWER_OF_END_1 ||
                                (row.gameState == GAMESTATE_VILLAGE && m_in.playTime <= kVillageQuietTime);
        m_nodes.push_back(node);

        if (node.key == m_in.currentNode && !selected) selected = node.key;
        if (type == 1 && !firstPlains) firstPlains = node.key;
        if (returnsToEvent) {
            for (const ReturnNode& r : kReturnNodes) {
                if (m_in.lastGameState == r.state && p.nameHash == NameHash(r.name)) returnNode = node.key;
            }
        }
        if (m_in.demo && p.nameHash == NameHash("demo_start")) returnNode = node.key;
    }
    m_initialNode = selected ? selected : firstPlains;
    if (returnNode) m_initialNode = returnNode;

    MapGraphNode* a = FindNode(alchemistLocks[0]);
    MapGraphNode* b = FindNode(alchemistLocks[1]);
    if (a && b) std::swap(a->position, b->position);
}

void MapNodeGraph::LinkDirections(const tbVector3& start, const tbVector3& end, uint32& startDir, uint32& endDir) {
    const f32 dx = start.x - end.x;
    const f32 dy = start.y - end.y;
    const f32 dz = start.z - end.z;
    const f32 length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const f32 nx = length > 0.0f ? dx / length : 0.0f;
    if (std::fabs(nx) > 0.5f) {
        startDir = end.x < start.x ? kDir_Left : kDir_Right;
        endDir = startDir == kDir_Left ? kDir_Right : kDir_Left;
    } else {
        startDir = end.y > start.y ? kDir_Up : kDir_Down;
        endDir = startDir == kDir_Up ? kDir_Down : kDir_Up;
    }
}

bool MapNodeGraph::LinkSpline(const tbVector3& start, const tbVector3& end, uint32 groupHash) {
    if (GetMilestoneState(groupHash) == kMilestone_Hidden) return false;
    // Spline ends are looked up in the nodes' own plane.
    const MapGraphNode* from = FindNearestNode(tbVector3(start.x, start.y, kNodeZ), kMapNodeGraphSplineReach);
    const MapGraphNode* to = FindNearestNode(tbVector3(end.x, end.y, kNodeZ), kMapNodeGraphSplineReach);
    if (!from || !to || from == to) return false;
    uint32 fromDir = 0, toDir = 0;
    LinkDirections(from->position, to->position, fromDir, toDir);
    FindNode(from->key)->links[fromDir] = to->key;
    FindNode(to->key)->links[toDir] = from->key;
    return true;
}

tbVector3 MapNodeGraph::BumpDirection(const tbVector3& from, const tbVector3& to) {
    tbVector3 d = to - from;
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > 0.0f) d = d * (1.0f / length);
    d.z = 0.0f;
    if (d.x != 0.0f && d.y != 0.0f) d.y = 0.0f;
    return d;
}

tbVector3 MapNodeGraph::MarkerPlace(const tbVector3& node, int32 index, int32 count) {
    const f32 x = node.x + kMarkerLead + kMarkerSpacing * f32(index) - kMarkerSpacing * f32(count - 1) * 0.5f;
    return tbVector3(x, node.y, node.z);
}

bool MapNodeGraph::CanStep(bool demo, bool currentDisabled, int32 currentState, bool toPrevious) {
    return demo || IsPassable(currentDisabled, currentState) || toPrevious;
}

bool MapNodeGraph::EncounterQualifies(int32 type, const std::vector<int32>& existing, const char*& node,
                                      const char*& alternate) const {
    node = nullptr;
    alternate = nullptr;
    if (type < 1 || type >= kEncounterTypeCount) return false;
    const MapEncounterTypeRow& row = m_encounterTypes[type];
    if (m_in.mapEncounterFlags & row.bit) return false;
    const bool progress =
        row.maskRule == 1 ? AllSet(m_in.progressLow, row.progressMask) : (m_in.progressLow & row.progressMask) != 0;
    if (!progress) return false;
    for (int32 t : existing) {
        if (t == type) return false;
    }
    if (row.bit == 4 && m_in.bonusStat < 20000) return false;
    if (row.bit == 8 && m_in.bonusStat < 40000) return false;
    node = row.nodeName;
    if (row.bit == 64 || row.bit == 128) {
        for (int32 t : existing) {
            if (t > 0 && t < kEncounterTypeCount && (m_encounterTypes[t].bit == 64 || m_encounterTypes[t].bit == 128)) {
                node = nullptr;
                return false;
            }
        }
        if (m_in.playerType == kMapNodeGraphHeroAlchemist) {
            const KnightPlace* place = nullptr;
            int32 set = 0;
            for (const KnightPlace& k : kKnightPlaces) {
                if (m_in.progressLow & k.bit) {
                    ++set;
                    place = &k;
                }
            }
            if (set != 1) {
                node = nullptr;
                return false;
            }
            node = place->node;
            alternate = place->alternate;
        }
    }
    if (row.bit == 256 && m_in.lastGameState != GAMESTATE_ARMORER) {
        node = nullptr;
        return false;
    }
    if ((row.flags & 0xff00u) && !(m_in.mapEncounterFlags & kLateEncounterBit) && m_in.playTime < kLateEncounterTime) {
        node = nullptr;
        alternate = nullptr;
        return false;
    }
    return true;
}

bool MapNodeGraph::HasRuzezeEncounter() const {
    for (const MapGraphEncounter& e : m_encounters) {
        if (IsKnightBit(m_encounterTypes[e.type].bit)) return true;
    }
    return false;
}

void MapNodeGraph::SetupEncounters(const MapSavedEncounter* saved, int32 savedCount, bool off) {
    m_encounters.clear();
    if (off) return;
    const tbVector3 lead(kMarkerLead, 0.0f, 0.0f);
    for (int32 i = 0; i < savedCount && int32(m_encounters.size()) < kMaxEncounters; ++i) {
        const MapSavedEncounter& s = saved[i];
        if (s.type == 0) continue;
        // The type indexes the nine-row table; a damaged save must not reach past it.
        if (s.type < 1 || s.type >= kEncounterTypeCount) {
            tbLog("LevelMap: saved encounter %d has type %d, outside the table; it is dropped\n", i, s.type);
            continue;
        }
        if (IsKnightBit(m_encounterTypes[s.type].bit) && (m_in.liveProgressLow & kTowerOneBit)) continue;
        const MapGraphNode* found = FindNearestNode(tbVector3(s.x, s.y, kNodeZ), kMapNodeGraphSavedReach);
        if (!found) continue;
        MapGraphEncounter e;
        e.type = s.type;
        e.position = found->position + lead;
        FindNode(found->key)->encounterBlocked = true;
        m_encounters.push_back(e);
    }

    for (int32 type = 1; type < kEncounterTypeCount && int32(m_encounters.size()) < kMaxEncounters; ++type) {
        std::vector<int32> existing;
        for (const MapGraphEncounter& e : m_encounters) existing.push_back(e.type);
        const char* name = nullptr;
        const char* alternateName = nullptr;
        if (!EncounterQualifies(type, existing, name, alternateName)) continue;
        MapGraphNode* node = FindNodeByName(name);
        if (!node) {
            tbLog("Map Encounter node not found: %s\n", name ? name : "");
            continue;
        }
        if (node->encounterBlocked) {
            MapGraphNode* alternate = alternateName ? FindNodeByName(alternateName) : nullptr;
            if (!alternate) continue;
            for (MapGraphEncounter& e : m_encounters) {
                if (FindNearestNode(tbVector3(e.position.x, e.position.y, kNodeZ), kMapNodeGraphSavedReach) == node)
                    e.position = alternate->position + lead;
            }
            alternate->encounterBlocked = true;
        }
        node->encounterBlocked = true;
        MapGraphEncounter e;
        e.type = type;
        e.position = node->position + lead;
        e.isNew = true;
        m_encounters.push_back(e);
    }
}

MapGraphNode* MapNodeGraph::FindNodeByName(const char* name) {
    const uint32 hash = NameHash(name);
    if (!hash) return nullptr;
    for (MapGraphNode& n : m_nodes) {
        if (n.nameHash == hash) return &n;
    }
    return nullptr;
}

uint32 MapNodeGraph::PickEncounterStep(uint32 key, uint32 avoid, uint32 r) const {
    const MapGraphNode* node = FindNode(key);
    if (!node) return 0;
    uint32 candidates[4];
    uint32 count = 0;
    for (uint32 dir = kDir_Up; dir <= kDir_Right; ++dir) {
        const MapGraphNode* next = FindNode(node->links[dir]);
        if (!next || next->state == kState_Locked || next->encounterBlocked) continue;
        if (avoid != 0 && next->nameHash == avoid) continue;
        candidates[count++] = next->key;
    }
    return count ? candidates[r % count] : 0;
}

MapGraphNode* MapNodeGraph::FindNode(uint32 key) {
    if (!key) return nullptr;
    for (MapGraphNode& n : m_nodes) {
        if (n.key == key) return &n;
    }
    return nullptr;
}

const MapGraphNode* MapNodeGraph::FindNode(uint32 key) const { return const_cast<MapNodeGraph*>(this)->FindNode(key); }

const MapGraphNode* MapNodeGraph::FindNearestNode(const tbVector3& point, f32 radius) const {
    const MapGraphNode* best = nullptr;
    f32 bestDistance = 0.0f;
    for (const MapGraphNode& n : m_nodes) {
        const tbVector3 d = n.position - point;
        const f32 distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (!best || distance < bestDistance) {
            best = &n;
            bestDistance = distance;
        }
    }
    return (best && bestDistance < radius) ? best : nullptr;
}
