// The credits figures wait for their moment, run their change of pose once and hold the last;
// the armourer's minion is absent until met and runs in once when called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "npc/ArmorerMinionBehavior.h"
#include "npc/BoltCreditsBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleTownsfolk.h"
#include "tbToolFiles.h"

namespace CreditsFiguresTests {

namespace {

constexpr const char* kCreditsFigurePath = "NPCs/creditsFigure.anb";

/// A figure with every credits pose in two 0.1 s frames; the robe comes off on the second frame
/// of "idleRobedToCombat".
std::vector<uint8> CreditsFigure() {
    tbAnbBundleWriter w;
    const char* names[] = {"idle",        "walk",       "powerUpIntroCharge", "powerUpTransition",
                           "powerUpIdle", "idleCombat", "idleRobedToCombat",  "idleStandingToCombat"};
    for (const char* name : names) {
        const int32 seq = w.AddSequence(name);
        for (int32 i = 0; i < 2; ++i) {
            const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 16, 0xff808080u), -4.0f, -16.0f);
            if (std::string(name) == "idleRobedToCombat" && i == 1)
                w.AddFrameNode(frame, tbAnbBundleWriter::Node::Bool("robe_off", true));
            w.AddSequenceFrame(seq, frame, 0.1f);
        }
    }
    return w.Build();
}

class CreditsFiguresTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbToolFiles::Write(kCreditsFigurePath, CreditsFigure(), &error)) << error;
    }
    NPCEntity* Figure(const char* behavior, f32 keptValue = 0.0f, f32 x = 0.0f) {
        tbSpawnPoint* point = m_screen->MakePoint(
            {{"animResource", kCreditsFigurePath}, {"animSequence", "idle"}, {"behavior", behavior}},
            tbVector3(x, 0.0f, 0.0f));
        point->SetKeptValue(0, keptValue);
        auto* npc = new NPCEntity(&m_screen->Env(), point, tbVector3(x, 0.0f, 0.0f));
        m_screen->AddToScreen(npc);
        return npc;
    }
    template <class T>
    static T* Find(NPCEntity* npc) {
        for (tbListNode* node = npc->GetComponentList().GetHead(); node; node = node->GetNext()) {
            if (auto* found = dynamic_cast<T*>(node->Get<tbComponent>())) return found;
        }
        return nullptr;
    }
};

TEST_F(CreditsFiguresTest, EachFigureChangesPoseOnceAtItsTimeAndHoldsTheLast) {
    const struct {
        const char* behavior;
        f32 start;
        const char* change;
        const char* last;
    } cases[] = {
        {"radarCredits", 11.5f, "powerUpIntroCharge", "powerUpIdle"},
        {"ririrCredits", 10.5f, "idleStandingToCombat", "idleCombat"},
        {"boltCredits", 12.0f, "idleRobedToCombat", "idleCombat"},
    };
    for (const auto& c : cases) {
        NPCEntity* npc = Figure(c.behavior);
        int32 frame = 0;
        while (frame < 60 * 20 && !npc->IsPlaying(c.change)) {
            m_screen->Frame();
            ++frame;
        }
        EXPECT_NEAR(f32(frame) / 60.0f, c.start, 1.5f / 60.0f) << c.behavior;
        bool shivered = false;
        for (int32 i = 0; i < 60 * 3; ++i) {
            m_screen->Frame();
            shivered = shivered || npc->GetAnim()->GetOffset().x != 0.0f;
        }
        EXPECT_TRUE(npc->IsPlaying(c.last)) << c.behavior;
        EXPECT_EQ(npc->GetAnim()->GetOffset().x, 0.0f) << c.behavior;
        EXPECT_EQ(shivered, std::string(c.behavior) == "radarCredits") << "only the charge shivers";
        if (auto* bolt = Find<BoltCreditsBehavior>(npc)) {
            EXPECT_EQ(bolt->GetRobePiecesThrown(), 1);
        }
        npc->Destroy();
        m_screen->Frame();
    }
}

TEST_F(CreditsFiguresTest, TheRobedFigureOfTheReaperAndKingCampaignsIsNotThisOne) {
    for (uint32 campaign : {2u, 3u}) {
        g_saveSlot.uPlayerType = campaign;
        EXPECT_EQ(Find<BoltCreditsBehavior>(Figure("boltCredits")), nullptr) << campaign;
    }
    g_saveSlot.uPlayerType = 1;
    EXPECT_NE(Find<BoltCreditsBehavior>(Figure("boltCredits")), nullptr);
}

TEST_F(CreditsFiguresTest, TheMinionIsAbsentUntilMetAndRunsInOnceWhenCalled) {
    // Not met, not called: gone on his first update, and his point remembers it.
    NPCEntity* absent = Figure("armorerMinion");
    tbSpawnPoint* absentPoint = absent->GetSpawnPoint();
    tbActorRef absentRef(absent);
    m_screen->Frame();
    EXPECT_TRUE(!absentRef.Get() || absentRef.Get()->IsDestroyPending());
    EXPECT_EQ(absentPoint->GetPersistMode(), ArmorerMinionBehavior::kGonePersistMode);

    // Met and not called: he stands at his spot.
    g_saveSlot.uDialogueFlags = ArmorerMinionBehavior::kMet;
    NPCEntity* waiting = Figure("armorerMinion", 0.0f, 2.0f);
    m_screen->Frame();
    EXPECT_FALSE(waiting->IsDestroyPending());
    EXPECT_FALSE(Find<ArmorerMinionBehavior>(waiting)->IsRunning());
    EXPECT_NEAR(waiting->GetPosition().x, 2.0f, 1e-4f);

    // Called (even before being met): he starts beyond the marker and runs left to his spot.
    g_saveSlot.uDialogueFlags = 0;
    NPCEntity* called = Figure("armorerMinion", ArmorerMinionBehavior::kCalled, -3.0f);
    ArmorerMinionBehavior* minion = Find<ArmorerMinionBehavior>(called);
    ASSERT_NE(minion, nullptr);
    EXPECT_TRUE(minion->IsRunning());
    EXPECT_GT(called->GetPosition().x, 5.0f) << "off beyond the marker";
    EXPECT_FALSE(called->GetNPCComponent().m_interactEnabled);
    int32 frames = 0;
    while (frames < 60 * 5 && minion->IsRunning()) {
        m_screen->Frame();
        ++frames;
        ASSERT_TRUE(called->IsFacingLeft() || !minion->IsRunning());
    }
    EXPECT_FALSE(minion->IsRunning());
    EXPECT_FALSE(called->IsDestroyPending());
    EXPECT_NEAR(called->GetPosition().x, -3.0f, 1e-4f);
    EXPECT_TRUE(called->GetNPCComponent().m_interactEnabled);
    EXPECT_EQ(called->GetSpawnPoint()->GetKeptValue(0), 0.0f) << "the call is used once";
    EXPECT_FALSE(called->IsFacingLeft());
}

}  // namespace

}  // namespace CreditsFiguresTests
