#include "framework/SessionManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "data/tbFileFault.h"
#include "data/tbFileReader.h"
#include "framework/BodySwap.h"
#include "framework/CheatTable.h"
#include "framework/DialogueManager.h"
#include "framework/GameEdition.h"
#include "framework/HeroTypeDefs.h"
#include "framework/HighScoreTable.h"
#include "framework/SaveData.h"
#include "framework/SaveHooks.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionHooks.h"
#include "input/tbControllerActRecorder.h"
#include "math/tbRandom.h"
#include "system/tbAchievements.h"
#include "system/tbPlatform.h"

SessionManager g_sessionManager;

namespace {

constexpr int32 kSessionManagerDemoModeFlag = 233;
constexpr int32 kJapaneseTextFlag = 208;

bool EditionHasBattle() { return g_gameEdition == kGameEdition_Collection || g_gameEdition == kGameEdition_Battle; }
bool EditionHasDevedid() { return g_gameEdition == kGameEdition_Collection || g_gameEdition == kGameEdition_Devedid; }
bool EditionHasDevove() { return g_gameEdition == kGameEdition_Collection || g_gameEdition == kGameEdition_Devove; }
bool EditionHasZovaAndDevedid() { return g_gameEdition == kGameEdition_Collection; }

}  // namespace

SessionManager::SessionManager() {
    // Everything starts zero, as a static record would; the constructor runs before main.
    std::memset(static_cast<void*>(&m_finalScore), 0,
                reinterpret_cast<uint8*>(&m_menuStrings) - reinterpret_cast<uint8*>(&m_finalScore));
    Register(this);
    m_menuStringsLoaded = false;
    m_listByte = false;
    std::memset(m_lists, 0, sizeof(m_lists));
    m_listWord = 0;
    m_listWord2 = 0;
    for (PlayerStageRecord& record : m_playerRecords) record = PlayerStageRecord{};
    std::memset(m_joinRecords, 0, sizeof(m_joinRecords));
    std::memset(m_playerByte, 0, sizeof(m_playerByte));
    m_checkpoint = CheckpointRecord{};
    m_checkpointWord = 0;
    m_restartBuffer = nullptr;
    m_restartBufferSize = 0;
    m_restartBuffer2 = nullptr;
    m_restartBuffer2Size = 0;
    m_restartFlag = false;
    std::memset(&m_stageResult, 0, sizeof(m_stageResult));
    std::memset(&m_levelState, 0, sizeof(m_levelState));
    m_cardHouseWord = 0;
    std::memset(&m_interlude, 0, sizeof(m_interlude));
    std::memset(&m_sceneBlock, 0, sizeof(m_sceneBlock));
    m_passByMode = kPassBy_Off;
    m_passByWins = 0;
    m_passByLosses = 0;
    m_roundNumber = 0;
    m_recordingWord = 0;
    m_recorder1 = nullptr;
    m_recorder2 = nullptr;
    std::memset(m_flags, 0, sizeof(m_flags));
    std::memset(m_afterFlagsWords, 0, sizeof(m_afterFlagsWords));
    std::memset(m_kingBytes, 0, sizeof(m_kingBytes));
    std::memset(m_ropeBalloons, 0, sizeof(m_ropeBalloons));
    m_ropeAnimCount = 0;
    m_hubState = 0;
    std::memset(m_hubBytes, 0, sizeof(m_hubBytes));

    m_playerCount = 1;
    for (bool& joined : m_joined) joined = true;
    m_flagsActive = true;
    m_pendingReturnState = kStateBlank;
    m_arrivalMode = 0;
    m_hudTime = 180.0f;
    m_targetWord = 1;
    m_lastWords[0] = 0;
    m_lastWords[1] = -1;
    m_levelState.m_defaultWord = LevelState::kDefaultWord;
    m_kingBytes[0] = 1;
}

SessionManager::~SessionManager() {
    Destroy();
    DestroyRecorders();
    FreeRestartBuffers();
    if (s_singleton == this) s_singleton = nullptr;
}

void SessionManager::Create() {
    LoadMenuStrings();
    InitHighScores();
    Reset();
}

void SessionManager::Destroy() {
    delete m_highScores;
    m_highScores = nullptr;
    FreeLists(true, true);
    // Released here, while the string-table cache still exists; the session itself is a
    // static that outlives it.
    m_menuStrings.Release();
    m_menuStringsLoaded = false;
}

void SessionManager::LoadMenuStrings() {
    if (m_menuStringsLoaded) return;
    m_menuStrings.Load(kMenuStringsPath, tbPlatform::GetInstance().GetLanguage());
    m_menuStringsLoaded = true;
}

