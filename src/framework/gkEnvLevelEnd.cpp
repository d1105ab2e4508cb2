#include "framework/gkEnvLevelEnd.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "core/tbAssert.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/LevelProgressTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvMoneyBag.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbSpawnManager.h"

namespace {

bool IsStateBetween(int32 state, int32 first, int32 last) { return state >= first && state <= last; }

/// Session modifier flags the level end reads.
constexpr int32 kEndFlag_DemoMode = 233;
constexpr int32 kEndFlag_TimedRun = 266;
constexpr int32 kFlag_ClearSubWeapons = 152;
constexpr uint32 kEncounter_TowerOfEnd = 0xc0u;
constexpr uint32 kEncounter_Fenmok = 0x80u;
constexpr uint32 kReaperTowerMapNode = 6;
constexpr f64 kTimedRunPlayTime = 180.0;
/// The stage result's flag word: a card house won with the bonus, and one won without it.
constexpr uint32 kResultFlag_CardBonus = 0x2u;
constexpr uint32 kResultFlag_CardHouse = 0x4u;
/// The first card house's introduction is done (low byte of uDialogueFlags).
constexpr uint32 kDialogue_CardHouseIntro = 0x10u;
/// The player state of the king's house clear.
constexpr int32 kPlayerState_HouseClear = 135;
constexpr uint32 kWhiteWipeColour = 0xffb4e0fcu;
constexpr uint32 kWhiteColour = 0xffffffffu;
constexpr f32 kQuickRestartTime = 0.083333336f;
constexpr f32 kSlowExitHold = 0.13333334f;
constexpr int32 kDeathCountCap = 100;
/// From this word on a death restarts the level; the word then becomes the last.
constexpr int32 kMuseumRestartStage = 3;
constexpr int32 kMuseumFailedStage = 8;
constexpr int32 kGuestBikeDeaths = 4;
constexpr int32 kMaxStoredBags = 25;
/// Bags looked at before the stored ones are chosen; a bag beyond these is not seen.
constexpr uint32 kMaxLiveBags = 256;
constexpr f32 kBagLift = 0.8f;
/// The stage result's rows of level bits, and the half of a mask an encounter's row holds.
constexpr int32 kStageBits_Progress = 0, kStageBits_Secret = 1, kStageBits_Encounter = 2;
constexpr uint64 kLevelEndLow32 = 0xffffffffull;

/// A world's last levels and the encounter flag its balloon scene sets once played.
struct WorldFinaleScene {
    uint64 levels;
    uint32 seenFlag;
};
constexpr WorldFinaleScene kWorldFinaleScenes[] = {
    {0x640ull, 0x10000000u},
    {0x46000ull, 0x20000000u},
    {0x30000000ull | (1ull << 33), 0x40000000u},
};

bool IsBalloonState(int32 state) {
    return IsStateBetween(state, GAMESTATE_ZVK_BALLOON_PLAINS_MORNING, GAMESTATE_ZVK_BALLOON_TOWER);
}

/// The king table's record of a state: in the king campaign the card boss's encounter counts
/// as the airship.
const ZovaLevelRecord* FindKingRecord(int32 state) {
    if (g_saveSlot.uPlayerType == kPlayerType_Zova && state == GAMESTATE_ZVK_ENCOUNTER_GIGACARDIA) {
        state = GAMESTATE_ZVK_AIRSHIP;
    }
    return LevelProgressTable::FindZovaRecord(state);
}

/// One of a state change's two transitions (as tbGameFlow names them, in and out): its kind, how
/// long it runs and how long it holds.
struct LevelEndFade {
    int32 kind;
    f32 time, hold;
};

void ChangeWithTransitions(int32 state, const LevelEndFade& in, const LevelEndFade& out,
                           uint32 colour = tbGameFlowTransitionFade::kDefaultColor) {
    auto* first = new tbGameFlowTransitionFade(in.kind, in.time, in.hold);
    auto* second = new tbGameFlowTransitionFade(out.kind, out.time, out.hold);
    first->SetColor(colour);
    second->SetColor(colour);
    tbGameFlow::ChangeStateWithTransitions(state, first, second);
}

void ClearWorldChallengeByte() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetChallengeByte(false);
}

