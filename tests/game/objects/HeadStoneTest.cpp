// The grave stone: its hit answers, the shake that throws debris and crumbles it into two puffs
// (three for a tall stone) with its mark in its spawn point, and the ghosts it raises: about
// half the time, never with "NO_GHOST", never more than three on a screen, and counted only when
// a ghost was really made.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/HeadStone.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "world/tbEnv.h"

namespace HeadStoneTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::RunFor;

constexpr int32 kGhostTypeKey = 136;

tbActor* MakeGhost(const EntityCreateArgs& args) {
    auto* ghost = new (std::nothrow) tbActor(args.GetEnv(), args.GetSpawnPoint());
    if (ghost) ghost->SetTypeKey(kGhostTypeKey);
    return ghost;
}

tbActor* MakeNothing(const EntityCreateArgs&) { return nullptr; }

class HeadStoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        StruckObjectKit::WriteBundles();
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    void TearDown() override {
        m_screen.reset();
        EntityFactory::ClearRegistry();
        ObjectSoundLog::Stop();
    }
    HeadStone* Make(f32 x, ObjectTestScreen::Properties properties = {}) {
        tbSpawnPoint* point = m_screen->MakePoint(properties, tbVector3(x, 0.8f, 0.0f));
        auto* stone = new HeadStone(&m_screen->Env(), point, tbVector3(x, 0.0f, 0.0f), tbVector3(-1.0f, 1.0f, 0.0f));
        m_screen->Env().AddActor(stone);
        m_screen->Frame();
        return stone;
    }
    /// Strikes `count` stones and lets them crumble; the screen's ghost count after.
    int32 StrikeStones(int32 count, ObjectTestScreen::Properties properties = {}) {
        for (int32 i = 0; i < count; ++i) Make(-18.0f + 3.0f * i, properties)->OnDamaged(Attack(19));
        RunFor(*m_screen, 0.5f);
        return m_screen->Env().GetGraveGhostCount();
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(HeadStoneTest, HitAnswers) {
    HeadStone* stone = Make(0.0f);
    EXPECT_TRUE(stone->IsFacingLeft());
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{4, 0x41}, {40, 0x41}, {19, 1}, {20, 1}, {26, 1}, {27, 0x40001}, {5, 0}, {1, 0}, {3, 0}, {7, 0}};
    for (const auto& c : cases) EXPECT_EQ(stone->GetHitFlags(Attack(c.type)), c.answer) << c.type;
}

TEST_F(HeadStoneTest, ItShakesThrowsDebrisAndCrumblesIntoPuffs) {
    const struct {
        const char* type;
        const char* sequence;
        uint32 puffs;
    } cases[] = {{"0", "headStone1", 2},     {"1", "headStone1Tall", 3}, {"2", "headStone2", 2},
                 {"3", "headStone2Tall", 3}, {"7", "headStone1", 2},     {"-1", "headStone1", 2}};
    f32 x = -15.0f;
    for (const auto& c : cases) {
        HeadStone* stone = Make(x, {{"TYPE", c.type}, {"NO_GHOST", "1"}});
        x += 5.0f;
        EXPECT_STREQ(HeadStone::GetSequence(stone->GetStoneType()), c.sequence) << c.type;
        tbSpawnPoint* point = stone->GetSpawnPoint();
        tbActorRef watch(stone);
        stone->OnDamaged(Attack(19));
        m_screen->Frame();
        EXPECT_EQ(stone->GetState(), HeadStone::kState_Shaken);
        const uint32 debris = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_Spread);
        const uint32 puffs = AnimEffect::GetCreatedCount();
        RunFor(*m_screen, 0.3f);
        EXPECT_EQ(DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_Spread) - debris, 1u) << "once, at 0.3 s";
        RunFor(*m_screen, 0.15f);
        EXPECT_FALSE(watch.Get()) << c.type;
        EXPECT_EQ(AnimEffect::GetCreatedCount() - puffs, c.puffs) << c.type;
        EXPECT_EQ(AnimEffect::GetLastType(), 8);
        EXPECT_EQ(point->GetKeptValue(1), -1.0f);
        EXPECT_TRUE(point->IsRemoved()) << "it stays gone";
    }
    EXPECT_EQ(ObjectSoundLog::Count(HeadStone::kSound_Crumble), 6);
}

TEST_F(HeadStoneTest, WithoutAGhostEnemyNoStoneCountsOne) {
    // The game registers its ghost with the screen's areas: take it away.
    ASSERT_TRUE(EntityFactory::RegisterClass("GhostEncroacher", &MakeNothing));
    tbRandom::Seed(7);
    EXPECT_EQ(StrikeStones(12), 0);
}

TEST_F(HeadStoneTest, HalfTheStonesRaiseAGhostAndNoMoreThanThreeRise) {
    ASSERT_TRUE(EntityFactory::RegisterClass("GhostEncroacher", &MakeGhost));
    tbRandom::Seed(7);
    EXPECT_EQ(StrikeStones(12, {{"NO_GHOST", "1"}}), 0) << "\"NO_GHOST\" raises none";
    const int32 ghosts = StrikeStones(12);
    EXPECT_EQ(ghosts, 3);
    EXPECT_EQ(int32(m_screen->Env().CountActorsByType(kGhostTypeKey)), ghosts) << "only ghosts that were made count";
    EXPECT_EQ(StrikeStones(6), 3) << "with three risen, no more";
}

}  // namespace

}  // namespace HeadStoneTests
