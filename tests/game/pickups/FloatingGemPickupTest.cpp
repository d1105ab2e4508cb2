// Floating gem holders: "LOOTDROP" read with its fallback, hits that knock the holder about,
// three plain hits breaking the glass and the contents dropping once.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include "PlayerTestScreen.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "pickups/FloatingGemPickup.h"
#include "pickups/ItemPickup.h"
#include "pickups/RirozudoPickup.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "tbSampleItems.h"
#include "tbSamplePickups.h"

namespace FloatingGemPickupTests {

namespace {

/// A player whose damage boost runs, as a fighter's does after the booster item.
class BoostedPlayer : public Player {
public:
    BoostedPlayer(tbEnv* env, f32 boost) : Player(env, nullptr, tbVector3(), 0), m_boost(boost) {}
    f32 GetDamageBoostTime() const override { return m_boost; }

private:
    f32 m_boost;
};

class FloatingGemPickupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSampleItems::Write(".", &error)) << error;
        // Bundles other sample writers make: any picture serves the rewards.
        for (const char* path : {"objects/bomb.anb"}) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::filesystem::copy_file("objects/gems.anb", path, std::filesystem::copy_options::overwrite_existing);
        }
        tbRandom::Seed(21);
    }
    FloatingGemPickup* Make(const PlayerTestScreen::Properties& keys) {
        auto* holder = new FloatingGemPickup(&m_screen.Env(), m_screen.MakePoint(keys), tbVector3(0.0f, 6.0f, 0.0f));
        m_screen.Env().AddActor(holder);
        return holder;
    }
    uint32 Count(int32 type) {
        tbActor* found[32];
        return m_screen.Env().FindActorsByType(32, found, type);
    }

    PlayerTestScreen m_screen;
};

TEST_F(FloatingGemPickupTest, ContentsFromLootDrop) {
    tbLogCapture log;
    const struct {
        const char* key;
        int32 contents;
    } cases[] = {{nullptr, 3}, {"APPLE", 0}, {"CARROT", 1}, {"BOMB", 2}, {"GEM", 3}, {"PEAR", 3}};
    for (const auto& c : cases) {
        PlayerTestScreen::Properties keys;
        if (c.key) keys.push_back({"LOOTDROP", c.key});
        FloatingGemPickup* holder = Make(keys);
        EXPECT_EQ(holder->GetContents(), c.contents) << (c.key ? c.key : "none");
        holder->SetFlag(tbActor::kFlag_DestroyPending);
    }
    EXPECT_TRUE(log.Contains("PEAR"));
    for (int32 i = 0; i < 20; ++i) {
        const int32 random = Make({{"LOOTDROP", "RANDOM"}})->GetContents();
        EXPECT_TRUE(random >= 0 && random <= 2);
    }
}

TEST_F(FloatingGemPickupTest, HitsKnockItAboutAndThreeBreakIt) {
    FloatingGemPickup* holder = Make({{"LOOTDROP", "APPLE"}});
    tbActorWatch watch(holder);
    AttackData hit;
    hit.SetKnockbackDir(tbVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(holder->GetHitFlags(hit), 0x41u);
    hit.SetType(46);
    EXPECT_EQ(holder->GetHitFlags(hit), 0u) << "attack type 46 passes through";
    hit.SetType(0);
    holder->PrepareHit(hit);
    EXPECT_FLOAT_EQ(hit.GetDamage(), 1.0f);
    holder->OnDamaged(hit);
    EXPECT_LT(holder->GetPush().x, 0.0f) << "pushed the way the knockback points";
    EXPECT_NEAR(holder->GetPush().Length(), 20.0f, 0.01f);

    CombatCore* core = holder->GetCombat();
    for (int32 i = 0; i < 2; ++i) core->SetHealth(core->GetHealth() - 1.0f);
    EXPECT_EQ(holder->GetHitsTaken(), 2);
    core->SetHealth(0.0f);
    EXPECT_EQ(holder->GetHitsTaken(), 2) << "at most max health minus 1";
    hit.SetPlayerIndex(1);
    holder->OnKilled(hit);
    EXPECT_EQ(holder->GetKiller(), 1);
    EXPECT_EQ(holder->GetBreakState(), FloatingGemPickup::kBroken);
    const uint32 before = Count(Pickup::kTypeKey);
    m_screen.Frame();
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_EQ(Count(Pickup::kTypeKey), before + 1) << "the apple drops once";
}

TEST_F(FloatingGemPickupTest, ABoostedHitBreaksTheGlassAtOnce) {
    for (const f32 boost : {0.0f, 4.0f}) {
        FloatingGemPickup* holder = Make({{"LOOTDROP", "APPLE"}});
        BoostedPlayer hitter(&m_screen.Env(), boost);
        AttackData hit;
        hit.SetAttacker(&hitter);
        holder->PrepareHit(hit);
        if (boost > 0.0f)
            EXPECT_GE(hit.GetDamage(), FloatingGemPickup::kHealth) << "one boosted hit is enough";
        else
            EXPECT_FLOAT_EQ(hit.GetDamage(), 1.0f) << "a plain hit takes one of three";
        holder->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen.Frame();
    }
}

TEST_F(FloatingGemPickupTest, AGemHolderDropsFiftyInGems) {
    FloatingGemPickup* holder = Make({});
    holder->Break();
    holder->Break();
    m_screen.Frame();
    tbActor* found[32];
    const uint32 n = m_screen.Env().FindActorsByType(32, found, RirozudoPickup::kTypeKey);
    int32 sum = 0;
    for (uint32 i = 0; i < n; ++i) sum += static_cast<RirozudoPickup*>(found[i])->GetValue();
    EXPECT_EQ(sum, 50);
}

}  // namespace

}  // namespace FloatingGemPickupTests
