#pragma once

#include "core/tbSingleton.h"
#include "core/tbTypes.h"
#include "data/tbFileReader.h"
#include "data/tbStringTable.h"
#include "framework/SessionRecords.h"
#include "framework/gkChallengeClock.h"

class HighScoreTable;
class tbControllerActRecorder;
struct SaveData;

/// Everything about the running play session that the save slot does not keep: the players and
/// their heroes, per-player stage figures, the checkpoint, what the last stage achieved, the
/// modifier flags, the high scores of "session.bin", the pass-by recorders, and values that
/// screens and entities hand each other across game-state changes.
class SessionManager : public tbSingleton<SessionManager> {
public:
    static constexpr int32 kMaxPlayers = 8;
    static constexpr int32 kCheckpointTableSize = 10;
    static constexpr int32 kFlagCount = 416;
    static constexpr int32 kFlagBytes = kFlagCount / 8;
    static constexpr int32 kMaxRopeBalloon = 8;
    static constexpr int32 kStageCount = 45;
    /// Lost-money records one death tally shows at most.
    static constexpr int32 kMaxLostMoney = 24;
    static constexpr f32 kNoCheckpoint = 3.4028235e38f;
    static constexpr f32 kCheckpointLift = 0.00075f;
    static constexpr f32 kInterludeTime = 60.0f;
    static constexpr const char* kSessionFileName = "session.bin";
    /// Where an unusable "session.bin" is kept before the defaults are written in its place.
    static constexpr const char* kUnusableSessionFileName = "session.bin.bad";
    static constexpr const char* kTestFileName1 = "sptest1.bin";
    static constexpr const char* kTestFileName2 = "sptest2.bin";
    static constexpr const char* kMenuStringsPath = "loctext/menus.stb";

    // Game states the session chooses between.
    enum : int32 {
        kStateDreamSequence = 121,
        kStateLevelMap = 116,
        kStateTowerHub = 117,
        kStateSepiaIntro = 126,
        kStateSepiaDizadi = 127,
        kStateSepiaDeath = 128,
        kStateStageTally = 303,
        kStateBlank = 451,
        kStateInterludeNone = 452,
    };
    enum EntryMarker : int32 {
        kEntry_Enter = 0,
        kEntry_Respawn = 1,
        kEntry_WaveA = 2,
        kEntry_WaveB = 3,
        kEntry_Catapult = 5,
    };
    enum PassByMode : int32 { kPassBy_Off = 0, kPassBy_Record = 1, kPassBy_Race = 2, kPassBy_Test = 3 };
    enum TestFiles : int32 {
        kTestFiles_SecondNewer = 0,
        kTestFiles_FirstNewer = 1,
        kTestFiles_FirstMissing = 2,
        kTestFiles_SecondMissing = 3,
    };

    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    // Lifecycle.
    /// Boot: the menu strings, the high-score table with "session.bin", then Reset.
    void Create();
    /// Shutdown: the high-score table, the owned lists and the menu strings.
    void Destroy();
    /// A new game.
    void Reset();
    void LoadMenuStrings();
    /// Gives the save manager the session's cheat lookup and slot-activation follow-ups.
    static void InstallSaveHooks();
    const tbStringTable& GetMenuStrings() const { return m_menuStrings; }

    // Players.
    int32 GetPlayerCount() const { return m_playerCount; }
    void SetPlayerCount(int32 count) { m_playerCount = count; }
    void SetSinglePlayer() { m_playerCount = 1; }
    void AddPlayer();
    int32 CountJoinedPlayers() const;
    void SetPlayerJoined(int32 index, bool joined) { m_joined[index] = joined; }
    bool IsPlayerJoined(int32 index) const { return m_joined[index]; }
    void SetPlayerFlag(int32 index, bool on) { m_playerFlag[index] = on; }
    bool GetPlayerFlag(int32 index) const { return m_playerFlag[index]; }
    void SetPlayerHero(int32 index, int32 heroType) { m_playerHero[index] = heroType; }
    int32 GetPlayerHero(int32 index) const { return m_playerHero[index]; }
    /// Every player plays the current slot's hero; the dialogue speaks with its prefix.
    void SetPlayersHero();
    void SetCoop(bool coop) { m_coop = coop; }
    bool IsCoop() const { return m_coop; }
    /// Set by the flying rats and the king campaign; while it is not 0 the level preload skips
    /// the flying-rat bundle.
    int32 GetFlyingRatWord() const { return m_flyingRatWord; }
    void SetFlyingRatWord(int32 word) { m_flyingRatWord = word; }
    void SetPlayerByte(int32 index, uint8 value);
    uint8 GetPlayerByte(int32 index) const { return m_playerByte[index]; }

