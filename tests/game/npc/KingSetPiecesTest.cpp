// The king campaign's set pieces on a small screen: the card teacher's entrance once per save, the
// pouring figure's start frame and its pour debris, the cutscene figures, the follower that hangs
// on the king's balloon, the final leap with and without the companion, the king's credits
// figure in its flashes, the vevavuzu king of the credits rising from the pond, and the roll fan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbList.h"
#include "effects/DebrisEffect.h"
#include "framework/SaveManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "heroes/DoroDoduzu.h"
#include "npc/BoltCreditsZovaBehavior.h"
#include "npc/BushPopupBehavior.h"
#include "npc/CardPourBehavior.h"
#include "npc/DigPileCinemaBehavior.h"
#include "npc/EntranceCardDialogBehavior.h"
#include "npc/FinalAdventureBehavior.h"
#include "npc/FollowerHangBehavior.h"
#include "npc/GhostMover.h"
#include "npc/GhostScatterBehavior.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/RollLoverBehavior.h"
#include "npc/VevavuzuCreditsZVKBehavior.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbActorComponent.h"
#include "SplineLevelKit.h"
#include "tbSampleAirshipCrew.h"
#include "tbSampleDrifters.h"
#include "tbSampleRatRope.h"
#include "tbSampleZovaHero.h"