/// The campaign bits of a finished campaign, saved.
void RecordCampaignCleared(uint32 hero) {
    SaveRecord& record = SaveManager::GetSaveData();
    const uint32 bit = HeroTypeDefs::GetHeroDef(hero).m_campaignBit;
    record.uCampaignsCleared |= bit;
    if (g_saveSlot.uGameCompleteCount != 0) record.uGamePlusCampaignsCleared |= bit;
    g_saveManager.Save(true);
}

void ToEnding(uint32 hero) {
    if (hero == kPlayerType_Devove) {
        ChangeWithTransitions(GAMESTATE_CINEMA_ENDING_FLYBY_START, {kTransition_WipeLeftOpen, 1.0f, 0.0f},
                              {kTransition_WipeRightClose, 1.0f, 2.4f});
    } else {
        ChangeWithTransitions(GAMESTATE_CINEMA_ENDING_FLYBY_START, {kTransition_BlindsOpen, 2.0f, 0.0f},
                              {kTransition_BlindsClose, 4.0f, 2.4f});
    }
}

bool IsStatsOnlyState(int32 state) {
    return state == GAMESTATE_SEPIA_INTRO || state == GAMESTATE_SEPIA_DIZADI ||
           IsStateBetween(state, GAMESTATE_ZVK_WORLD1_RELIC_1, GAMESTATE_ZVK_WORLD1_RELIC_3) ||
           IsStateBetween(state, GAMESTATE_ZVK_WORLD2_RELIC_1, GAMESTATE_ZVK_WORLD2_RELIC_3) ||
           state == GAMESTATE_ZVK_WORLD3_RELIC_1;
}

/// A bag that a restart keeps.
struct KeptBag {
    int32 identifier;
    int32 value;
    int16 kind;
    tbVector3 position;
};

int32 AddSaturated(int32 a, int32 b) {
    const int64 sum = int64(a) + int64(b);
    return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : int32(sum));
}

/// Merges bags until `limit` are left: the two smallest bags of one owner become one, so no
/// money is lost when a level holds more bags than a restart keeps.
void MergeSmallestBags(std::vector<KeptBag>& bags, size_t limit) {
    while (bags.size() > limit) {
        size_t a = bags.size(), b = bags.size();
        int64 best = INT64_MAX;
        for (size_t i = 0; i < bags.size(); ++i) {
            for (size_t j = i + 1; j < bags.size(); ++j) {
                if (bags[i].identifier != bags[j].identifier) continue;
                const int64 sum = int64(bags[i].value) + int64(bags[j].value);
                if (sum < best) {
                    best = sum;
                    a = i;
                    b = j;
                }
            }
        }
        if (a == bags.size()) {
            // Every bag has an owner of its own: the two smallest merge whoever owns them.
            a = 0;
            b = 1;
            for (size_t i = 0; i < bags.size(); ++i) {
                if (bags[i].value < bags[a].value) a = i;
            }
            if (b == a) b = 0;
            for (size_t i = 0; i < bags.size(); ++i) {
                if (i != a && bags[i].value < bags[b].value) b = i;
            }
        }
        const size_t keep = bags[a].value >= bags[b].value ? a : b;
        const size_t drop = keep == a ? b : a;
        bags[keep].value = AddSaturated(bags[keep].value, bags[drop].value);
        bags.erase(bags.begin() + std::ptrdiff_t(drop));
    }
}

/// Marks the king table's level as done in the slot and in the stage result; true on the
/// level's first clear.
bool RecordKingProgress(const ZovaLevelRecord* row, bool markProgress, bool secret, StageResultRecord& result) {
    const uint64 mask = row ? row->mask : 0;
    const bool encounter = row && row->kind == ZovaLevelRecord::kKind_Encounter;
    uint64 before;
    if (encounter) {
        before = g_saveSlot.uMapEncounterFlags;
    } else {
        before = secret ? g_saveSlot.uProgressSecretFlags : g_saveSlot.uProgressFlags;
    }
    const bool firstClear = markProgress && (before & mask) == 0;
    if (mask == 0 || !markProgress) return firstClear;
    const uint64 after = before | mask;
    if (encounter) {
        g_saveSlot.uMapEncounterFlags = uint32(after);
    } else if (secret) {
        g_saveSlot.uProgressSecretFlags = after;
    } else {
        g_saveSlot.uProgressFlags = after;
    }
    if (after == before) return firstClear;
    if (encounter) {
        result.m_stageBits[kStageBits_Encounter] |= mask & kLevelEndLow32;
    } else {
        result.m_stageBits[secret ? kStageBits_Secret : kStageBits_Progress] |= mask;
    }
    return firstClear;
}

