// The fairy glade's godmother: her key by her spawn point's value and the chosen fairy (a fairy
// without a name keeps the intro), the favourite of an earlier visit forgotten, the line-up slots
// that pass over busy fairies, the podiums rising over four seconds and the attention raised only
// while its trigger is current; the fairies called to her in the first talk, her seat out of the
// camera's sight and the white fade home once a fairy is chosen.
#include <gtest/gtest.h>

#include <string>

#include "ObjectTestHero.h"
#include "SampleGameTest.h"
#include "TownsfolkTest.h"
#include "app/tbGameFlow.h"
#include "core/tbList.h"
#include "framework/GameStateTable.h"
#include "framework/FairyObjectLists.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/FairyFollower.h"
#include "npc/FairyGladeBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "tbSampleAirshipCrew.h"
#include "world/tbLayerManager.h"

namespace FairyGladeTests {

namespace {

class FairyGladeTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleAirshipCrew::Write(".", &error)) << error;
    }
    FairyGladeBehavior* Make() {
        ObjectTestScreen::Properties keys = {
            {"animResource", tbSampleAirshipCrew::kPath}, {"animSequence", "idle"}, {"behavior", "fairyGlade"}};
        m_npc = m_screen->Spawn<NPCEntity>(keys, tbVector3(0.0f, 1.0f, 0.0f));
        FairyGladeBehavior* found = nullptr;
        const_cast<tbList&>(m_npc->GetComponentList()).ForEach<tbComponent>([&](tbComponent* c) {
            if (!found) found = dynamic_cast<FairyGladeBehavior*>(c);
        });
        return found;
    }
    void TearDown() override {
        TownsfolkTest::TearDown();
        tbGameFlow::Reset();
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame();
    }
    NPCEntity* m_npc = nullptr;
};

TEST_F(FairyGladeTest, HerKeyFollowsHerValueAndTheChosenFairyAndANamelessFairyKeepsTheIntro) {
    g_saveSlot.uFavoriteFairy = FairyFollower::kKind_Bee;
    FairyGladeBehavior* glade = Make();
    ASSERT_NE(glade, nullptr);
    EXPECT_EQ(g_saveSlot.uFavoriteFairy, 0u) << "the glade forgets an earlier favourite";
    Frames(1);
    EXPECT_STREQ(m_npc->GetNPCComponent().m_dialogKey, "GladeFairyGodmotherIntro_01");

    const std::string bee =
        std::string("GladeFairyGodmotherCaught_") + FairyFollower::GetKindName(FairyFollower::kKind_Bee);
    struct Case {
        f32 value;
        uint32 fairy;
        std::string key;
    };
    const Case cases[] = {
        {0.0f, 0, "GladeFairyGodmotherIntro_01"},    {0.0f, FairyFollower::kKind_Bee, "GladeFairyGodmotherIntro_01"},
        {1.0f, 0, "GladeFairyGodmotherIntro_02"},    {1.0f, FairyFollower::kKind_Bee, bee},
        {1.0f, 9999, "GladeFairyGodmotherIntro_02"},
    };
    for (const Case& c : cases) {
        m_npc->GetSpawnPoint()->SetKeptValue(0, c.value);
        g_saveSlot.uFavoriteFairy = c.fairy;
        Frames(1);
        EXPECT_EQ(std::string(m_npc->GetNPCComponent().m_dialogKey), c.key) << c.value << " " << c.fairy;
    }
}

TEST_F(FairyGladeTest, TheShowLinesUpTheFreeFairiesRaisesThePodiumsAndTheAttentionOnlyWhileItsTriggerRuns) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-6.0f, 1.0f, 0.0f));
    FairyFollower* fairies[3];
    for (int32 i = 0; i < 3; ++i) {
        FairyFollower::Def def;
        def.position = tbVector3(-4.0f + f32(i), 3.0f, 0.0f);
        def.kind = FairyFollower::kKind_Friendly;
        def.mode = FairyFollower::kMode_Level;
        fairies[i] = new FairyFollower(&m_screen->Env(), nullptr, hero, def);
        m_screen->Env().AddActor(fairies[i]);
    }
    FairyGladeBehavior* glade = Make();
    Frames(2);
    fairies[1]->GetStateMachine().ForceState(FairyFollower::kFairyState_HoverInPlace, true);
    ASSERT_TRUE(fairies[1]->IsBusy());

    glade->GetStateMachine().SetState(FairyGladeBehavior::kState_Chosen);
    Frames(1);
    ASSERT_TRUE(glade->IsShowStarted());
    ASSERT_EQ(glade->GetLineUpCount(), 3);
    EXPECT_EQ(glade->GetLineUpSlot(0), 0);
    EXPECT_EQ(glade->GetLineUpSlot(1), -1) << "a busy fairy takes no slot";
    EXPECT_EQ(glade->GetLineUpSlot(2), 1);

    f32 previous = -1.0f;
    for (int32 frame = 1; frame <= 4 * 60; ++frame) {
        const f32 y = glade->GetPodiumOffset(0).y;
        EXPECT_GE(y, previous) << "the podiums only rise";
        EXPECT_FLOAT_EQ(glade->GetPodiumOffset(1).y, y) << "both rise together";
        previous = y;
        if (frame == 2 * 60) {
            EXPECT_GT(y, 0.5f);
            EXPECT_LT(y, FairyGladeBehavior::kPodiumRise - 0.5f);
        }
        Frames(1);
    }
    EXPECT_FLOAT_EQ(glade->GetPodiumOffset(0).y, FairyGladeBehavior::kPodiumRise);
    EXPECT_EQ(g_fairyAttention, 0) << "nothing raised the attention";
}