void SessionManager::Reset() {
    m_miniGameCounter = MiniGameCounter{};
    m_climbProgress = ClimbProgress{};
    m_hudTime = 180.0f;
    m_hudTime2 = 0.0f;
    m_coop = false;
    m_npcInteraction = 0;
    m_npcWord = 0;
    m_npcFlag = false;
    m_storedGameState = -1;
    m_ratCompareWord = 0;
    m_balloonCompareWord = 0;
    m_spareWord = 0;
    m_flyingRatWord = 0;
    m_entryMarker = kEntry_Enter;
    m_kingNpcWord = 0;
    m_lastWords[0] = 0;
    m_lastWords[1] = -1;
    m_playerCount = 1;
    m_pendingReturnState = kStateBlank;
    m_arrivalMode = 0;
    m_carriedMoney = CarriedMoneyRecord{0, 0};
    for (int32 i = 0; i < kMaxPlayers; ++i) {
        m_playerHero[i] = 0;
        m_joined[i] = true;
        m_playerFlag[i] = false;
        m_playerByte[i] = 0;
    }
    BodySwap::ResetVariants();
    m_ropeAnimCount = 0;
    m_hubState = 0;
    m_hubBytes[0] = m_hubBytes[1] = 0;
    ResetPlayerRecords();
    ResetJoinRecords();
    std::memset(&m_stageResult, 0, sizeof(m_stageResult));
    m_interlude = InterludeRequest{0, kStateInterludeNone, kStateInterludeNone, 0, 0.0f};
    ClearSceneBlock();
    ClearCheckpoint();
    FreeRestartBuffers();
    m_checkpointCount = 0;
    m_lostMoneyCount = 0;
    m_gameMode = 0;

    const uint8 enemyByte = m_levelState.m_enemyByte;
    const int32 defaultWord = m_levelState.m_defaultWord;
    const int32 keptWord = m_levelState.m_word;
    const f32 keptDelay = m_levelState.m_npcDelay;
    (void)keptDelay;
    std::memset(&m_levelState, 0, sizeof(m_levelState));
    m_levelState.m_enemyByte = enemyByte;
    m_levelState.m_defaultWord = defaultWord;
    m_levelState.m_word = keptWord;
    m_levelState.m_npcDelay = 10.0f;
    m_encounterPaid = false;

    m_cardMultiplayer.Reset();
    // Demo mode keeps its rule changes across the new game it starts.
    if (!(m_flagsActive && (m_flags[kSessionManagerDemoModeFlag / 8] & (1u << (kSessionManagerDemoModeFlag % 8))))) {
        std::memset(m_flags, 0, sizeof(m_flags));
        m_flagsActive = true;
    }
    m_checkpoint.m_position = tbVector3(kNoCheckpoint, kNoCheckpoint, 0.0f);
    m_kingBytes[1] = m_kingBytes[2] = 0;
    m_targetScore = 0;
    m_checkpointWord = 0;
    DestroyRecorders();
    std::memset(m_afterFlagsWords, 0, sizeof(m_afterFlagsWords));
    m_moneyDoubling = 0;
    m_museumStage = 0;
    m_challengeClock.Reset();
    m_encounterResult = 0;
    m_poseSceneReturn = 0;
    m_guestDeathWord = 0;
    std::memset(m_guestCheckpoints, 0, sizeof(m_guestCheckpoints));
}

// --- Players ---------------------------------------------------------------------------------

void SessionManager::AddPlayer() {
    if (m_playerCount >= 0 && m_playerCount < kMaxPlayers) m_joined[m_playerCount] = true;
    ++m_playerCount;
}

int32 SessionManager::CountJoinedPlayers() const {
    int32 count = 0;
    for (int32 i = 0; i < m_playerCount && i < kMaxPlayers; ++i) {
        if (m_joined[i]) ++count;
    }
    return count;
}

void SessionManager::SetPlayerByte(int32 index, uint8 value) {
    if (index < 0 || index >= kMaxPlayers) return;
    m_playerByte[index] = value;
}

void SessionManager::CopyPlayerRecord(PlayerStageRecord* out, int32 index) const { *out = m_playerRecords[index]; }

void SessionManager::ResetPlayerRecords() {
    for (PlayerStageRecord& record : m_playerRecords) record.Clear();
}

namespace {
void RaiseCapped(int32& counter) {
    if (counter < PlayerStageRecord::kCounterCap) ++counter;
}
}  // namespace

void SessionManager::AddCounterA() { RaiseCapped(m_playerRecords[0].m_counterA); }
void SessionManager::AddCounterB() { RaiseCapped(m_playerRecords[0].m_counterB); }
void SessionManager::AddCounterC() { RaiseCapped(m_playerRecords[0].m_counterC); }

void SessionManager::SetBossFightFlags(bool active, bool second) {
    bool* c = m_playerRecords[0].m_conditions;
    c[1] = active;
    c[2] = second;
    if (active) c[3] = true;
    c[0] = true;
    c[4] = true;
    c[6] = false;
    c[7] = false;
}

