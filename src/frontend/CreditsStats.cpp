#include "frontend/CreditsStats.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/ItemDefines.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SubWeaponUtil.h"
#include "framework/TextFormat.h"
#include "framework/ZovaDefines.h"
#include "frontend/CreditsEnv.h"
#include "maps/LevelMapEnv.h"
#include "maps/LevelMapZova.h"
#include "menus/TextColorCycle.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStoryRecord.h"
#include "versus/BattleUnlocks.h"

namespace {

constexpr uint32 kCreditsStatsHero_Devedid = 2;
constexpr uint32 kCreditsStatsHero_Zova = 3;
constexpr uint32 kAlign_Left = 17;
constexpr uint32 kAlign_Right = 18;
constexpr uint32 kAlign_Centre = 20;
constexpr uint32 kAlign_NameCell = 81;
constexpr uint32 kAlign_MapHeader = 84;
constexpr f32 kCreditsStatsLine = 1.6f;
constexpr f32 kNameX = -18.0f;
constexpr f32 kDeathsX = 2.0f;
constexpr f32 kHaulX = 11.0f;
constexpr f32 kTimeX = 18.0f;
constexpr f32 kNameBox = 12.0f;
constexpr f32 kNameBoxChinese = 14.0f;
constexpr f32 kMapHeaderBox = 25.0f;
constexpr int32 kTextBuffer = 512;
constexpr int32 kStat_Haul = 1;
constexpr int32 kStat_Deaths = 2;
constexpr int32 kStat_CardsWon = 6;
constexpr int32 kStat_CardsLost = 10;
constexpr int32 kStat_CardsDrawn = 11;
constexpr int32 kStat_CurioFirst = 14;
constexpr int32 kStat_CurioLast = 26;
constexpr int32 kAbility_Crowned = 223;
constexpr f64 kLongestTime = 1.0e9;

constexpr int32 kZovaMapHeaders[] = {0, 12, 27, 38};
constexpr int32 kZovaNeverListed[] = {11, 26, 37, 42, 43};
constexpr int32 kZovaLastCounted = 44;
constexpr const char* kZovaMapTitles[] = {"zova_map1_title", "zova_map2_title", "zova_map3_title", "zova_map4_title"};
constexpr uint64 kCreditsStatsCheckpointStages = 0x7FEu;
constexpr uint64 kCreditsStatsCheckpointStagesDevedid = 0x3FEu;

constexpr const char* kFairySpeakers[] = {
    "Fairy_GorK",
    "Fairy_DvK",
    "Fairy_DdvK",
    "Fairy_ZVK",
    "Fairy_E",
    "Fairy_DzK",
    "Fairy_FNK",
    "Fairy_KbK",
    "Fairy_SFK",
    "Fairy_WmK",
    "Fairy_PbK",
    "Fairy_RzK",
    "Fairy_Radar",
    "Fairy_Ririr",
    "Fairy_Hat",
    "Fairy_Bolt",
    "Fairy_FairyGrandma",
    "Fairy_lumben",
    "Fairy_punGuy",
    "Fairy_vevavuzuZova",
    "Fairy_vevavuzuGuy",
    "Fairy_Zidev",
    "Fairy_clergy",
    "Fairy_Vova",
    "Fairy_doroDoduzuMom",
    "Fairy_ZovaVuvavaruv",
    "Fairy_airshipHelmsman",
    "Fairy_bard",
    "Fairy_fishHead",
    "Fairy_zvk_A",
    "Fairy_PropellerRat",
    "Fairy_Enchroacher",
    "Fairy_Bumkel",
    "Fairy_Hawfel",
    "Fairy_zerodivoz",
};
static_assert(TB_ARRAY_SIZE(kFairySpeakers) == CreditsStats::kFairyLast - CreditsStats::kFairyFirst + 1,
              "a speaker per fairy kind");

constexpr int32 kArcadeRewards[CreditsStats::kArcadeRewardCount] = {36, 4,  7, 50, 3,  45, 2,  1, 39, 37,
                                                                    0,  42, 9, 38, 11, 8,  10, 6, 14, 49};

constexpr int32 kArcadeRewardNoLifeLost = 5;
constexpr int32 kArcadeRewardHard = 47;

bool CreditsStatsIsChinese(int32 language) {
    return language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional;
}

const char* Text(const CreditsEnv& env, const char* key) {
    const char* text = env.GetStrings().IsLoaded() ? env.GetStrings().GetString(key) : nullptr;
    return text ? text : key;
}

/// Stage `s`'s name as its level map names it: the king's by its stage bit, the others' by the
/// stage's row; blank for a stage no map names.
const char* StageName(const CreditsEnv& env, int32 s, bool king) {
    const uint64 bit = uint64(1) << s;
    const char* key =
        king ? LevelMapZova::GetStageNameKey(uint32(bit), uint32(bit >> 32)) : LevelMapEnv::GetStageNameKey(s + 1);
    return key && key[0] ? Text(env, key) : " ";
}

tbVector3 At(const tbVector3& cursor, f32 dx) { return tbVector3(cursor.x + dx, cursor.y, cursor.z); }

tbTextComponent* Cell(CreditsEnv& env, const char* text, uint32 colour, uint32 flags, const tbVector3& at,
                      f32 box = 0.0f) {
    return env.AddRollText(text, colour, flags, at, 0.0f, box);
}

tbTextComponent* Formatted(CreditsEnv& env, const char* format, std::initializer_list<TextFormat::Arg> args,
                           uint32 colour, uint32 flags, const tbVector3& at) {
    char buffer[kTextBuffer];
    TextFormat::Format(buffer, sizeof(buffer), format, args);
    return Cell(env, buffer, colour, flags, at);
}

/// A boxed name: laid out at once, so the caller can see whether it wraps.
bool NameCell(CreditsEnv& env, const char* text, uint32 colour, uint32 flags, const tbVector3& at, f32 box) {
    tbTextComponent* t = Cell(env, text, colour, flags, at, box);
    t->Update(0.0f);
    return t->GetLineCount() > 1;
}

}  // namespace

