// The curio shop's keeper: which purchase starts which challenge, what a gold-skull payment
// pays and keeps, how many pieces a toss throws, his talk by the save, and the challenge
// markers he looks up (a missing or out-of-range one is the zero vector, never a stop).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "app/tbGameFlow.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "npc/NPCComponent.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"
#include "tbLevelWriter.h"
#include "npc/CurioNPC.h"

namespace CurioNPCTests {

namespace {

using C = CurioNPC;
constexpr const char* kKeeperBundle = "curioKeeper.anb";
constexpr uint64 kAllCurios = ((uint64(1) << 24) - 1) & ~((uint64(1) << 13) - 1);

TEST(CurioNPCRules, OnlyTheThirteenChallengeItemsStartAChallenge) {
    for (int32 item = 148; item <= 163; ++item) {
        const int32 expected = (item >= 149 && item <= 161) ? item - 149 : C::kNoChallenge;
        EXPECT_EQ(C::ChallengeOfPurchase(item), expected) << "item " << item;
    }
    EXPECT_EQ(C::ChallengeOfPurchase(0), C::kNoChallenge);
    EXPECT_STREQ(C::s_curioChallengeNames[C::kChallenge_Dance], "dance");
    EXPECT_STREQ(C::s_curioChallengeNames[C::kChallenge_Armor], "armor");
}

TEST(CurioNPCRules, GoldSkullsPayFiveHundredEachAndOneIsKeptForTheRevival) {
    const struct {
        uint32 coins, collectables;
        bool reunited;
        uint32 paid, left;
    } cases[] = {
        {2, 100, false, 1, 1},  // one kept back for the bride's revival
        {2, 100, true, 2, 0},
        {2, 99, false, 2, 0},
        {1, 100, false, 1, 0},
        {0, 100, false, 0, 0},
        {7, 120, false, 6, 1},
    };
    for (const auto& c : cases) {
        uint32 paid = 99, left = 99;
        C::PaySkulls(c.coins, c.collectables, c.reunited, &paid, &left);
        EXPECT_EQ(paid, c.paid) << c.coins << " " << c.collectables << " " << c.reunited;
        EXPECT_EQ(left, c.left) << c.coins << " " << c.collectables << " " << c.reunited;
    }
    EXPECT_EQ(C::TossedPieces(0), 1);
    EXPECT_EQ(C::TossedPieces(3), 3);
    EXPECT_EQ(C::TossedPieces(25), C::kMaxTossedPieces);
}

TEST(CurioNPCRules, TheTalkFollowsTheCuriosAndTheGoldSkulls) {
    const struct {
        uint32 dialogue;
        uint64 curios;
        uint32 coins;
        const char* key;
        bool excited;
    } cases[] = {
        {0, 0, 0, "skullReturn_intro_01", false},
        {C::kDialogue_Met, kAllCurios, 0, "skullReturn_curio_out_01", false},
        {C::kDialogue_Met, kAllCurios, 1, "skullReturn_gold_01", true},
        {C::kDialogue_Met | C::kDialogue_Reunited, kAllCurios, 1, "skullReturnReunited_gold_01", true},
        {C::kDialogue_Met, kAllCurios, 3, "skullReturn_gold_multi_01", true},
        {C::kDialogue_Met | C::kDialogue_Reunited, kAllCurios, 0, "skullChallenge_findMore_01", false},
        {C::kDialogue_Met | C::kDialogue_ArmorDone, kAllCurios, 0, "skullChallenge_completed", false},
    };
    for (const auto& c : cases) {
        SaveData slot = SaveData();
        slot.uDialogueFlags = c.dialogue;
        slot.uSubWeaponCollected = c.curios;
        slot.uCoinCollectables = c.coins;
        const C::Talk talk = C::ChooseTalk(slot);
        EXPECT_STREQ(talk.key, c.key) << std::hex << c.dialogue << " " << c.coins;
        EXPECT_EQ(talk.excited, c.excited) << c.key;
        EXPECT_FALSE(c.curios == kAllCurios && talk.shopOpen) << "all eleven: the shop closes";
    }
}

class CurioNPCTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_saveSlot;
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = C::kReaperPlayerType;
        m_challenge = C::CurioChallenge();
        m_screen = std::make_unique<ObjectTestScreen>();
        tbLevelWriter level;
        tbLevelWriter::SpawnPoint start;
        start.name = "cc_sickle_start";
        start.x = 120.0f;
        level.AddMarker(start);
        tbLevelWriter::SpawnPoint end;
        end.name = "cc_sickle_end";
        end.x = 240.0f;
        level.AddMarker(end);
        std::string error;
        ASSERT_TRUE(level.WriteFile("curio.lvb", &error)) << error;
        m_screen->Env().LoadLevel("curio.lvb");
        tbAnbBundleWriter figure;
        const int32 idle = figure.AddSequence("idle");
        figure.AddSequenceFrame(idle, figure.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xff40a0a0u), -4.0f, -8.0f),
                                0.1f);
        ASSERT_TRUE(tbToolFiles::Write(kKeeperBundle, figure.Build(), &error)) << error;
    }
    /// A keeper as the level places him (without a shop).
    C* Keeper() {
        C* keeper = m_screen->Spawn<C>({{"animResource", kKeeperBundle}}, tbVector3());
        // The test screen has no rooms for his area's culling.
        keeper->SetCullMode(tbActor::kCull_Never);
        return keeper;
    }
    void TearDown() override {
        m_screen.reset();
        C::CurioChallenge() = m_challenge;
        g_saveSlot = m_saved;
        tbGameFlow::Reset();
    }
    tbGLTestContext m_gl;
    SaveData m_saved;
    int32 m_challenge = C::kNoChallenge;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(CurioNPCTest, ChallengeMarkersAreFoundByNameAndMissingOnesAreTheZeroVector) {
    C::CurioChallenge() = C::kNoChallenge;
    C* keeper = Keeper();
    EXPECT_GT(keeper->GetChallengeMarker(C::kMarker_Start, 0).x, 0.0f);
    EXPECT_GT(keeper->GetChallengeMarker(C::kMarker_End, 0).x, keeper->GetChallengeMarker(C::kMarker_Start, 0).x);
    const tbVector3 zero;
    const struct {
        int32 type, index;
    } missing[] = {{C::kMarker_Start, 1}, {C::kMarker_End, C::kChallenge_Armor}, {2, 0}, {-1, 0}, {0, 13}, {0, -1}};
    for (const auto& m : missing) {
        const tbVector3 at = keeper->GetChallengeMarker(m.type, m.index);
        EXPECT_TRUE(at.x == zero.x && at.y == zero.y && at.z == zero.z) << m.type << " " << m.index;
    }
}

TEST_F(CurioNPCTest, AKeeperAtAChallengeAreaHandsTheHeroBackWhileTheJourneyIsNotBuilt) {
    C::CurioChallenge() = 3;
    C* keeper = Keeper();
    m_screen->Frame();
    EXPECT_EQ(C::CurioChallenge(), C::kNoChallenge) << "the journey is not built: he hands the hero back";
    EXPECT_EQ(keeper->GetState(), C::kState_Hub);
    g_saveSlot.uDialogueFlags = C::kDialogue_Met;
    g_saveSlot.uSubWeaponCollected = kAllCurios;
    keeper->RefreshDialogue();
    EXPECT_STREQ(keeper->GetNPCComponent().GetDialogueKey(), "skullReturn_curio_out_01");
    EXPECT_FALSE(keeper->GetNPCComponent().m_shopAvailable);
}

}  // namespace

}  // namespace CurioNPCTests