TEST_F(FairyGladeTest, HerFirstTalkCallsEveryFairyToHerAndAChosenFairyEndsTheVisitInWhite) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-6.0f, 1.0f, 0.0f));
    FairyFollower* fairies[2];
    for (int32 i = 0; i < 2; ++i) {
        FairyFollower::Def def;
        def.position = tbVector3(-10.0f + f32(i), 3.0f, 0.0f);
        def.kind = FairyFollower::kKind_Friendly;
        def.mode = FairyFollower::kMode_Level;
        fairies[i] = new FairyFollower(&m_screen->Env(), nullptr, hero, def);
        m_screen->Env().AddActor(fairies[i]);
    }
    FairyGladeBehavior* glade = Make();
    Frames(2);
    EXPECT_EQ(glade->GetGatheredCount(), 0);
    m_npc->GetNPCComponent().m_talking = true;
    Frames(2);
    EXPECT_EQ(glade->GetGatheredCount(), 2);
    for (FairyFollower* fairy : fairies) {
        // Called to her; with no attention line running to hold them they fly on to their spots.
        const int32 state = fairy->GetStateMachine().GetState();
        EXPECT_TRUE(state == FairyFollower::kFairyState_ScreenAnchor || state == FairyFollower::kFairyState_FlyToSpot)
            << state;
    }
    m_npc->GetNPCComponent().m_talking = false;
    Frames(2);
    m_npc->GetNPCComponent().m_talking = true;
    Frames(2);
    EXPECT_EQ(glade->GetGatheredCount(), 2) << "only the first talk calls them";
    m_npc->GetNPCComponent().m_talking = false;
    Frames(2);

    // Out of the camera's sight she sits down to wait.
    m_npc->SetCullMode(tbActor::kCull_Never);
    m_npc->SetPosition(tbVector3(300.0f, 1.0f, 0.0f));
    Frames(2);
    EXPECT_TRUE(m_npc->IsPlaying("sit"));
    m_npc->SetPosition(tbVector3(0.0f, 1.0f, 0.0f));

    glade->GetStateMachine().SetState(FairyGladeBehavior::kState_Chosen);
    int32 frames = 0;
    while (tbGameFlow::GetNextState() != int32(GAMESTATE_ZVK_HOUSE) && frames < 10 * 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(f32(frames) / 60.0f, FairyGladeBehavior::kExitSeconds, 2.0f / 60.0f) << "home to the king's house";
}

class FairyGladeSampleTest : public SampleGameTest {};

TEST_F(FairyGladeSampleTest, TheSampleGladeHasHerThreeFairiesAndBothPodiums) {
    g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
    BuildHeroes();
    Enter(GAMESTATE_ZVK_WORLD3_FAIRY_GLADE, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_WORLD3_FAIRY_GLADE)) << m_log.Text();
    auto* godmother = dynamic_cast<NPCEntity*>(Screen()->FindObjectByName("godmother"));
    ASSERT_NE(godmother, nullptr) << m_log.Text();
    EXPECT_NE(godmother->FindComponent(FairyGladeBehavior::GetStaticTypeId()), nullptr);
    EXPECT_EQ(FindAll(Screen(), FairyFollower::kTypeKey).size(), 3u);
    tbLayerManager* layers = Screen()->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    for (const char* podium : FairyGladeBehavior::kPodiumLayers) EXPECT_GE(layers->GetLayerIndex(podium), 0) << podium;
}

}  // namespace

}  // namespace FairyGladeTests
