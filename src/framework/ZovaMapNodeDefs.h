#pragma once

#include "core/tbTypes.h"

/// One place of the king's map: its spawn point name, the state it enters, its progress bit
/// and what the panel shows for it.
struct ZovaMapNodeRecord {
    const char* name;  ///< " " for none
    int32 gameState;
    int32 world;      ///< 1 to 4, -1 for none
    uint8 stageFlag;  ///< 1: the mask is a uProgressFlags bit, 0: a uMapEncounterFlags bit
    uint64 progressMask;
    const char* titleKey;
    int32 balloonState;    ///< the balloon scene (or the father talk) of the node's area
    const char* animFile;  ///< null: the map's own bundle
    const char* nodeAnim;
    int32 animFrame;           ///< -1: played, not held
    const char* portraitFile;  ///< " " for none
    int32 kind;
    uint8 secretExit;
};

/// One wandering encounter of the king's map.
struct ZovaMapEncounterRecord {
    uint32 encounterBit;  ///< set in uMapEncounterFlags once beaten
    int32 gameState;
    int32 world;  ///< 1 to 3, -1 for the default row
    const char* animFile;
    const char* anim;
    uint64 conditionMask;
    uint32 encounterFlagCondition;  ///< uMapEncounterFlags bits that make it appear as well
    int32 conditionRule;
    const char* spawnNode;  ///< null for the default row
    uint8 stationary;
    f32 minPlayTime;  ///< seconds of fPlayTime before it appears; 0 for none
};

/// The node kinds of the king's map; the map class `ZovaMapNodes` takes them over.
struct ZovaNodeKind {
    enum Kind : int32 {
        kKind_Plain = 0,
        kKind_Stage = 1,
        kKind_ScreenEvent = 2,
        kKind_Gate = 3,
        kKind_Locked = 4,
        kKind_Home = 5,
        kKind_CardHouse = 6,
        kKind_Heirloom = 7,
        kKind_Relic = 8,
        kKind_Rose = 9,
        kKind_FancyShop = 10,
        kKind_GhostHouse = 11,
        kKind_RollCourse = 12,
    };
};

namespace ZovaDefines {

constexpr int32 kZovaMapNodeCount = 57;
constexpr int32 kZovaMapEncounterCount = 11;
/// The king campaign's world-map nodes and roaming encounters: one set of rows, read by the map
/// screens, the completion counts and the achievement.
extern const ZovaMapNodeRecord kZovaMapNodes[kZovaMapNodeCount];
extern const ZovaMapEncounterRecord kZovaMapEncounters[kZovaMapEncounterCount];

}  // namespace ZovaDefines
