// The song scroll scholar: his greetings, the exchange of scrolls for gold, and the paper balls
// he tosses at each milestone reached.
#include <gtest/gtest.h>

#include <vector>

#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "npc/ZidevScrollBehavior.h"
#include "tbSampleTownsfolk.h"

namespace ZidevScrollTests {

namespace {

int32 s_zidevPapers = 0;

tbActor* CountPaper(tbEnv* env, const tbVector3& position, bool faceLeft) {
    (void)env;
    (void)position;
    (void)faceLeft;
    ++s_zidevPapers;
    return nullptr;
}

uint64 Scrolls(int32 first, int32 count) {
    uint64 bits = 0;
    for (int32 i = first; i < first + count; ++i) bits |= uint64(1) << i;
    return bits;
}

class ZidevScrollTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        s_zidevPapers = 0;
        ZidevScrollBehavior::SetPaperMaker(&CountPaper);
    }
    void TearDown() override {
        ZidevScrollBehavior::SetPaperMaker(nullptr);
        TownsfolkTest::TearDown();
    }
    ZidevScrollBehavior* Scholar() {
        m_npc = m_screen->Spawn<NPCEntity>(
            {{"animResource", tbSampleTownsfolk::kScholarPath}, {"animSequence", "idle"}, {"behavior", "ZidevScroll"}},
            tbVector3(0.0f, 0.0f, 0.0f));
        for (tbListNode* node = m_npc->GetComponentList().GetHead(); node; node = node->GetNext()) {
            if (auto* found = dynamic_cast<ZidevScrollBehavior*>(node->Get<tbComponent>())) return found;
        }
        return nullptr;
    }
    const char* Key() const { return m_npc->GetNPCComponent().m_dialogKey; }
    NPCEntity* m_npc = nullptr;
};

TEST(ZidevScrollMilestones, ElevenOfTheFifteenCountsMatchAndZeroNever) {
    int32 matched = 0;
    for (uint32 t = 0; t <= 47; ++t) matched += ZidevScrollBehavior::CountMilestonesAt(t);
    EXPECT_EQ(matched, 11);
    EXPECT_EQ(ZidevScrollBehavior::CountMilestonesAt(0), 0);
    for (uint32 t : {3u, 6u, 10u, 16u, 22u, 28u, 32u, 36u, 39u, 40u, 41u})
        EXPECT_EQ(ZidevScrollBehavior::CountMilestonesAt(t), 1) << t;
}

TEST_F(ZidevScrollTest, TheGreetingFollowsTheScrollsHeldAndHandedIn) {
    const struct {
        uint32 dialogueFlags;
        uint64 collected, turnedIn;
        const char* key;
    } cases[] = {
        {0x0, Scrolls(0, 3), 0, "songScrollsZidev_intro_01"},
        {0x2, Scrolls(0, 1), 0, "songScrollsZidev_scrollNew_01"},
        {0x2, Scrolls(0, 3), Scrolls(0, 1), "songScrollsZidev_scrollNewMulti_01"},
        {0x2, Scrolls(0, 41), Scrolls(0, 41), "songScrollsZidev_complete_01"},
        {0x2, Scrolls(0, 40), Scrolls(0, 40), "songScrollsZidev_greet_01"},
    };
    for (const auto& c : cases) {
        g_saveSlot.uDialogueFlags = c.dialogueFlags;
        g_saveSlot.uSongScrollsCollected = c.collected;
        g_saveSlot.uSongScrollsTurnedIn = c.turnedIn;
        Scholar();
        EXPECT_STREQ(Key(), c.key);
    }
}

