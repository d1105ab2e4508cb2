// The credits over the sample data: the roll's rows per campaign (tags, platforms, columns,
// wraps), the statistics' tables and time formats, the arcade rewards, the entry
// achievements, and the roll run to its next state (fast-forwarded, skipped, versus).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "tbActorWatch.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "framework/AchievementDefines.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "frontend/CreditsEnv.h"
#include "frontend/CreditsStats.h"
#include "maps/LevelMapEnv.h"
#include "math/tbRandom.h"
#include "scene/tbActor.h"
#include "system/tbAchievements.h"
#include "text/tbTextComponent.h"
#include "versus/BattleStoryRecord.h"
#include "versus/BattleUnlocks.h"

namespace CreditsEnvTests {

namespace {

constexpr f32 kStep = 1.0f / 20.0f;

struct RollText {
    std::string text;
    tbVector3 offset;
    uint32 colour;
    bool visible;
};

std::vector<RollText> Texts(const CreditsEnv& env) {
    std::vector<RollText> out;
    for (const tbListNode* n = env.GetComponentList().GetHead(); n; n = n->GetNext()) {
        const tbComponent* c = n->Get<tbComponent>();
        if (!c->IsType(tbTextComponent::GetStaticTypeId())) continue;
        const auto* t = static_cast<const tbTextComponent*>(c);
        if (t == nullptr || t->GetFollowTarget() != &env.GetRoll()) continue;
        out.push_back({t->GetText() ? t->GetText() : "", t->GetOffset(), t->GetColor(), t->IsVisible()});
    }
    return out;
}

const RollText* Find(const std::vector<RollText>& texts, const std::string& text) {
    for (const RollText& t : texts) {
        if (t.text == text) return &t;
    }
    return nullptr;
}

bool Contains(const std::vector<RollText>& texts, const std::string& part) {
    for (const RollText& t : texts) {
        if (t.text.find(part) != std::string::npos) return true;
    }
    return false;
}

class CreditsEnvTest : public SampleGameTest {
protected:
    void TearDown() override {
        BattleStoryRecord::Reset();
        SampleGameTest::TearDown();
    }
    void Frames(int32 frames, f32 step = kStep) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(step);
            tbGameFlow::Update(step);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1, 1.0f / 60.0f);
        m_input.Key(scancode, false);
        Frames(1, 1.0f / 60.0f);
    }
    CreditsEnv* EnterCredits(uint32 hero) {
        g_saveSlot.uPlayerType = hero;
        Enter(GAMESTATE_MENU_CREDITS, 40, kStep);
        return CurrentScreen<CreditsEnv>();
    }
    /// Runs until the state changes away from the credits; answers the frames it took.
    int32 RunOut(int32 limit, f32 step = kStep) {
        int32 frames = 0;
        while (frames < limit && (tbGameFlow::GetState() == GAMESTATE_MENU_CREDITS || tbGameFlow::IsChangingState())) {
            Frames(1, step);
            ++frames;
            if (tbGameFlow::GetState() != GAMESTATE_MENU_CREDITS && !tbGameFlow::IsChangingState()) break;
        }
        return frames;
    }
};

TEST(CreditsStatsTable, TimeFormats) {
    const struct {
        f64 seconds;
        const char* stage;
        const char* arcade;
    } cases[] = {
        {3725.0, "1:02:05", "62:05:00"},
        {3725.5, "1:02:05", "62:05:50"},
        {0.0, "0:00:00", "0:00:00"},
        {-3.0, "0:00:00", "0:00:00"},
        {NAN, "0:00:00", "0:00:00"},
        {INFINITY, "0:00:00", "0:00:00"},
        {999.0 * 3600.0 + 3599.0, "999:59:59", "999:59:00"},
        {5000.0 * 3600.0, "999:00:00", "999:00:00"},
    };
    char out[32];
    for (const auto& c : cases) {
        CreditsStats::FormatStageTime(c.seconds, out, sizeof(out));
        EXPECT_STREQ(out, c.stage) << c.seconds;
        CreditsStats::FormatArcadeTime(c.seconds, out, sizeof(out));
        EXPECT_STREQ(out, c.arcade) << c.seconds;
    }
}