int32 CreditsStats::GetMapHeader(int32 position) {
    for (int32 m = 0; m < int32(TB_ARRAY_SIZE(kZovaMapHeaders)); ++m) {
        if (kZovaMapHeaders[m] == position) return m;
    }
    return -1;
}

void CreditsStats::FormatStageTime(f64 seconds, char* out, size_t size) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    if (seconds > kLongestTime) seconds = kLongestTime;
    int64 hours = int64(seconds / 3600.0);
    if (hours > 999) hours = 999;
    const int32 minutes = int32(int64(seconds / 60.0) % 60);
    const int32 secs = int32(int64(seconds) % 60);
    std::snprintf(out, size, "%i:%02i:%02i", int32(hours), minutes, secs);
}

void CreditsStats::FormatArcadeTime(f64 seconds, char* out, size_t size) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    if (seconds > kLongestTime) seconds = kLongestTime;
    int64 minutes = int64(seconds / 60.0);
    if (minutes > 999) minutes = 999;
    const int32 secs = int32(int64(seconds) % 60);
    const int32 hundredths = int32(int64(seconds * 100.0) % 100);
    std::snprintf(out, size, "%i:%02i:%02i", int32(minutes), secs, hundredths);
}

int32 CreditsStats::GetStageOrder(uint32 heroType, int32* order) {
    if (heroType == kCreditsStatsHero_Zova) {
        for (int32 k = 0; k < kZovaStages; ++k) order[k] = k;
        for (int32 s : kZovaNeverListed) order[s] = kNoStage;
        return kZovaStages;
    }
    for (int32 k = 0; k < kCampaignStages; ++k) order[k] = k;
    order[2] = 7;
    order[7] = 2;
    if (heroType == kCreditsStatsHero_Devedid) {
        order[9] = 10;
        order[10] = 12;
        order[11] = 9;
        order[12] = 11;
    } else {
        order[12] = kNoStage;
    }
    return kCampaignStages;
}

bool CreditsStats::IsZovaStageListed(const SaveData& slot, int32 stage) {
    if (stage < 0 || stage >= kZovaStages) return false;
    for (int32 s : kZovaNeverListed) {
        if (s == stage) return false;
    }
    const uint64 bit = uint64(1) << stage;
    return ((slot.uProgressFlags | slot.uProgressSecretFlags) & bit) != 0;
}