    PlayerStageRecord& GetPlayerRecord(int32 index) { return m_playerRecords[index]; }
    void CopyPlayerRecord(PlayerStageRecord* out, int32 index) const;
    void SetPlayerRecord(const PlayerStageRecord& record, int32 index) { m_playerRecords[index] = record; }
    void ResetPlayerRecords();
    void AddCounterA();
    void AddCounterB();
    void AddCounterC();
    void SetBossFightFlags(bool active, bool second);

    MiniGameCounter& GetMiniGameCounter() { return m_miniGameCounter; }
    const MiniGameCounter& GetMiniGameCounter() const { return m_miniGameCounter; }
    ClimbProgress& GetClimbProgress() { return m_climbProgress; }
    const ClimbProgress& GetClimbProgress() const { return m_climbProgress; }

    JoinRecord& GetJoinRecord(int32 index) { return m_joinRecords[index]; }
    void CopyJoinRecord(JoinRecord* out, int32 index) const { *out = m_joinRecords[index]; }
    void ResetJoinRecord(int32 index) { m_joinRecords[index].Clear(); }
    void ResetJoinRecords();
    int32 GetMoneyMultiplier() const;

    // Checkpoints and restarts.
    void SetCheckpoint(const CheckpointRecord& record);
    const CheckpointRecord& GetCheckpoint() const { return m_checkpoint; }
    void CopyCheckpoint(CheckpointRecord* out) const { *out = m_checkpoint; }
    /// The checkpoint itself, for changing its fields without the lift of SetCheckpoint.
    CheckpointRecord& RefCheckpoint() { return m_checkpoint; }
    void ClearCheckpoint();
    bool IsCheckpointSet() const { return m_checkpoint.m_valid; }
    void SetCheckpointWord(int32 value) { m_checkpointWord = value; }
    int32 GetCheckpointWord() const { return m_checkpointWord; }
    CheckpointTableEntry& GetCheckpointTableEntry(int32 number) { return m_checkpointTable[number]; }
    const CheckpointTableEntry& GetCheckpointTableEntry(int32 number) const { return m_checkpointTable[number]; }
    /// The checkpoints of the level being played that the table above describes (0 to its size).
    int32 GetCheckpointCount() const { return m_checkpointCount; }
    void SetCheckpointCount(int32 count);
    /// The bags of money the last death left behind; null with a count of 0 when there are none.
    const LostMoneyRecord* GetLostMoney(int32* count) const;
    /// A record past kMaxLostMoney is logged and dropped.
    void AddLostMoney(const LostMoneyRecord& record);
    void ClearLostMoney() { m_lostMoneyCount = 0; }
    /// The session mode word: 3 sends the death tally back to the level map.
    int32 GetGameMode() const { return m_gameMode; }
    void SetGameMode(int32 mode) { m_gameMode = mode; }
    void SetEntryMarker(int32 marker) { m_entryMarker = marker; }
    int32 GetEntryMarker() const { return m_entryMarker; }
    void SetPendingReturnState(int32 state) { m_pendingReturnState = state; }
    /// How the hub host greets the next arrival; the host clears it once she has.
    void SetArrivalMode(int32 mode) { m_arrivalMode = mode; }
    int32 GetArrivalMode() const { return m_arrivalMode; }
    int32 GetPendingReturnState() const { return m_pendingReturnState; }
    StageResultRecord& GetStageResult() { return m_stageResult; }

    /// Takes ownership of a heap block from std::malloc, freeing the previous one.
    void SetRestartBuffer(void* data, int32 size);
    void* GetRestartBuffer(int32* size) const;
    void SetRestartBuffer2(void* data, int32 size);
    void* GetRestartBuffer2(int32* size) const;
    void FreeRestartBuffer2();
    void ClearRestartData();
    void SetRestartFlag(bool on) { m_restartFlag = on; }
    bool GetRestartFlag() const { return m_restartFlag; }
    void ResetLevelRestartState();

