// The king campaign's set pieces on a small screen: the card teacher's entrance once per save, and
// the pouring figure's start frame and its pour debris.
#include <gtest/gtest.h>

#include <string>

#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "core/tbList.h"
#include "effects/DebrisEffect.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "npc/BushPopupBehavior.h"
#include "npc/CardPourBehavior.h"
#include "npc/DigPileCinemaBehavior.h"
#include "npc/EntranceCardDialogBehavior.h"
#include "npc/GhostMover.h"
#include "npc/GhostScatterBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "physics/tbActorComponent.h"
#include "tbSampleAirshipCrew.h"
#include "tbSampleDrifters.h"

namespace KingSetPiecesTests {

namespace {

class KingSetPiecesTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleAirshipCrew::Write(".", &error)) << error;
    }
    void TearDown() override {
        g_sessionManager.SetPlayerCount(0);
        TownsfolkTest::TearDown();
    }
    NPCEntity* Make(const char* behavior, f32 x = 0.0f, ObjectTestScreen::Properties keys = {}) {
        keys.push_back({"animResource", tbSampleAirshipCrew::kPath});
        keys.push_back({"animSequence", "idle"});
        keys.push_back({"behavior", behavior});
        return m_screen->Spawn<NPCEntity>(keys, tbVector3(x, 1.0f, 0.0f));
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame();
    }
    ObjectTestHero* AddHero(f32 x) {
        g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
        g_sessionManager.SetPlayerCount(1);
        return ObjectTestHero::Add(*m_screen, tbVector3(x, 1.0f, 0.0f));
    }
};

TEST_F(KingSetPiecesTest, TheCardTeacherSlidesInOncePerSaveAndAfterwardsStandsAndTalks) {
    using T = EntranceCardDialogBehavior;
    ObjectTestHero* hero = AddHero(-6.0f);
    NPCEntity* teacher = Make("entranceCardDialog");
    auto* behavior = Behavior<T>(teacher);
    ASSERT_NE(behavior, nullptr);
    Frames(2);
    EXPECT_EQ(behavior->GetState(), T::kState_Hidden);
    EXPECT_FALSE(teacher->GetAnim()->IsVisible());
    EXPECT_FALSE(teacher->GetNPCComponent().m_interactEnabled);

    // Short of the spot by a hair, and above it, he stays hidden.
    hero->SetPosition(tbVector3(3.9f, 1.0f, 0.0f));
    Frames(3);
    EXPECT_EQ(behavior->GetState(), T::kState_Hidden);
    hero->SetPosition(tbVector3(4.5f, 7.0f, 0.0f));
    Frames(3);
    EXPECT_EQ(behavior->GetState(), T::kState_Hidden) << "a king above his reach is not brushed off";

    hero->SetPosition(tbVector3(4.5f, 1.0f, 0.0f));
    Frames(2);
    ASSERT_EQ(behavior->GetState(), T::kState_SlideIn);
    EXPECT_TRUE(teacher->GetAnim()->IsVisible());
    EXPECT_TRUE(teacher->IsPlaying("slide"));
    EXPECT_TRUE(teacher->IsFacingLeft());
    EXPECT_GT(teacher->GetPosition().x, 10.0f) << "he comes in from the right";

    bool brushed = false;
    int32 frames = 0;
    while (behavior->GetState() == T::kState_SlideIn && frames < 300) {
        Frames(1);
        ++frames;
        brushed = brushed || teacher->IsPlaying("brushOff");
        EXPECT_GE(teacher->GetPosition().y, behavior->GetHome().y - 0.5f) << "he never sinks below his spot";
    }
    EXPECT_TRUE(brushed);
    EXPECT_NEAR(f32(frames) / 60.0f, 2.2f, 3.0f / 60.0f);
    EXPECT_FLOAT_EQ(teacher->GetPosition().y, behavior->GetHome().y);
    for (int32 i = 0; i < 60 && behavior->GetState() != T::kState_Idle; ++i) Frames(1);
    EXPECT_EQ(behavior->GetState(), T::kState_Idle);
    EXPECT_NE(g_saveSlot.uDialogueFlags & T::kDialogue_LessonDone, 0u);
    EXPECT_TRUE(teacher->GetNPCComponent().m_interactEnabled);

    // The next visit of the same save: he stands at his spot from the start.
    teacher->Destroy();
    Frames(1);
    NPCEntity* again = Make("entranceCardDialog", -3.0f);
    auto* second = Behavior<T>(again);
    Frames(10);
    EXPECT_EQ(second->GetState(), T::kState_Idle);
    EXPECT_TRUE(again->GetAnim()->IsVisible());
    EXPECT_FLOAT_EQ(again->GetPosition().x, -3.0f);
}