/// The first clear of each world's last levels also brings its balloon scene, until the scene
/// has played.
bool WorldFinaleSceneDue(uint64 mask) {
    const uint32 seen = g_saveSlot.uMapEncounterFlags;
    bool due = false;
    for (const WorldFinaleScene& finale : kWorldFinaleScenes) {
        if ((mask & finale.levels) && !(seen & finale.seenFlag)) due = true;
    }
    return due;
}

void LeaveCompletedLevel(int32 state, int32 next, uint32 hero, bool wipe) {
    if (state == GAMESTATE_ZVK_WORLD4_TOWER_4) {
        RecordCampaignCleared(hero);
        ClearWorldChallengeByte();
        if (hero == kPlayerType_Devove) {
            ChangeWithTransitions(GAMESTATE_CINEMA_ENDING_FLYBY_START, {kTransition_SidesOpen, 2.0f, 0.0f},
                                  {kTransition_SidesClose, 5.0f, 2.4f});
        } else if (hero == kPlayerType_Zova) {
            ChangeWithTransitions(GAMESTATE_CINEMA_ENDING_FLYBY_START, {kTransition_WipeRightOpen, 0.75f, 0.0f},
                                  {kTransition_WipeLeftClose, 0.75f, 0.0f});
        } else {
            ChangeWithTransitions(GAMESTATE_CINEMA_ENDING_FLYBY_START, {kTransition_BlindsOpen, 2.0f, 0.0f},
                                  {kTransition_BlindsClose, 4.0f, 2.4f});
        }
    } else if (wipe) {
        ChangeWithTransitions(next, {kTransition_BoxOpen, 0.75f, 0.0f}, {kTransition_BlindsClose, 2.0f, 1.0f});
    } else if (IsBalloonState(next)) {
        tbGameFlow::ChangeState(next, kTransition_WipeTopOpen, kTransition_WipeBottomClose, 1.0f, 1.5f, 1.0f);
    } else {
        tbGameFlow::ChangeState(next, kTransition_SidesOpen, kTransition_SidesClose, 1.0f, 1.5f, 1.0f);
    }
}

}  // namespace

uint64 gkEnvLevelEnd::GetLevelProgressMask(int32 state) {
    if (g_saveSlot.uPlayerType != kPlayerType_Zova) return LevelProgressTable::GetFixedMask(state);
    const ZovaLevelRecord* record = FindKingRecord(state);
    return (record && record->kind == ZovaLevelRecord::kKind_Progress) ? record->mask : 0;
}

uint64 gkEnvLevelEnd::GetCurrentLevelProgressMask() { return GetLevelProgressMask(gkEnv::GetCurrentState()); }

bool gkEnvLevelEnd::IsCurrentLevelCompleted() {
    const uint64 mask = GetCurrentLevelProgressMask();
    return mask != 0 && (g_saveSlot.uProgressFlags & mask) == mask;
}

bool gkEnvLevelEnd::IsStageCleared(int32 stage) {
    return stage >= 0 && stage < 64 && (g_saveSlot.uProgressFlags & (uint64(1) << stage)) != 0;
}

bool gkEnvLevelEnd::IsLevelCompleted(int32 state) {
    if (g_saveSlot.uGameCompleteCount != 0) return true;
    const uint64 mask = GetLevelProgressMask(state);
    return (g_saveSlot.uProgressFlags & mask) == mask;
}

void gkEnvLevelEnd::MarkLevelProgress(SaveData* slotRecord, int32 state) {
    const ZovaLevelRecord* record = FindKingRecord(state);
    if (!slotRecord || !record) return;
    if (record->kind == ZovaLevelRecord::kKind_Progress) {
        slotRecord->uProgressFlags |= record->mask;
        slotRecord->uProgressSecretFlags |= record->mask;
    } else {
        slotRecord->uMapEncounterFlags |= uint32(record->mask);
    }
}