    void ClearMapRecords();
    SceneBlock& GetSceneBlock() { return m_sceneBlock; }
    void CopySceneBlock(SceneBlock* out) const { *out = m_sceneBlock; }
    void ClearSceneBlock();
    /// The ball game's bumper record lives in the scene block: its score, and its running
    /// flag, while which the bumpers stand out and score.
    bool IsBumperGameRunning() const { return m_sceneBlock.m_short != 0; }
    void SetBumperGameRunning(bool on) { m_sceneBlock.m_short = on ? 1 : 0; }
    int32 GetBumperScore() const { return m_sceneBlock.m_word0; }
    void AddBumperScore(int32 points) { m_sceneBlock.m_word0 += points; }
    CardMultiplayerSettings& RefCardMultiplayer() { return m_cardMultiplayer; }
    void ResetCardMultiplayer() { m_cardMultiplayer.Reset(); }
    LevelState& GetLevelState() { return m_levelState; }
    /// The card house word: bit 0 is set by a card match that has just beaten a house's champion,
    /// for the house's NPCs to see.
    static constexpr uint32 kCardHouse_ChampionBeaten = 0x1u;
    uint32 GetCardHouseWord() const { return m_cardHouseWord; }
    void SetCardHouseBits(uint32 bits) { m_cardHouseWord |= bits; }
    /// While not 0 every money value counts twice; cleared at start and by every reset.
    uint8 GetMoneyDoubling() const { return m_moneyDoubling; }
    void SetMoneyDoubling(uint8 value) { m_moneyDoubling = value; }
    /// 0 to 8: how far the museum's run has gone (0 not started, 1 first run, 2 first run
    /// cleared, 3 result greeted, 4 retry accepted, 5 retry running, 7 retry cleared, 8 retry
    /// failed). The museum guards, the ghost hunt rooms, the guard enemies and the talk's
    /// trigger move it; from 3 on a death restarts the level.
    int32 GetMuseumStage() const { return m_museumStage; }
    void SetMuseumStage(int32 stage) { m_museumStage = stage; }
    /// The museum's timed run: its limit and the time it has run, read by the HUD.
    gkChallengeClock& GetChallengeClock() { return m_challengeClock; }
    /// How the guest bike encounter ended (0 none, 1, 2 or more); the zare who sent the hero
    /// reads and clears it.
    int32 GetEncounterResult() const { return m_encounterResult; }
    void SetEncounterResult(int32 result) { m_encounterResult = result; }
    /// Raised when the hero pays his way into the guest bike encounter; cleared with the session.
    bool IsEncounterPaid() const { return m_encounterPaid; }
    void SetEncounterPaid(bool paid) { m_encounterPaid = paid; }
    /// Raised as the pose zare sends the hero into the pose scene, so that he greets him back.
    uint8 GetPoseSceneReturn() const { return m_poseSceneReturn; }
    void SetPoseSceneReturn(uint8 value) { m_poseSceneReturn = value; }
    /// Written by the guest crossover levels; 1 in the bike encounter sends a player who keeps
    /// dying in one room to the fort level instead.
    int32 GetGuestDeathWord() const { return m_guestDeathWord; }
    void SetGuestDeathWord(int32 word) { m_guestDeathWord = word; }
    /// One flag byte per checkpoint of a guest crossover level.
    uint8& RefGuestCheckpoint(int32 number) { return m_guestCheckpoints[number]; }
    /// The two statistics floats (180.0 and 0.0 after a reset) that the HUD, NPCs and the
    /// dialogue's placeholders read; index 0 or 1.
    f32 GetStatFloat(int32 index) const { return index == 0 ? m_hudTime : m_hudTime2; }
    /// Set by NPC behaviours; the dialogue then shows the slot's whole death count.
    bool GetNpcFlag() const { return m_npcFlag; }
    void SetNpcFlag(bool on) { m_npcFlag = on; }
    /// The state a story's end leaves for the session to resume; -1 when none.
    void SetStoredGameState(int32 state) { m_storedGameState = state; }
    int32 GetStoredGameState() const { return m_storedGameState; }
    /// The demo level (0 to 2) that the demo screens show, set by a demo loadout.
    uint8 GetDemoLevel() const { return m_demoLevel; }
    void SetDemoLevel(uint8 level) { m_demoLevel = level; }
    /// The demo content chosen for a demonstration run (0 none, 1 to 7); a new session keeps it.
    int32 GetDemoType() const { return m_demoType; }
    void SetDemoType(int32 type) { m_demoType = type; }
    /// The versus tallies a demonstration run has shown, and the byte that lets it go on past
    /// its last one; both outlive a new session, as the run does.
    int32 GetDemoTallyCount() const { return m_demoTallyCount; }
    void CountDemoTally() { ++m_demoTallyCount; }
    bool IsDemoContinue() const { return m_demoContinue; }
    void SetDemoContinue(bool on) { m_demoContinue = on; }
    /// A fresh demonstration run: no tallies shown yet, and no carrying on.
    void ResetDemoRun() {
        m_demoTallyCount = 0;
        m_demoContinue = false;
    }
    /// The demo selection's switch that lifts the demo's time limit; a new session keeps it.
    bool IsDemoUnlimitedTime() const { return m_demoUnlimitedTime; }
    void SetDemoUnlimitedTime(bool on) { m_demoUnlimitedTime = on; }
    /// The campaign whose hero companion the players build: 0 none, 1 to 4 the campaigns
    /// (anything else counts as the first). A developer setting: a new session keeps it.
    int32 GetCompanionCampaign() const { return m_companionCampaign; }
    void SetCompanionCampaign(int32 campaign) { m_companionCampaign = campaign; }
    void RollNpcDelay();