TEST_F(KingSetPiecesTest, ThePourerStartsAtItsOffsetFrameUnlessZeroAndPoursOnEachPourFrame) {
    struct Case {
        const char* offset;
        int32 frame;
    };
    // The start frame is set on the sprite's sequence at construction.
    for (const Case& c : {Case{"0", 0}, Case{"1", 1}}) {
        ObjectTestScreen::Properties keys = {{"animResource", tbSampleAirshipCrew::kPath},
                                             {"animSequence", "pour"},
                                             {"behavior", "cardPour"},
                                             {"offset", c.offset}};
        NPCEntity* pourer = m_screen->Spawn<NPCEntity>(keys, tbVector3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(pourer->GetAnim()->GetFrame(), c.frame) << "offset " << c.offset;
        const uint32 before = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_Pour);
        Frames(30);
        const uint32 pours = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_Pour) - before;
        // Two frames of 0.05 s: the pour frame comes round ten times in half a second.
        EXPECT_GE(pours, 4u);
        EXPECT_LE(pours, 6u);
        pourer->Destroy();
        Frames(1);
    }
}

TEST_F(KingSetPiecesTest, AGhostScatterDiesIntoFiveGhostsAndSendsTheLastFirstAndTheFirstTwoTogether) {
    using G = GhostScatterBehavior;
    std::string error;
    ASSERT_TRUE(tbSampleDrifters::WriteBundles(".", &error)) << error;
    // A figure made by code: no spawn point.
    auto* figure = new NPCEntity(&m_screen->Env(), nullptr, tbVector3(-10.0f, 1.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f),
                                 7, tbSampleAirshipCrew::kPath);
    m_screen->Env().AddActor(figure);
    auto* scatter = new G(figure, figure->GetAnim(), &m_screen->Env());
    figure->AddComponent(scatter, true);
    scatter->MoveTo(tbVector3(-6.0f, 1.0f, 0.0f), 1.0f, true);

    // 60 frames a second: move 1.5 s, pause 1.67 s, death 1.0 s, ghosts 2.7 s, then the send-off.
    int32 frame = 0;
    int32 ghostsAt = -1;
    int32 sentAt[G::kGhostCount] = {-1, -1, -1, -1, -1};
    tbVector3 targets[G::kGhostCount];
    while (frame < 60 * 10) {
        Frames(1);
        ++frame;
        if (ghostsAt < 0 && scatter->GetGhostCount() == G::kGhostCount) {
            ghostsAt = frame;
            for (int32 i = 0; i < G::kGhostCount; ++i) targets[i] = scatter->GetMover(i)->GetTarget();
        }
        if (scatter->GetState() != G::kState_SendOff) continue;
        for (int32 i = 0; i < G::kGhostCount; ++i) {
            if (sentAt[i] < 0 && !(scatter->GetMover(i)->GetTarget() == targets[i])) sentAt[i] = frame;
        }
        if (sentAt[0] >= 0) break;
    }
    EXPECT_NEAR(figure->GetPosition().x, -6.0f, 0.01f) << "the move reached its point";
    EXPECT_NEAR(f32(ghostsAt) / 60.0f, 1.5f + 1.6666666f + 1.0f, 4.0f / 60.0f);
    EXPECT_FALSE(figure->GetAnim()->IsVisible()) << "the figure is gone into its ghosts";
    for (int32 i = 0; i < G::kGhostCount; ++i) {
        ASSERT_NE(scatter->GetGhost(i), nullptr);
        EXPECT_EQ(scatter->GetGhost(i)->GetSpawnValue(), 0) << "a figure without a spawn point gives value 0";
        EXPECT_TRUE(scatter->GetGhost(i)->IsFacingRight()) << i;
        EXPECT_GT(scatter->GetMover(i)->GetTarget().x, figure->GetPosition().x + 30.0f) << i;
    }
    // Ghost 4 first, 3 and 2 a step apart each, then 1 and 0 together.
    const int32 step = int32(0.3f * 60.0f + 0.5f);
    EXPECT_NEAR(sentAt[3] - sentAt[4], step, 1);
    EXPECT_NEAR(sentAt[2] - sentAt[3], step, 1);
    EXPECT_NEAR(sentAt[1] - sentAt[2], step, 1);
    EXPECT_EQ(sentAt[0], sentAt[1]);
    EXPECT_NEAR(f32(sentAt[4] - ghostsAt) / 60.0f, 2.7f + 0.1f, 4.0f / 60.0f);
}