void SessionManager::ResetJoinRecords() {
    for (JoinRecord& record : m_joinRecords) record.Clear();
}

int32 SessionManager::GetMoneyMultiplier() const {
    const int32 word = m_joinRecords[0].m_moneyMultiplier;
    return word < 2 ? 1 : word / 2 + 1;
}

// --- Checkpoints and restarts ----------------------------------------------------------------

void SessionManager::SetCheckpoint(const CheckpointRecord& record) {
    m_checkpoint = record;
    // Lifted a little so that a hero placed there starts just above the ground it stood on.
    m_checkpoint.m_position.y += kCheckpointLift;
}

void SessionManager::ClearCheckpoint() { m_checkpoint = CheckpointRecord{tbVector3(), 0, 0, false, 0}; }

void SessionManager::SetRestartBuffer(void* data, int32 size) {
    if (m_restartBuffer != data) std::free(m_restartBuffer);
    m_restartBuffer = data;
    m_restartBufferSize = size;
}

void* SessionManager::GetRestartBuffer(int32* size) const {
    if (size) *size = m_restartBufferSize;
    return m_restartBuffer;
}

void SessionManager::SetRestartBuffer2(void* data, int32 size) {
    if (m_restartBuffer2 != data) std::free(m_restartBuffer2);
    m_restartBuffer2 = data;
    m_restartBuffer2Size = size;
}

void* SessionManager::GetRestartBuffer2(int32* size) const {
    if (size) *size = m_restartBuffer2Size;
    return m_restartBuffer2;
}

void SessionManager::FreeRestartBuffer2() { SetRestartBuffer2(nullptr, 0); }

void SessionManager::FreeRestartBuffers() {
    SetRestartBuffer(nullptr, 0);
    SetRestartBuffer2(nullptr, 0);
}

void SessionManager::ClearRestartData() {
    std::memset(m_checkpointTable, 0, sizeof(m_checkpointTable));
    m_checkpointCount = 0;
    m_restartFlag = false;
}

void SessionManager::SetCheckpointCount(int32 count) {
    m_checkpointCount = count < 0 ? 0 : (count > kCheckpointTableSize ? kCheckpointTableSize : count);
}

const LostMoneyRecord* SessionManager::GetLostMoney(int32* count) const {
    if (count) *count = m_lostMoneyCount;
    return m_lostMoneyCount > 0 ? m_lostMoney : nullptr;
}

void SessionManager::AddLostMoney(const LostMoneyRecord& record) {
    if (m_lostMoneyCount >= kMaxLostMoney) {
        tbLog("SessionManager: the death tally keeps %d lost-money records; a bag of %u is not shown\n", kMaxLostMoney,
              record.m_amount);
        return;
    }
    m_lostMoney[m_lostMoneyCount++] = record;
}

void SessionManager::ResetLevelRestartState() {
    ClearCheckpoint();
    FreeRestartBuffers();
    ClearRestartData();
    m_kingNpcWord = 0;
}

void SessionManager::ClearMapRecords() {
    m_ropeAnimCount = 0;
    m_hubState = 0;
    m_hubBytes[0] = m_hubBytes[1] = 0;
    std::memset(&m_stageResult, 0, sizeof(m_stageResult));
    ResetPlayerRecords();
    m_levelState.m_chestWord = 0;
    m_levelState.m_bossReward = 0;
    m_joinRecords[0].m_word4 = -1;
    m_npcInteraction = 0;
    m_npcWord = 0;
    m_entryMarker = kEntry_Enter;
    m_kingNpcWord = 0;
}

void SessionManager::ClearSceneBlock() { m_sceneBlock = SceneBlock{0, 0, 0}; }

void SessionManager::RollNpcDelay() { m_levelState.m_npcDelay = f32(5 + tbRandom::Next() % 5); }

// --- Airship hub and owned lists -------------------------------------------------------------

uint32 SessionManager::GetFlagWord(int32 index) const {
    if (index < 0 || index >= kFlagBytes / 4) return 0;
    uint32 word = 0;
    for (int32 i = 0; i < 4; ++i) word |= uint32(m_flags[index * 4 + i]) << (8 * i);
    return word;
}

void SessionManager::SetFlagWord(int32 index, uint32 word) {
    if (index < 0 || index >= kFlagBytes / 4) return;
    for (int32 i = 0; i < 4; ++i) m_flags[index * 4 + i] = uint8(word >> (8 * i));
}

int32 SessionManager::FindRopeBalloon(const char* name) const {
    const char* text = name ? name : "";
    for (int32 i = 0; i < m_ropeAnimCount; ++i) {
        if (std::strncmp(m_ropeBalloons[i].m_name, text, sizeof(m_ropeBalloons[i].m_name)) == 0) return i;
    }
    return -1;
}

