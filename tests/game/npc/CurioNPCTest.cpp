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
#include "ObjectTestHero.h"
#include "physics/tbPhysicsUtils.h"
#include "framework/gkWorld.h"
#include "scene/tbActorRef.h"
#include "world/tbSpawnManager.h"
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
        tbLevelWriter::SpawnPoint door;
        door.name = "curio_door";
        door.x = -200.0f;
        level.AddMarker(door);
        std::string error;
        ASSERT_TRUE(level.WriteFile("curio.lvb", &error)) << error;
        m_screen->Env().LoadLevel("curio.lvb");
        // His looks; the toss lasts past the 2 s at which his toss ends.
        tbAnbBundleWriter figure;
        const int32 frame = figure.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xff40a0a0u), -4.0f, -8.0f);
        for (const char* name : {"idle", "idleSkull", "HeadShake", "toss", "walk", "jumpRise", "jumpFall", "excited"}) {
            const int32 sequence = figure.AddSequence(name);
            for (int32 i = 0; i < (std::string(name) == "toss" ? 22 : 2); ++i) figure.AddSequenceFrame(sequence, frame, 0.1f);
        }
        ASSERT_TRUE(tbToolFiles::Write(kKeeperBundle, figure.Build(), &error)) << error;
    }
    /// A keeper as the level places him (without a shop).
    C* Keeper(const tbVector3& at = tbVector3()) {
        C* keeper = m_screen->Spawn<C>({{"animResource", kKeeperBundle}}, at);
        // The test screen has no rooms for his area's culling.
        keeper->SetCullMode(tbActor::kCull_Never);
        return keeper;
    }
    void TearDown() override {
        m_screen.reset();
        g_sessionManager.ClearCheckpoint();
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

TEST_F(CurioNPCTest, AnArmorChallengeHandsTheHeroBackWhileItIsNotBuilt) {
    C::CurioChallenge() = C::kChallenge_Armor;
    C* keeper = Keeper();
    for (int32 i = 0; i < 90 && keeper->GetState() != C::kState_Hub; ++i) m_screen->Frame();
    EXPECT_EQ(C::CurioChallenge(), C::kNoChallenge) << "the armor challenge is not built: he hands the hero back";
    EXPECT_EQ(keeper->GetState(), C::kState_Hub);
    g_saveSlot.uDialogueFlags = C::kDialogue_Met;
    g_saveSlot.uSubWeaponCollected = kAllCurios;
    keeper->RefreshDialogue();
    EXPECT_STREQ(keeper->GetNPCComponent().GetDialogueKey(), "skullReturn_curio_out_01");
    EXPECT_FALSE(keeper->GetNPCComponent().m_shopAvailable);
}

TEST_F(CurioNPCTest, AChallengeRunsThereAndBackThroughTheTwoKeepers) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-2.0f, 0.0f, 0.0f), 0, C::kReaperPlayerType);
    ASSERT_NE(hero, nullptr);
    // A body for the hero's own states (his idle reads its ground).
    hero->SetBody(tbPhysicsUtils::CreateBoxBody(hero->GetPosition(), tbVector3(0.5f, 1.0f, 0.0f),
                                                m_screen->Env().GetPhysicsWorld(), hero, 0.0f, 8, 0, false));
    ASSERT_NE(hero->GetBody(), nullptr);
    const auto run = [&](f32 seconds, const auto& done) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && !done(); ++i) m_screen->Frame();
        return done();
    };
    gkEnv& env = m_screen->Env();
    const tbVector3 start = env.GetSpawnManager()->GetMarkerPosition("cc_sickle_start");
    const tbVector3 end = env.GetSpawnManager()->GetMarkerPosition("cc_sickle_end");
    const tbVector3 door = env.GetSpawnManager()->GetMarkerPosition("curio_door");

    // The hub's keeper sold challenge 0 ("sickle"): he and the hero jump into the pile and the
    // warp takes the hero to the challenge's start; the hub's keeper goes.
    C::CurioChallenge() = C::kNoChallenge;
    C* hub = Keeper();
    m_screen->Frame();
    C::CurioChallenge() = 0;
    hub->GetStateComponent().SetState(C::kState_JumpIn);
    tbActorRef hubRef(hub);
    ASSERT_TRUE(run(5.0f, [&] { return hubRef.Get() == nullptr || hub->IsDestroyPending(); }));
    EXPECT_NEAR(hero->GetPosition().x, start.x, 0.01f);
    EXPECT_FALSE(hero->IsInputEnabled());

    // The keeper the level has at the area drops in, talks, walks aside and waits at the end.
    ASSERT_EQ(C::CurioChallenge(), 0);
    C* area = Keeper(start);
    std::string path;
    ASSERT_TRUE(run(6.0f, [&] {
        const std::string s = std::to_string(area->GetState()) + " ";
        if (path.size() < s.size() || path.compare(path.size() - s.size(), s.size(), s) != 0) path += s;
        return area->GetState() == C::kState_ChallengeRun;
    })) << path;
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_order, C::kCheckpoint_Challenge);
    EXPECT_NEAR(area->GetPosition().x, end.x, 0.01f);
    EXPECT_TRUE(hero->IsInputEnabled()) << "the course is the hero's";

    // His talk ends on its "complete" trigger (dialogue data): he walks off and the warp takes
    // the hero back to the curio door.
    area->GetStateComponent().SetState(C::kState_Done);
    tbActorRef areaRef(area);
    ASSERT_TRUE(run(5.0f, [&] { return areaRef.Get() == nullptr || area->IsDestroyPending(); }));
    EXPECT_EQ(C::CurioChallenge(), C::kBackFromChallenge);
    EXPECT_NEAR(hero->GetPosition().x, door.x + 0.8f, 0.01f);

    // The hub's keeper the level builds again meets him there and tosses his return.
    C* back = Keeper(door + tbVector3(4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(run(3.0f, [&] { return back->GetState() == C::kState_BackTalk; })) << back->GetState();
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_order, C::kCheckpoint_Door);
    EXPECT_TRUE(hero->IsVisible()) << "he popped out of the pile";
}

}  // namespace

}  // namespace CurioNPCTests