TEST(CreditsStatsTable, StageOrdersPerHero) {
    int32 order[CreditsStats::kMaxStages];
    ASSERT_EQ(CreditsStats::GetStageOrder(0, order), 13);
    EXPECT_EQ((std::vector<int32>(order, order + 13)), (std::vector<int32>{0, 1, 7, 3, 4, 5, 6, 2, 8, 9, 10, 11, -1}));
    ASSERT_EQ(CreditsStats::GetStageOrder(2, order), 13);
    EXPECT_EQ((std::vector<int32>(order, order + 13)), (std::vector<int32>{0, 1, 7, 3, 4, 5, 6, 2, 8, 10, 12, 9, 11}));
    ASSERT_EQ(CreditsStats::GetStageOrder(3, order), 45);
    for (int32 never : {11, 26, 37, 42, 43}) EXPECT_EQ(order[never], CreditsStats::kNoStage) << never;
    for (int32 p : {0, 12, 27, 38}) EXPECT_GE(CreditsStats::GetMapHeader(p), 0) << p;
    EXPECT_EQ(CreditsStats::GetMapHeader(1), -1);
}

TEST(CreditsStatsTable, KingListsAndUnclearedCount) {
    SaveData slot = {};
    // Every stage cleared: nothing left, and the never-listed stages never appear.
    slot.uProgressFlags = ~uint64(0);
    EXPECT_EQ(CreditsStats::CountZovaUncleared(slot), 0u);
    for (int32 never : {11, 26, 37, 42, 43}) EXPECT_FALSE(CreditsStats::IsZovaStageListed(slot, never)) << never;
    // Stage 44 left out when not cleared, but not counted.
    slot.uProgressFlags &= ~(uint64(1) << 44);
    EXPECT_FALSE(CreditsStats::IsZovaStageListed(slot, 44));
    EXPECT_EQ(CreditsStats::CountZovaUncleared(slot), 0u);
    // A secret clear lists a stage too.
    slot.uProgressFlags &= ~(uint64(1) << 5 | uint64(1) << 6);
    slot.uProgressSecretFlags = uint64(1) << 6;
    EXPECT_TRUE(CreditsStats::IsZovaStageListed(slot, 6));
    EXPECT_EQ(CreditsStats::CountZovaUncleared(slot), 1u);
    slot = {};
    EXPECT_EQ(CreditsStats::CountZovaUncleared(slot), 39u);
}

TEST(CreditsStatsTable, FavouriteCurioAndFairy) {
    SaveData slot = {};
    EXPECT_EQ(CreditsStats::GetFavoriteCurio(slot), -1);
    slot.rStats[16] = 4;
    slot.rStats[20] = 4;
    slot.rStats[26] = 2;
    EXPECT_EQ(CreditsStats::GetFavoriteCurio(slot), 15) << "the first of equals";
    EXPECT_EQ(CreditsStats::GetFairySpeakerKey(3), nullptr);
    EXPECT_STREQ(CreditsStats::GetFairySpeakerKey(4), "Fairy_GorK");
    EXPECT_STREQ(CreditsStats::GetFairySpeakerKey(38), "Fairy_zerodivoz");
    EXPECT_EQ(CreditsStats::GetFairySpeakerKey(39), nullptr);
    EXPECT_EQ(CreditsStats::GetFairySpeakerKey(0xFFFFFFFFu), nullptr);
}