void SessionManager::AddRopeBalloon(const char* name, const void* owner, int32 id, uint8 value, uint8 flag) {
    const char* text = name ? name : "";
    for (int32 i = 0; i < m_ropeAnimCount; ++i) {
        const RopeBalloonEntry& e = m_ropeBalloons[i];
        if (e.m_owner == owner && e.m_id == id && std::strncmp(e.m_name, text, sizeof(e.m_name)) == 0) return;
    }
    TB_ASSERT(m_ropeAnimCount < kMaxRopeBalloon, "rope balloon list is full");
    if (m_ropeAnimCount >= kMaxRopeBalloon) return;
    RopeBalloonEntry& e = m_ropeBalloons[m_ropeAnimCount++];
    std::snprintf(e.m_name, sizeof(e.m_name), "%s", text);
    e.m_owner = owner;
    e.m_id = id;
    e.m_value = value;
    e.m_flag = flag;
}

void SessionManager::AddListEntry(int32 list, const SessionListEntry& entry) {
    OwnedList& l = m_lists[list];
    if (l.count == l.capacity) {
        const int32 capacity = l.capacity ? l.capacity * 2 : 8;
        void* grown = std::realloc(l.entries, sizeof(SessionListEntry) * size_t(capacity));
        TB_ASSERT(grown != nullptr, "out of memory for a session list");
        l.entries = static_cast<SessionListEntry*>(grown);
        l.capacity = capacity;
    }
    l.entries[l.count++] = entry;
}

void SessionManager::FreeLists(bool first, bool second) {
    for (int32 i = 0; i < 2; ++i) {
        if (!(i == 0 ? first : second)) continue;
        OwnedList& l = m_lists[i];
        for (int32 e = 0; e < l.count; ++e) std::free(l.entries[e].m_block);
        std::free(l.entries);
        l = OwnedList{nullptr, 0, 0};
    }
}

void SessionManager::ResetLists(bool first, bool second) {
    FreeLists(first, second);
    if (first) {
        m_listWord = 0;
        m_listWord2 = 0;
    }
    m_listByte = false;
    if (second) m_afterFlagsWords[0] = 0;
}

// --- Interludes and language -----------------------------------------------------------------

bool SessionManager::RequestInterlude(int32 kind, int32 value) {
    const int32 state = tbGameFlow::GetState();
    const int32 previous = tbGameFlow::GetPreviousState();
    if (kind == 1) {
        if (!m_playerRecords[0].m_conditions[1] && state == 23) return false;
        const SessionHooks& hooks = SessionHooks::Get();
        const int32 mode = hooks.getStateMode ? hooks.getStateMode(state) : -1;
        if (GetSlotHeroType() == 0 && mode != 2 && state != 22 && state != 23 && state != 24) {
            m_interlude = InterludeRequest{1, kStateDreamSequence, state, state, kInterludeTime};
            return true;
        }
        m_interlude.m_timer = 0.0f;
    }
    if (m_interlude.m_timer > 0.0f) return false;
    m_interlude = InterludeRequest{kind, state, previous, value, kInterludeTime};
    return true;
}

void SessionManager::UpdateInterlude(f32 dt) {
    if (m_interlude.m_timer <= 0.0f) return;
    m_interlude.m_timer -= dt;
    if (m_interlude.m_timer <= 0.0f) {
        m_interlude.m_timer = 0.0f;
        m_interlude.m_kind = 0;
    }
}

bool SessionManager::IsJapanese() const {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (language == kLanguage_JapaneseKanji || language == kLanguage_JapaneseKana) return true;
    return IsFlagSet(kJapaneseTextFlag);
}

bool SessionManager::IsChinese() const {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    return language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional;
}

// --- Modifier flags and name cheats ----------------------------------------------------------

bool SessionManager::IsFlagSet(int32 flag) const {
    if (!m_flagsActive || flag < 0 || flag >= kFlagCount) return false;
    return (m_flags[flag / 8] & (1u << (flag % 8))) != 0;
}

void SessionManager::SetFlag(int32 flag, bool on) {
    TB_ASSERT(flag >= 0 && flag < kFlagCount, "modifier flag %d out of range", flag);
    if (flag < 0 || flag >= kFlagCount) return;
    const uint8 bit = uint8(1u << (flag % 8));
    if (on) {
        m_flags[flag / 8] |= bit;
    } else {
        m_flags[flag / 8] &= uint8(~bit);
    }
}

void SessionManager::ClearFlags() {
    m_flagsActive = true;
    std::memset(m_flags, 0, sizeof(m_flags));
}

