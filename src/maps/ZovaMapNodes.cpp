#include "maps/ZovaMapNodes.h"

#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "maps/LevelMapTables.h"

namespace {
constexpr uint64 ZovaMapNodesBit(int32 n) { return uint64(1) << n; }

constexpr uint32 kZovaMapNodesDialogue_CardHouseOpen = 1u << 27;
constexpr uint32 kZovaMapNodesMealTicket_Rose = 0x1000u;

bool Meets(uint64 mask, uint64 flags) { return (mask & flags) != 0; }
bool FullyMeets(uint64 mask, uint64 flags) { return (mask & flags) == mask; }

bool TestsByStageFlag(int32 kind) {
    switch (kind) {
        case ZovaMapNodes::kKind_Stage:
        case ZovaMapNodes::kKind_ScreenEvent:
        case ZovaMapNodes::kKind_Heirloom:
        case ZovaMapNodes::kKind_Relic:
        case ZovaMapNodes::kKind_FancyShop:
        case ZovaMapNodes::kKind_GhostHouse:
        case ZovaMapNodes::kKind_RollCourse: return true;
        default: return false;
    }
}

struct CardHouseAnim {
    int32 gameState;
    const char* anim;
};
constexpr CardHouseAnim kCardHouseAnims[] = {
    {GAMESTATE_ZVK_WORLD2_CARD_1, "nodeCardCompleteW2"},
    {GAMESTATE_ZVK_WORLD3_CARD_1, "nodeCardCompleteW3"},
    {GAMESTATE_ZVK_WORLD4_CARD_1, "nodeCardCompleteW4"},
};

struct StatePair {
    int32 from, to;
};
constexpr StatePair kBossIntros[] = {
    {GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS, GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV},
    {GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS, GAMESTATE_ZVK_BOSSINTRO_VEVAVUZU},
    {GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS, GAMESTATE_ZVK_BOSSINTRO_HAWFEL},
    {GAMESTATE_ZVK_WORLD4_TOWER_4, GAMESTATE_ZVK_BOSSINTRO_HESMALIN},
};
/// The father talks give way to their area's balloon when the talk is not wanted.
constexpr StatePair kFatherTalkBalloons[] = {
    {GAMESTATE_ZVK_DADTALK_VUVAVARUV, GAMESTATE_ZVK_BALLOON_VUVAVARUV},
    {GAMESTATE_ZVK_DADTALK_VEVAVUZU, GAMESTATE_ZVK_BALLOON_VEVAVUZU},
    {GAMESTATE_ZVK_DADTALK_HAWFEL, GAMESTATE_ZVK_BALLOON_HAWFEL},
};
/// Off the table, the balloon of the world (from 0); row 3's balloon for world 0 and beyond.
constexpr int32 kWorldBalloons[] = {GAMESTATE_ZVK_BALLOON_PLAINS_MORNING, GAMESTATE_ZVK_BALLOON_VEVAVUZU,
                                    GAMESTATE_ZVK_BALLOON_HAWFEL, GAMESTATE_ZVK_BALLOON_TOWER};
}  // namespace

const ZovaTravelDestination ZovaMapNodes::kDestinations[kDestinationCount] = {
    {"zova_map1_title", "nodeZovaVuvavaruv", GAMESTATE_MENU_LEVELMAP},
    {"zova_map2_title", "nodeVevavuzuZova", GAMESTATE_MENU_LEVELMAP},
    {"zova_map3_title", "nodeZovaHawfel", GAMESTATE_MENU_LEVELMAP},
    {"zova_map4_title", "nodeHesmalin", GAMESTATE_MENU_LEVELMAP},
};