namespace KingSetPiecesTests {

namespace {

class KingSetPiecesTest : public TownsfolkTest {
public:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleAirshipCrew::Write(".", &error)) << error;
    }
    void TearDown() override {
        g_sessionManager.SetPlayerCount(0);
        TownsfolkTest::TearDown();
        tbGameFlow::Reset();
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
    /// The king as player 0, standing on the floor.
    DoroDoduzu* AddKing(f32 x) {
        std::string error;
        EXPECT_TRUE(tbSampleZovaHero::Write(".", &error)) << error;
        g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
        g_sessionManager.SetPlayerCount(1);
        auto* king = new DoroDoduzu(&m_screen->Env(), nullptr, tbVector3(x, 1.0f, 0.0f), 1.0f, 0);
        m_screen->Env().AddActor(king);
        m_screen->Env().AddPlayer(king);
        king->GetState().SetState(Player::kPlayerState_Idle, true);
        return king;
    }
    /// A rope balloon hanging ready above the floor, which the king holds.
    RatRopeBalloon* AddBalloon(DoroDoduzu* king, const tbVector3& at) {
        std::string error;
        EXPECT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
        auto* rope = new RatRopeBalloon(&m_screen->Env(), nullptr, at, 1.0f, false);
        rope->SetCullMode(tbActor::kCull_Never);
        m_screen->AddToScreen(rope);
        king->SetRopeBalloon(rope);
        return rope;
    }
    /// A follower figure made by a scene: an NPC with the rope passenger's look.
    FollowerHangBehavior* AddFollower(f32 x, NPCEntity** out) {
        std::string error;
        EXPECT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
        auto* figure = new NPCEntity(&m_screen->Env(), nullptr, tbVector3(x, 1.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f),
                                     0, tbSampleRatRope::kPassengerPath);
        m_screen->Env().AddActor(figure);
        figure->SetCullMode(0);
        auto* follower = new FollowerHangBehavior(figure, figure->GetAnim(), tbSampleRatRope::kPassengerPath);
        figure->AddComponent(follower, true);
        *out = figure;
        return follower;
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

TEST_F(KingSetPiecesTest, AFollowerWaitsForTheBalloonStandsByUntilItRisesThenLeapsOnAndHangsMirrored) {
    using F = FollowerHangBehavior;
    DoroDoduzu* king = AddKing(8.0f);
    NPCEntity* figure = nullptr;
    F* follower = AddFollower(-8.0f, &figure);
    follower->m_walkSpeed = 10.0f;
    follower->m_hangMirrored = true;
    Frames(5);
    EXPECT_EQ(follower->GetState(), F::kState_Wait) << "no balloon: nothing to follow";

    RatRopeBalloon* rope = AddBalloon(king, tbVector3(6.0f, 4.0f, 0.0f));
    rope->SetFollowerReady(false);
    rope->RequestState(RatRopeBalloon::kState_Descend);
    Frames(5);
    EXPECT_EQ(follower->GetState(), F::kState_Wait) << "the balloon is still coming down";
    for (int32 i = 0; i < 90 && follower->GetState() != F::kState_Walk; ++i) Frames(1);
    EXPECT_EQ(rope->GetState(), RatRopeBalloon::kState_Waiting);
    ASSERT_EQ(follower->GetState(), F::kState_Walk);
    const f32 startX = figure->GetPosition().x;
    Frames(40);
    EXPECT_FLOAT_EQ(figure->GetPosition().x, startX) << "it sets off only after its walk delay";
    // It walks up to the rope and stands by while the balloon is not rising.
    for (int32 i = 0; i < 120; ++i) Frames(1);
    EXPECT_EQ(follower->GetState(), F::kState_Walk);
    const f32 stoodX = figure->GetPosition().x;
    EXPECT_GT(stoodX, startX + 5.0f);
    EXPECT_LT(std::fabs(stoodX - rope->HangOnFeet(figure->GetAnim(), true).x), F::kLeapDistance);
    EXPECT_TRUE(figure->IsPlaying("idle"));
    Frames(30);
    EXPECT_FLOAT_EQ(figure->GetPosition().x, stoodX) << "it waits where it stopped";

    rope->RequestState(RatRopeBalloon::kState_FlyAway);
    int32 frames = 0;
    bool leapt = false;
    while (follower->GetState() != F::kState_Hang && frames < 120) {
        Frames(1);
        ++frames;
        leapt = leapt || follower->GetState() == F::kState_Leap;
    }
    EXPECT_TRUE(leapt);
    ASSERT_EQ(follower->GetState(), F::kState_Hang);
    EXPECT_EQ(g_sessionManager.GetRopeBalloonCount(), 1) << "it rides along into the next scene";
    EXPECT_STREQ(g_sessionManager.GetRopeBalloon(0).m_name, tbSampleRatRope::kPassengerPath);
    EXPECT_EQ(g_sessionManager.GetRopeBalloon(0).m_value, 1) << "mirrored";
    for (int32 i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_LT(figure->GetTransform().GetScale().x, 0.0f) << "a mirrored hanger keeps its negated scale";
        const tbVector3 d = figure->GetPosition() - rope->HangOnHands(figure->GetAnim());
        // It takes the rope's hands before the rope's own step, so it trails by at most one frame's rise.
        EXPECT_LT(d.x * d.x + d.y * d.y, 0.25f) << "it rises with the rope";
    }
}

TEST_F(KingSetPiecesTest, AFollowerWhoseBalloonGoesWaitsAgain) {
    using F = FollowerHangBehavior;
    DoroDoduzu* king = AddKing(8.0f);
    NPCEntity* figure = nullptr;
    F* follower = AddFollower(-8.0f, &figure);
    RatRopeBalloon* rope = AddBalloon(king, tbVector3(6.0f, 4.0f, 0.0f));
    rope->RequestState(RatRopeBalloon::kState_Waiting);
    Frames(60);
    ASSERT_EQ(follower->GetState(), F::kState_Walk);
    rope->Destroy();
    Frames(3);
    EXPECT_EQ(follower->GetState(), F::kState_Wait);
    EXPECT_EQ(king->GetRopeBalloon(), nullptr);
    const f32 x = figure->GetPosition().x;
    Frames(20);
    EXPECT_FLOAT_EQ(figure->GetPosition().x, x) << "it stands instead of walking after a missing balloon";
}

/// The final leap from its trigger on, for seven seconds: the king is carried up and out of view and
/// either gets control back or, carrying his companion, is healed and leaves the level with it.
void CheckFinalLeap(KingSetPiecesTest& t, bool companion) {
    using A = FinalAdventureBehavior;
    g_saveSlot.uMapEncounterFlags = A::kEncounter_Present;
    DoroDoduzu* king = t.AddKing(-2.0f);
    NPCEntity* buddy = t.Make("");
    buddy->SetCullMode(tbActor::kCull_Never);  // a companion goes where the king goes
    if (companion) king->SetCompanion(buddy);
    NPCEntity* npc = t.Make("finalAdventure", 2.0f);
    auto* leap = KingSetPiecesTest::Behavior<A>(npc);
    ASSERT_NE(leap, nullptr);
    t.Frames(2);
    EXPECT_EQ(leap->GetStateMachine().GetState(), A::kState_Waiting);
    // As its trigger does: control taken, then the leap.
    PlayerUtil::SetInputEnabledAllActive(false);
    leap->GetStateMachine().SetState(A::kState_Leap);
    const f32 startY = npc->GetPosition().y;
    f32 highest = startY;
    int32 controlAt = -1, healthAt = -1;
    for (int32 frame = 1; frame <= 7 * 60; ++frame) {
        t.Frames(1);
        highest = std::max(highest, npc->GetPosition().y);
        if (controlAt < 0 && king->IsInputEnabled()) controlAt = frame;
        if (healthAt < 0 && king->GetCombatHealth() == 1.0f) healthAt = frame;
        if (frame < 4 * 60) {
            EXPECT_NEAR(king->GetPosition().x, npc->GetPosition().x, 0.1f) << frame;
        }
    }
    EXPECT_GT(highest, startY + 7.0f) << "the leap rises high";
    EXPECT_LT(npc->GetPosition().y, startY - 30.0f) << "and falls out of view";
    EXPECT_EQ(king->IsCompanionParked(), companion);
    if (companion) {
        EXPECT_EQ(controlAt, -1) << "the king stays in the scene";
        EXPECT_NEAR(f32(healthAt) / 60.0f, A::kHealthSeconds, 2.0f / 60.0f);
        EXPECT_EQ(tbGameFlow::GetNextState(), int32(GAMESTATE_ZVK_WORLD3_FAIRY_GLADE));
    } else {
        EXPECT_NEAR(f32(controlAt) / 60.0f, A::kControlSeconds, 2.0f / 60.0f);
        EXPECT_EQ(healthAt, -1);
        EXPECT_NE(tbGameFlow::GetNextState(), int32(GAMESTATE_ZVK_WORLD3_FAIRY_GLADE)) << "no level end";
    }
}

TEST_F(KingSetPiecesTest, TheFinalLeapGivesControlBackWithoutTheCompanion) { CheckFinalLeap(*this, false); }

TEST_F(KingSetPiecesTest, TheFinalLeapHealsTheKingWithHisCompanionAndEndsTheLevelWithIt) {
    CheckFinalLeap(*this, true);
}

TEST_F(KingSetPiecesTest, WithoutItsEncounterBitTheLeapFigureIsNotThere) {
    NPCEntity* npc = Make("finalAdventure");
    EXPECT_TRUE(npc->IsDestroyPending());
    EXPECT_FALSE(npc->GetAnim()->IsVisible());
}

TEST_F(KingSetPiecesTest, TheKingsCreditsFigureStrikesInFlashesThrowsOffHisRobeAndEndsInTheWindPose) {
    using B = BoltCreditsZovaBehavior;
    g_saveSlot.uPlayerType = uint32(kPlayerType_Zova);
    NPCEntity* npc = Make("boltCredits");
    auto* bolt = Behavior<B>(npc);
    ASSERT_NE(bolt, nullptr) << "the king's campaign takes his own figure";
    std::vector<int32> palettes;
    std::vector<int32> states;
    int32 strikeAt = -1;
    for (int32 frame = 1; frame <= 25 * 60 && bolt->GetState() != B::kState_Wind; ++frame) {
        Frames(1);
        if (states.empty() || states.back() != bolt->GetState()) states.push_back(bolt->GetState());
        if (palettes.empty() || palettes.back() != bolt->GetPaletteShown()) palettes.push_back(bolt->GetPaletteShown());
        if (strikeAt < 0 && bolt->GetStrikeCount() > 0) strikeAt = frame;
        if (bolt->GetState() == B::kState_Wait) {
            EXPECT_FALSE(npc->GetAnim()->IsVisible());
        }
    }
    EXPECT_EQ(states, (std::vector<int32>{B::kState_Wait, B::kState_Strike, B::kState_Robed, B::kState_Combo,
                                          B::kState_Stance, B::kState_Wind}));
    EXPECT_NEAR(f32(strikeAt) / 60.0f, B::kEnterSeconds, 5.0f / 60.0f);
    EXPECT_EQ(bolt->GetStrikeCount(), 1);
    // The strike darkens through the steps to black and holds it; afterwards the flash runs from
    // white through the steps once more and, its last step shown, leaves him in his own palette.
    const std::vector<int32> expected = {-1, 91, 92, 93, 94, 91, 92, 93, B::kPalette_Own};
    EXPECT_EQ(palettes, expected);
    EXPECT_FLOAT_EQ(bolt->GetFlashTimer(), 0.0f) << "the flash is over";
    EXPECT_GT(bolt->GetRobePiecesThrown(), 0);
    EXPECT_TRUE(npc->IsPlaying("windChangeIntro") || npc->IsPlaying("windChangeIdle"));
}

TEST_F(KingSetPiecesTest, TheRollFanWatchesTheKingCheersHisRollIntoDirtAndGreetsAFriendAfterTalking) {
    using R = RollLoverBehavior;
    DoroDoduzu* king = AddKing(4.0f);
    NPCEntity* fan = Make("rollLover", -2.0f);
    auto* lover = Behavior<R>(fan);
    ASSERT_NE(lover, nullptr);
    EXPECT_STREQ(fan->GetNPCComponent().m_dialogKey, "rollHelper_intro_01");
    for (int32 i = 0; i < 60 && !king->IsOnGround(); ++i) Frames(1);
    Frames(2);
    EXPECT_TRUE(fan->IsPlaying("watching")) << "the king could set off any moment";
    EXPECT_TRUE(fan->IsFacingActor(*king));

    king->MarkRollHitDirt();
    Frames(1);
    EXPECT_TRUE(fan->IsPlaying("celebrate"));
    int32 cheered = 0;
    while (fan->IsPlaying("celebrate") && cheered < 5 * 60) {
        Frames(1);
        ++cheered;
    }
    EXPECT_NEAR(f32(cheered) / 60.0f, R::kCheerSeconds, 4.0f / 60.0f) << "two seconds of cheering";
    EXPECT_TRUE(fan->IsPlaying("watching"));

    fan->GetNPCComponent().m_talking = true;
    Frames(1);
    EXPECT_TRUE(fan->IsPlaying("idle")) << "it listens";
    fan->GetNPCComponent().m_talking = false;
    Frames(2);
    EXPECT_STREQ(fan->GetNPCComponent().m_dialogKey, "rollHelper_01");
}

TEST_F(KingSetPiecesTest, TheCreditsVevavuzuKingRisesToTheWaterMarkWithSplashesAndTreasureThenBlinksAndSinks) {
    using V = VevavuzuCreditsZVKBehavior;
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {}, {{"water_land", {}}}));
    // Out beyond the floor, over open water.
    NPCEntity* npc = Make("vevavuzuCreditsZVK", 50.0f);
    npc->SetCullMode(tbActor::kCull_Never);
    auto* king = Behavior<V>(npc);
    ASSERT_NE(king, nullptr);
    npc->SetPosition(tbVector3(50.0f, -12.0f, 0.0f));
    Frames(1);
    int32 frame = 1;
    while (king->GetState() == V::kState_Wait && frame < 12 * 60) {
        Frames(1);
        ++frame;
    }
    EXPECT_NEAR(f32(frame) / 60.0f, V::kWaitSeconds, 2.0f / 60.0f);
    ASSERT_EQ(king->GetState(), V::kState_Rise);
    EXPECT_NEAR(king->GetTarget().x, 50.0f, 1e-4f) << "straight up";
    EXPECT_NEAR(king->GetTarget().y, 0.0f, 1e-4f) << "to the marker's height";
    EXPECT_TRUE(npc->IsPlaying("splash"));
    Frames(15);
    EXPECT_EQ(king->GetSplashesMade(), 0) << "nothing before 0.3 s";
    EXPECT_EQ(king->GetPickupsThrown(), 0);
    Frames(30);
    EXPECT_EQ(king->GetSplashesMade(), V::kSplashCount) << "the bursts follow their splashes' delays";
    EXPECT_EQ(king->GetPickupsThrown(), V::kPickupCount);
    while (king->GetState() == V::kState_Rise && frame < 20 * 60) {
        Frames(1);
        ++frame;
    }
    ASSERT_EQ(king->GetState(), V::kState_Blink);
    EXPECT_NEAR(npc->GetPosition().y, 0.0f, 0.05f) << "he has surfaced at the mark";
    while (king->GetState() == V::kState_Blink && frame < 25 * 60) {
        Frames(1);
        ++frame;
    }
    ASSERT_EQ(king->GetState(), V::kState_Sink);
    EXPECT_NEAR(npc->GetPosition().y, 0.0f, 0.05f) << "he floats there while he blinks";
    EXPECT_TRUE(npc->IsPlaying("rise"));
    Frames(3 * 60 + 2);
    EXPECT_NEAR(npc->GetPosition().y, -16.0f, 0.05f) << "and goes down again";
}

}  // namespace

}  // namespace KingSetPiecesTests