bool SessionManager::IsCheatAllowed(int32 entry, bool skipKeepAchievements) const {
    const uint32 flags = CheatTable::kEntries[entry].flags;
    if ((flags & CheatTable::kNeedsBattle) && !EditionHasBattle()) return false;
    if ((flags & CheatTable::kNeedsDevedid) && !EditionHasDevedid()) return false;
    if ((flags & CheatTable::kNeedsZovaAndDevedid) && !EditionHasZovaAndDevedid()) return false;
    if ((flags & CheatTable::kNeedsDevove) && !EditionHasDevove()) return false;
    if (flags & CheatTable::kDisabled) return false;
    // The challenge-style run needs campaign content the king's own edition does not carry.
    if (entry == 266 && g_gameEdition == kGameEdition_Zova) return false;
    if (skipKeepAchievements && (flags & CheatTable::kKeepsAchievements)) return false;
    return true;
}

int32 SessionManager::FindCheat(uint32 nameHash, bool skipKeepAchievements) const {
    if (nameHash == 0) return -1;
    for (int32 i = 0; i < CheatTable::kEntryCount; ++i) {
        if (!IsCheatAllowed(i, skipKeepAchievements)) continue;
        if (CheatTable::kEntries[i].nameHash == nameHash) return i;
    }
    return -1;
}

int32 SessionManager::FindCheatByName(const char* name, bool skipKeepAchievements) const {
    if (!name || name[0] == '\0') return -1;
    return FindCheat(tbHash::hashlittle(name, std::strlen(name), kNameHashSeed), skipKeepAchievements);
}

void SessionManager::ApplyModifierSet(int32 index) {
    if (index < 0 || index >= CheatTable::kEntryCount) return;
    int32 count = 0;
    const int16* members = CheatTable::GetMembers(index, &count);
    for (int32 i = 0; i < count; ++i) ApplyModifierSet(members[i]);
    SetFlag(index, true);
}

void SessionManager::ApplyModifierSets(int32 count, ...) {
    va_list args;
    va_start(args, count);
    for (int32 i = 0; i < count; ++i) ApplyModifierSet(va_arg(args, int32));
    va_end(args);
}

bool SessionManager::ContainsCheat(int32 index, int32 entry) {
    if (index == entry) return true;
    int32 count = 0;
    const int16* members = CheatTable::GetMembers(entry, &count);
    for (int32 i = 0; i < count; ++i) {
        if (ContainsCheat(index, members[i])) return true;
    }
    return false;
}

bool SessionManager::CheatNameContains(uint32 nameHash, int32 index) const {
    const int32 found = FindCheat(nameHash, false);
    return found >= 0 && ContainsCheat(index, found);
}

// --- High scores -----------------------------------------------------------------------------

void SessionManager::InitHighScores() {
    if (!m_highScores) m_highScores = new HighScoreTable();
    m_highScores->FillDefaults();
    if (!m_sessionFile.Open(kSessionFileName, tbFileReader::kMode_ReadSave, false)) {
        WriteHighScores();
        return;
    }
    // One byte more than a whole file: a longer one is not a table either.
    uint8 image[HighScoreTable::kFileBytes + 1];
    const uint32 size = m_sessionFile.GetSize();
    const uint32 bytes = size < uint32(sizeof(image)) ? size : uint32(sizeof(image));
    const bool read = bytes > 0 && m_sessionFile.Read(image, int32(bytes));
    m_sessionFile.Close();
    int32 dropped = 0;
    const char* why = read ? m_highScores->LoadFile(image, bytes, &dropped) : "is empty or could not be read";
    if (why) {
        // The defaults replace it: the player's file is kept first.
        tbFileFault::Report(kSessionFileName, "%s; the high scores start from their defaults", why);
        tbFileReader::MoveAside(kSessionFileName, kUnusableSessionFileName);
        WriteHighScores();
        return;
    }
    if (dropped > 0) {
        tbLog(
            "SessionManager: \"%s\" holds %i high-score entries no result could have made; they are dropped "
            "as empty\n",
            kSessionFileName, dropped);
    }
}

void SessionManager::WriteHighScores() {
    if (!m_sessionFile.Open(kSessionFileName, tbFileReader::kMode_WriteSave, false)) {
        tbLog("SessionManager: could not create \"%s\" in the save folder; high scores stay in memory\n",
              kSessionFileName);
        return;
    }
    uint8 image[HighScoreTable::kFileBytes];
    m_highScores->BuildFile(image);
    const bool written = m_sessionFile.Write(image, HighScoreTable::kFileBytes);
    const bool closed = m_sessionFile.Close();
    if (!written || !closed) tbLog("SessionManager: writing \"%s\" failed\n", kSessionFileName);
}

int32 SessionManager::GetHighScoreHero() const {
    const uint32 type = GetSlotHeroType();
    return (type >= 1 && type <= 3) ? int32(type) : 0;
}

bool SessionManager::QualifiesForHighScore(uint32 score, f32 time, int32 category, bool byTime) const {
    if (!m_highScores) return false;
    return m_highScores->Qualifies(score, time, category, GetHighScoreHero(), byTime);
}

void SessionManager::InsertHighScore(const char* initials, uint32 score, f32 time, int32 category, bool byTime) {
    if (!m_highScores) return;
    if (m_highScores->Insert(initials, score, time, category, GetHighScoreHero(), byTime)) WriteHighScores();
}