TEST(CreditsStatsTable, ArcadeRewardsByCharacterAndDifficulty) {
    const struct {
        int32 character, difficulty;
        f32 best, total;
        bool given;
        f32 bestAfter;
    } cases[] = {
        {0, 0, 0.0f, 500.0f, true, 500.0f},     // no time yet: any total replaces it
        {19, 2, 400.0f, 500.0f, true, 400.0f},  // a slower run keeps the best
        {7, 1, 600.0f, 500.0f, true, 500.0f},  {20, 0, 0.0f, 500.0f, false, 0.0f}, {-1, 0, 0.0f, 500.0f, false, 0.0f},
        {3, 3, 0.0f, 500.0f, false, 0.0f},     {3, -1, 0.0f, 500.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        SaveRecord record = {};
        if (c.character >= 0 && c.character < 20) record.uBattleArcadeBestTimes[c.character] = c.best;
        EXPECT_EQ(CreditsStats::GiveArcadeRewards(record, c.character, c.difficulty, c.total, false), c.given)
            << c.character;
        const uint32 words[3] = {record.uBattleArcadeCharsClearedEasy, record.uBattleArcadeCharsClearedMedium,
                                 record.uBattleArcadeCharsClearedHard};
        for (int32 d = 0; d < 3; ++d) {
            const bool expected = c.given && d == c.difficulty;
            EXPECT_EQ(words[d], expected ? 1u << c.character : 0u) << c.character << " " << d;
        }
        if (c.character >= 0 && c.character < 20) {
            EXPECT_EQ(record.uBattleArcadeBestTimes[c.character], c.bestAfter);
        }
    }
    // The unlocks go to the game's save: the fighter's reward always, the flawless-run reward
    // only when no life was lost, the hard one only at difficulty 2.
    const struct {
        int32 character, difficulty;
        bool lost;
        bool flawless, hard;
    } unlocks[] = {{10, 1, true, false, false}, {10, 1, false, true, false}, {10, 2, true, false, true}};
    for (const auto& c : unlocks) {
        g_saveRecord = SaveRecord();
        SaveRecord record = {};
        ASSERT_TRUE(CreditsStats::GiveArcadeRewards(record, c.character, c.difficulty, 100.0f, c.lost));
        EXPECT_TRUE(BattleUnlocks::IsEntryUnlocked(CreditsStats::GetArcadeReward(c.character)));
        EXPECT_EQ(BattleUnlocks::IsEntryUnlocked(5), c.flawless) << c.difficulty << c.lost;
        EXPECT_EQ(BattleUnlocks::IsEntryUnlocked(47), c.hard) << c.difficulty << c.lost;
    }
    g_saveRecord = SaveRecord();
    EXPECT_EQ(CreditsStats::GetArcadeReward(0), 36);
    EXPECT_EQ(CreditsStats::GetArcadeReward(19), 49);
    EXPECT_EQ(CreditsStats::GetArcadeReward(20), -1);
}

TEST_F(CreditsEnvTest, RollRowsFollowTagsPlatformsAndColumns) {
    const struct {
        uint32 hero;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {0, {"First Hero's Friend"}, {"Alchemist's Friend", "Reaper's Friend", "Alchemist and King", "Versus Friend"}},
        {1, {"Alchemist's Friend", "Alchemist and King"}, {"First Hero's Friend", "Reaper's Friend", "Versus Friend"}},
        {2, {"Reaper's Friend"}, {"Alchemist's Friend", "Alchemist and King", "First Hero's Friend"}},
        {3, {"Alchemist and King"}, {"Alchemist's Friend", "Reaper's Friend", "Versus Friend"}},
    };
    for (const auto& c : cases) {
        CreditsEnv* env = EnterCredits(c.hero);
        ASSERT_NE(env, nullptr) << c.hero;
        EXPECT_FALSE(env->IsBattle());
        const std::vector<RollText> texts = Texts(*env);
        for (const char* s : c.shown) EXPECT_NE(Find(texts, s), nullptr) << c.hero << " " << s;
        for (const char* s : c.hidden) EXPECT_EQ(Find(texts, s), nullptr) << c.hero << " " << s;
        // "nin" is skipped by equality: a longer word that begins with it is drawn.
        EXPECT_EQ(Find(texts, "Console Only"), nullptr);
        EXPECT_NE(Find(texts, "Console Alike"), nullptr);
        EXPECT_EQ(env->GetTitleColor(), CreditsEnv::GetTitleColor(c.hero));
        ASSERT_NE(Find(texts, "SAMPLE CREDITS"), nullptr);
        EXPECT_EQ(Find(texts, "SAMPLE CREDITS")->colour, CreditsEnv::GetTitleColor(c.hero));
        ASSERT_NE(env->GetEndText(), nullptr);
        EXPECT_STREQ(env->GetEndText()->GetText(), "THANK YOU FOR PLAYING");
        EXPECT_NE(env->GetFirstAnim(), nullptr);
        EXPECT_TRUE(env->HasStatsRow());
    }
    // The two columns: three rows a side, the block advancing once for all of them.
    CreditsEnv* env = EnterCredits(0);
    ASSERT_NE(env, nullptr);
    const std::vector<RollText> texts = Texts(*env);
    const RollText* l1 = Find(texts, "Left One");
    const RollText* l3 = Find(texts, "Left Three");
    const RollText* r1 = Find(texts, "Right One");
    const RollText* r3 = Find(texts, "Right Three");
    const RollText* heading = Find(texts, "PROGRAMMING");
    const RollText* wrapped = Find(texts, "A credited person whose long entry wraps onto more lines than one");
    ASSERT_TRUE(l1 && l3 && r1 && r3 && heading && wrapped);
    EXPECT_FLOAT_EQ(l1->offset.x, -9.6f);
    EXPECT_FLOAT_EQ(r1->offset.x, 8.0f);
    EXPECT_FLOAT_EQ(l1->offset.y, r1->offset.y);
    EXPECT_NEAR(l1->offset.y - l3->offset.y, 3.2f, 1e-4f);
    EXPECT_NEAR(r1->offset.y - r3->offset.y, 3.2f, 1e-4f);
    EXPECT_NEAR(heading->offset.y - l1->offset.y, 1.6f, 1e-4f);
    EXPECT_NEAR(l1->offset.y - wrapped->offset.y, 4.8f, 1e-4f);
    EXPECT_EQ(heading->colour, 0xFF8C0094u);
}

TEST_F(CreditsEnvTest, CampaignStatisticsPerHero) {
    g_saveSlot.uGameCompleteCount = 1;
    g_saveSlot.rStageDeaths[7] = 12;
    g_saveSlot.rStageTimes[7] = 3725.0f;
    g_saveSlot.fPlayTime = 3725.0;
    g_saveSlot.uMoneyLost = 77;
    CreditsEnv* env = EnterCredits(0);
    ASSERT_NE(env, nullptr);
    std::vector<RollText> texts = Texts(*env);
    EXPECT_NE(Find(texts, "ADVENTURE STATS +"), nullptr);
    EXPECT_NE(Find(texts, "12"), nullptr);
    EXPECT_NE(Find(texts, "TOTAL TIME: 1:02:05"), nullptr);
    EXPECT_NE(Find(texts, "TOTAL LOST: 77"), nullptr);
    EXPECT_FALSE(Contains(texts, "FAVOURITE CURIO"));
    EXPECT_FALSE(Contains(texts, "UNCLEARED"));
    // The stage rows stand in the listed order: stage 7's deaths on the third row.
    const RollText* header = Find(texts, "STAGE");
    const RollText* deaths = Find(texts, "12");
    ASSERT_TRUE(header && deaths);
    EXPECT_NEAR(header->offset.y - deaths->offset.y, 3.2f + 2.0f * 1.6f, 1e-3f);
    // Each row is named as the level map names its stage.
    const char* key = LevelMapEnv::GetStageNameKey(7 + 1);
    ASSERT_NE(key, nullptr);
    const char* name = env->GetStrings().IsLoaded() ? env->GetStrings().GetString(key) : nullptr;
    const RollText* stage = Find(texts, name ? name : key);
    ASSERT_NE(stage, nullptr) << "stage 7's row names it";
    EXPECT_NEAR(stage->offset.y, deaths->offset.y, 0.5f);

    g_saveSlot.uGameCompleteCount = 0;
    env = EnterCredits(2);
    ASSERT_NE(env, nullptr);
    texts = Texts(*env);
    EXPECT_NE(Find(texts, "REAPER STATS"), nullptr);
    EXPECT_NE(Find(texts, "FAVOURITE CURIO: NONE"), nullptr);

    g_saveSlot.uProgressFlags = 0;
    g_saveSlot.rStats[6] = 3;
    env = EnterCredits(3);
    ASSERT_NE(env, nullptr);
    texts = Texts(*env);
    EXPECT_NE(Find(texts, "KING STATS"), nullptr);
    EXPECT_NE(Find(texts, "UNCLEARED STAGES: 39"), nullptr);
    EXPECT_NE(Find(texts, "FIRST MAP"), nullptr);
    EXPECT_NE(Find(texts, "CARD GAMES"), nullptr);
    EXPECT_NE(Find(texts, "3"), nullptr);
    EXPECT_TRUE(Contains(texts, "TOTAL: "));
    EXPECT_FALSE(Contains(texts, "FAVOURITE FAIRY"));
}

std::vector<int32> s_unlocked;
void RecordUnlock(int32 index, const tbAchievements::Record*, float) { s_unlocked.push_back(index); }

TEST_F(CreditsEnvTest, EntryAchievementsInTableOrderForTheSlotsCampaign) {
    const bool made = !tbAchievements::Exists();
    if (made) tbAchievements::Create();
    tbAchievements::GetInstance()->SetCallbacks(&AchievementDefines::IsForCurrentGame, nullptr, nullptr, &RecordUnlock);
    const struct {
        uint32 hero;
        void (*setup)(SaveData&);
        std::vector<int32> granted;
    } cases[] = {
        {0, [](SaveData& s) { s.fPlayTime = 100.0; }, {31, 30, 15, 16, 14, 0}},
        {0,
         [](SaveData& s) {
             s.fPlayTime = 6000.0;
             s.uSubWeaponCollected = 1;
             s.uGameCompleteCount = 1;
             s.uDeathPitCount = 1;
             s.uDeathCount = 1;
         },
         {8, 0}},
        {1, [](SaveData& s) { s.fPlayTime = 100.0; }, {53, 51, 52, 63, 45}},
    };
    for (const auto& c : cases) {
        SaveData& slot = g_saveSlot;
        slot.fPlayTime = 0.0;
        slot.uSubWeaponCollected = 0;
        slot.uGameCompleteCount = 0;
        slot.uDeathPitCount = 0;
        slot.uDeathCount = 0;
        c.setup(slot);
        s_unlocked.clear();
        ASSERT_NE(EnterCredits(c.hero), nullptr);
        EXPECT_EQ(s_unlocked, c.granted) << c.hero;
    }
    if (made)
        tbAchievements::Destroy();
    else
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(CreditsEnvTest, TheKingsFavouriteFairyFliesAlongTheRoll) {
    // The fairy's swings are drawn at random: a fixed stream.
    tbRandom::Seed(11);
    g_saveSlot.uFavoriteFairy = 8;
    CreditsEnv* env = EnterCredits(3);
    ASSERT_NE(env, nullptr);
    tbActorWatch fairy(env->GetFairy());
    ASSERT_NE(fairy.Get(), nullptr) << m_log.Text();
    const tbAnimComponent* anim = fairy.Get()->FindComponent<tbAnimComponent>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsVisible()) << "shown at its anchor on the roll";
    m_input.Key(SDL_SCANCODE_K, true);
    Frames(10);
    ASSERT_EQ(env->GetPhase(), CreditsEnv::kPhase_Scroll);
    const f32 rollBefore = env->GetRoll().GetPosition().y;
    const f32 before = fairy.Get()->GetPosition().y;
    Frames(20);
    m_input.Key(SDL_SCANCODE_K, false);
    ASSERT_FALSE(fairy.IsDeleted());
    const f32 rolled = env->GetRoll().GetPosition().y - rollBefore;
    EXPECT_GT(rolled, 8.0f);
    // Its own swings keep it within 3.5 of the point the roll carries, at both samples.
    EXPECT_NEAR(fairy.Get()->GetPosition().y - before, rolled, 7.0f);
    g_saveSlot.uFavoriteFairy = 0;
}

TEST_F(CreditsEnvTest, FastForwardedRollReachesTheCutscenePerHero) {
    const struct {
        uint32 hero;
        int32 next;
    } cases[] = {{0, GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST},
                 {1, GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST},
                 {2, GAMESTATE_CINEMA_ENDING_LOCKET},
                 {3, GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST}};
    for (const auto& c : cases) {
        CreditsEnv* env = EnterCredits(c.hero);
        ASSERT_NE(env, nullptr);
        m_input.Key(SDL_SCANCODE_K, true);
        // 4.75 s of waiting pass in less than half a second held.
        Frames(10);
        EXPECT_EQ(env->GetPhase(), CreditsEnv::kPhase_Scroll) << c.hero;
        if (c.hero == 3) {
            EXPECT_TRUE(env->AreHornsSpawned());
        }
        int32 frames = 0;
        while (env->GetPhase() == CreditsEnv::kPhase_Scroll && frames < 400) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(env->GetPhase(), CreditsEnv::kPhase_End) << c.hero;
        EXPECT_LT(frames, 100) << c.hero;
        EXPECT_GE(env->GetRoll().GetPosition().y + env->GetEndText()->GetOffset().y, CreditsEnv::kEndTextRest);
        m_input.Key(SDL_SCANCODE_K, false);
        RunUntil(c.next, 400, kStep);
        EXPECT_EQ(tbGameFlow::GetState(), c.next) << c.hero;
    }
}

TEST_F(CreditsEnvTest, UnhurriedRollSlowsAtTheStatisticsAndBlinksItsEnd) {
    CreditsEnv* env = EnterCredits(1);
    ASSERT_NE(env, nullptr);
    Frames(int32(5.0f / kStep));
    ASSERT_EQ(env->GetPhase(), CreditsEnv::kPhase_Scroll);
    f32 before = env->GetRoll().GetPosition().y;
    Frames(1);
    EXPECT_NEAR(env->GetRoll().GetPosition().y - before, CreditsEnv::kScrollSpeed * kStep, 1e-4f);
    // Culling: a text far below the screen is hidden, one on it shown.
    const std::vector<RollText> texts = Texts(*env);
    const f32 rollY = env->GetRoll().GetPosition().y;
    for (const RollText& t : texts) {
        const f32 y = rollY + t.offset.y;
        if (std::fabs(y) < 19.0f) {
            EXPECT_TRUE(t.visible) << t.text << " " << y;
        }
        if (std::fabs(y) > 21.0f) {
            EXPECT_FALSE(t.visible) << t.text << " " << y;
        }
    }
    int32 frames = 0;
    while (env->GetStatsY() + env->GetRoll().GetPosition().y < 0.0f && frames < 2000) {
        Frames(1);
        ++frames;
    }
    before = env->GetRoll().GetPosition().y;
    Frames(1);
    EXPECT_NEAR(env->GetRoll().GetPosition().y - before, CreditsEnv::kStatsSpeed * kStep, 1e-4f);
    while (env->GetPhase() != CreditsEnv::kPhase_End && frames < 4000) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(env->GetPhase(), CreditsEnv::kPhase_End);
    std::vector<int32> blinks;
    for (int32 i = 0; i < 12; ++i) {
        Frames(1);
        blinks.push_back(env->GetBlinkIndex());
    }
    // Up every 0.1 s to the brightest, which then holds.
    EXPECT_EQ(blinks[0], 1);
    EXPECT_EQ(blinks[6], 4);
    EXPECT_EQ(env->GetEndText()->GetColor(), CreditsEnv::kBlinkColors[env->GetBlinkIndex()]);
    RunUntil(GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, 400, kStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST);
}

TEST_F(CreditsEnvTest, SkipIsIgnoredInTheFirstHalfSecond) {
    g_saveSlot.uPlayerType = 2;
    tbGameFlow::ChangeState(GAMESTATE_MENU_CREDITS, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    int32 guard = 0;
    while ((tbGameFlow::GetState() != GAMESTATE_MENU_CREDITS || tbGameFlow::IsChangingState()) && guard++ < 200) {
        Frames(1, 1.0f / 60.0f);
    }
    CreditsEnv* env = CurrentScreen<CreditsEnv>();
    ASSERT_NE(env, nullptr);
    ASSERT_LT(env->GetTotalTime(), CreditsEnv::kSkipFrom);
    Press(SDL_SCANCODE_RETURN);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    Frames(30, 1.0f / 60.0f);
    ASSERT_GT(env->GetTotalTime(), CreditsEnv::kSkipFrom);
    Press(SDL_SCANCODE_RETURN);
    Press(SDL_SCANCODE_RETURN);
    Frames(1, 1.0f / 60.0f);
    EXPECT_TRUE(tbGameFlow::IsChangingState());
    RunUntil(GAMESTATE_CINEMA_ENDING_LOCKET, 400, kStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_LOCKET);
}

TEST_F(CreditsEnvTest, VersusSkippedBeforeTheGlassBreaksStillRewardsOnce) {
    tbFileSettings settings;
    settings.SetInt("c_display", 1);
    ASSERT_EQ(settings.Write("devmenu.bin", tbFileReader::kMode_WriteSave, false), tbFileSettings::kWrite_Ok);
    BattleStoryRecord::s_character = 4;
    BattleStoryRecord::s_difficulty = 2;
    BattleStoryRecord::GetStage(0)->seconds = 100.0f;
    BattleStoryRecord::GetStage(8)->seconds = 25.5f;
    SaveRecord& record = SaveManager::GetSaveData();
    record.uBattleArcadeCharsClearedHard = 0;
    record.uBattleArcadeBestTimes[4] = 0.0f;
    g_saveSlot.uPlayerType = 2;
    Enter(GAMESTATE_MENU_CREDITS, 40, kStep);
    CreditsEnv* env = CurrentScreen<CreditsEnv>();
    ASSERT_NE(env, nullptr);
    EXPECT_TRUE(env->IsBattle());
    EXPECT_EQ(g_saveSlot.uPlayerType, 0u);
    const std::vector<RollText> texts = Texts(*env);
    EXPECT_NE(Find(texts, "Versus Friend"), nullptr);
    EXPECT_EQ(Find(texts, "First Hero's Friend"), nullptr);
    EXPECT_NE(Find(texts, "ARCADE STATS"), nullptr);
    EXPECT_NE(Find(texts, "FINAL BOSS"), nullptr);
    EXPECT_NE(Find(texts, "TOTAL TIME: 2:05:50"), nullptr);
    ASSERT_NE(env->GetGlassBreak(), nullptr);
    EXPECT_TRUE(env->GetGlassBreak()->IsVisible());
    EXPECT_FALSE(env->AreRewardsGiven());
    env->Finish();
    RunUntil(GAMESTATE_BATTLE_STORY_OUTRO, 400, kStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_STORY_OUTRO);
    EXPECT_EQ(record.uBattleArcadeCharsClearedHard, 1u << 4);
    EXPECT_FLOAT_EQ(record.uBattleArcadeBestTimes[4], 125.5f);
    EXPECT_TRUE(BattleUnlocks::IsEntryUnlocked(CreditsStats::GetArcadeReward(4)));
    EXPECT_TRUE(BattleUnlocks::IsEntryUnlocked(5)) << "no life was lost on the run";
    EXPECT_TRUE(BattleUnlocks::IsEntryUnlocked(47)) << "the hard difficulty";
    settings.SetInt("c_display", 0);
    settings.Write("devmenu.bin", tbFileReader::kMode_WriteSave, false);
}

}  // namespace

}  // namespace CreditsEnvTests
