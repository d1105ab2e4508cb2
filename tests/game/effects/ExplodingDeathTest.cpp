// The exploding death: its drop waves, bursts and crackle, the final drop by kind and campaign,
// the tail, its pace in slow motion and the money it always pays out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "effects/EffectHooks.h"
#include "effects/ExplodingDeath.h"
#include "effects/Explosion.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbSampleEffects.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace ExplodingDeathTests {

namespace {

/// What the death handed out, through hooks that record instead of making pickups.
struct Drops {
    std::vector<uint32> money;
    int32 orbs = 0, bombs = 0, hearts = 0, bubbles = 0, frontBubbles = 0;
    std::vector<int32> items;
    /// The fish popped out: kind, position, velocity and the height they rise to.
    struct Fish {
        int32 kind;
        tbVector3 at, velocity;
        f32 riseTo;
    };
    std::vector<Fish> fish;
    void Clear() { *this = Drops(); }
};
Drops g_drops;

class ExplodingDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<PlayerTestScreen>();
        std::string error;
        ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;
        g_drops.Clear();
        EffectHooks& hooks = EffectHooks::Get();
        m_saved = hooks;
        hooks.dropMoney = [](tbEnv*, const tbVector3&, uint32 amount, uint32) { g_drops.money.push_back(amount); };
        hooks.spawnHealthOrb = [](tbEnv*, const tbVector3&, int32) { ++g_drops.orbs; };
        hooks.launchItem = [](tbEnv*, const tbVector3&, int32 type, const tbVector3&) {
            g_drops.items.push_back(type);
        };
        hooks.launchLitBomb = [](tbEnv*, const tbVector3&, const tbVector3&) { ++g_drops.bombs; };
        hooks.popOutFish = [](tbEnv*, const tbVector3& at, f32, int32 kind, const tbVector3& velocity, f32 riseTo) {
            g_drops.fish.push_back({kind, at, velocity, riseTo});
        };
        hooks.dropKingHeart = [](tbEnv*, const tbVector3&) { ++g_drops.hearts; };
        hooks.spawnOxygenBubble = [](tbEnv*, const tbVector3&, bool burst, f32 depth) {
            if (burst) ++g_drops.bubbles;
            if (depth > 0.0f) ++g_drops.frontBubbles;
        };
        tbRandom::Seed(11);
    }
    void TearDown() override {
        EffectHooks::Get() = m_saved;
        m_screen.reset();
    }
    ExplodingDeath* Die(f32 duration, int32 kind, uint32 money, f32 count, f32 interval) {
        auto* owner = new tbActor(&m_screen->Env(), nullptr);
        m_screen->Env().AddActor(owner);
        auto* death = new ExplodingDeath(&m_screen->Env(), ExplodingDeath::Def(tbVector3(), duration)
                                                               .Drop(kind, money)
                                                               .Box(tbVector3(0.0f, 3.0f, 0.0f), 6.4f, 3.4f)
                                                               .Bursts(count, interval));
        owner->AddComponent(death, true);
        return death;
    }
    void Run(f32 seconds) {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += kFrame) m_screen->Frame();
    }
    uint32 Explosions() { return Explosion::GetCreatedCount() - m_createdBefore; }

    std::unique_ptr<PlayerTestScreen> m_screen;
    EffectHooks m_saved;
    uint32 m_createdBefore = Explosion::GetCreatedCount();
};

TEST_F(ExplodingDeathTest, WavesPayAFifthThenTheTailTheRest) {
    ExplodingDeath* death = Die(1.8f, 1, 100, 5.0f, 1.0f);
    Run(0.5f + kFrame);
    EXPECT_EQ(g_drops.money, (std::vector<uint32>{20}));
    Run(0.25f);
    EXPECT_EQ(g_drops.money, (std::vector<uint32>{20, 16}));
    Run(0.5f);
    EXPECT_EQ(g_drops.money.size(), 2u) << "the third expiry ends the waves";
    EXPECT_FALSE(death->HasDropped());
    Run(0.6f);
    ASSERT_TRUE(death->HasDropped());
    EXPECT_EQ(g_drops.money, (std::vector<uint32>{20, 16, 64}));
    EXPECT_EQ(g_drops.items.back(), 1) << "the enemy's item";
    EXPECT_EQ(death->GetMoneyLeft(), 0u);
    EXPECT_EQ(death->GetBurstsLeft(), 0);
    EXPECT_EQ(Explosions(), 5u + 1u) << "five bursts and the last blast";
}