const MirrorStageRecord ZovaMapNodes::kMirrorStages[kMirrorStageCount] = {
    {GAMESTATE_DEATH_VILLAGE, 0, "mmap_bolt", "mmap_village", "stageVillageOfDeath", "dialogue/charPortraitBolt.anb",
     "mirror_info_ossuary", "menus/mirrorChar/tmBolt.anb", 504, ZovaMapNodesBit(7), 157},  // 0
    {GAMESTATE_GEARWORK_SPIRE, 1, "mmap_pumbisruzeze", "mmap_clockwork", "stagePumbisTower",
     "dialogue/charPortraitPbK.anb", "mirror_info_clockwork", "menus/mirrorChar/tmZidizoDovazu.anb", 512,
     ZovaMapNodesBit(6), 122},  // 1
    {GAMESTATE_VUVAVARUV, 0, "mmap_dorododuzu", "mmap_vuvavaruv", "stageVuvavaruv", "dialogue/charPortraitZVK.anb",
     "mirror_info_vuvavaruv", "menus/mirrorChar/tmDoroDoduzu.anb", 506, ZovaMapNodesBit(1), 28},  // 2
    {GAMESTATE_DERELICT_FRIGATE, 1, "mmap_kelbunruzeze", "mmap_ship", "stageDerelictFrigate",
     "dialogue/charPortraitsKbK.anb", "mirror_info_derelictfrigate", "menus/mirrorChar/tmVezadIzivav.anb", 509,
     ZovaMapNodesBit(8), 129},  // 3
    {GAMESTATE_PLAINS, 1, "mmap_doderuvedir", "mmap_plains", "stageAlchemyLab", "dialogue/charPortraitFNK.anb",
     "mirror_info_plains", "menus/mirrorChar/tmDoderUvedir.anb", 505, ZovaMapNodesBit(0), 150},  // 4
    {GAMESTATE_TOWER_OF_END_1, 1, "mmap_unknown", "mmap_tower1", "nodeTower", nullptr, "mirror_info_tower1", nullptr, 0,
     ZovaMapNodesBit(9), 0},  // 5
    {GAMESTATE_TOWER_OF_END_4, 1, "mmap_unknown", "mmap_tower4", "nodeHesmalin", "dialogue/charPortraitE.anb",
     "mirror_info_tower4", nullptr, 0, ZovaMapNodesBit(11), 0},  // 6
    {GAMESTATE_ALCHEMY_LAB, 1, "mmap_ridizozedove", "mmap_lab", "stageAlchemyLab", "dialogue/charPortraitsDvK.anb",
     "mirror_info_alchemylab", "menus/mirrorChar/tmRidizoZedove.anb", 508, ZovaMapNodesBit(5), 123},  // 7
    {GAMESTATE_CINDER_CITADEL, 1, "mmap_sunfelruzeze", "mmap_lost", "stageCinderCitadel",
     "dialogue/charPortraitSFK.anb", "mirror_info_cindercitadel", "menus/mirrorChar/tmSunfelRuzeze.anb", 507,
     ZovaMapNodesBit(3), 79},  // 8
    {GAMESTATE_BRASS_NARWHAL, 1, "mmap_rirozudoruzeze", "mmap_whale", "stageBrassNarwhal",
     "dialogue/charPortraitsRzK.anb", "mirror_info_brassnarwhal", "menus/mirrorChar/tmRirozudoRuzeze.anb", 513,
     ZovaMapNodesBit(4), 109},  // 9
    {GAMESTATE_SKY_GALLEON, 1, "mmap_wamselruzeze", "mmap_flying", "stageSkyGalleon", "dialogue/charPortraitsWmK.anb",
     "mirror_info_skygalleon", "menus/mirrorChar/tmZadorazirOdader.anb", 510, ZovaMapNodesBit(2), 49},  // 10
};

const int32 ZovaMapNodes::kJunctionOffsets[kJunctionSetCount] = {
    0,   // none: the tile stays
    3,   // up
    2,   // down
    14,  // up, down
    4,   // left
    8,   // up, left
    6,   // down, left
    12,  // up, down, left
    1,   // right
    7,   // up, right
    5,   // down, right
    9,   // up, down, right
    15,  // left, right
    11,  // up, left, right
    10,  // down, left, right
    13,  // all four
};

const char* const* const ZovaMapNodes::kStartNodes = LevelMapTables::kMapStartNodes;
const char* const ZovaMapNodes::kArrivalNodes[kWorldCount] = {"zovaHome", "2_start", "3_start", "4_start"};

static_assert(TB_ARRAY_SIZE(ZovaMapNodes::kJunctionBases) == 4, "four junction tile sets");

uint64 ZovaMapNodes::GetMirrorStageMask(uint32 row) {
    return row < uint32(kMirrorStageCount) ? kMirrorStages[row].completionMask : 0;
}

const char* ZovaMapNodes::GetStageKeyByMask(uint32 maskLow, uint32 maskHigh) {
    const uint64 mask = (uint64(maskHigh) << 32) | maskLow;
    for (const ZovaMapNodeRecord& row : kNodes) {
        if (row.stageFlag == 1 && row.progressMask == mask) return row.titleKey;
    }
    return nullptr;
}

const char* ZovaMapNodes::GetStageKeyByGameState(int32 gameState, int32 skip) {
    if (skip != 0) return nullptr;
    const int32 row = FindRowByGameState(gameState);
    return row < 0 ? nullptr : kNodes[row].titleKey;
}

bool ZovaMapNodes::HasPortrait(int32 gameState) {
    const int32 row = FindRowByGameState(gameState);
    if (row < 0) return false;
    const char* portrait = kNodes[row].portraitFile;
    return portrait && !(portrait[0] == ' ' && portrait[1] == 0);
}

int32 ZovaMapNodes::GetBalloonState(bool keepFatherTalks, int32 world) {
    return GetBalloonStateFor(g_saveSlot.uCurrentMapNode, keepFatherTalks, world);
}