void gkEnvLevelEnd::CompleteStage() {
    if (m_stageClearDone) return;
    const uint32 hero = g_saveSlot.uPlayerType;
    if (hero == kPlayerType_Zova) {
        CompleteLevel(true, false, true);
        return;
    }
    StageClearWay way;
    StageResultRecord& result = g_sessionManager.GetStageResult();
    if (m_env.m_mode == gkEnv::kMode_Encounter) {
        result.m_kind = StageResultRecord::kEncounterWon;
        way.normal = false;
    }
    if (m_env.m_mode == gkEnv::kMode_Challenge) {
        if (m_env.m_pChallengeManager) m_env.m_pChallengeManager->ShowClear();
        return;
    }
    const int32 state = gkEnv::GetCurrentState();
    if (m_env.m_mode == gkEnv::kMode_Stage) RecordStageProgress(state, hero, &way, result);
    if (state == GAMESTATE_ENCOUNTER_FENMOK_RUZEZE && hero == kPlayerType_Devove) {
        g_saveSlot.uMapEncounterFlags |= kEncounter_Fenmok;
        way.normal = true;
    }
    LeaveClearedStage(state, hero, way);
    m_stageClearDone = 1;
}

void gkEnvLevelEnd::RecordStageProgress(int32 state, uint32 hero, StageClearWay* way, StageResultRecord& result) {
    const uint64 mask = GetLevelProgressMask(state);
    uint64& progress = g_saveSlot.uProgressFlags;
    if (state == GAMESTATE_PLAINS && hero == kPlayerType_Devove) way->normal = false;
    if (state == GAMESTATE_TOWER_OF_END_1) {
        g_saveSlot.uMapEncounterFlags |= kEncounter_TowerOfEnd;
        if (hero == kPlayerType_Devedid && (progress & mask) != mask) g_saveSlot.uPreviousMapNode = kReaperTowerMapNode;
        way->normal = false;
    }
    if (state == GAMESTATE_TOWER_OF_END_3) way->normal = false;
    if (state == GAMESTATE_TOWER_OF_END_4) {
        way->normal = false;
        way->ending = true;
    }
    if (mask != 0 && (progress & mask) == mask) {
        // A replay: the map shows no new clear.
        if (hero == kPlayerType_Devedid) g_saveSlot.uMapActionState = 1;
        way->normal = false;
    } else {
        result.m_stageBits[0] |= mask;
    }
    progress |= mask;
    g_sessionManager.GetLevelState().m_stageMask = mask;
}