uint32 CreditsStats::CountZovaUncleared(const SaveData& slot) {
    uint32 count = 0;
    for (int32 s = 0; s < kZovaLastCounted; ++s) {
        bool never = false;
        for (int32 n : kZovaNeverListed) never = never || n == s;
        if (!never && !IsZovaStageListed(slot, s)) ++count;
    }
    return count;
}

int32 CreditsStats::GetFavoriteCurio(const SaveData& slot) {
    int32 best = -1;
    uint32 bestValue = 0;
    for (int32 e = kStat_CurioFirst; e <= kStat_CurioLast; ++e) {
        if (slot.rStats[e] > bestValue) {
            bestValue = slot.rStats[e];
            best = e;
        }
    }
    return best < 0 ? -1 : best - 1;
}

const char* CreditsStats::GetFairySpeakerKey(uint32 fairy) {
    if (fairy < kFairyFirst || fairy > kFairyLast) return nullptr;
    return kFairySpeakers[fairy - kFairyFirst];
}

int32 CreditsStats::GetArcadeReward(int32 character) {
    return character >= 0 && character < kArcadeRewardCount ? kArcadeRewards[character] : -1;
}

bool CreditsStats::GiveArcadeRewards(SaveRecord& record, int32 character, int32 difficulty, f32 totalSeconds,
                                     bool attemptLost) {
    if (character < 0 || character >= kArcadeRewardCount || difficulty < 0 ||
        difficulty >= BattleStoryRecord::kDifficultyCount) {
        tbLog("CreditsStats: an arcade run of fighter %d at difficulty %d gives no reward\n", character, difficulty);
        return false;
    }
    uint32* cleared[BattleStoryRecord::kDifficultyCount] = {&record.uBattleArcadeCharsClearedEasy,
                                                            &record.uBattleArcadeCharsClearedMedium,
                                                            &record.uBattleArcadeCharsClearedHard};
    *cleared[difficulty] |= 1u << character;
    f32& best = record.uBattleArcadeBestTimes[character];
    if (std::isfinite(totalSeconds) && totalSeconds >= 0.0f && (best == 0.0f || totalSeconds < best))
        best = totalSeconds;
    BattleUnlocks::Unlock(kArcadeRewards[character], true);
    // A run that never lost a life earns one more; the hardest difficulty another.
    if (!attemptLost) BattleUnlocks::Unlock(kArcadeRewardNoLifeLost, true);
    if (difficulty == BattleSettings::kStory_Hard) BattleUnlocks::Unlock(kArcadeRewardHard, true);
    return true;
}

void CreditsStats::BuildBattleStats(CreditsEnv& env, tbVector3* cursor) {
    tbVector3& c = *cursor;
    const int32 language = env.GetLanguage();
    Formatted(env, "%s", {Text(env, "credits_stats_title_bm")}, env.GetTitleColor(), kAlign_Centre, At(c, 0.0f));
    c.y -= kCreditsStatsLine;
    Cell(env, Text(env, "credits_stats_stage"), kHeaderColor, kAlign_Left, At(c, kNameX));
    Cell(env, Text(env, "credits_stats_deaths"), kHeaderColor, kAlign_Right, At(c, kDeathsX));
    Cell(env, Text(env, "credits_stats_kos"), kHeaderColor, kAlign_Right, At(c, kHaulX));
    Cell(env, Text(env, "credits_stats_time"), kHeaderColor, kAlign_Right, At(c, kTimeX));
    c.y -= 3.2f;
    const f32 lift = language == kLanguage_Korean ? -0.2f : (CreditsStatsIsChinese(language) ? -0.5f : 0.0f);
    uint64 deaths = 0, kos = 0;
    char time[32];
    for (int32 i = 0; i < BattleStoryRecord::kStageCount; ++i) {
        const BattleStoryRecord::Stage& stage = *BattleStoryRecord::GetStage(i);
        const uint32 colour = (i % 2) == 0 ? kWhite : kAlternateColor;
        const char* name = nullptr;
        if (stage.opponent < 0) {
            name = Text(env, i == BattleStoryRecord::kBossStage ? "battle_arcade_finalBoss" : "battle_mode_targets");
        } else {
            name = BattleSettings::GetCharacterName(stage.opponent);
            if (!name) name = " ";
        }
        const bool wraps = NameCell(env, name, colour, kAlign_NameCell, At(c, kNameX), kNameBox);
        if (stage.opponent < 0 && i == BattleStoryRecord::kBossStage) {
            env.AddRollAnim("menus/deathTally.anb", "boss", tbVector3(c.x - 19.8f, c.y + lift - 1.0f, c.z), 0.0f);
        } else if (stage.opponent < 0) {
            env.AddRollAnim("battle/headTarget.anb", "idle", tbVector3(c.x - 19.0f, c.y + lift - 0.4f, c.z), 0.0f);
        }
        Formatted(env, "%u", {stage.deaths}, colour, kAlign_Right, At(c, kDeathsX));
        Formatted(env, "%u", {stage.kos}, colour, kAlign_Right, At(c, kHaulX));
        FormatArcadeTime(stage.seconds, time, sizeof(time));
        Cell(env, time, colour, kAlign_Right, At(c, kTimeX));
        deaths += stage.deaths;
        kos += stage.kos;
        c.y -= kCreditsStatsLine;
        if (wraps) c.y -= kCreditsStatsLine;
    }
    c.y -= 3.2f;
    Formatted(env, Text(env, "credits_stats_totaldeaths"), {deaths}, kWhite, kAlign_Centre, At(c, 0.0f));
    c.y -= 3.2f;
    Formatted(env, Text(env, "credits_stats_totalkos"), {kos}, kWhite, kAlign_Centre, At(c, 0.0f));
    c.y -= 3.2f;
    FormatArcadeTime(BattleStoryRecord::GetTotalSeconds(), time, sizeof(time));
    Formatted(env, Text(env, "credits_stats_totaltime"), {time}, kWhite, kAlign_Centre, At(c, 0.0f));
    c.y -= 3.2f;
}

