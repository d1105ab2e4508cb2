#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// Plain records the session hands to heroes, screens and menus. Callers copy them whole, so
/// they hold numbers and fixed buffers only.

/// One player's figures for the stage being played.
struct PlayerStageRecord {
    static constexpr int32 kConditionCount = 12;
    static constexpr int32 kCounterCap = 9999;

    uint8 m_unknown0;
    uint8 m_unknown1;
    int32 m_enemiesDefeated;
    uint8 m_unknown2;
    tbVector3 m_challengePosition;
    /// c1: boss fight active; c2, c3, c4, c6, c7 follow the boss fight; c5 set by bosses and
    /// enemies; c8 a money path; c9 the player was hurt; c10 the player healed.
    bool m_conditions[kConditionCount];
    int32 m_heroState;
    f32 m_time;
    int32 m_money;
    int32 m_deaths;
    int32 m_stageWord;
    int16 m_stageCount;
    int32 m_moveCount;
    int32 m_counterA;
    int32 m_battleWord;
    int32 m_counterB;
    int32 m_counterC;
    uint8 m_unknown3;
    f32 m_keptFloat;
    int32 m_heroWord;
    int32 m_heals;

    /// The stage-start clear: position, stage word and count, the kept float and c2 survive.
    void Clear();
};

/// Equipment of a player whose state is not kept in the save slot.
struct JoinRecord {
    int32 m_relic;
    int32 m_relicSlot;
    int32 m_word2;
    int32 m_word3;
    int32 m_word4;
    int32 m_word5;
    int32 m_word6;
    int32 m_word7;
    /// Player 1's record only: the money multiplier word.
    int32 m_moneyMultiplier;

    void Clear();
};

/// A mini-game's running count that the HUD shows while both flags are set.
struct MiniGameCounter {
    uint32 m_count;
    uint8 m_active;
    uint8 m_shown;
};

/// The climbing game's progress while a climb runs: the hero's share of the course, 0 to 100.
struct ClimbProgress {
    uint32 m_progress;
    uint8 m_running;
};

/// Money a player carries out of a level or challenge until it is banked at the end.
struct CarriedMoneyRecord {
    int32 m_amount;
    /// The player it belongs to; a session that is not co-op banks it to any player.
    int32 m_playerIndex;
};

struct CheckpointRecord {
    tbVector3 m_position;
    int32 m_levelId;
    /// The torch's order; 1 for level-start markers, -1 for an automatic checkpoint.
    int32 m_order;
    bool m_valid;
    int32 m_word;
};

/// What the level map learns about the stage that was just left.
struct StageResultRecord {
    /// The kind is one value seen from both ends of a map encounter: the map writes
    /// kEncounterStarted as it sends the hero in, only a won encounter overwrites it with
    /// kEncounterWon, so a kEncounterStarted still there when the map opens again means lost.
    /// A plain stage leaves the kind at kNone: a won kind would credit the encounter of row
    /// m_mapNode.
    enum Kind : int32 { kNone = 0, kEncounterWon = 1, kEncounterStarted = 2 };
    int32 m_kind;
    int32 m_mapNode;
    uint64 m_stageBits[3];
    uint32 m_flags;
};

/// One checkpoint of the level, by its number.
struct CheckpointTableEntry {
    uint8 m_value;
    int32 m_order;
    bool m_state[3];
};

/// Values of the level being played that heroes, bosses, pickups and menus hand each other.
struct LevelState {
    static constexpr int32 kAreaBytes = 128;
    static constexpr int32 kDefaultWord = 243;

    uint64 m_stageMask;
    int32 m_chestWord;
    int32 m_bossReward;
    /// Word 2: the price the shop texts show and a research trade takes in coins; in versus,
    /// the player a money bag names.
    int32 m_moneyBagWord;
    uint8 m_enemyByte;
    bool m_newItem;
    uint8 m_byte0;
    uint8 m_byte1;
    int32 m_returnMenu;
    uint8 m_screenByte;
    bool m_pickupFlag;
    /// Per-level scratch values: a name copied in by the dialogue, a boss-fight float, counters.
    uint8 m_area[kAreaBytes];
    int32 m_word;
    f32 m_npcDelay;
    int32 m_defaultWord;
    int32 m_levelId;
    bool m_flag;
    /// A cheat card was played in a card match since the last reset.
    bool m_cheatCardPlayed;
    /// The level began with the hero teleporting in; kept set while he arrives.
    bool m_teleportIn;
    /// Raised when the pose zare hands the king his pose, and when a zare gives the gauntlets
    /// to a hero who had none.
    bool m_poseFlag;
    bool m_gauntletFlag;
    /// How the tab menus show the hero's figure: kPortrait_Off as the menu has it,
    /// kPortrait_LookUp looking up, kPortrait_Shop in the shop pose in the story palette.
    int32 m_menuPortraitMode;
    enum MenuPortrait : int32 { kPortrait_Off = 0, kPortrait_LookUp = 1, kPortrait_Shop = 2 };
};

/// A request for an interlude scene; recorded, read by nothing yet.
struct InterludeRequest {
    int32 m_kind;
    int32 m_state;
    int32 m_previousState;
    int32 m_value;
    f32 m_timer;
};

/// Values handed between the versus story scenes, NPCs, the dialogue and the HUD.
struct SceneBlock {
    int32 m_word0;
    int32 m_word1;
    int16 m_short;
};

/// The two-player card match as its menu left it: each player's deck choice, portrait speaker and
/// palette, the board and the table theme, and the deck a session player built.
struct CardMultiplayerSettings {
    static constexpr int32 kDeckSize = 16;
    int32 deckChoice[2];
    uint32 speakerKey[2];
    int32 palette[2];
    int32 board;
    int32 theme;
    uint8 sessionDeckValid;
    uint32 sessionDeck[kDeckSize];

    void Reset();
};

struct RopeBalloonEntry {
    static constexpr int32 kNameLength = 256;
    char m_name[kNameLength];
    const void* m_owner;
    int32 m_id;
    uint8 m_value;
    uint8 m_flag;
};

/// An entry of the session's owned lists; the block is the entry's own heap memory.
struct SessionListEntry {
    int32 m_word0;
    void* m_block;
    int32 m_word2;
    int32 m_word3;
};

/// Money a death left behind: one bag of it, for the death tally to show.
struct LostMoneyRecord {
    int32 m_word0;
    int32 m_playerIndex;
    uint32 m_amount;
    tbVector3 m_position;
    /// The bag's kind, which picks its look with the amount.
    int32 m_kind;
};