// --- Pass-by arena ---------------------------------------------------------------------------

void SessionManager::DestroyRecorders() {
    delete m_recorder1;
    delete m_recorder2;
    m_recorder1 = nullptr;
    m_recorder2 = nullptr;
}

void SessionManager::SetPassByMode(int32 mode) {
    m_passByMode = mode;
    DestroyRecorders();
    if (mode != kPassBy_Off) {
        m_recorder1 = new tbControllerActRecorder();
        m_recorder2 = new tbControllerActRecorder();
    }
    m_passByWins = 0;
    m_passByLosses = 0;
    m_roundNumber = 0;
}

void SessionManager::AddRoundResult(int32 kind) {
    if (kind == 1) ++m_passByWins;
    if (kind == 2) ++m_passByLosses;
}

int32 SessionManager::GetMatchResult() const {
    if (m_passByWins == m_passByLosses) return 0;
    return m_passByWins > m_passByLosses ? 1 : 2;
}

int32 SessionManager::CheckTestFiles() {
    if (!m_testFile.Open(kTestFileName1, tbFileReader::kMode_ReadSave, false)) return kTestFiles_FirstMissing;
    const int64 firstTime = m_testFile.GetLastWriteTime();
    m_testFile.Close();
    if (!m_testFile.Open(kTestFileName2, tbFileReader::kMode_ReadSave, false)) return kTestFiles_SecondMissing;
    const bool secondNewer = m_testFile.IsNewerThan(firstTime);
    m_testFile.Close();
    return secondNewer ? kTestFiles_SecondNewer : kTestFiles_FirstNewer;
}

bool SessionManager::LoadRecording(tbControllerActRecorder* recorder, const char* fileName) {
    if (!recorder) {
        tbLog("SessionManager: no pass-by run is set up to take \"%s\"\n", fileName);
        return false;
    }
    // The recordings are written to the save folder, so that is where they are read back.
    if (!m_testFile.Open(fileName, tbFileReader::kMode_ReadSave, false)) {
        tbLog("SessionManager: pass-by recording \"%s\" is missing\n", fileName);
        return false;
    }
    const uint32 size = m_testFile.GetSize();
    void* buffer = size > 0 ? tbFileReader::AllocBuffer(size) : nullptr;
    const bool read = buffer && m_testFile.Read(buffer, int32(size));
    m_testFile.Close();
    const bool loaded = read && recorder->Load(buffer, size, false);
    tbFileReader::FreeBuffer(buffer);
    if (!loaded) tbLog("SessionManager: pass-by recording \"%s\" could not be read\n", fileName);
    return loaded;
}

bool SessionManager::LoadRecording1() {
    const bool secondNewer = CheckTestFiles() == kTestFiles_SecondNewer;
    return LoadRecording(m_recorder1, secondNewer ? kTestFileName2 : kTestFileName1);
}

bool SessionManager::LoadRecording2() {
    const bool secondNewer = CheckTestFiles() == kTestFiles_SecondNewer;
    return LoadRecording(m_recorder2, secondNewer ? kTestFileName1 : kTestFileName2);
}

bool SessionManager::SaveRecording() {
    if (!m_recorder1) return false;
    const int32 files = CheckTestFiles();
    const char* name =
        (files == kTestFiles_FirstNewer || files == kTestFiles_FirstMissing) ? kTestFileName1 : kTestFileName2;
    const bool saved = m_recorder1->Save(name);
    if (!saved) tbLog("SessionManager: pass-by recording \"%s\" could not be written\n", name);
    m_recorder1->Reset(true);
    m_recordingWord = 0;
    return saved;
}

void SessionManager::RemoveTestFiles() {
    if (m_passByMode != kPassBy_Test) return;
    for (const char* name : {kTestFileName1, kTestFileName2}) {
        if (!m_testFile.Open(name, tbFileReader::kMode_ReadSave, false)) continue;
        m_testFile.Close();
        m_testFile.Delete();
    }
}

void SessionManager::ShutdownPassBy() {
    FreeLists(true, true);
    DestroyRecorders();
}

// --- What the session reads and changes in the save slot -------------------------------------

uint32 SessionManager::GetSlotHeroType() const { return g_saveSlot.uPlayerType; }

void SessionManager::SetPlayersHero() {
    const uint32 type = g_saveSlot.uPlayerType;
    for (int32& hero : m_playerHero) hero = int32(type);
    DialogueManager::GetInstance().SetSpeakerPrefix(HeroTypeDefs::GetHeroDef(type).m_dialogueSet);
}

int32 SessionManager::GetNextStateAfterStage(bool skipTally) const {
    if (m_coop && !skipTally) return kStateStageTally;
    if (g_saveSlot.uPlayerType != kPlayerType_Devedid) return kStateLevelMap;
    if (tbGameFlow::GetState() != kStateTowerHub) return kStateTowerHub;
    const int32 flashback = GetDueFlashback();
    return flashback >= 0 ? flashback : kStateTowerHub;
}