    // Airship hub.
    void AddRopeBalloon(const char* name, const void* owner, int32 id, uint8 value, uint8 flag);
    void ClearRopeBalloons() { m_ropeAnimCount = 0; }
    int32 GetRopeBalloonCount() const { return m_ropeAnimCount; }
    /// The index of the first entry whose name is that text; -1 when none.
    int32 FindRopeBalloon(const char* name) const;
    const RopeBalloonEntry& GetRopeBalloon(int32 index) const { return m_ropeBalloons[index]; }
    /// The rope the king last left by was the secret one: the next ropes take its palette.
    uint8 GetSecretRopeByte() const { return m_secretRope; }
    void SetSecretRopeByte(uint8 value) { m_secretRope = value; }
    /// A passenger carries the hat shop's rope: the rope hoists the shop's building.
    uint8 GetHatRopeFlag() const { return m_hatRope; }
    void SetHatRopeFlag(uint8 value) { m_hatRope = value; }
    /// Which fairy follower rides with the king (4: the fairy on her own rope).
    int32 GetFairyFollowerChoice() const { return m_fairyFollowerChoice; }
    void SetFairyFollowerChoice(int32 choice) { m_fairyFollowerChoice = choice; }
    /// The developer scene selector: forces a hub event or scene for testing (0 unused). The
    /// airship hub clears it once it has read it.
    int32 GetDevSceneSelector() const { return m_devSceneSelector; }
    void SetDevSceneSelector(int32 value) { m_devSceneSelector = value; }
    /// The airship's attack and rescue scenes have played this session.
    uint8 GetAirshipScenePlayed() const { return m_airshipScenePlayed; }
    void SetAirshipScenePlayed(uint8 value) { m_airshipScenePlayed = value; }

    // Owned lists (0 the first, 1 the second).
    /// Appends an entry; the list takes ownership of its std::malloc block.
    void AddListEntry(int32 list, const SessionListEntry& entry);
    int32 GetListCount(int32 list) const { return m_lists[list].count; }
    const SessionListEntry& GetListEntry(int32 list, int32 index) const { return m_lists[list].entries[index]; }
    int32 GetListWord() const { return m_listWord; }
    void SetListWord(int32 value) { m_listWord = value; }
    void FreeLists(bool first, bool second);
    void ClearListWord() { m_listWord = 0; }
    void ResetLists(bool first, bool second);

    // Stage end.
    int32 GetNextStateAfterStage(bool skipTally) const;
    /// The reaper's flashback the cleared stages have made due and the slot has not seen (a
    /// sepia game state), or -1.
    static int32 GetDueFlashback();
    /// Adds the stage's figures to the slot's per-stage statistics.
    void RecordStageStats();
    /// Statistics, then the achievements that the stage earned.
    void EvaluateStageEnd();
    /// The stage index (0-44) of a stage mask in the current campaign, -1 when none.
    static int32 GetStageIndex(uint64 stageMask, uint32 heroType);

    // Interludes.
    bool RequestInterlude(int32 kind, int32 value);
    void UpdateInterlude(f32 dt);
    const InterludeRequest& GetInterlude() const { return m_interlude; }

    bool IsJapanese() const;
    bool IsChinese() const;

