// The versus pond stage's fish king: made by the entity factory, the one live instance the
// spit and the pond fish find, and the per-player fish count with its event at the 50th kill.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ObjectTestScreen.h"
#include "framework/EntityFactory.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "versus/VersusClasses.h"
#include "versus/VevavuzuZovaBattle.h"

namespace VevavuzuZovaBattleTests {

namespace {

using K = VevavuzuZovaBattle;

class VevavuzuZovaBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot = SaveData();
        EntityFactory::ClearRegistry();
        VersusClasses::Register();
        m_screen = std::make_unique<ObjectTestScreen>(gkEnv::kMode_Battle);
    }
    void TearDown() override {
        m_screen.reset();
        EntityFactory::ClearRegistry();
        gkLevelHooks::Get() = gkLevelHooks();
    }
    K* Build(const tbVector3& at) {
        tbSpawnPoint* point = m_screen->MakePoint({}, at);
        tbActor* actor =
            EntityFactory::Create(&m_screen->Env(), point, 427, at, tbVector3(0.0f, 0.0f, 1.0f), 0.0f, 0, 0);
        if (actor) m_screen->Env().AddActor(actor);
        return dynamic_cast<K*>(actor);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(VevavuzuZovaBattleTest, TheFactoryBuildsTheLiveKingAndOnlyHisOwnDeathClearsHim) {
    ASSERT_EQ(K::s_instance, nullptr);
    K* first = Build(tbVector3(3.0f, 1.0f, 0.0f));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(K::s_instance, first);
    EXPECT_FLOAT_EQ(first->GetPosition().x, 3.0f);
    EXPECT_FALSE(first->HasLanded());

    // A second king takes over; the first one's leaving must not clear him.
    K* second = Build(tbVector3());
    ASSERT_EQ(K::s_instance, second);
    tbActorWatch firstWatch(first), secondWatch(second);
    first->Destroy();
    m_screen->Frame();
    ASSERT_TRUE(firstWatch.IsDeleted());
    EXPECT_EQ(K::s_instance, second);
    second->Destroy();
    m_screen->Frame();
    ASSERT_TRUE(secondWatch.IsDeleted());
    EXPECT_EQ(K::s_instance, nullptr);
}

TEST_F(VevavuzuZovaBattleTest, EachPlayersFiftiethFishReportsTheEventForThatPlayerOnce) {
    K* king = Build(tbVector3());
    ASSERT_NE(king, nullptr);
    for (int32 i = 0; i < K::kKillsForEvent - 1; ++i) king->OnFishKilled(2);
    for (int32 i = 0; i < K::kKillsForEvent - 1; ++i) king->OnFishKilled(5);
    EXPECT_EQ(king->GetKills(2), 49);
    EXPECT_EQ(king->GetReportedEvent(2), -1) << "not before the 50th";
    king->OnFishKilled(2);
    EXPECT_EQ(king->GetReportedEvent(2), K::kKillEvent);
    EXPECT_EQ(king->GetReportedEvent(5), -1) << "kills are counted per player, not pooled";
    king->OnFishKilled(2);
    EXPECT_EQ(king->GetKills(2), 51);
    EXPECT_EQ(king->GetReportedEvent(2), K::kKillEvent);

    // A kill by nobody (or an index beyond the slots) counts for no one.
    for (int32 player : {-1, 8, 100}) {
        king->OnFishKilled(player);
        EXPECT_EQ(king->GetKills(player), 0) << player;
        EXPECT_EQ(king->GetReportedEvent(player), -1) << player;
    }
    for (int32 player : {0, 1, 3, 4, 6, 7}) EXPECT_EQ(king->GetKills(player), 0) << player;
}

std::vector<int32> s_feats;
void RecordFeat(int32 index, const tbAchievements::Record*, float) { s_feats.push_back(index); }

TEST_F(VevavuzuZovaBattleTest, TheFiftiethFishOfAPlayerAtTheControlsEarnsTheKingsFeatOnce) {
    const bool made = !tbAchievements::Exists();
    if (made) tbAchievements::Create();
    tbAchievements* feats = tbAchievements::GetInstance();
    const bool wasEnabled = feats->IsEnabled();
    feats->SetEnabled(true);
    feats->SetCallbacks(nullptr, nullptr, nullptr, &RecordFeat);
    s_feats.clear();
    BattleSettings::SetSlotComputerLevel(1, 0);
    BattleSettings::SetSlotComputerLevel(3, 4);

    K* king = Build(tbVector3());
    ASSERT_NE(king, nullptr);
    for (int32 i = 0; i < K::kKillsForEvent - 1; ++i) king->OnFishKilled(1);
    EXPECT_TRUE(s_feats.empty()) << "nothing before the 50th";
    king->OnFishKilled(1);
    ASSERT_EQ(s_feats.size(), 1u);
    EXPECT_EQ(s_feats[0], K::kKillFeat);
    king->OnFishKilled(1);
    EXPECT_EQ(s_feats.size(), 1u) << "later fish earn it no second time";

    // A computer fighter's event is recorded, but the feat is the players'.
    for (int32 i = 0; i < K::kKillsForEvent; ++i) king->OnFishKilled(3);
    EXPECT_EQ(king->GetReportedEvent(3), K::kKillEvent);
    EXPECT_EQ(s_feats.size(), 1u);

    BattleSettings::SetSlotComputerLevel(3, 0);
    feats->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    feats->SetEnabled(wasEnabled);
    if (made) tbAchievements::Destroy();
}

TEST_F(VevavuzuZovaBattleTest, WithHazardsOnARunningMatchGetsSpitsAndFishVolleysInTurn) {
    static std::vector<f32> leaps;
    static int32 spits = 0;
    const K::Hooks kept = K::GetHooks();
    K::Hooks hooks;
    hooks.spit = [](tbEnv*, const tbVector3&, const tbVector3&) { ++spits; };
    hooks.leap = [](tbEnv*, const tbVector3&, f32 x, f32, f32, f32) { leaps.push_back(x); };
    K::SetHooks(hooks);
    auto* manager = static_cast<BattleManager*>(m_screen->Env().GetBattleManager());
    ASSERT_NE(manager, nullptr);
    const struct {
        bool noHazards;
        bool decided;
        int32 turns;  ///< in 22 s
    } cases[] = {{false, false, 3}, {true, false, 0}, {false, true, 0}};
    for (const auto& c : cases) {
        leaps.clear();
        manager->SetNoHazards(c.noHazards);
        manager->SetResult(c.decided);
        K* king = Build(tbVector3(1.0f, -4.0f, 0.0f));
        ASSERT_NE(king, nullptr);
        for (int32 i = 0; i < 22 * 60; ++i) king->Update(1.0f / 60.0f);
        EXPECT_EQ(king->GetSpitCount() + king->GetVolleyCount(), c.turns) << c.noHazards << c.decided;
        if (c.turns == 3) {
            EXPECT_EQ(king->GetSpitCount(), 2) << "the spit first, then a volley, then the spit";
            EXPECT_EQ(leaps, (std::vector<f32>{1.0f - K::kVolleySpread, 1.0f, 1.0f + K::kVolleySpread}));
        }
        king->Destroy();
    }
    EXPECT_EQ(spits, 0) << "nobody to spit at on an empty stage";
    manager->SetNoHazards(false);
    manager->SetResult(false);
    K::SetHooks(kept);
}

}  // namespace

}  // namespace VevavuzuZovaBattleTests