void CreditsStats::BuildCampaignStats(CreditsEnv& env, tbVector3* cursor) {
    tbVector3& c = *cursor;
    const SaveData& slot = g_saveSlot;
    const uint32 t = slot.uPlayerType;
    const bool king = t == kCreditsStatsHero_Zova;

    AddCampaignHeading(env, c, t, king);
    AddStageRows(env, c, t, king);
    if (king) {
        const uint32 uncleared = CountZovaUncleared(slot);
        if (uncleared > 0) {
            Formatted(env, Text(env, "credits_stats_uncleared_stages"), {uncleared}, kAlternateColor, kAlign_Centre,
                      At(c, 0.0f));
            c.y -= 4.8f;
        }
    }

    if (t == kCreditsStatsHero_Devedid) AddFavoriteCurio(env, c);
    if (king) AddCardsAndFairy(env, c);
    AddCampaignTotals(env, c, king);
}

void CreditsStats::AddCampaignHeading(CreditsEnv& env, tbVector3& c, uint32 t, bool king) {
    const SaveData& slot = g_saveSlot;
    const char* titleKey = t == kCreditsStatsHero_Devedid ? "credits_stats_title_ddvk"
                                                          : (king ? "credits_stats_title_zvk" : "credits_stats_title");
    Formatted(env, slot.uGameCompleteCount > 0 ? "%s +" : "%s", {Text(env, titleKey)}, env.GetTitleColor(),
              kAlign_Centre, At(c, 0.0f));
    c.y -= kCreditsStatsLine;
    Cell(env, Text(env, "credits_stats_stage"), kHeaderColor, kAlign_Left, At(c, kNameX));
    Cell(env, Text(env, "credits_stats_deaths"), kHeaderColor, kAlign_Right, At(c, kDeathsX));
    Cell(env, Text(env, "credits_stats_haul"), kHeaderColor, kAlign_Right, At(c, kHaulX));
    Cell(env, Text(env, "credits_stats_time"), kHeaderColor, kAlign_Right, At(c, kTimeX));
    c.y -= 3.2f;
}