    // Modifier flags and name cheats.
    bool IsFlagSet(int32 flag) const;
    /// A session integer the hat shop compares with 5; nothing in play sets it yet.
    int32 GetAuxValue() const { return m_auxValue; }
    void SetAuxValue(int32 value) { m_auxValue = value; }
    void SetFlag(int32 flag, bool on);
    /// Word `index` of the flag bits (flags 32 x index up), 0 past the end.
    uint32 GetFlagWord(int32 index) const;
    /// Writes the 32 flags of word `index`; an index past the end writes nothing.
    void SetFlagWord(int32 index, uint32 word);
    void SetFlagsActive(bool active) { m_flagsActive = active; }
    bool AreFlagsActive() const { return m_flagsActive; }
    void ClearFlags();
    int32 FindCheat(uint32 nameHash, bool skipKeepAchievements) const;
    int32 FindCheatByName(const char* name, bool skipKeepAchievements) const;
    void ApplyCheatName();
    void ApplyModifierSet(int32 index);
    void ApplyModifierSets(int32 count, ...);
    static bool ContainsCheat(int32 index, int32 entry);
    bool CheatNameContains(uint32 nameHash, int32 index) const;
    void ApplySlotCheat(int32 slot);
    void ApplyCheatToSlot(SaveData* slot, int32 index);
    void ApplyCheatsToSlot(SaveData* slot, int32 count, ...);

    // High scores.
    /// The high-score table and "session.bin": read it, or write the defaults when it is
    /// missing. A file that cannot be created is logged and play goes on.
    void InitHighScores();
    int32 GetHighScoreHero() const;
    bool QualifiesForHighScore(uint32 score, f32 time, int32 category, bool byTime) const;
    void InsertHighScore(const char* initials, uint32 score, f32 time, int32 category, bool byTime);
    const HighScoreTable* GetHighScores() const { return m_highScores; }
    CarriedMoneyRecord& GetCarriedMoney() { return m_carriedMoney; }
    void SetFinalScore(int32 score, f64 playTime) {
        m_finalScore = score;
        m_finalPlayTime = playTime;
    }
    int32 GetFinalScore() const { return m_finalScore; }
    f64 GetFinalPlayTime() const { return m_finalPlayTime; }
    void SetHighScoreCategory(uint8 category) { m_highScoreCategory = category; }
    uint8 GetHighScoreCategory() const { return m_highScoreCategory; }

    // Front-end words.
    void SetFrontEndMode(int32 mode) { m_frontEndMode = mode; }
    int32 GetFrontEndMode() const { return m_frontEndMode; }
    void SetFrontEndWord(int32 word) { m_frontEndWord = word; }
    int32 GetFrontEndWord() const { return m_frontEndWord; }
    uint32& RefFrontEndFlags() { return m_frontEndFlags; }

    // Pass-by arena.
    void SetPassByMode(int32 mode);
    int32 GetPassByMode() const { return m_passByMode; }
    tbControllerActRecorder* GetRecorder1() const { return m_recorder1; }
    tbControllerActRecorder* GetRecorder2() const { return m_recorder2; }
    void AddRoundResult(int32 kind);
    int32 GetMatchResult() const;
    int32 GetPassByWins() const { return m_passByWins; }
    int32 GetPassByLosses() const { return m_passByLosses; }
    int32 GetRoundNumber() const { return m_roundNumber; }
    void SetRoundNumber(int32 round) { m_roundNumber = round; }
    void NextRound() { ++m_roundNumber; }
    const char* GetRivalName() const { return "Rival"; }
    int32 GetRecordingWord() const { return m_recordingWord; }
    void SetRecordingWord(int32 word) { m_recordingWord = word; }
    int32 CheckTestFiles();
    bool HasBothTestFiles() { return CheckTestFiles() <= kTestFiles_FirstNewer; }
    bool HasFirstTestFile() { return CheckTestFiles() != kTestFiles_FirstMissing; }
    /// The newer test file into recorder 1; false (logged) when it cannot be read.
    bool LoadRecording1();
    /// The older test file into recorder 2.
    bool LoadRecording2();
    bool SaveRecording();
    void RemoveTestFiles();
    void MarkPassBySeen();
    void ShutdownPassBy();

private:
    struct OwnedList {
        SessionListEntry* entries;
        int32 count;
        int32 capacity;
    };