int32 SessionManager::GetDueFlashback() {
    const int32 cleared = __builtin_popcountll(g_saveSlot.uProgressFlags & 0x1FEull);
    // The flashbacks mark themselves seen in the dialogue word as they start.
    const uint32 seen = g_saveSlot.uDialogueFlags;
    if (cleared == 2 && !(seen & 0x10)) return kStateSepiaIntro;
    if (cleared == 5 && !(seen & 0x20)) return kStateSepiaDizadi;
    if (cleared == 7 && !(seen & 0x40)) return kStateSepiaDeath;
    return -1;
}

int32 SessionManager::GetStageIndex(uint64 stageMask, uint32 heroType) {
    if (heroType == kPlayerType_Devedid && stageMask == 0x80000ull) return 12;
    if (stageMask == 0) return -1;
    const uint64 limit = heroType == kPlayerType_Zova ? (1ull << 43) : (1ull << 11);
    if (stageMask > limit) return -1;
    const int32 index = __builtin_ctzll(stageMask);
    return index < kStageCount ? index : -1;
}

void SessionManager::RecordStageStats() {
    const int32 index = GetStageIndex(m_levelState.m_stageMask, g_saveSlot.uPlayerType);
    if (index < 0) return;
    uint32 money = 0;
    for (int32 i = 0; i < m_playerCount && i < kMaxPlayers; ++i) {
        const PlayerStageRecord& record = m_playerRecords[i];
        g_saveSlot.rStageTimes[index] += record.m_time;
        g_saveSlot.rStageDeaths[index] += uint32(record.m_deaths);
        money += uint32(record.m_money);
    }
    if (money > g_saveSlot.rStageMoney[index]) g_saveSlot.rStageMoney[index] = money;
    g_saveSlot.rStageCompletedCount[index] += 1;
}

void SessionManager::EvaluateStageEnd() {
    RecordStageStats();

    const PlayerStageRecord& r = m_playerRecords[0];
    const bool* c = r.m_conditions;
    const int32 state = tbGameFlow::GetState();
    const uint64 mask = m_levelState.m_stageMask;
    const uint32 type = g_saveSlot.uPlayerType;
    tbAchievements& achievements = *tbAchievements::GetInstance();
    auto unlock = [&achievements](std::initializer_list<int32> list) {
        for (int32 index : list) achievements.Unlock(index, 0.0f, false);
    };

    if (!c[9]) unlock({13, 50, 70});
    const SessionHooks& hooks = SessionHooks::Get();
    if (hooks.areAllCheckpointsBroken && hooks.areAllCheckpointsBroken() && state != 13 && state != 24) {
        unlock({33});
        constexpr uint64 kBits1To10 = 0x7FEull;
        constexpr uint64 kBits1To9 = 0x3FEull;
        g_saveSlot.uCheckPointBreakAll |= mask & kBits1To10;
        if ((g_saveSlot.uCheckPointBreakAll & kBits1To10) == kBits1To10) unlock({17, 54});
        if ((g_saveSlot.uCheckPointBreakAll & kBits1To9) == kBits1To9) unlock({72});
    }
    const uint64 progress = g_saveSlot.uProgressFlags;
    if ((progress & 0x2) && (progress & 0x80) && (progress & (0x8 | 0x20 | 0x10)) && !(mask & progress)) {
        unlock({11});
    }
    if (c[1] && c[3]) {
        unlock({34});
        if (state != 14) unlock({55});
    }
    if (c[4] && state != 13 && state != 22) unlock({73});
    if (c[1] && !c[6]) unlock({59});
    if (c[1] && r.m_counterB < 15) unlock({62});
    if (c[2] && r.m_moveCount <= 10) unlock({79});
    if (c[2] && !c[7]) unlock({83});
    if (r.m_deaths == 0) unlock({29});
    if (c[5]) unlock({37});
    if (!c[8] && state != 24 && state != 13) unlock({41});
    if (r.m_counterC < 10) unlock({102});
    if (r.m_deaths == 0 && !c[10] && (state == 32 || state == 51 || state == 66)) unlock({103});
    if (c[0] && !c[7]) unlock({101});
    if (!c[10] && state != 24) unlock({36});
    if (r.m_moveCount < 20 && type == kPlayerType_Gorvin) unlock({35});
    if (r.m_moveCount < 5 && type == kPlayerType_Devedid) unlock({35});
}

void SessionManager::ApplyCheatName() {
    std::memset(m_flags, 0, sizeof(m_flags));
    const uint32 name = g_saveSlot.m_rCheatName;
    const int32 index = FindCheat(name, false);
    tbAchievements& achievements = *tbAchievements::GetInstance();
    if (index < 0) {
        achievements.SetEnabled(true);
    } else {
        // Entries that keep achievements leave the service as it was.
        if (FindCheat(name, true) >= 0) achievements.SetEnabled(false);
        ApplyModifierSet(index);
    }
    m_flagsActive = true;
}