// One row a stage: its name, deaths, haul and time; the king's list is broken by map headers and
// the other heroes' rows mark the stages whose checkpoints were all broken.
void CreditsStats::AddStageRows(CreditsEnv& env, tbVector3& c, uint32 t, bool king) {
    const SaveData& slot = g_saveSlot;
    const int32 language = env.GetLanguage();
    int32 order[kMaxStages];
    const int32 positions = GetStageOrder(t, order);
    const f32 nameBox = CreditsStatsIsChinese(language) ? kNameBoxChinese : kNameBox;
    const f32 lift = language == kLanguage_Korean ? -0.2f : (CreditsStatsIsChinese(language) ? -0.4f : 0.0f);
    const uint64 checkpointStages =
        t == kCreditsStatsHero_Devedid ? kCreditsStatsCheckpointStagesDevedid : kCreditsStatsCheckpointStages;
    int32 listed = 0;
    char time[32];
    for (int32 k = 0; k < positions; ++k) {
        const int32 header = king ? GetMapHeader(k) : -1;
        if (header >= 0) {
            if (header > 0) c.y -= kCreditsStatsLine;
            const bool wraps = NameCell(env, Text(env, kZovaMapTitles[header]), kHeaderColor, kAlign_MapHeader,
                                        At(c, 0.0f), kMapHeaderBox);
            c.y -= kCreditsStatsLine;
            if (wraps) c.y -= kCreditsStatsLine;
        }
        const int32 s = order[k];
        if (s == kNoStage) continue;
        if (king && !IsZovaStageListed(slot, s)) continue;
        const uint32 colour = (listed++ % 2) == 0 ? kWhite : kAlternateColor;
        const bool wraps = NameCell(env, StageName(env, s, king), colour, kAlign_NameCell, At(c, kNameX), nameBox);
        if (!king) {
            tbAnimComponent* mark = env.AddRollAnim("menus/deathTally.anb", "destroyedSmall",
                                                    tbVector3(c.x - 19.8f, c.y + lift - 1.1f, c.z), 0.0f);
            const uint64 bit = uint64(1) << s;
            const bool shown = (slot.uCheckPointBreakAll & bit) != 0 ||
                               (slot.uCheckPointBreakAll != 0 && (checkpointStages & bit) == 0);
            if (mark) mark->SetVisible(shown);
        }
        Formatted(env, "%u", {slot.rStageDeaths[s]}, colour, kAlign_Right, At(c, kDeathsX));
        Formatted(env, "%u", {slot.rStageMoney[s]}, colour, kAlign_Right, At(c, kHaulX));
        FormatStageTime(slot.rStageTimes[s], time, sizeof(time));
        Cell(env, time, colour, kAlign_Right, At(c, kTimeX));
        c.y -= kCreditsStatsLine;
        if (wraps) c.y -= kCreditsStatsLine;
    }
    c.y -= kCreditsStatsLine;
}

void CreditsStats::AddFavoriteCurio(CreditsEnv& env, tbVector3& c) {
    const SaveData& slot = g_saveSlot;
    const int32 curio = GetFavoriteCurio(slot);
    char text[kTextBuffer];
    if (curio < 0) {
        TextFormat::Format(text, sizeof(text), "%s %s",
                           {Text(env, "credits_stats_favoriteCurio"), Text(env, "credits_stats_favoriteNone")});
    } else {
        const ItemDefinition& item = SubWeaponUtil::GetSubWeaponItemData(curio);
        TextFormat::Format(text, sizeof(text), "%s <b rate=0.0 anim=%s seq=%s frame=%i x=0.9 y=0.8></b>",
                           {Text(env, "credits_stats_favoriteCurio"), item.iconAnim ? item.iconAnim : "",
                            item.sequence ? item.sequence : "", GetSaveCounter(slot, curio) > 0 ? 1 : 0});
    }
    Cell(env, text, kWhite, kAlign_Centre, At(c, 0.0f))->Update(0.0f);
    c.y -= 3.2f;
}