TEST_F(KingSetPiecesTest, TheBushFigureLeapsIntoTheBushWhichShakesAndPopsUpSixSecondsLater) {
    using B = BushPopupBehavior;
    NPCEntity* bush = Make("", 6.0f);
    bush->SetTypeKey(B::kBushTypeKey);
    auto* figure = new NPCEntity(&m_screen->Env(), nullptr, tbVector3(2.0f, 1.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f), 0,
                                 tbSampleAirshipCrew::kPath);
    m_screen->Env().AddActor(figure);
    auto* popup = new B(figure, figure->GetAnim());
    figure->AddComponent(popup, true);
    int32 frame = 0, leapAt = -1, inBushAt = -1, popAt = -1;
    while (frame < 60 * 16 && popAt < 0) {
        Frames(1);
        ++frame;
        if (leapAt < 0 && popup->GetState() == B::kState_Leap) leapAt = frame;
        if (inBushAt < 0 && popup->GetState() == B::kState_InBush) {
            inBushAt = frame;
            EXPECT_FALSE(figure->GetAnim()->IsVisible()) << "hidden in the bush";
            EXPECT_TRUE(bush->IsPlaying("bushShake"));
        }
        if (popAt < 0 && popup->GetState() == B::kState_PopUp) popAt = frame;
    }
    EXPECT_EQ(popup->GetBush(), bush);
    EXPECT_NEAR(f32(leapAt) / 60.0f, 7.2f, 3.0f / 60.0f);
    EXPECT_NEAR(f32(inBushAt - leapAt) / 60.0f, 0.8333f, 3.0f / 60.0f);
    EXPECT_NEAR(f32(popAt - inBushAt) / 60.0f, 6.0f, 3.0f / 60.0f);
    EXPECT_TRUE(figure->GetAnim()->IsVisible());
    EXPECT_TRUE(figure->IsPlaying("bushPopupIntro"));
}

TEST_F(KingSetPiecesTest, TheDigPileTravelsLooksAboutTravelsOnAndPopsOut) {
    using D = DigPileCinemaBehavior;
    auto* figure = new NPCEntity(&m_screen->Env(), nullptr, tbVector3(-30.0f, 1.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f),
                                 0, tbSampleAirshipCrew::kPath);
    m_screen->Env().AddActor(figure);
    // The cutscene keeps its figure running wherever the camera is.
    figure->SetCullMode(0);
    auto* pile = new D(figure, figure->GetAnim());
    figure->AddComponent(pile, true);
    const f32 startX = figure->GetPosition().x;
    f32 observedX = 0.0f;
    for (int32 frame = 0; frame < 60 * 20 && pile->GetState() != D::kState_PopOut; ++frame) {
        Frames(1);
        if (pile->GetState() == D::kState_Observe) observedX = figure->GetPosition().x;
    }
    ASSERT_EQ(pile->GetState(), D::kState_PopOut);
    EXPECT_NEAR(observedX - startX, 48.0f, 0.5f) << "the first run";
    EXPECT_NEAR(figure->GetPosition().x - observedX, 6.4f, 0.5f) << "the second run";
    EXPECT_TRUE(figure->IsPlaying("buttWiggle"));
}

}  // namespace

}  // namespace KingSetPiecesTests