    /// The current save slot's hero type.
    uint32 GetSlotHeroType() const;
    void DestroyRecorders();
    bool LoadRecording(tbControllerActRecorder* recorder, const char* fileName);
    bool IsCheatAllowed(int32 entry, bool skipKeepAchievements) const;
    void FreeRestartBuffers();
    void WriteHighScores();

    MiniGameCounter m_miniGameCounter = {};
    ClimbProgress m_climbProgress = {};

    // High-score snapshot.
    int32 m_finalScore;
    f64 m_finalPlayTime;
    uint8 m_highScoreCategory;
    HighScoreTable* m_highScores;

    // Front end.
    int32 m_frontEndWord;
    int32 m_frontEndMode;
    uint32 m_frontEndFlags;

    CheckpointTableEntry m_checkpointTable[kCheckpointTableSize];
    int32 m_targetScore;
    int32 m_targetWord;
    CardMultiplayerSettings m_cardMultiplayer;
    int32 m_kingNpcWord;
    uint32 m_cardHouseWord = 0;

    int32 m_playerCount;
    bool m_joined[kMaxPlayers];
    bool m_playerFlag[kMaxPlayers];
    int32 m_playerHero[kMaxPlayers];
    bool m_coop;
    f32 m_hudTime;
    f32 m_hudTime2;
    int32 m_npcInteraction;
    int32 m_npcWord;
    bool m_npcFlag;
    int32 m_storedGameState = -1;
    uint8 m_demoLevel = 0;
    int32 m_demoType = 0;
    int32 m_companionCampaign = 0;
    int32 m_ratCompareWord;
    int32 m_balloonCompareWord;
    int32 m_spareWord;
    int32 m_flyingRatWord;
    int32 m_entryMarker;
    bool m_flagsActive;
    tbStringTable m_menuStrings;
    bool m_menuStringsLoaded;
    bool m_listByte;
    OwnedList m_lists[2];
    int32 m_listWord;
    int32 m_listWord2;

    PlayerStageRecord m_playerRecords[kMaxPlayers];
    JoinRecord m_joinRecords[kMaxPlayers];
    uint8 m_playerByte[kMaxPlayers];
    CheckpointRecord m_checkpoint;
    int32 m_checkpointWord;

    tbFileReader m_sessionFile;
    tbFileReader m_testFile;

    void* m_restartBuffer;
    int32 m_restartBufferSize;
    void* m_restartBuffer2;
    int32 m_restartBuffer2Size;
    bool m_restartFlag;

    int32 m_pendingReturnState;
    int32 m_arrivalMode = 0;
    StageResultRecord m_stageResult;
    LevelState m_levelState;
    InterludeRequest m_interlude;
    SceneBlock m_sceneBlock;

    int32 m_passByMode;
    int32 m_passByWins;
    int32 m_passByLosses;
    int32 m_roundNumber;
    int32 m_recordingWord;
    tbControllerActRecorder* m_recorder1;
    tbControllerActRecorder* m_recorder2;

    uint8 m_flags[kFlagBytes];
    int32 m_afterFlagsWords[4];

    uint8 m_kingBytes[3];

    RopeBalloonEntry m_ropeBalloons[kMaxRopeBalloon];
    int32 m_ropeAnimCount;
    uint8 m_secretRope = 0;
    uint8 m_hatRope = 0;
    int32 m_fairyFollowerChoice = 0;
    int32 m_devSceneSelector = 0;
    uint8 m_airshipScenePlayed = 0;
    int32 m_hubState;
    uint8 m_hubBytes[2];

    int32 m_lastWords[2];

    uint8 m_moneyDoubling = 0;
    CarriedMoneyRecord m_carriedMoney = {0, 0};
    int32 m_museumStage = 0;
    gkChallengeClock m_challengeClock;
    int32 m_encounterResult = 0;
    bool m_encounterPaid = false;
    uint8 m_poseSceneReturn = 0;
    int32 m_guestDeathWord = 0;
    uint8 m_guestCheckpoints[kCheckpointTableSize] = {};
    int32 m_checkpointCount = 0;
    LostMoneyRecord m_lostMoney[kMaxLostMoney] = {};
    int32 m_lostMoneyCount = 0;
    int32 m_gameMode = 0;
    bool m_demoUnlimitedTime = false;
    int32 m_demoTallyCount = 0;
    bool m_demoContinue = false;
    int32 m_auxValue = 0;
};

extern SessionManager g_sessionManager;
