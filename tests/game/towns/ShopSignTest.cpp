// The shop sign: its variant and removal by the game state and the save, the attacks it
// answers (none of the listed ones on the armour outpost stage), and the five gems of its first
// five hits, the last a large one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/gkEnv.h"
#include "framework/SaveManager.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "pickups/ItemPickup.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"
#include "towns/ShopSign.h"

namespace ShopSignTests {

namespace {

using S = ShopSign;

void WriteShopSignBundle(const std::string& path, const std::vector<std::string>& names) {
    tbAnbBundleWriter w;
    for (const std::string& name : names) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < 2; ++i) {
            w.AddSequenceFrame(sequence, w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xff906030u), -4.0f, -4.0f),
                               0.1f);
        }
    }
    w.AddBundleNode(tbAnbBundleWriter::Node::Rect("defense_collision", 0.0f, 0.0f, 8.0f, 8.0f));
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirsFor(path, &error) && tbToolFiles::Write(path, w.Build(), &error)) << error;
}

TEST(ShopSignRules, TheVariantFollowsTheStateAndTheEncounters) {
    const struct {
        int32 state;
        bool witch;
        uint32 encounters;
        int32 variant;
        bool removed;
    } cases[] = {
        {GAMESTATE_ZVK_AIRSHIP, true, 0, S::kVariant_WitchBell, false},
        {GAMESTATE_ZVK_AIRSHIP, false, 0, S::kVariant_Fancy, true},
        {GAMESTATE_ZVK_AIRSHIP, false, S::kEncounter_AirshipSigns, S::kVariant_Fancy, false},
        {GAMESTATE_ZVK_ENCOUNTER_HAMBESK, false, 0, S::kVariant_Fancy, false},
        {GAMESTATE_ZVK_ENCOUNTER_HAMBESK, true, S::kEncounter_HambeskGone, S::kVariant_Fancy, true},
        {GAMESTATE_ARMORER, false, 0, S::kVariant_Fancy, false},
        {GAMESTATE_BATTLE_ARMORY, false, 0, S::kVariant_Fancy, false},
        {GAMESTATE_CINEMA_ENDING_ARMORY, false, 0, S::kVariant_Fancy, false},
        {GAMESTATE_MENU_DEATHTALLY, true, ~0u, S::kVariant_Plain, false},
    };
    for (const auto& c : cases) {
        bool removed = false;
        EXPECT_EQ(S::ChooseVariant(c.state, c.witch, c.encounters, &removed), c.variant) << c.state;
        EXPECT_EQ(removed, c.removed) << c.state;
    }
}

TEST(ShopSignRules, TheArmourOutpostStageIgnoresItsStrayAttacks) {
    for (int32 type = 0; type < 64; ++type) {
        const bool listed = type == 2 || type == 19 || type == 27 || type == 28 || type == 34 || type == 35 ||
                            type == 38 || type == 56 || type == 57;
        const uint32 anywhere = type == S::kAttack_Passing ? 0u : S::kHitAnswer;
        EXPECT_EQ(S::HitFlagsFor(type, GAMESTATE_ARMORER), anywhere) << type;
        EXPECT_EQ(S::HitFlagsFor(type, GAMESTATE_BATTLE_ARMORY), listed ? 0u : anywhere) << type;
    }
}

class ShopSignTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot = SaveData();
        tbGameFlow::Reset();
        WriteShopSignBundle("objects/storeSign.anb", {"idle", "hit"});
        m_screen = std::make_unique<ObjectTestScreen>();
        // The gems land and stay to be counted.
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, -2.0f);
    }
    void TearDown() override {
        m_screen.reset();
        g_saveSlot = SaveData();
    }
    /// The gems on the screen: (small, large).
    std::pair<int32, int32> Gems() {
        tbActor* found[32] = {};
        int32 small = 0, large = 0;
        const int32 count = m_screen->Env().FindActorsByType(32, found, Pickup::kTypeKey);
        for (int32 i = 0; i < count; ++i) {
            const auto* gem = dynamic_cast<const ItemPickup*>(found[i]);
            if (!gem) continue;
            small += gem->GetItemId() == S::kItem_Gem ? 1 : 0;
            large += gem->GetItemId() == S::kItem_LargeGem ? 1 : 0;
        }
        return {small, large};
    }
    void Swing(ShopSign* sign) {
        AttackData attack;
        sign->OnDamaged(attack);
        for (int32 i = 0; i < 60 && (sign->GetState() != S::kState_Idle || i == 0); ++i) m_screen->Frame();
        ASSERT_EQ(sign->GetState(), S::kState_Idle) << "the swing plays out";
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(ShopSignTest, FiveHitsGiveFiveGemsTheLastLargeAndLaterHitsOnlySwing) {
    ShopSign* sign = m_screen->Spawn<ShopSign>({}, tbVector3(), tbVector3(1.0f, 1.0f, 1.0f));
    ASSERT_FALSE(sign->IsDestroyPending());
    EXPECT_EQ(sign->GetVariant(), S::kVariant_Plain);
    const struct { int32 small, large; } after[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 1}};
    for (const auto& a : after) {
        Swing(sign);
        const auto gems = Gems();
        EXPECT_EQ(gems.first, a.small);
        EXPECT_EQ(gems.second, a.large);
    }
    EXPECT_EQ(sign->GetGemsLeft(), 0);
}

TEST_F(ShopSignTest, NoGemsInTheFinishedKingCampaign) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_saveSlot.uGameCompleteCount = 1;
    ShopSign* sign = m_screen->Spawn<ShopSign>({}, tbVector3(), tbVector3(-1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(sign->IsFacingLeft());
    Swing(sign);
    EXPECT_EQ(Gems().first + Gems().second, 0);
}

}  // namespace

}  // namespace ShopSignTests
