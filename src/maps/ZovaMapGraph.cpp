#include "maps/ZovaMapGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "core/tbString.h"
#include "framework/GameStateTable.h"
#include "maps/MapPath.h"
#include "maps/ZovaMapNodes.h"

namespace {

constexpr const char* kObjectLayerKinds[] = {"visible", "hidden", "secret"};
constexpr uint32 kDialogue_HomeOpen = 0x20u;
constexpr uint32 kZovaMapGraphDialogue_CardHouseOpen = 1u << 27;
constexpr uint64 kProgress_CardHouse = 0x800u;
constexpr uint32 kDialogue_RirozudoMarker = 0x40000u;
constexpr uint32 kEncounter_Devedid = 0x80u;
constexpr uint32 kEncounter_Rirozudo = 0x10000u;
constexpr uint32 kEncounter_Kelbun = 0x20000u;
constexpr f64 kRirozudoRoamsAfter = 2400.0;
constexpr f64 kKelbunRoamsAfter = 3600.0;
constexpr int32 kRirozudoRow = 4;
constexpr int32 kDevedidEncounterState = GAMESTATE_ZVK_ENCOUNTER_DEVEDID;

/// The world bosses whose fresh defeat walks the king on to the next world.
struct WorldBoss {
    int32 bit;
    uint32 reachedAtMost;
    const char* node;
};
constexpr WorldBoss kWorldBosses[] = {
    {35, 3, "w3_hawfel_boss"},
    {22, 2, "w2_vevavuzu_boss"},
    {7, 1, "w1_vuvavaruv_boss"},
};

/// Only the name words of a spline that give it an extra, in the order they are tried.
struct PathWord {
    const char* word;
    f32 x, y;
    bool hideEnd;
};
constexpr PathWord kPathWords[] = {
    {"oneway_r", -1.0f, 0.0f, false}, {"oneway_l", 1.0f, 0.0f, false}, {"oneway_d", 0.0f, -1.0f, false},
    {"oneway_u", 0.0f, 1.0f, false},  {"hide_end", 0.0f, 0.0f, true},
};

uint32 ObjectLayerHash(int32 world, int32 kind) {
    char name[32];
    std::snprintf(name, sizeof(name), "%d_object_%s", world, kObjectLayerKinds[kind]);
    return tbHash::HashString(name);
}

/// The slot a path fills at a node, by the direction that leaves the node along it.
int32 SlotOfDirection(int32 direction) { return ZovaMapGraph::GetPathSlot(direction); }

bool PassesOneWay(const tbVector3& v, int32 direction) {
    switch (direction) {
        case ZovaMapGraph::kDir_Up: return v.y == 1.0f;
        case ZovaMapGraph::kDir_Down: return v.y == -1.0f;
        case ZovaMapGraph::kDir_Left: return v.x == -1.0f;
        case ZovaMapGraph::kDir_Right: return v.x == 1.0f;
        default: return false;
    }
}

bool ZovaMapGraphIsZero(const tbVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

int32 ZovaMapGraph::GetObjectLayerKind(uint32 layerHash) {
    for (int32 world = 0; world < ZovaMapNodes::kWorldCount; ++world) {
        if (layerHash == ObjectLayerHash(world, 0)) return kLayer_Visible;
    }
    return kLayer_Other;
}

int32 ZovaMapGraph::GetPathSlot(int32 direction) {
    switch (direction) {
        case kDir_Down: return 2;
        case kDir_Left: return 3;
        case kDir_Right: return 1;
        default: return 0;
    }
}

int32 ZovaMapGraph::FindObjectLayerWorld(uint32 layerHash, bool& secret, bool& visible) {
    secret = visible = false;
    for (int32 world = 0; world < ZovaMapNodes::kWorldCount; ++world) {
        for (int32 kind = 0; kind < 3; ++kind) {
            if (layerHash != ObjectLayerHash(world, kind)) continue;
            visible = kind == 0;
            secret = kind == 2;
            return world;
        }
    }
    return -1;
}

bool ZovaMapGraph::AddNode(const ZovaGraphPoint& point) {
    if (point.entityType == kAnimTriggerType) return false;
    if (int32(m_nodes.size()) >= kNodeMax) {
        static bool s_logged = false;
        tbLogOnce(s_logged, "ZovaMapGraph: the map holds %d nodes; the spawn points beyond them get none\n", kNodeMax);
        return false;
    }
    ZovaGraphNode node;
    node.row = ZovaMapNodes::FindRow(point.nameHash);
    const ZovaMapNodeRecord& row = ZovaMapNodes::kNodes[node.row];
    node.nameHash = point.nameHash;
    if (row.kind == ZovaMapNodes::kKind_Locked || point.nameHash == 0) {
        char name[24];
        std::snprintf(name, sizeof(name), "node_%i", m_nodeCounter);
        node.nameHash = tbHash::HashString(name);
    }
    node.passThrough = point.passThrough || row.kind == ZovaMapNodes::kKind_ScreenEvent;
    ZovaNodeStateInput in;
    in.progress = m_in.progress;
    in.secret = m_in.secret;
    in.encounterFlags = m_in.encounterFlags;
    in.dialogueFlags = m_in.dialogueFlags;
    in.mealTicketCollected = m_in.mealTicketCollected;
    in.freshProgress = m_in.freshProgress;
    in.freshEncounter = uint32(m_in.freshEncounter);
    const bool cardHouseComplete = m_in.isCardHouseComplete && m_in.isCardHouseComplete(row.gameState);
    const ZovaNodeState state = ZovaMapNodes::GetNodeState(row, in, cardHouseComplete);
    node.state = state.state;
    node.animOverride = state.animOverride;
    node.position = tbVector3(point.x, point.y, -1.0f);
    // Nodes on the hidden object layers wait for a reveal to reach them.
    if (GetObjectLayerKind(point.layerHash) == kLayer_Other && (node.state < 2 || node.state > 5)) node.visible = false;
    m_nodes.push_back(node);
    ++m_nodeCounter;
    return true;
}

int32 ZovaMapGraph::FindNode(uint32 nameHash) const {
    for (int32 i = 0; i < int32(m_nodes.size()); ++i) {
        if (m_nodes[i].nameHash == nameHash) return i;
    }
    return -1;
}

int32 ZovaMapGraph::FindNearestNode(const tbVector3& point, f32 radius) const {
    int32 best = -1;
    f32 bestDistance = 0.0f;
    for (int32 i = 0; i < int32(m_nodes.size()); ++i) {
        const f32 dx = m_nodes[i].position.x - point.x;
        const f32 dy = m_nodes[i].position.y - point.y;
        const f32 distance = std::sqrt(dx * dx + dy * dy);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best >= 0 && bestDistance <= radius ? best : -1;
}

int32 ZovaMapGraph::AddPath(const tbVector3& startPoint, const tbVector3& endPoint, uint32 layerHash,
                            const char* name) {
    const int32 startNode = FindNearestNode(startPoint, kSnapRadius);
    const int32 endNode = FindNearestNode(endPoint, kSnapRadius);
    if (startNode < 0 || endNode < 0 || startNode == endNode) return -1;
    const tbVector3 start = m_nodes[startNode].position;
    const tbVector3 end = m_nodes[endNode].position;
    f32 dx = start.x - end.x, dy = start.y - end.y;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
    }

    ZovaGraphPath path;
    path.startNode = startNode;
    path.endNode = endNode;
    path.mode = GetObjectLayerKind(layerHash) == kLayer_Visible ? 0 : 1;
    bool secret = false, visible = false;
    path.world = FindObjectLayerWorld(layerHash, secret, visible);
    if (secret) {
        path.mode = 3;
        path.secret = true;
    }
    const f32 along = std::fabs(end.x - start.x) > std::fabs(end.y - start.y) ? std::fabs(end.x - start.x)
                                                                              : std::fabs(end.y - start.y);
    path.pieces = MapPath::CountDots(along, true);

    bool extra = false;
    if (name && name[0]) {
        for (const PathWord& word : kPathWords) {
            if (!tbString::ContainsNoCase(name, word.word)) continue;
            if (word.hideEnd) {
                path.trim = false;
            } else {
                path.oneWay = tbVector3(word.x, word.y, 0.0f);
            }
            extra = true;
            break;
        }
    }
    const int32 index = int32(m_paths.size());
    if (!extra && name && name[0] == 'L' && name[1] != 0) {
        if (int32(m_remotePaths.size()) >= kPathRemoteMax - 1) {
            tbLog("ZovaMapGraph: remote path \"%s\" is past the %d a map holds; it stays closed\n", name,
                  kPathRemoteMax - 1);
        } else {
            path.linkHash = tbHash::HashString(name + 1);
            m_remotePaths.push_back(index);
        }
    }

    // A path counts as horizontal once it leans more than 60 degrees from the vertical.
    ZovaGraphNode& a = m_nodes[startNode];
    ZovaGraphNode& b = m_nodes[endNode];
    int32 startDir, endDir;
    if (std::fabs(dx) > 0.5f) {
        const bool endLeft = end.x < start.x;
        startDir = endLeft ? kDir_Left : kDir_Right;
        endDir = endLeft ? kDir_Right : kDir_Left;
    } else {
        const bool endBelow = end.y < start.y;
        startDir = endBelow ? kDir_Down : kDir_Up;
        endDir = endBelow ? kDir_Up : kDir_Down;
    }
    a.paths[SlotOfDirection(startDir)] = index;
    b.paths[SlotOfDirection(endDir)] = index;
    a.targets[startDir] = endNode;
    b.targets[endDir] = startNode;
    m_paths.push_back(path);
    return index;
}

bool ZovaMapGraph::IsNodeOpen(int32 index, bool throughSecretPath) const {
    if (index < 0 || index >= int32(m_nodes.size())) return false;
    const ZovaGraphNode& node = m_nodes[index];
    if (throughSecretPath) return node.state == 2 || node.state == 5;
    if (node.state == 0 || node.state == 2 || node.state == 3 || node.state == 4) return true;
    if (node.nameHash == tbHash::HashString("zovaHome"))
        return (m_in.dialogueFlags & kDialogue_HomeOpen) != 0 || m_in.campaignFlag;
    if (node.nameHash == tbHash::HashString("w1_card_1")) {
        return (m_in.dialogueFlags & kZovaMapGraphDialogue_CardHouseOpen) != 0 ||
               (m_in.progress & kProgress_CardHouse) == kProgress_CardHouse;
    }
    return false;
}

bool ZovaMapGraph::IsFresh(int32 index, bool secretPath) const {
    const ZovaMapNodeRecord& row = ZovaMapNodes::kNodes[m_nodes[index].row];
    const bool stageRow = row.stageFlag == 1;
    if (!secretPath && stageRow) return m_in.freshProgress != 0 && row.progressMask == m_in.freshProgress;
    if (!secretPath) return m_in.freshEncounter != 0 && row.progressMask == m_in.freshEncounter;
    return stageRow && m_in.freshSecret != 0 && row.progressMask == m_in.freshSecret;
}

void ZovaMapGraph::Enqueue(int32 kind, int32 index) {
    ZovaRevealItem item;
    item.kind = kind;
    item.index = index;
    m_queue.push_back(item);
    if (kind == ZovaRevealItem::kKind_Node) {
        m_nodes[index].queued = true;
    } else {
        m_paths[index].queued = true;
    }
}

void ZovaMapGraph::OpenPath(int32 index, int32 direction, bool animate) {
    ZovaGraphPath& path = m_paths[index];
    if (path.mode == 0 || path.queued) return;
    if (!animate) {
        path.mode = 0;
        return;
    }
    path.mode = 2;
    ScheduleReveal(index, m_revealTime);
    const tbVector3& a = m_nodes[path.startNode].position;
    const tbVector3& b = m_nodes[path.endNode].position;
    const f32 dx = b.x - a.x, dy = b.y - a.y;
    // Crossed against its own direction, the path draws from its far end toward the walker.
    if ((direction == kDir_Right && dx < 0.0f) || (direction == kDir_Left && dx > 0.0f) ||
        (direction == kDir_Up && dy < 0.0f) || (direction == kDir_Down && dy > 0.0f)) {
        path.drawFromEnd = true;
    }
    m_revealTime += 1.0f;
    Enqueue(ZovaRevealItem::kKind_Path, index);
}

void ZovaMapGraph::RevealFrom(int32 index, bool fromFreshClear, bool animate) {
    if (index < 0 || index >= int32(m_nodes.size())) return;
    if (int32(m_visited.size()) >= kNodeMax - 1) {
        static bool s_logged = false;
        tbLogOnce(s_logged, "ZovaMapGraph: a reveal walk reached %d nodes; the nodes past them stay as they are\n",
                  kNodeMax - 1);
        return;
    }
    const uint32 hash = m_nodes[index].nameHash;
    if (std::find(m_visited.begin(), m_visited.end(), hash) != m_visited.end()) return;
    const bool beganPass = m_visited.empty();
    m_visited.push_back(hash);

    for (int32 direction = kDir_Up; direction <= kDir_Right; ++direction) {
        const ZovaGraphNode& node = m_nodes[index];
        const int32 pathIndex = node.paths[GetPathSlot(direction)];
        if (pathIndex < 0) continue;
        const bool secret = m_paths[pathIndex].secret;
        const bool passable = node.passThrough || node.state == 0;
        if (!IsNodeOpen(index, secret) && !passable) continue;

        bool animateHere = animate;
        if (IsFresh(index, secret)) {
            if (!fromFreshClear) continue;
            if (!passable) animateHere = true;
        }

        const ZovaGraphPath& path = m_paths[pathIndex];
        if (!ZovaMapGraphIsZero(path.oneWay)) {
            if (!PassesOneWay(path.oneWay, direction)) continue;
        } else if (path.linkHash != 0) {
            continue;
        }

        const f32 takenAt = m_revealTime;
        OpenPath(pathIndex, direction, animateHere);

        const int32 next = m_nodes[index].targets[direction];
        if (next < 0) continue;
        ZovaGraphNode& far = m_nodes[next];
        if (far.visible || (far.state != 0 && IsNodeOpen(next, secret))) {
            RevealFrom(next, fromFreshClear, animateHere);
            continue;
        }
        if (animateHere) {
            if (!far.queued) {
                far.key = takenAt + 0.01f;
                Enqueue(ZovaRevealItem::kKind_Node, next);
            }
        } else if (!far.queued) {
            far.visible = true;
        }
        if (far.passThrough || far.state == 0) RevealFrom(next, fromFreshClear, animateHere);
    }

    if (!IsNodeOpen(index, false)) return;
    for (int32 remote : m_remotePaths) {
        ZovaGraphPath& path = m_paths[remote];
        if (path.linkHash != hash) continue;
        if (animate && beganPass) {
            if (path.queued) continue;
            path.mode = 2;
            ScheduleReveal(remote, m_revealTime);
            m_revealTime += 1.0f;
            Enqueue(ZovaRevealItem::kKind_Path, remote);
        } else if (animate || !beganPass) {
            path.mode = 0;
        }
    }
}

void ZovaMapGraph::ScheduleReveal(int32 index, f32 t) {
    while (index >= 0) {
        ZovaGraphPath& path = m_paths[index];
        if ((path.keyed && path.key < t) || path.mode != 2) return;
        path.keyed = true;
        path.key = t + 0.001f;
        path.playsWithEqualKeys = true;
        if (path.endNode < 0) return;
        ZovaGraphNode& far = m_nodes[path.endNode];
        if (far.visible) return;
        far.keyed = true;
        far.playsWithEqualKeys = true;
        far.key = t + 0.002f + 0.001f * f32(path.pieces);
        t += 10.0f;
        for (int32 slot = 0; slot < 3; ++slot) ScheduleReveal(far.paths[slot], t);
        index = far.paths[3];
    }
}

void ZovaMapGraph::UpdateProgress(int32 world, bool arrivedByTravel) {
    const int32 w = world >= 0 && world < ZovaMapNodes::kWorldCount ? world : 0;
    RevealFrom(FindNode(tbHash::HashString(ZovaMapNodes::kStartNodes[w])), false, false);
    if (arrivedByTravel || (m_in.freshProgress == 0 && m_in.freshSecret == 0 && m_in.freshEncounter == 0)) return;
    m_visited.clear();
    for (const ZovaMapNodeRecord& row : ZovaMapNodes::kNodes) {
        bool qualifies;
        if (row.stageFlag == 1) {
            qualifies = (m_in.freshProgress != 0 && row.progressMask == m_in.freshProgress) ||
                        (m_in.freshSecret != 0 && row.progressMask == m_in.freshSecret);
        } else {
            qualifies = m_in.freshEncounter != 0 && row.progressMask == m_in.freshEncounter;
        }
        if (!qualifies) continue;
        const int32 node = FindNode(tbHash::HashString(row.name));
        if (node < 0) continue;
        const bool passable = m_nodes[node].passThrough || m_nodes[node].state == 0;
        RevealFrom(node, true, !passable);
    }
}

uint32 ZovaMapGraph::GetOpenSet(int32 index) const {
    static constexpr uint32 kSlotBits[4] = {kOpen_Up, kOpen_Right, kOpen_Down, kOpen_Left};
    uint32 set = 0;
    for (int32 slot = 0; slot < 4; ++slot) {
        const int32 path = m_nodes[index].paths[slot];
        if (path >= 0 && (m_paths[path].mode == 0 || m_paths[path].mode == 2)) set |= kSlotBits[slot];
    }
    return set;
}

f32 ZovaMapGraph::GetItemKey(const ZovaRevealItem& item) const {
    return item.kind == ZovaRevealItem::kKind_Node ? m_nodes[item.index].key : m_paths[item.index].key;
}

std::vector<ZovaRevealItem> ZovaMapGraph::GetSortedRevealQueue() const {
    std::vector<ZovaRevealItem> sorted = m_queue;
    std::stable_sort(sorted.begin(), sorted.end(), [this](const ZovaRevealItem& a, const ZovaRevealItem& b) {
        return GetItemKey(a) < GetItemKey(b);
    });
    return sorted;
}

void ZovaMapGraph::AdjustEncounterRecords(ZovaMapEncounterRecord* records, f64 playTime) {
    for (int32 i = 0; i < ZovaMapNodes::kEncounterCount; ++i) {
        ZovaMapEncounterRecord& record = records[i];
        if (record.encounterBit == kEncounter_Devedid) {
            record.minPlayTime = 0.0f;
            record.stationary = 1;
        } else if (record.encounterBit == kEncounter_Rirozudo && playTime < kRirozudoRoamsAfter) {
            record.stationary = 1;
        } else if (record.encounterBit == kEncounter_Kelbun && playTime < kKelbunRoamsAfter) {
            record.stationary = 1;
        }
    }
}

bool ZovaMapGraph::EncounterConditionHolds(const ZovaMapEncounterRecord& record, const ZovaGraphInput& in) {
    if (record.encounterFlagCondition & in.encounterFlags) return true;
    const uint64 mask = record.conditionMask;
    switch (record.conditionRule) {
        case ZovaMapNodes::kRule_AnyProgress: return (mask & in.progress) != 0;
        case ZovaMapNodes::kRule_AllProgress: return (mask & in.progress) == mask;
        case ZovaMapNodes::kRule_AnySecret: return (mask & in.secret) != 0;
        case ZovaMapNodes::kRule_AllSecret: return (mask & in.secret) == mask;
        case ZovaMapNodes::kRule_OnReveal: return true;
        default: return false;
    }
}

void ZovaMapGraph::SetupEncounters(const ZovaMapEncounterRecord* records, const MapSavedEncounter* saved,
                                   int32 savedCount, int32 world, f64 playTime, bool off) {
    m_encounters.clear();
    if (off) return;
    const auto anim = [&](int32 row) {
        if (row == kRirozudoRow && (m_in.dialogueFlags & kDialogue_RirozudoMarker)) return "rirozudoMarker";
        return records[row].anim;
    };
    const auto onMap = [&](int32 row) {
        for (const ZovaPlacedEncounter& e : m_encounters) {
            if (e.row == row) return true;
        }
        return false;
    };
    for (int32 i = 0; i < savedCount && int32(m_encounters.size()) < kMaxEncounters; ++i) {
        const int32 row = saved[i].type;
        if (row == 0) continue;
        if (row < 1 || row >= ZovaMapNodes::kEncounterCount) {
            tbLog("ZovaMapGraph: saved encounter %d names row %d, which is no encounter; it is left out\n", i, row);
            continue;
        }
        const int32 node = FindNearestNode(tbVector3(saved[i].x, saved[i].y, 0.0f), kSavedEncounterReach);
        if (node < 0) continue;
        ZovaPlacedEncounter e;
        e.row = row;
        e.node = node;
        e.anim = anim(row);
        e.stationary = records[row].stationary != 0;
        m_nodes[node].occupied = true;
        m_encounters.push_back(e);
    }
    for (int32 row = 1; row < ZovaMapNodes::kEncounterCount; ++row) {
        if (int32(m_encounters.size()) >= kMaxEncounters) return;
        const ZovaMapEncounterRecord& record = records[row];
        if (onMap(row) || (record.encounterBit & m_in.encounterFlags)) continue;
        if (!EncounterConditionHolds(record, m_in) || record.world != world + 1) continue;
        if (record.minPlayTime > 0.0f && playTime < f64(record.minPlayTime)) continue;
        const int32 node = record.spawnNode ? FindNode(tbHash::HashString(record.spawnNode)) : -1;
        if (node < 0) {
            tbLog("Map Encounter node not found: %s\n", record.spawnNode ? record.spawnNode : "");
            continue;
        }
        if (m_nodes[node].occupied && record.gameState != kDevedidEncounterState) continue;
        if (record.conditionRule == ZovaMapNodes::kRule_OnReveal && !m_nodes[node].queued) continue;
        ZovaPlacedEncounter e;
        e.row = row;
        e.node = node;
        e.anim = anim(row);
        e.stationary = record.stationary != 0;
        e.isNew = true;
        m_nodes[node].occupied = true;
        m_encounters.push_back(e);
    }
}

bool ZovaMapGraph::RaiseMapReached(uint32& mapReached, int32 world, bool reloadedItself) {
    if (mapReached >= uint32(world + 1)) return false;
    mapReached = uint32(world + 1);
    return world > 0 && reloadedItself;
}

bool ZovaMapGraph::IsWorldBossFreshlyBeaten(uint64 progress, uint32 mapReached, uint32 currentNode) {
    for (const WorldBoss& boss : kWorldBosses) {
        if ((progress & (uint64(1) << boss.bit)) && mapReached <= boss.reachedAtMost &&
            currentNode == tbHash::HashString(boss.node)) {
            return true;
        }
    }
    return false;
}