void SessionManager::ApplySlotCheat(int32 slot) {
    if (slot < 0 || slot >= kSaveSlot_Count) return;
    SaveData& record = g_saveManager.GetSlot(uint32(slot));
    const int32 index = FindCheat(record.m_rCheatName, false);
    if (index >= 0) ApplyCheatToSlot(&record, index);
}

void SessionManager::ApplyCheatsToSlot(SaveData* slot, int32 count, ...) {
    va_list args;
    va_start(args, count);
    for (int32 i = 0; i < count; ++i) ApplyCheatToSlot(slot, va_arg(args, int32));
    va_end(args);
}

void SessionManager::MarkPassBySeen() { g_saveSlot.uDialogueFlags |= 0x80u; }

void SessionManager::ApplyCheatToSlot(SaveData* slot, int32 index) {
    if (!slot || index < 0 || index >= CheatTable::kEntryCount) return;
    if (index == 266) slot->uPlayerType = kPlayerType_Gorvin;
    int32 count = 0;
    const int16* members = CheatTable::GetMembers(index, &count);
    for (int32 i = 0; i < count; ++i) ApplyCheatToSlot(slot, members[i]);
    if (count > 0) return;

    const bool zova = slot->uPlayerType == kPlayerType_Zova;
    static constexpr uint32 kMealTicketBits[] = {0x1, 0x3, 0x7, 0xF, 0x1F, 0x3F};
    static constexpr uint32 kMoney[] = {1000, 5000, 10000, 50000, 99999};
    if (index >= 1 && index <= 5) {
        if (index == 5 && slot->uPlayerType == kPlayerType_Devove) return;
        slot->uPlayerArmor = uint32(index + 1);
        slot->uArmorCollected |= 1u << index;
    } else if (index >= 6 && index <= 26) {
        slot->uSubWeaponCollected |= 1ull << (index - 6);
    } else if (index >= 27 && index <= 38) {
        // The king's campaign marks its levels through its own level table, which the
        // gameplay screen owns; its slot keeps the change to its hub and map bits here.
        if (zova) return;
        slot->uProgressFlags |= ((2ull << (index - 27)) - 1) << 1;
        if (index == 35) slot->uMapEncounterFlags |= 0x1;
    } else if (index == 40) {
        slot->uPlayerHealthUpgrade += 6;
        slot->uPlayerMagicUpgrade += 7;
        slot->uMealTicketCollected |= 0x3F;
        slot->uMealTicketTurnedIn |= 0x3F;
        for (uint32& gear : slot->rPlayerEquipmentCollected) gear = 1;
    } else if (index == 41) {
        slot->uArmorCollected |= 0x3F;
        slot->uSubWeaponCollected |= (1ull << 21) - 1;
    } else if (index == 42 || index == 43) {
        slot->uGameCompleteCount = 1;
        if (index == 43) ApplyCheatToSlot(slot, 40);
    } else if (index == 44) {
        slot->uSongScrollsCollected |= (1ull << 47) - 1;
    } else if (index >= 45 && index <= 48) {
        slot->uPlayerUpgrades |= 1u << (index - 45);
        slot->uPlayerUpgradesActive |= 1u << (index - 45);
    } else if (index >= 49 && index <= 51) {
        slot->uSubWeaponCollected |= 1ull << (21 + index - 49);
    } else if (index >= 52 && index <= 57) {
        slot->uPlayerHealthUpgrade += uint32(index - 51);
        slot->uMealTicketCollected |= kMealTicketBits[index - 52];
        slot->uMealTicketTurnedIn |= kMealTicketBits[index - 52];
    } else if (index >= 58 && index <= 64) {
        slot->uPlayerMagicUpgrade += uint32(index - 57);
    } else if (index >= 82 && index <= 86) {
        slot->uPlayerMoney = kMoney[index - 82];
    } else if (index == 95) {
        slot->uMapEncounterFlags = ~0u;
    } else if (index >= 193 && index <= 201) {
        if (zova && index <= 196) return;
        slot->uProgressSecretFlags |= 1ull << (index - 193);
        if (index == 199 || index == 201) slot->uKeyItemFlags |= 1u << (index - 199);
    }
}

void SessionManager::InstallSaveHooks() {
    SaveHooks& hooks = SaveHooks::Get();
    hooks.findCheat = [](uint32 nameHash) { return g_sessionManager.FindCheat(nameHash, false); };
    hooks.onSlotActivated = [](const SaveData&) {
        g_sessionManager.SetPlayersHero();
        g_sessionManager.ApplyCheatName();
        BodySwap::LoadFromSave();
    };
}
