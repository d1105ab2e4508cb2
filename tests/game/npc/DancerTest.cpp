// The dancer's routine: the order of its steps, the raised spot, the depths and the reward, in
// a town and in the credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "npc/DancerBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "tbSampleSongs.h"
#include "tbSampleTownsfolk.h"
#include "tbToolFiles.h"

namespace DancerTests {

namespace {

constexpr f32 kDancerTestBaseStereo = 1.0f;

struct DanceTrace {
    std::vector<int32> steps;
    f32 highestOffHome = 0.0f;
    /// The stereo depth when each step was left.
    f32 stereoAtEnd[DancerBehavior::kStepCount] = {};
    /// How high above her home she was when each step was left.
    f32 heightAtEnd[DancerBehavior::kStepCount] = {};
    bool inputHeld = false;
    int32 frames = 0;
};

class DancerTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbToolFiles::Write(tbSampleSongs::kDancerPath, tbSampleSongs::BuildDancer(), &error)) << error;
    }

    DancerBehavior* Dancer(const char* behavior) {
        m_npc = m_screen->Spawn<NPCEntity>({{"animResource", tbSampleSongs::kDancerPath},
                                            {"animSequence", "idle"},
                                            {"behavior", behavior},
                                            {"stereoDepth", "1.0"},
                                            {"SONG", "3"}},
                                           tbVector3(0.0f, 0.0f, 0.0f));
        for (tbListNode* node = m_npc->GetComponentList().GetHead(); node; node = node->GetNext()) {
            if (auto* found = dynamic_cast<DancerBehavior*>(node->Get<tbComponent>())) return found;
        }
        return nullptr;
    }

    uint32 Scrolls() const {
        uint32 count = 0;
        for (tbListNode* node = m_npc->GetChildren().GetHead(); node; node = node->GetNext())
            count += node->Get<tbActor>()->GetTypeKey() == DancerBehavior::kSongScrollTypeKey ? 1u : 0u;
        return count;
    }

    /// Frames until the dance is done (or `limit` frames), noting each step entered.
    DanceTrace Run(DancerBehavior* dancer, ObjectTestHero* hero, int32 limit) {
        DanceTrace trace;
        int32 last = -1;
        const f32 homeY = dancer->GetHome().y;
        while (trace.frames < limit && dancer->GetMode() != DancerBehavior::kMode_Done) {
            m_screen->Frame();
            ++trace.frames;
            const int32 step = dancer->GetStep();
            if (dancer->GetMode() == DancerBehavior::kMode_Dancing && step != last) {
                trace.steps.push_back(step);
                last = step;
            }
            if (dancer->GetMode() == DancerBehavior::kMode_Dancing) {
                trace.stereoAtEnd[step] = m_npc->GetStereoDepth();
                trace.heightAtEnd[step] = m_npc->GetPosition().y - homeY;
                if (hero && step > 0 && !hero->IsInputEnabled()) trace.inputHeld = true;
            }
            trace.highestOffHome = std::max(trace.highestOffHome, m_npc->GetPosition().y - homeY);
        }
        return trace;
    }

    NPCEntity* m_npc = nullptr;
};