TEST_F(ZidevScrollTest, AnExchangePaysForEveryScrollAndTossesAPaperBallPerMilestone) {
    const struct {
        int32 before, exchanged;
        int32 papers;
    } cases[] = {{2, 5, 2}, {0, 2, 0}, {0, 47, 11}, {15, 1, 1}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(3.0f, 0.0f, 0.0f));
        hero->SetMoney(0, false);
        g_saveSlot.uDialogueFlags = ZidevScrollBehavior::kMet;
        g_saveSlot.uSongScrollsTurnedIn = Scrolls(0, c.before);
        g_saveSlot.uSongScrollsCollected = Scrolls(0, c.before + c.exchanged);
        ZidevScrollBehavior* scholar = Scholar();
        ASSERT_NE(scholar, nullptr);
        // The hero talks and answers "Exchange".
        m_npc->GetNPCComponent().m_talking = true;
        m_screen->Frame();
        EXPECT_FALSE(scholar->HasExchanged()) << "not without the answer";
        scholar->Exchange();
        EXPECT_EQ(g_saveSlot.CountSongScrollsTurnedIn(), uint32(c.before + c.exchanged));
        EXPECT_EQ(g_saveSlot.CountSongScrollsToTurnIn(), 0u);
        EXPECT_EQ(hero->GetMoney(), c.exchanged * ZidevScrollBehavior::kGoldPerScroll);
        EXPECT_EQ(scholar->GetTossCount(), c.papers);
        // The talk ends; the balls follow one by one.
        m_npc->GetNPCComponent().m_talking = false;
        m_screen->Frame();
        EXPECT_TRUE(g_saveSlot.uDialogueFlags & ZidevScrollBehavior::kMet);
        if (c.papers > 0) {
            EXPECT_FALSE(m_npc->GetNPCComponent().m_interactEnabled) << "busy tossing";
        }
        for (int32 i = 0; i < 60 * 30 && scholar->GetTossCount() > 0; ++i) m_screen->Frame();
        EXPECT_EQ(scholar->GetTossCount(), 0);
        EXPECT_EQ(s_zidevPapers, c.papers) << c.before << "+" << c.exchanged;
        EXPECT_TRUE(m_npc->GetNPCComponent().m_interactEnabled);
        EXPECT_STREQ(Key(),
                     c.before + c.exchanged >= 41 ? "songScrollsZidev_complete_01" : "songScrollsZidev_greet_01");
    }
}

TEST_F(ZidevScrollTest, WithoutARoomChangeHeStandsOnHisSpotInsteadOfWalkingIn) {
    g_saveSlot.uMapEncounterFlags = ZidevScrollBehavior::kWalksIn;
    // The spawn point's flag keeps him at its height; without it he stands 0.8 lower.
    for (bool flag : {true, false}) {
        tbSpawnPoint* point = m_screen->MakePoint(
            {{"animResource", tbSampleTownsfolk::kScholarPath}, {"animSequence", "idle"}, {"behavior", "ZidevScroll"}},
            tbVector3(4.0f, 0.0f, 0.0f));
        point->SetFlag(flag);
        auto* npc = new NPCEntity(&m_screen->Env(), point, tbVector3(4.0f, 0.0f, 0.0f));
        m_screen->AddToScreen(npc);
        ZidevScrollBehavior* scholar = nullptr;
        for (tbListNode* node = npc->GetComponentList().GetHead(); node && !scholar; node = node->GetNext())
            scholar = dynamic_cast<ZidevScrollBehavior*>(node->Get<tbComponent>());
        ASSERT_NE(scholar, nullptr);
        EXPECT_FALSE(scholar->IsWalkingIn());
        EXPECT_EQ(scholar->GetMotion(), ZidevScrollBehavior::kMotion_Standing);
        EXPECT_NEAR(npc->GetPosition().y, flag ? 0.0f : -ZidevScrollBehavior::kStandLower, 1e-4f) << flag;
        EXPECT_FALSE(npc->IsFacingLeft());
        EXPECT_TRUE(npc->GetNPCComponent().m_interactEnabled);
        for (int32 i = 0; i < 30; ++i) m_screen->Frame();
        EXPECT_NEAR(npc->GetPosition().x, 4.0f, 1e-4f) << "he does not move";
        npc->Destroy();
        m_screen->Frame();
    }
}

}  // namespace

}  // namespace ZidevScrollTests