void CreditsStats::AddCardsAndFairy(CreditsEnv& env, tbVector3& c) {
    const SaveData& slot = g_saveSlot;
    Cell(env, Text(env, "credits_stats_total_card_won"), kWhite, kAlign_Right, At(c, kDeathsX));
    Cell(env, Text(env, "credits_stats_total_card_lost"), kWhite, kAlign_Right, At(c, kHaulX));
    Cell(env, Text(env, "credits_stats_total_card_draw"), kWhite, kAlign_Right, At(c, kTimeX));
    c.y -= kCreditsStatsLine;
    Cell(env, Text(env, "credits_stats_total_card"), kWhite, kAlign_Left, At(c, kNameX));
    Formatted(env, "%u", {slot.rStats[kStat_CardsWon]}, kWhite, kAlign_Right, At(c, kDeathsX));
    Formatted(env, "%u", {slot.rStats[kStat_CardsLost]}, kWhite, kAlign_Right, At(c, kHaulX));
    Formatted(env, "%u", {slot.rStats[kStat_CardsDrawn]}, kWhite, kAlign_Right, At(c, kTimeX));
    c.y -= 4.8f;

    if (const char* key = GetFairySpeakerKey(slot.uFavoriteFairy)) {
        const DialogueSpeaker* speaker =
            DialogueManager::GetInstance().FindRowByKey(tbHash::hashlittle(key, std::strlen(key), kNameHashSeed));
        const char* name = speaker && speaker->displayName ? speaker->displayName : key;
        tbTextComponent* fairy = Formatted(env, Text(env, "credits_stats_favoriteFairy"), {name}, kAlternateColor,
                                           kAlign_Centre, At(c, 0.0f));
        env.m_fairyAnchor = c;
        c.y -= 6.4f;
        TextColorCycle* cycle = new TextColorCycle(fairy);
        cycle->m_holdScale = 0.2f;
        cycle->m_holdLast = 0.4f;
        cycle->m_holdFirst = 0.4f;
        env.AddComponent(cycle, true);
    }
}

void CreditsStats::AddCampaignTotals(CreditsEnv& env, tbVector3& c, bool king) {
    const SaveData& slot = g_saveSlot;
    const f32 step = king ? kCreditsStatsLine : 3.2f;
    const uint64 deaths = PlayerUtil::IsCoop() ? slot.uDeathCount : uint64(slot.rStats[kStat_Deaths]);
    Formatted(env, Text(env, "credits_stats_totaldeaths"), {deaths}, kWhite, kAlign_Centre, At(c, 0.0f));
    c.y -= step;
    Formatted(env, Text(env, "credits_stats_totalhaul"), {slot.rStats[kStat_Haul]}, kWhite, kAlign_Centre, At(c, 0.0f));
    c.y -= step;
    Formatted(env, Text(env, "credits_stats_totallost"), {slot.uMoneyLost}, kWhite, kAlign_Centre, At(c, 0.0f));
    c.y -= step;
    char time[32];
    FormatStageTime(slot.fPlayTime, time, sizeof(time));
    Formatted(env, Text(env, "credits_stats_totaltime"), {time}, kWhite, kAlign_Centre, At(c, 0.0f));
    c.y -= 3.2f;
    const f32 item = slot.GetCompletion();
    Formatted(env, Text(env, king ? "credits_stats_itemcompletion" : "credits_stats_totalcompletion"),
              {int32(std::isfinite(item) ? item * 100.0f : 0.0f)}, kWhite, kAlign_Centre, At(c, 0.0f));
    c.y -= kCreditsStatsLine;
    if (king) AddKingCompletion(env, c, item);
}

// The king's map and card completions, and his total: the mean of the three, each counted to
// at most one.
void CreditsStats::AddKingCompletion(CreditsEnv& env, tbVector3& c, f32 item) {
    const f32 map = ZovaDefines::GetMapCompletion();
    const f32 card = ZovaDefines::GetCardCompletion();
    Formatted(env, Text(env, "credits_stats_map"), {int32(map * 100.0f)}, kWhite, kAlign_Centre, At(c, 0.0f));
    c.y -= kCreditsStatsLine;
    Formatted(env, Text(env, "credits_stats_cardcompletion"), {int32(card * 100.0f)}, kWhite, kAlign_Centre,
              At(c, 0.0f));
    c.y -= kCreditsStatsLine;
    auto unit = [](f32 v) { return v < 1.0f ? v : 1.0f; };
    const int32 total = int32((unit(item) + unit(map) + unit(card)) / 3.0f * 100.0f);
    char text[kTextBuffer];
    TextFormat::Format(text, sizeof(text), Text(env, "credits_stats_zvk_totalcompletion"), {total});
    if (ZovaDefines::IsAbilityOwned(kAbility_Crowned)) std::strncat(text, "+", sizeof(text) - std::strlen(text) - 1);
    Cell(env, text, kWhite, kAlign_Centre, At(c, 0.0f));
    c.y -= kCreditsStatsLine;
    c.y -= kCreditsStatsLine;
}