void gkEnvLevelEnd::LeaveClearedStage(int32 state, uint32 hero, const StageClearWay& way) {
    if (g_sessionManager.IsFlagSet(kEndFlag_DemoMode)) {
        const int32 target = (g_sessionManager.IsCoop() && hero == kPlayerType_Gorvin)
                                 ? GAMESTATE_MENU_STAGE_TALLY
                                 : (hero == kPlayerType_Devedid ? GAMESTATE_MENU_DEMOEND : GAMESTATE_MENU_HIGHSCORE);
        tbGameFlow::ChangeState(target, kTransition_SidesOpen, kTransition_SidesClose, -1.0f, -1.0f, 0.0f);
        return;
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(false);
    if (g_sessionManager.IsFlagSet(kEndFlag_TimedRun)) {
        StoreLevelState();
        ClearWorldChallengeByte();
        g_saveSlot.fPlayTime = kTimedRunPlayTime;
        ChangeWithTransitions(GAMESTATE_MENU_DEATHTALLY, {kTransition_BlindsOpen, 1.0f, 0.0f},
                              {kTransition_BlindsClose, 1.0f, 0.0f});
    } else if (way.ending) {
        RecordCampaignCleared(hero);
        ClearWorldChallengeByte();
        ToEnding(hero);
    } else if (way.normal) {
        ClearWorldChallengeByte();
        int32 next = g_sessionManager.GetNextStateAfterStage(false);
        if (hero == kPlayerType_Devedid) g_saveManager.Save(true);
        if (state == GAMESTATE_SEPIA_DIZADI) {
            ExitWithWhiteWipe();
        } else {
            if (hero == kPlayerType_Devove && state != GAMESTATE_ALCHEMY_LAB) next = GAMESTATE_VILLAGE;
            if (hero == kPlayerType_Gorvin) next = GAMESTATE_DREAM_SEQUENCE;
            ChangeWithTransitions(next, {kTransition_BlindsOpen, 2.0f, 0.0f}, {kTransition_BlindsClose, 3.0f, 1.0f});
        }
    } else {
        if (hero == kPlayerType_Devedid) g_saveManager.Save(true);
        const bool eventOrEncounter = m_env.m_mode == gkEnv::kMode_Event || m_env.m_mode == gkEnv::kMode_Encounter;
        ChangeWithTransitions(g_sessionManager.GetNextStateAfterStage(eventOrEncounter),
                              {kTransition_BoxOpen, 0.75f, 0.0f}, {kTransition_BlindsClose, 2.0f, 1.0f});
    }
}

void gkEnvLevelEnd::CompleteLevel(bool markProgress, bool secret, bool wipe) {
    if (m_completionLock) return;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(false);
    StageResultRecord& result = g_sessionManager.GetStageResult();
    if (m_env.m_mode == gkEnv::kMode_Encounter) result.m_kind = StageResultRecord::kEncounterWon;
    if (m_env.m_mode == gkEnv::kMode_Challenge) {
        if (m_env.m_pChallengeManager) m_env.m_pChallengeManager->ShowClear();
        return;
    }
    const uint32 hero = g_saveSlot.uPlayerType;
    if (g_sessionManager.IsFlagSet(kEndFlag_DemoMode)) {
        tbGameFlow::ChangeState(hero == kPlayerType_Zova ? GAMESTATE_MENU_HIGHSCORE : GAMESTATE_MENU_DEMOEND,
                                kTransition_SidesOpen, kTransition_SidesClose, -1.0f, -1.0f, 0.0f);
        return;
    }

    const int32 state = gkEnv::GetCurrentState();
    const ZovaLevelRecord* row = FindKingRecord(state);
    const uint64 mask = row ? row->mask : 0;
    bool firstClear = RecordKingProgress(row, markProgress, secret, result);
    g_sessionManager.GetLevelState().m_stageMask = mask;

    const bool eventOrEncounter = m_env.m_mode == gkEnv::kMode_Event || m_env.m_mode == gkEnv::kMode_Encounter;
    int32 next = g_sessionManager.GetNextStateAfterStage(eventOrEncounter);
    bool scene = row && row->sceneAfterFirstClear != 0;
    if (firstClear && row && row->kind == ZovaLevelRecord::kKind_Progress && WorldFinaleSceneDue(mask)) scene = true;
    ApplyHouseClear(state, &firstClear, &scene, result);
    const bool introPending =
        state == GAMESTATE_ZVK_WORLD1_CARD_1 && (g_saveSlot.uDialogueFlags & kDialogue_CardHouseIntro) == 0;
    if (introPending || (firstClear && scene)) next = row ? row->next : GAMESTATE_ZVK_BALLOON_PLAINS;
    LeaveCompletedLevel(state, next, hero, wipe);
}

void gkEnvLevelEnd::ApplyHouseClear(int32 state, bool* firstClear, bool* scene, StageResultRecord& result) const {
    if (state == GAMESTATE_ZVK_HOUSE) {
        gkEnvPlayer* first = m_env.m_pPlayer[0];
        if (first && (first->IsHoldingFlaggedObject() || first->GetPlayerState() == kPlayerState_HouseClear)) {
            *firstClear = true;
        } else {
            *scene = false;
        }
    }
    if (m_kingBonus) *scene = true;
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (hooks.isCardHouseLevel && hooks.isCardHouseLevel(state)) {
        if (m_kingBonus) {
            if (state != GAMESTATE_ZVK_WORLD1_CARD_1) *firstClear = true;
            result.m_flags |= kResultFlag_CardBonus;
        } else if (state != GAMESTATE_ZVK_WORLD1_CARD_1) {
            result.m_flags |= kResultFlag_CardHouse;
        }
    }
}

void gkEnvLevelEnd::ExitLevel(int32 state, bool carry, bool instant, bool slow) {
    for (int32 i = 0; i < m_env.m_activeCount && i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* player = m_env.m_activePlayers[i];
        if (!player) continue;
        PlayerStageRecord record;
        g_sessionManager.CopyPlayerRecord(&record, 0);
        player->WriteCarriedValues(record, carry);
        g_sessionManager.SetPlayerRecord(record, i);
    }
    g_sessionManager.SetCheckpointWord(gkEnv::kEntry_LevelExit);
    if (instant) {
        tbGameFlow::ChangeState(state, kTransition_FadeOpen, kTransition_FadeClose, -1.0f, -1.0f, 0.0f);
    } else if (slow) {
        tbGameFlow::ChangeState(state, kTransition_SidesOpen, kTransition_SidesClose, 1.0f, 1.0f, kSlowExitHold);
    } else {
        tbGameFlow::ChangeState(state, kTransition_BoxOpen, kTransition_BoxClose, -1.0f, -1.0f, 0.0f);
    }
}

bool gkEnvLevelEnd::ExitLevelTo(const gkLevelExit& exit) {
    if (tbGameFlow::IsChangingState()) {
        tbLog("gkEnv: the level is already being left; a second exit toward state %d is ignored\n", exit.state);
        return false;
    }
    if (exit.state == gkLevelExit::kCompleteLevel) {
        CompleteLevel(true, exit.secret, exit.wipe);
    } else {
        ExitLevel(exit.state, true, false, false);
    }
    return true;
}

void gkEnvLevelEnd::OnLevelExit() {
    if (m_levelExitDone) return;
    m_levelExitDone = 1;
    if (m_env.m_mode == gkEnv::kMode_Stage) {
        g_sessionManager.EvaluateStageEnd();
        if (g_sessionManager.IsFlagSet(kFlag_ClearSubWeapons)) g_saveSlot.uSubWeaponCollected = 0;
    } else if (IsStatsOnlyState(gkEnv::GetCurrentState())) {
        g_sessionManager.RecordStageStats();
    }
    if (m_env.m_mode != gkEnv::kMode_Challenge) g_sessionManager.RequestInterlude(1, m_env.GetRoomKey(false));
}

void gkEnvLevelEnd::RestartLevel(bool quick) {
    g_sessionManager.SetCheckpointWord(gkEnv::kEntry_Restart);
    const f32 time = quick ? kQuickRestartTime : -1.0f;
    tbGameFlow::ChangeState(gkEnv::GetCurrentState(), kTransition_FadeOpen, kTransition_FadeClose, time, time, 0.0f);
    StoreLevelState();
}

void gkEnvLevelEnd::RequestRestart() {
    if (m_restartRequest == kRestart_None) m_restartRequest = kRestart_Pending;
}

void gkEnvLevelEnd::UpdateRestartRequest() {
    if (m_restartRequest != kRestart_Pending) return;
    m_restartRequest = kRestart_Done;
    if (!tbGameFlow::IsChangingState()) {
        RestartLevel(false);
        return;
    }
    g_sessionManager.SetCheckpointWord(gkEnv::kEntry_Restart);
    StoreLevelState();
}

void gkEnvLevelEnd::OnLastPlayerDied(bool quick) {
    g_saveSlot.uPlayerHealthSpecial = 0;
    // The record's stage word and count are the room of the last deaths and how many there were.
    PlayerStageRecord& record = g_sessionManager.GetPlayerRecord(0);
    const int32 room = m_env.GetRoomKey(false);
    if (room != record.m_stageWord) {
        record.m_stageWord = room;
        record.m_stageCount = 1;
    } else if (record.m_stageCount <= kDeathCountCap) {
        ++record.m_stageCount;
    }
    record.m_conditions[9] = true;
    if (m_respawnKind) g_sessionManager.SetCheckpointWord(gkEnv::kEntry_Restart);
    StoreLevelState();

    const int32 state = gkEnv::GetCurrentState();
    if (g_sessionManager.GetMuseumStage() >= kMuseumRestartStage) {
        g_sessionManager.SetMuseumStage(kMuseumFailedStage);
        tbGameFlow::ChangeState(state, kTransition_BoxOpen, kTransition_BoxClose, -1.0f, -1.0f, 0.0f);
        return;
    }
    if (state == GAMESTATE_ENCOUNTER_BR && g_sessionManager.GetGuestDeathWord() == 1 &&
        record.m_stageCount >= kGuestBikeDeaths) {
        record.m_stageCount = 0;
        tbGameFlow::ChangeState(GAMESTATE_BR_GROUND, kTransition_BoxOpen, kTransition_BoxClose, -1.0f, -1.0f, 0.0f);
        return;
    }
    tbGameFlow::ChangeState(GAMESTATE_MENU_DEATHTALLY, kTransition_Cut, quick ? 2 : 12, -1.0f, -1.0f, 0.0f);
}

void gkEnvLevelEnd::StoreLevelState() {
    const tbList& points = m_env.m_pSpawnManager->GetSpawnPoints();
    const int32 count = points.GetSize();
    gkEnv::StoredSpawnState* states =
        count > 0 ? static_cast<gkEnv::StoredSpawnState*>(std::malloc(sizeof(gkEnv::StoredSpawnState) * size_t(count)))
                  : nullptr;
    if (count > 0 && !states) tbLog("gkEnv: no memory to keep the state of %d spawn points\n", count);
    int32 stored = 0;
    for (tbListNode* node = points.GetHead(); node && states && stored < count; node = node->GetNext(), ++stored) {
        const tbSpawnPoint* point = node->Get<tbSpawnPoint>();
        gkEnv::StoredSpawnState& s = states[stored];
        s.index = uint16(stored);
        s.flag = point->GetFlag() ? 1 : 0;
        s.values[0] = point->GetKeptValue(0);
        s.values[1] = point->GetKeptValue(1);
    }
    g_sessionManager.SetRestartBuffer(states, stored * int32(sizeof(gkEnv::StoredSpawnState)));
    g_sessionManager.SetPendingReturnState(gkEnv::GetCurrentState());

    StoreMoneyBags();

    if (!m_env.m_checkpointByte) return;
    g_sessionManager.ClearRestartData();
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    int32 recorded = 0;
    for (tbListNode* node = points.GetHead(); node; node = node->GetNext()) {
        const tbSpawnPoint* point = node->Get<tbSpawnPoint>();
        if (point->GetType() != uint32(gkEnv::kTorchType) || point->GetPersistMode() == gkEnv::kPersist_Gone) continue;
        if (recorded >= SessionManager::kCheckpointTableSize) {
            // The session keeps ten checkpoints; the level's later torches start unlit.
            tbLog("gkEnv: the level has more than %d checkpoint torches; the later ones are not kept\n",
                  SessionManager::kCheckpointTableSize);
            break;
        }
        if (!hooks.storeCheckpointRecord) break;
        hooks.storeCheckpointRecord(point, recorded++);
    }
    g_sessionManager.SetCheckpointCount(recorded);
    g_sessionManager.SetRestartFlag(recorded > 0);
}

void gkEnvLevelEnd::StoreMoneyBags() {
    std::vector<KeptBag> bags;
    tbActor* actors[kMaxLiveBags];
    const uint32 found = m_env.FindActorsByType(kMaxLiveBags, actors, gkEnv::kMoneyBagType);
    for (uint32 i = 0; i < found; ++i) {
        const gkEnvMoneyBag* bag = dynamic_cast<const gkEnvMoneyBag*>(actors[i]);
        if (!bag || bag->IsTaken()) continue;
        bool kept = bag->GetIdentifier() == 0;
        for (int32 p = 0; p < gkEnv::kPlayerMax && !kept; ++p) {
            for (const tbActor* attachment : m_env.m_attachments[p])
                kept = kept || (attachment && bag->BelongsTo(attachment));
        }
        if (!kept) continue;
        tbVector3 position = actors[i]->GetPosition();
        if (!bag->IsOnGround()) position.y -= kBagLift;
        bags.push_back({bag->GetIdentifier(), bag->GetValue(), int16(bag->GetKind()), position});
    }
    if (g_sessionManager.IsCoop()) {
        // Bags that wait in their spawn points were kept by the last restart already.
        for (tbListNode* node = m_env.m_pSpawnManager->GetSpawnPoints().GetHead(); node; node = node->GetNext()) {
            const tbSpawnPoint* point = node->Get<tbSpawnPoint>();
            if (point->GetType() != uint32(gkEnv::kMoneyBagType) || point->IsSpawned() || point->IsRemoved()) continue;
            const tbVector3& creation = point->GetCreationVector();
            bags.push_back({int32(point->GetKeptValue(1)), int32(creation.x), int16(creation.y), point->GetPosition()});
        }
    }
    MergeSmallestBags(bags, size_t(kMaxStoredBags));
    gkEnv::StoredMoneyBag* records =
        bags.empty() ? nullptr
                     : static_cast<gkEnv::StoredMoneyBag*>(std::malloc(sizeof(gkEnv::StoredMoneyBag) * bags.size()));
    if (!bags.empty() && !records) tbLog("gkEnv: no memory to keep %zu money bags\n", bags.size());
    const int32 count = records ? int32(bags.size()) : 0;
    for (int32 i = 0; i < count; ++i) {
        const KeptBag& bag = bags[size_t(i)];
        records[i] = gkEnv::StoredMoneyBag{bag.identifier, bag.value,      bag.kind, bag.position.x,
                                           bag.position.y, bag.position.z, {0, 0}};
    }
    g_sessionManager.SetRestartBuffer2(records, count * int32(sizeof(gkEnv::StoredMoneyBag)));
}

void gkEnvLevelEnd::SetBossReward(int32 value, bool onlyFirst) {
    if (onlyFirst && IsCurrentLevelCompleted()) value = 0;
    g_sessionManager.GetLevelState().m_bossReward = value;
}

void gkEnvLevelEnd::ExitWithWhiteWipe() {
    ChangeWithTransitions(g_sessionManager.GetNextStateAfterStage(false), {kTransition_RandomBlindsOpen, 2.0f, 0.0f},
                          {kTransition_RandomBlindsClose, 3.0f, 1.0f}, kWhiteWipeColour);
}

void gkEnvLevelEnd::LeaveWithSepiaFade() {
    ChangeWithTransitions(g_sessionManager.GetNextStateAfterStage(false), {kTransition_RandomBlindsOpen, 2.0f, 0.0f},
                          {kTransition_RandomBlindsClose, 3.0f, 0.0f}, kWhiteWipeColour);
}

void gkEnvLevelEnd::ExitToZovaScene(bool toGlade) {
    ChangeWithTransitions(toGlade ? GAMESTATE_ZVK_WORLD3_FAIRY_GLADE : GAMESTATE_ZVK_HOUSE,
                          {kTransition_RandomBlindsOpen, toGlade ? 2.0f : 4.0f, 0.0f},
                          {kTransition_RandomBlindsClose, 4.0f, 0.0f}, kWhiteColour);
}

bool gkEnvLevelEnd::AreAllCheckpointsBroken() const {
    tbSpawnPoint* torches[gkEnv::kMaxTorches] = {};
    const int32 count = m_env.m_pSpawnManager->FindSpawnPointsOfType(torches, gkEnv::kMaxTorches, gkEnv::kTorchType);
    for (int32 i = 0; i < count; ++i) {
        const tbSpawnPoint* torch = torches[i];
        if (torch->GetKeptValue(0) >= 0.0f && torch->GetPersistMode() != gkEnv::kPersist_Gone &&
            !torch->GetPropertyBool("UNBREAKABLE")) {
            return false;
        }
    }
    return count > 0;
}

bool gkEnvLevelEnd::AreAllCheckpointsBrokenNow() { return g_currentEnv && g_currentEnv->AreAllCheckpointsBroken(); }

void gkEnvLevelEnd::SetGuestCheckpointCount(int32 count) {
    m_env.m_checkpointByte = 0;
    CheckpointRecord& checkpoint = g_sessionManager.RefCheckpoint();
    checkpoint.m_order = count;
    checkpoint.m_word = count;
    for (int32 i = 0; i < count && i < SessionManager::kCheckpointTableSize; ++i)
        g_sessionManager.RefGuestCheckpoint(i) = 1;
}