TEST_F(ExplodingDeathTest, FinalDropByKindAndCampaign) {
    const struct {
        const char* name;
        int32 kind;
        uint32 playerType, completed;
        bool underwater;
        int32 items, bombs, orbs;
        bool lastBlast;
        int32 hearts;
        int32 bubbles = 0;
    } cases[] = {
        {"kind 0", 0, 0, 0, false, 0, 0, 0, false, 0},
        {"an item", 3, 0, 0, false, 1, 0, 0, true, 0},
        {"the king's heart", 1, 3, 0, false, 0, 0, 0, true, 1},
        {"after a completed game a bomb", 3, 0, 1, false, 0, 1, 0, true, 0},
        {"the king's heart after a completed game too", 1, 3, 1, false, 0, 1, 0, true, 0},
        {"the reaper's orbs", 3, 2, 0, false, 1, 0, 2, true, 0},
        {"fish under water", -3, 0, 0, true, 0, 0, 0, true, 0, 36},
        {"fish", -2, 0, 0, false, 0, 0, 0, true, 0},
    };
    for (const auto& c : cases) {
        g_drops.Clear();
        g_saveSlot.uPlayerType = c.playerType;
        g_saveSlot.uGameCompleteCount = c.completed;
        m_createdBefore = Explosion::GetCreatedCount();
        ExplodingDeath* death = Die(1.2f, c.kind, 10, 0.0f, 1.0f);
        death->m_underwater = c.underwater;
        // No waves' items for this table: they come at random; only the end is counted.
        Run(1.0f);
        const size_t waveItems = g_drops.items.size();
        EXPECT_EQ(g_drops.orbs, c.orbs) << c.name;
        Run(0.3f);
        ASSERT_TRUE(death->HasDropped()) << c.name;
        EXPECT_EQ(int32(g_drops.items.size() - waveItems), c.items) << c.name;
        EXPECT_EQ(g_drops.bombs, c.bombs) << c.name;
        EXPECT_EQ(g_drops.hearts, c.hearts) << c.name;
        EXPECT_EQ(g_drops.bubbles, c.bubbles) << c.name;
        if (c.bubbles > 0) {
            // Two in three draws of the depth bias land in front (4 - [0, 6] above 0).
            EXPECT_GT(g_drops.frontBubbles, 12) << c.name;
            EXPECT_LT(g_drops.frontBubbles, c.bubbles) << c.name;
        }
        EXPECT_EQ(Explosions(), c.lastBlast ? 1u : 0u) << c.name;
        uint32 paid = 0;
        for (uint32 m : g_drops.money) paid += m;
        EXPECT_EQ(paid, 10u) << c.name << ": the money is always paid out";
    }
}

TEST_F(ExplodingDeathTest, FishDropsPopTheirKindsOutAroundTheWreck) {
    const struct {
        bool underwater;
        int32 kind;
        std::vector<int32> kinds;
        f32 spread;
    } cases[] = {
        {true, -3, {1, 1, 2, 2, 0, 0, 0, 0}, 6.0f},
        {false, -2, {0, 0, 1, 1}, 2.0f},
        {true, -2, {}, 0.0f},
    };
    for (const auto& c : cases) {
        g_drops.Clear();
        ExplodingDeath* death = Die(0.1f, c.kind, 0, 0.0f, 1.0f);
        death->m_underwater = c.underwater;
        Run(0.2f);
        ASSERT_TRUE(death->HasDropped());
        std::vector<int32> kinds;
        for (const auto& f : g_drops.fish) {
            kinds.push_back(f.kind);
            // The box centre is (0, 3): fish land around (0, 1) and rise to 6.
            EXPECT_LE(std::fabs(f.at.x), c.spread) << c.kind;
            EXPECT_LE(std::fabs(f.at.y - 1.0f), c.spread) << c.kind;
            EXPECT_FLOAT_EQ(f.velocity.y, 10.0f);
            EXPECT_FLOAT_EQ(f.riseTo, 6.0f);
        }
        EXPECT_EQ(kinds, c.kinds) << c.kind << (c.underwater ? " under water" : " on land");
    }
}

TEST_F(ExplodingDeathTest, LootRollsAndBigPurses) {
    ExplodingDeath* death = Die(0.0f, 2, 70000, 300.0f, 1.0f);
    death->EnableLootDrop();
    EXPECT_EQ(death->GetBurstsLeft(), 255) << "the count is clamped";
    m_screen->Frame();
    ASSERT_TRUE(death->HasDropped()) << "a duration of 0 drops on the first update";
    uint32 paid = 0;
    for (uint32 m : g_drops.money) paid += m;
    EXPECT_GE(paid, 70000u + 60u) << "the whole purse, unwrapped, and the loot";
    EXPECT_LE(paid, 70000u + 200u);
}

TEST_F(ExplodingDeathTest, BurstsKeepTheirPaceInSlowMotion) {
    const auto burstsIn = [&](f32 scale) {
        m_screen.reset();
        m_screen = std::make_unique<PlayerTestScreen>();
        m_screen->Env().SetUseTimeScale(true);
        m_screen->Env().SetTimeScale(scale);
        ExplodingDeath* death = Die(5.0f, 0, 0, 40.0f, 0.4f);
        Run(1.0f);
        return 40 - death->GetBurstsLeft();
    };
    const int32 full = burstsIn(1.0f);
    EXPECT_NEAR(full, 10, 1) << "every 0.1 s";
    EXPECT_EQ(burstsIn(0.5f), full);
}

TEST_F(ExplodingDeathTest, CrackleStopsWithTheBursts) {
    ExplodingDeath* death = Die(3.0f, 0, 0, 4.0f, 1.0f);
    m_screen->Frame();
    EXPECT_EQ(death->GetCrackleCount(), 1) << "the first sound on the first update";
    Run(2.0f);
    const int32 crackles = death->GetCrackleCount();
    EXPECT_GE(crackles, 3);
    Run(0.5f);
    EXPECT_EQ(death->GetCrackleCount(), crackles);
    ExplodingDeath* silent = Die(1.0f, 0, 0, 0.0f, 1.0f);
    Run(0.5f);
    EXPECT_EQ(silent->GetCrackleCount(), 0);
}

}  // namespace

}  // namespace ExplodingDeathTests