int32 ZovaMapNodes::GetBalloonStateFor(uint32 currentNode, bool keepFatherTalks, int32 world) {
    for (const ZovaMapNodeRecord& row : kNodes) {
        if (tbHash::HashString(row.name) != currentNode) continue;
        int32 state = row.balloonState;
        if (!keepFatherTalks) {
            for (const StatePair& pair : kFatherTalkBalloons) {
                if (pair.from == state) state = pair.to;
            }
        }
        return state;
    }
    return world >= 1 && world <= 3 ? kWorldBalloons[world] : kWorldBalloons[0];
}

int32 ZovaMapNodes::FindRow(uint32 nameHash) {
    if (nameHash == 0) return 0;
    for (int32 i = 0; i < kNodeCount; ++i) {
        if (tbHash::HashString(kNodes[i].name) == nameHash) return i;
    }
    return 0;
}

int32 ZovaMapNodes::FindRowByGameState(int32 gameState) {
    for (int32 i = 0; i < kNodeCount; ++i) {
        if (kNodes[i].gameState == gameState) return i;
    }
    return -1;
}

bool ZovaMapNodes::IsDone(const ZovaMapNodeRecord& row, const ZovaNodeStateInput& in) {
    if (TestsByStageFlag(row.kind) && row.stageFlag == 0) return Meets(row.progressMask, in.encounterFlags);
    return Meets(row.progressMask, in.progress);
}

ZovaNodeState ZovaMapNodes::GetNodeState(const ZovaMapNodeRecord& row, const ZovaNodeStateInput& in,
                                         bool cardHouseComplete) {
    ZovaNodeState out;
    const bool done = IsDone(row, in);
    switch (row.kind) {
        case kKind_Stage:
            if (!row.secretExit) {
                out.state = done ? 2 : 1;
            } else {
                const bool secret = Meets(row.progressMask, in.secret);
                out.state = done ? (secret ? 2 : 4) : (secret ? 5 : 1);
            }
            break;
        case kKind_ScreenEvent: out.state = done ? 0 : 6; break;
        case kKind_Gate: out.state = Meets(row.progressMask, in.progress) ? 0 : 7; break;
        case kKind_Locked:
            if (!Meets(row.progressMask, in.progress)) {
                out.state = 8;
            } else {
                const uint64 fresh = row.stageFlag ? in.freshProgress : uint64(in.freshEncounter);
                out.state = row.progressMask == fresh ? 8 : 0;
            }
            break;
        case kKind_Home: out.state = FullyMeets(row.progressMask, in.progress) ? 6 : 7; break;
        case kKind_CardHouse:
            if (Meets(row.progressMask, in.progress) && cardHouseComplete) {
                out.state = 2;
                out.animOverride = "nodeCardCompleteW1";
                for (const CardHouseAnim& anim : kCardHouseAnims) {
                    if (anim.gameState == row.gameState) out.animOverride = anim.anim;
                }
            } else if (row.gameState == GAMESTATE_ZVK_WORLD1_CARD_1 &&
                       !(in.dialogueFlags & kZovaMapNodesDialogue_CardHouseOpen)) {
                out.state = 7;
            } else {
                out.state = 6;
            }
            break;
        case kKind_Heirloom:
            out.state = done ? 2 : 1;
            if (done) out.animOverride = "heirloomChallengeComplete";
            break;
        case kKind_Relic:
            out.state = done ? 2 : 1;
            if (done) out.animOverride = "nodeRelicChallengeComplete";
            break;
        case kKind_Rose: out.state = (in.mealTicketCollected & kZovaMapNodesMealTicket_Rose) ? 0 : 1; break;
        case kKind_FancyShop:
            out.state = 1;
            if (done) out.animOverride = "nodeFancyShopComplete";
            break;
        case kKind_GhostHouse:
            out.state = done ? 3 : 6;
            if (done) out.animOverride = "nodeGhostHouseComplete";
            break;
        case kKind_RollCourse: out.state = done ? 0 : 1; break;
        default: out.state = 0; break;
    }
    return out;
}

int32 ZovaMapNodes::GetJunctionOffset(uint32 openSet) {
    return openSet < uint32(kJunctionSetCount) ? kJunctionOffsets[openSet] : 0;
}

int32 ZovaMapNodes::GetJunctionTile(int32 tile, int32 world, uint32 openSet) {
    const int32 offset = GetJunctionOffset(openSet);
    if (offset == 0) return tile;
    for (int32 base : kJunctionBases) {
        if (tile == base) return base + 15 * world + offset;
    }
    return tile;
}

int32 ZovaMapNodes::GetBossIntroState(int32 gameState) {
    for (const StatePair& pair : kBossIntros) {
        if (pair.from == gameState) return pair.to;
    }
    return gameState;
}
