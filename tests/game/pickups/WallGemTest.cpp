// Wall gems: "TYPE" read with its fallback, a collected treasure that never appears, no attack
// landing, and the bash that knocks the gem loose into a treasure gem for the basher.
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "pickups/RirozudoPickup.h"
#include "pickups/WallGem.h"
#include "tbActorWatch.h"
#include "tbSamplePickups.h"

namespace WallGemTests {

namespace {

class WallGemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        g_saveSlot.Reset(false);
    }
    WallGem* Make(const PlayerTestScreen::Properties& keys, f32 y = 1.6f) {
        auto* gem = new WallGem(&m_screen.Env(), m_screen.MakePoint(keys), 1.0f, tbVector3(4.0f, y, 0.0f));
        m_screen.Env().AddActor(gem);
        return gem;
    }

    PlayerTestScreen m_screen;
};

TEST_F(WallGemTest, TypeAndShapeFromTheSpawnPoint) {
    const struct {
        const char* type;
        int32 gem;
    } cases[] = {{nullptr, 5}, {"0", 0}, {"3", 3}, {"5", 5}, {"6", 5}, {"-1", 5}};
    for (const auto& c : cases) {
        PlayerTestScreen::Properties keys;
        if (c.type) keys.push_back({"TYPE", c.type});
        WallGem* gem = Make(keys);
        EXPECT_EQ(gem->GetGemType(), c.gem) << (c.type ? c.type : "none");
        EXPECT_FALSE(gem->IsTall());
        gem->SetFlag(tbActor::kFlag_DestroyPending);
    }
    EXPECT_TRUE(Make({{"TALL", "1"}})->IsTall());
    EXPECT_TRUE(Make({}, 2.4f)->IsTall()) << "0.8 off the tile grid";
    AttackData attack;
    EXPECT_EQ(Make({})->GetHitFlags(attack), 0u) << "attacks never land";
}

TEST_F(WallGemTest, ACollectedTreasureNeverAppears) {
    const int32 group = RirozudoPickup::GetTreasureGroup(&m_screen.Env());
    ASSERT_GE(group, 0);
    g_saveSlot.rRirozudoFlags[group] = 1u << 7;
    tbActorWatch taken(Make({{"RIROZUDOID", "7"}}));
    tbActorWatch open(Make({{"RIROZUDOID", "8"}}));
    EXPECT_TRUE(taken.IsLeaving());
    EXPECT_FALSE(open.IsLeaving());
}

TEST_F(WallGemTest, TheBashLeavesATreasureGemForTheBasher) {
    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(-10.0f, 10.0f, 0.0f));
    m_screen.Frame();
    hero->SetConditionFlags(Player::kCondition_CanCollect);
    hero->SetMoney(0, false);
    const int32 group = RirozudoPickup::GetTreasureGroup(&m_screen.Env());
    WallGem* gem = Make({{"TYPE", "2"}, {"RIROZUDOID", "4"}});
    tbActorWatch watch(gem);
    gem->KnockLoose(hero);
    m_screen.Frame();
    m_screen.Frame();
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_TRUE((g_saveSlot.rRirozudoFlags[group] >> 4) & 1u) << "the treasure is marked";
    EXPECT_EQ(hero->GetMoney(), RirozudoPickup::GetKindRow(2).value) << "the basher takes the gem";
}

}  // namespace

}  // namespace WallGemTests