TEST_F(DancerTest, TheTownDanceRunsEveryStepOnTheRaisedSpotAndRewardsOnce) {
    const struct {
        bool scrollHeld;
        uint32 scrollsGiven;
    } cases[] = {{false, 1u}, {true, 0u}};
    bool first = true;
    for (const auto& c : cases) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        g_saveSlot.uProgressFlags = DancerBehavior::kTownDanced;
        if (c.scrollHeld) g_saveSlot.uSongScrollsCollected = uint64(1) << 3;
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-6.0f, 0.0f, 0.0f));
        hero->SetInputEnabled(true);
        DancerBehavior* dancer = Dancer("dancer");
        ASSERT_NE(dancer, nullptr);
        EXPECT_STREQ(m_npc->GetNPCComponent().GetDialogueKey(), "NPC_dancer_ddvk_post_01");
        m_screen->Frame();
        EXPECT_FLOAT_EQ(dancer->GetBaseStereoDepth(), kDancerTestBaseStereo);
        dancer->StartDance();
        EXPECT_EQ(FairyObjectLists::Get(FairyObjectLists::kSlot_DanceTarget), m_npc);

        const DanceTrace trace = Run(dancer, hero, 60 * 60);
        ASSERT_EQ(dancer->GetMode(), DancerBehavior::kMode_Done) << c.scrollHeld;
        std::vector<int32> all;
        for (int32 s = 0; s < DancerBehavior::kStepCount; ++s) all.push_back(s);
        EXPECT_EQ(trace.steps, all) << "each step once, in order";
        // Up onto the spot 3.2 above her home, never far above the jumps' tops.
        EXPECT_GT(trace.highestOffHome, DancerBehavior::kRaisedSpot);
        EXPECT_LT(trace.highestOffHome, 10.0f);
        // Without a floor up there she may sink by one frame's fall before she stops.
        for (int32 s : {5, 10, 12, 14}) {
            EXPECT_GT(trace.heightAtEnd[s], DancerBehavior::kRaisedSpot - 0.5f) << s;
            EXPECT_LT(trace.heightAtEnd[s], DancerBehavior::kRaisedSpot + 0.05f) << s;
        }
        EXPECT_NEAR(trace.stereoAtEnd[3], 3.0f, 1e-3f);
        EXPECT_NEAR(trace.stereoAtEnd[5], 6.0f, 1e-3f);
        EXPECT_NEAR(trace.stereoAtEnd[16], kDancerTestBaseStereo, 1e-3f) << "back after the final jump";
        EXPECT_NEAR(m_npc->GetPosition().y, dancer->GetHome().y, 1e-3f) << "she lands at home";
        EXPECT_TRUE(trace.inputHeld);
        EXPECT_TRUE(hero->IsInputEnabled()) << "given back at the end";
        EXPECT_EQ(hero->GetKnockbackCount(), 1) << "thrown back once, at the third step";
        EXPECT_EQ(Scrolls(), c.scrollsGiven) << c.scrollHeld;
        EXPECT_TRUE(g_saveSlot.uDialogueFlags & DancerBehavior::kDanced) << "remembered either way";
        EXPECT_STREQ(m_npc->GetNPCComponent().GetDialogueKey(), "NPC_dancer_01");
        for (int32 i = 0; i < 60; ++i) m_screen->Frame();
        EXPECT_EQ(dancer->GetMode(), DancerBehavior::kMode_Done) << "the dance does not start again by itself";
    }
}

TEST_F(DancerTest, TheCreditsDanceStartsAtOnceStaysOnTheGroundAndGivesNothing) {
    DancerBehavior* dancer = Dancer("dancerCredits");
    ASSERT_NE(dancer, nullptr);
    EXPECT_EQ(dancer->GetMode(), DancerBehavior::kMode_Dancing);
    EXPECT_NEAR(m_npc->GetAnim()->GetOffset().z, DancerBehavior::kCreditsDepth, 1e-4f);
    const DanceTrace trace = Run(dancer, nullptr, 60 * 30);
    const std::vector<int32> expected = {1, 2, 3, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(trace.steps, expected);
    EXPECT_EQ(dancer->GetStep(), 16) << "she stays at the last step";
    EXPECT_NEAR(trace.heightAtEnd[12], 0.0f, 0.05f) << "the hops land on the ground, not on the raised spot";
    EXPECT_NEAR(m_npc->GetPosition().y, dancer->GetHome().y, 1e-3f);
    EXPECT_EQ(Scrolls(), 0u);
    EXPECT_EQ(g_saveSlot.uDialogueFlags & DancerBehavior::kDanced, 0u);
}

}  // namespace

}  // namespace DancerTests
