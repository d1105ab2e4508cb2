// The king's rat rope: its pieces per room, the hang chain, the riders' landing schedule, the
// balloon scene's end, the winch, what ends the level and the angler fish's hold on the rope.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "enemies/AnglerFishHooks.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/AnglerObjectHooks.h"
#include "objects/RatRopeBalloon.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "tbGLTestContext.h"
#include "tbSamplePlatforms.h"
#include "tbSampleRatRope.h"
#include "tbSampleRoundTable.h"
#include "world/tbGameCamera.h"

namespace RatRopeBalloonTests {

namespace {

constexpr f32 kRopeFrame = 1.0f / 60.0f;
/// The room's top lies this far above the rope's point.
constexpr f32 kRoomTop = 16.0f;

class RatRopeBalloonTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePlatforms::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleRatRope::WriteFairy(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->Camera().AddRoomBounds(tbShape(tbVector3(0.0f, 0.0f, 0.0f), 40.0f, kRoomTop, 10.0f), 1, false);
        g_sessionManager.ClearRopeBalloons();
        g_sessionManager.SetHatRopeFlag(0);
        g_sessionManager.SetFairyFollowerChoice(0);
        tbRandom::Seed(7);
    }
    void TearDown() override {
        m_screen.reset();
        g_sessionManager.ClearRopeBalloons();
        g_sessionManager.SetHatRopeFlag(0);
        RatRopeBalloonHooks::Get() = RatRopeBalloonHooks();
        ZovaDefines::SetConditionRows(nullptr, 0);
        tbGameFlow::Reset();
    }

    RatRopeBalloon* MakeRope(const tbVector3& at = tbVector3()) {
        auto* rope = new RatRopeBalloon(&m_screen->Env(), nullptr, at, 1.0f, false);
        // The scenes start the rope above the room: the screen must not cull it there.
        rope->SetCullMode(tbActor::kCull_Never);
        m_screen->AddToScreen(rope);
        return rope;
    }
    tbAnimComponent* Hanger(tbActor* owner, const char* path = tbSampleRatRope::kPassengerPath) {
        auto* anim = new tbAnimComponent(&passWorld);
        anim->SetAnimResource(path);
        anim->PlaySequence("hangOn", -1, 1.0f, false);
        owner->AddComponent(anim, true);
        return anim;
    }
    /// Runs frames until `done` holds (at most `limit` frames); returns the frames it took.
    template <typename Done>
    int32 RunUntil(Done done, int32 limit) {
        for (int32 i = 1; i <= limit; ++i) {
            m_screen->Frame(kRopeFrame);
            if (done()) return i;
        }
        return -1;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST(RatRopeBalloonPieces, CountsPerRoomHeight) {
    const struct {
        f32 below;
        bool fake, winch, companion;
        uint32 pieces;
    } cases[] = {
        {0.05f, false, false, false, 1},  // trunc(0.2 / 1.6) - 1 raised to one piece
        {0.05f, true, false, false, 0},   // and a fake rope in such a room gets none
        {-3.0f, false, false, false, 1}, {1.6f, false, false, false, 1}, {3.1f, false, false, false, 1},
        {3.2f, false, false, false, 1},  {4.6f, false, false, false, 1}, {4.8f, false, false, false, 2},
        {16.0f, false, false, false, 9}, {16.0f, true, false, false, 8}, {16.0f, false, true, false, 5},
        {0.0f, false, true, false, 5},   {16.0f, false, false, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RatRopeBalloon::PieceCountFor(c.below, c.fake, c.winch, c.companion), c.pieces)
            << c.below << " fake " << c.fake << " winch " << c.winch << " companion " << c.companion;
}

TEST_F(RatRopeBalloonTest, TheRopeHangsFromItsRatsToTheRoomTop) {
    RatRopeBalloon* rope = MakeRope();
    ASSERT_EQ(rope->GetPieceCount(), 9u);
    EXPECT_EQ(rope->GetTypeKey(), RatRopeBalloon::kTypeKey);
    const tbVector3 base = rope->GetAnim()->GetOffset();
    const tbVector3 ropePos = rope->GetAnim()->GetNodePosition("rope_pos");
    for (uint32 i = 0; i < rope->GetPieceCount(); ++i)
        EXPECT_NEAR(rope->GetPiece(i)->GetOffset().y, ropePos.y + base.y + 1.6f * f32(i), 1e-4f) << i;
    ASSERT_NE(rope->GetCluster(), nullptr);
    EXPECT_EQ(rope->GetCluster()->GetOffset().y, rope->GetPiece(8)->GetOffset().y);
    m_screen->Frame(kRopeFrame);
    EXPECT_TRUE(rope->IsReadyToBoard());
}

TEST_F(RatRopeBalloonTest, HangersChainHandsToFeetOnceEach) {
    RatRopeBalloon* rope = MakeRope(tbVector3(2.0f, 1.0f, 0.0f));
    tbAnimComponent* handle = rope->GetAnim();
    auto* owner = new tbActor(&m_screen->Env(), nullptr);
    m_screen->AddToScreen(owner);
    tbAnimComponent* a = Hanger(owner);
    tbAnimComponent* b = Hanger(owner);
    tbAnimComponent* c = Hanger(owner);

    const tbVector3 feetOfNothing = rope->HangOnFeet(a, false);
    const tbVector3 pa = rope->HangOnHands(a);
    EXPECT_EQ(rope->HangOnHands(a).y, pa.y) << "the same anim hangs once";
    EXPECT_EQ(rope->GetHangCount(), 1);
    EXPECT_NEAR(feetOfNothing.x, pa.x, 1e-5f);
    EXPECT_NEAR(feetOfNothing.y, pa.y, 1e-5f);
    // The first hanger's hands meet the handle's hold.
    const tbVector3 hold = rope->GetPosition() + handle->GetNodePosition("hangOnHands");
    EXPECT_NEAR(pa.y + a->GetNodePosition("hangOnHands").y + a->GetOffset().y, hold.y, 1e-4f);

    const tbVector3 pb = rope->HangOnHands(b);
    const tbVector3 pc = rope->HangOnHands(c);
    EXPECT_EQ(rope->GetHangCount(), 3);
    const f32 hands = b->GetNodePosition("hangOnHands").y, feet = a->GetNodePosition("hangOnFeet").y;
    EXPECT_NEAR(pb.y + hands, pa.y + feet, 1e-4f) << "the second's hands on the first's feet";
    EXPECT_NEAR(pc.y + hands, pb.y + feet, 1e-4f);
    EXPECT_NEAR(pa.z, 0.0f, 1e-6f);
    EXPECT_NEAR(pb.z, -0.1f, 1e-6f);
    EXPECT_NEAR(pc.z, -0.2f, 1e-6f);
}

TEST_F(RatRopeBalloonTest, AGoneOwnerLeavesTheChainAndAThirtyThirdIsRefused) {
    RatRopeBalloon* rope = MakeRope();
    auto* first = new tbActor(&m_screen->Env(), nullptr);
    auto* second = new tbActor(&m_screen->Env(), nullptr);
    m_screen->AddToScreen(first);
    m_screen->AddToScreen(second);
    tbAnimComponent* top = Hanger(first);
    tbAnimComponent* below = Hanger(second);
    const tbVector3 pTop = rope->HangOnHands(top);
    rope->HangOnHands(below);
    first->Destroy();
    m_screen->Frame(kRopeFrame);
    const tbVector3 moved = rope->HangOnHands(below);
    EXPECT_EQ(rope->GetHangCount(), 1) << "the hanger whose owner went is dropped";
    EXPECT_NEAR(moved.y, pTop.y + rope->GetMotion().y, 1e-4f) << "the one below moves up to the handle";

    std::vector<tbAnimComponent*> more;
    for (int32 i = rope->GetHangCount(); i < RatRopeBalloon::kMaxHangers; ++i) rope->HangOnHands(Hanger(second));
    EXPECT_EQ(rope->GetHangCount(), RatRopeBalloon::kMaxHangers);
    tbAnimComponent* extra = Hanger(second);
    const tbVector3 feet = rope->HangOnFeet(extra, false);
    const tbVector3 refused = rope->HangOnHands(extra);
    EXPECT_EQ(rope->GetHangCount(), RatRopeBalloon::kMaxHangers);
    EXPECT_EQ(refused.y, feet.y);
}

TEST_F(RatRopeBalloonTest, LandingRidersJumpFromTheLastAddedOn) {
    const struct {
        int32 riders;
        std::vector<int32> jumpFrames;  // by rider index
        int32 doneFrame;
    } cases[] = {{0, {}, 48}, {1, {48}, 60}, {3, {72, 60, 48}, 84}};
    for (const auto& c : cases) {
        g_sessionManager.ClearRopeBalloons();
        for (int32 i = 0; i < c.riders; ++i)
            g_sessionManager.AddRopeBalloon(tbSampleRatRope::kPassengerPath, nullptr, i, 0, 0);
        RatRopeBalloon* rope = MakeRope();
        rope->RequestState(RatRopeBalloon::kState_Landing);
        m_screen->Frame(kRopeFrame);  // enters the landing
        ASSERT_EQ(rope->GetRiderCount(), c.riders);
        std::vector<int32> jumped(size_t(c.riders), -1);
        int32 done = -1;
        for (int32 frame = 1; frame <= 90; ++frame) {
            m_screen->Frame(kRopeFrame);
            for (int32 i = 0; i < c.riders; ++i)
                if (jumped[size_t(i)] < 0 && rope->GetRider(i).state != RopeRider::kAttached) jumped[size_t(i)] = frame;
            if (done < 0 && rope->GetRiderCursor() == -1) done = frame;
        }
        EXPECT_EQ(jumped, c.jumpFrames) << c.riders << " riders";
        EXPECT_EQ(done, c.doneFrame) << c.riders << " riders";
        rope->Destroy();
        m_screen->Frame(kRopeFrame);
    }
}

TEST_F(RatRopeBalloonTest, RidersPoseAndFaceByScene) {
    const struct {
        int32 scene;
        bool companion;
        const char* plain;  // the plain passenger's sequence
        const char* bird;   // the bird-held passenger's
        f32 flippedScale;   // x scale of an entry with its flip byte set
    } cases[] = {
        {RatRopeBalloon::kState_Balloon, false, "hangOn", "heldHawfel", -1.0f},
        {RatRopeBalloon::kState_Arrival, false, "hangOn", "heldHawfel", 1.0f},
        {RatRopeBalloon::kState_Landing, false, "hangOn", "hangOn", 1.0f},
        {RatRopeBalloon::kState_CompanionBalloon, true, "hangOn", "hangOn", -1.0f},
        {RatRopeBalloon::kState_CompanionArrival, true, "hangOn", "hangOn", 1.0f},
        {RatRopeBalloon::kState_CompanionLanding, true, "hangOn", "hangOn", 1.0f},
    };
    for (const auto& c : cases) {
        tbGameFlow::Reset();
        g_sessionManager.ClearRopeBalloons();
        const uint8 group = c.companion ? 1 : 0;
        g_sessionManager.AddRopeBalloon(tbSampleRatRope::kPassengerPath, nullptr, 0, 1, group);
        g_sessionManager.AddRopeBalloon(tbSampleRatRope::kBirdPassengerPath, nullptr, 1, 1, group);
        g_sessionManager.AddRopeBalloon(tbSampleRatRope::kPassengerPath, nullptr, 2, 0, uint8(1 - group));
        auto* rope = new RatRopeBalloon(&m_screen->Env(), nullptr, tbVector3(), 1.0f, c.companion);
        rope->SetCullMode(tbActor::kCull_Never);
        m_screen->AddToScreen(rope);
        rope->RequestState(c.scene);
        m_screen->Frame(kRopeFrame);
        ASSERT_EQ(rope->GetRiderCount(), 2) << c.scene << ": only the scene's group rides";
        EXPECT_TRUE(rope->GetRider(0).anim->IsPlaying(c.plain)) << c.scene;
        EXPECT_TRUE(rope->GetRider(1).anim->IsPlaying(c.bird)) << c.scene;
        EXPECT_EQ(rope->GetRider(1).birdHeld != 0, std::string(c.bird) == "heldHawfel") << c.scene;
        EXPECT_EQ(rope->GetRider(0).anim->GetScale().x, c.flippedScale) << c.scene;
        EXPECT_TRUE(rope->GetRider(0).IsPlain());
        rope->Destroy();
        m_screen->Frame(kRopeFrame);
    }
}

TEST_F(RatRopeBalloonTest, ASnappedRopeSwingsAwayFallsAndHides) {
    RatRopeBalloon* rope = MakeRope();
    m_screen->Frame(kRopeFrame);
    const tbVector3 start = rope->GetPosition();
    const f32 clusterY = rope->GetCluster()->GetPosition().y;
    rope->RequestState(RatRopeBalloon::kState_RopeSnaps);
    m_screen->Frame(kRopeFrame);
    EXPECT_TRUE(rope->IsReleasing());
    for (int32 i = 0; i < 59; ++i) m_screen->Frame(kRopeFrame);
    EXPECT_NEAR(rope->GetCluster()->GetPosition().y, clusterY + 10.0f, 0.2f) << "the rats fly up on their own";
    for (int32 i = 0; i < 60; ++i) m_screen->Frame(kRopeFrame);
    EXPECT_FALSE(rope->GetCluster()->IsVisible());
    EXPECT_NEAR(rope->GetPosition().x, start.x + 19.2f, 0.05f) << "the side swing ends after 1.5 s";
    EXPECT_LT(rope->GetPosition().y, start.y) << "and the rope falls";
    const int32 more = RunUntil([rope] { return rope->GetState() == RatRopeBalloon::kState_CompanionHidden; }, 60);
    EXPECT_GT(more, 0);
    EXPECT_FALSE(rope->GetAnim()->IsVisible());
    EXPECT_FALSE(rope->GetPiece(0)->IsVisible());
}

TEST_F(RatRopeBalloonTest, TheHatShopIsHoistedUpToItsPlaceOnlyWithItsRope) {
    RatRopeBalloon* rope = MakeRope();
    rope->CreateHatBuildingRope();
    EXPECT_EQ(rope->GetHatBuildingRope(), nullptr) << "no passenger carries the hat shop's rope";
    rope->RequestState(RatRopeBalloon::kState_AfterArrival);
    m_screen->Frame(kRopeFrame);  // the riding states update the hoist every frame, rope or not

    g_sessionManager.SetHatRopeFlag(1);
    rope->CreateHatBuildingRope();
    ASSERT_NE(rope->GetHatBuildingRope(), nullptr);
    EXPECT_NEAR(rope->GetHatOffsetY(), -63.2f, 1e-4f);
    rope->SetHatHoisting(true);
    f32 previous = rope->GetHatOffsetY(), lastStep = 0.0f;
    const int32 frames = RunUntil(
        [&] {
            const f32 y = rope->GetHatOffsetY();
            if (y < 0.0f) {
                EXPECT_GT(y - previous, lastStep - 1e-4f) << "the hoist speeds up";
                lastStep = y - previous;
            }
            previous = y;
            return g_sessionManager.GetHatRopeFlag() == 0;
        },
        80);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(rope->GetHatOffsetY(), 0.0f) << "it stops in its place";
    EXPECT_FALSE(rope->GetHatBuildingRope()->IsVisible());
}

TEST_F(RatRopeBalloonTest, AnOffscreenRopeWaitsAboveTheRoomAndDescendsToItsPlace) {
    const ObjectTestScreen::Properties offscreen = {{"OFFSCREEN", ""}};
    const tbVector3 at(4.0f, -2.0f, 0.0f);
    auto* rope = new RatRopeBalloon(&m_screen->Env(), m_screen->MakePoint(offscreen, at), at, 1.0f, false);
    rope->SetCullMode(tbActor::kCull_Never);
    m_screen->AddToScreen(rope);
    m_screen->Frame(kRopeFrame);
    EXPECT_EQ(rope->GetState(), RatRopeBalloon::kState_HiddenAbove);
    EXPECT_NEAR(rope->GetPosition().y, kRoomTop + 4.8f, 1e-4f);
    EXPECT_NEAR(rope->GetHome().y, at.y + 1.6f, 1e-4f) << "its place is 1.6 above the spawn point";
    rope->RequestState(RatRopeBalloon::kState_Descend);
    EXPECT_GT(RunUntil([rope] { return rope->IsReadyToBoard(); }, 90), 55);
    EXPECT_NEAR(rope->GetPosition().y, rope->GetHome().y, 1e-4f);
}

TEST_F(RatRopeBalloonTest, TheBalloonSceneEndsByTimeOrSkip) {
    const struct {
        bool hat, skip;
        f32 end;
    } cases[] = {{false, false, 4.5f}, {true, false, 7.0f}, {false, true, 0.0f}};
    bool skip = false;
    RatRopeBalloonHooks::Get().createSkipPrompt = []() -> tbComponent* { return new tbAnimComponent(&passWorld); };
    static bool* s_skip = nullptr;
    s_skip = &skip;
    RatRopeBalloonHooks::Get().isSkipRequested = [](const tbComponent*) { return *s_skip; };
    // The stand-in prompt is no skip prompt of the game's: nothing switches it on or off.
    RatRopeBalloonHooks::Get().setSkipPromptActive = [](tbComponent*, bool) {};
    for (const auto& c : cases) {
        tbGameFlow::Reset();
        g_sessionManager.ClearRopeBalloons();
        g_sessionManager.SetHatRopeFlag(0);
        if (c.hat) g_sessionManager.AddRopeBalloon(tbSampleRatRope::kPassengerPath, nullptr, 0, 0, 0);
        skip = c.skip;
        RatRopeBalloon* rope = MakeRope();
        if (c.hat) g_sessionManager.SetHatRopeFlag(1);
        rope->RequestState(RatRopeBalloon::kState_Balloon);
        m_screen->Frame(kRopeFrame);
        EXPECT_EQ(rope->GetHatBuildingRope() != nullptr, c.hat);
        ASSERT_GT(RunUntil([] { return tbGameFlow::IsChangingState(); }, 500), 0);
        const f32 t = rope->GetStateMachine().GetTimeInState();
        EXPECT_GT(t, c.end) << "hat " << c.hat << " skip " << c.skip;
        EXPECT_LE(t, c.end + 2.0f * kRopeFrame) << "hat " << c.hat << " skip " << c.skip;
        EXPECT_EQ(tbGameFlow::GetNextState(), int32(GAMESTATE_ZVK_AIRSHIP));
        rope->Destroy();
        m_screen->Frame(kRopeFrame);
    }
}

TEST_F(RatRopeBalloonTest, TheWinchSpoolTurnsFrameByFrameThenBreaks) {
    std::string error;
    ASSERT_TRUE(tbSampleRoundTable::Write(".", &error)) << error;
    tbVector3 at(0.0f, 0.0f, 0.0f);
    const ObjectTestScreen::Properties winch = {{"WINCH", ""}};
    auto* rope = new RatRopeBalloon(&m_screen->Env(), m_screen->MakePoint(winch, at), at, 1.0f, false);
    m_screen->AddToScreen(rope);
    EXPECT_TRUE(rope->IsWinch());
    EXPECT_EQ(rope->GetPieceCount(), 5u);
    m_screen->Frame(kRopeFrame);
    ASSERT_EQ(rope->GetState(), RatRopeBalloon::kState_Winch);
    rope->RequestState(RatRopeBalloon::kState_WinchTurns);
    m_screen->Frame(kRopeFrame);
    ASSERT_EQ(rope->GetState(), RatRopeBalloon::kState_WinchTurns);
    std::vector<int32> frames;
    for (int32 i = 0; i < 40; ++i) {
        m_screen->Frame(kRopeFrame);
        frames.push_back(rope->GetAnim()->GetFrame());
    }
    // Frames 2 to 41 of the state: frame 1 during the first 10 of every 20.
    std::vector<int32> expected;
    for (int32 n = 2; n <= 41; ++n) expected.push_back(n % 20 < 10 ? 1 : 0);
    EXPECT_EQ(frames, expected);
    f32 turned = 0.0f;
    ASSERT_GT(RunUntil(
                  [rope, &turned] {
                      if (rope->GetState() == RatRopeBalloon::kState_WinchBreaks) return true;
                      turned = rope->GetStateMachine().GetTimeInState();
                      return false;
                  },
                  400),
              0);
    // The last frame of turning still lies within 4.5 s; the one after passes it.
    EXPECT_GT(turned, 4.5f - 2.0f * kRopeFrame);
    EXPECT_LE(turned, 4.5f);
    for (uint32 i = 0; i < rope->GetPieceCount(); ++i) EXPECT_FALSE(rope->GetPiece(i)->IsVisible());
}

TEST_F(RatRopeBalloonTest, AWinchCaptiveWhoseActorGoesIsForgotten) {
    std::string error;
    ASSERT_TRUE(tbSampleRoundTable::Write(".", &error)) << error;
    ZovaDefines::ConditionRow rows[7];
    for (ZovaDefines::ConditionRow& row : rows) row.bundle = tbSampleRatRope::kPassengerPath;
    ZovaDefines::SetConditionRows(rows, 7);
    const ObjectTestScreen::Properties winch = {{"WINCH", ""}};
    auto* rope =
        new RatRopeBalloon(&m_screen->Env(), m_screen->MakePoint(winch, tbVector3()), tbVector3(), 1.0f, false);
    m_screen->AddToScreen(rope);
    m_screen->Frame(kRopeFrame);
    ASSERT_EQ(rope->GetRiderCount(), 3) << "rows 4, 5 and 6 always hang";
    ASSERT_EQ(rope->GetHangCount(), 3);
    tbActor* captive = rope->GetSlotActor(1);
    ASSERT_NE(captive, rope);
    captive->Destroy();
    m_screen->Frame(kRopeFrame);  // the screen deletes it at the end of this frame
    m_screen->Frame(kRopeFrame);
    EXPECT_EQ(rope->GetRider(1).anim, nullptr);
    EXPECT_EQ(rope->GetSlotAnim(1), nullptr);
    rope->RequestState(RatRopeBalloon::kState_WinchBreaks);
    for (int32 i = 0; i < 30; ++i) m_screen->Frame(kRopeFrame);
    EXPECT_EQ(rope->GetRider(0).state, RopeRider::kKnockedOff);
    EXPECT_EQ(rope->GetRider(1).state, RopeRider::kOnWinch) << "nothing of it is left to knock off";
}

TEST_F(RatRopeBalloonTest, WinchRowsFollowTheCompletionCountAndThePayout) {
    std::string error;
    ASSERT_TRUE(tbSampleRoundTable::Write(".", &error)) << error;
    ZovaDefines::ConditionRow rows[18];
    for (int32 i = 0; i < 18; ++i) {
        rows[i].bundle = tbSampleRatRope::kPassengerPath;
        rows[i].condition = i == 5 ? 0 : i == 9 ? 2 : -1;
    }
    ZovaDefines::SetConditionRows(rows, 18, (1u << 9) | (1u << 15) | (1u << 16));
    static int32 s_completed = 0;
    RatRopeBalloonHooks::Get().countCompleted = [] { return s_completed; };
    const struct {
        int32 completed;
        uint32 payout;
        std::vector<int32> ids;
    } cases[] = {
        {0, 0, {4, 5, 6, 9, 15, 16}}, {1, 0, {4, 6, 9, 15, 16}}, {3, 0, {4, 6, 15, 16}}, {0, 3, {4, 5, 6, 9, 16}}};
    for (const auto& c : cases) {
        s_completed = c.completed;
        SaveManager::GetSaveSlot().uBrakklePayout = c.payout;
        const ObjectTestScreen::Properties winch = {{"WINCH", ""}};
        auto* rope =
            new RatRopeBalloon(&m_screen->Env(), m_screen->MakePoint(winch, tbVector3()), tbVector3(), 1.0f, false);
        m_screen->AddToScreen(rope);
        m_screen->Frame(kRopeFrame);
        std::vector<int32> ids;
        for (int32 i = 0; i < rope->GetRiderCount(); ++i) {
            ids.push_back(rope->GetRider(i).id);
            EXPECT_EQ(rope->GetRider(i).state, RopeRider::kOnWinch);
        }
        EXPECT_EQ(ids, c.ids) << c.completed << " completed, payout " << c.payout;
        rope->Destroy();
        m_screen->Frame(kRopeFrame);
    }
    SaveManager::GetSaveSlot().uBrakklePayout = 0;
}

TEST_F(RatRopeBalloonTest, EndsLevelOnlyWhenItCompletesAndNobodyHoldsIt) {
    const struct {
        bool noComplete, held, boss, ends;
    } cases[] = {{false, false, false, true},
                 {true, false, false, false},
                 {false, true, false, false},
                 {false, false, true, false}};
    for (const auto& c : cases) {
        ObjectTestScreen::Properties props;
        if (c.noComplete) props.push_back({"NOCOMPLETE", ""});
        auto* rope =
            new RatRopeBalloon(&m_screen->Env(), m_screen->MakePoint(props, tbVector3()), tbVector3(), 1.0f, false);
        m_screen->AddToScreen(rope);
        rope->SetHeld(c.held);
        rope->SetBossRope(c.boss);
        EXPECT_EQ(rope->EndsLevel(), c.ends) << c.noComplete << c.held << c.boss;
        rope->Destroy();
    }
    m_screen->Frame(kRopeFrame);
}

TEST_F(RatRopeBalloonTest, AnAnglerFishHoldsTheRopeUntilItLetsGo) {
    AnglerObjectHooks::Install();
    const AnglerFishHooks& hooks = AnglerFishHooks::Get();
    RatRopeBalloon* rope = MakeRope();
    m_screen->Frame(kRopeFrame);
    hooks.setRopeCarries(rope);
    EXPECT_FALSE(hooks.isRopeCut(rope));
    EXPECT_FALSE(rope->EndsLevel());
    rope->StartLift();
    m_screen->Frame(kRopeFrame);
    EXPECT_TRUE(hooks.isRopeCut(rope));
    tbVector3 hook;
    EXPECT_TRUE(hooks.getRopeHook(rope, &hook));
    ASSERT_GT(RunUntil([&] { return hooks.ropeLetsGo(rope); }, 200), 0);
    const f32 strained = rope->GetStateMachine().GetTimeInState();
    EXPECT_GT(strained, 1.2f) << "a held rope strains 1.2 s before the fish drops";
    EXPECT_LE(strained, 1.2f + 2.0f * kRopeFrame);
    for (int32 i = 0; i < 120; ++i) m_screen->Frame(kRopeFrame);
    EXPECT_EQ(rope->GetState(), RatRopeBalloon::kState_Lift) << "while held the rope never flies off";
    hooks.releaseRope(rope);
    EXPECT_FALSE(hooks.getRopeHook(rope, &hook));
    m_screen->Frame(kRopeFrame);
    m_screen->Frame(kRopeFrame);
    EXPECT_EQ(rope->GetState(), RatRopeBalloon::kState_FlyAway);
    EXPECT_TRUE(rope->EndsLevel());
}

TEST_F(RatRopeBalloonTest, ItsRideHoldsTheScreensRopeRideFlagUntilTheRideEnds) {
    gkEnv& screen = m_screen->Env();
    RatRopeBalloon* rope = MakeRope();
    m_screen->Frame(kRopeFrame);
    EXPECT_FALSE(screen.IsRopeRide()) << "a rope waiting for its hero";
    rope->StartLift();
    m_screen->Frame(kRopeFrame);
    EXPECT_TRUE(screen.IsRopeRide()) << "the lift starts the ride";
    ASSERT_GT(RunUntil([&] { return rope->GetState() == RatRopeBalloon::kState_FlyAway; }, 200), 0);
    EXPECT_TRUE(screen.IsRopeRide()) << "and the flight away keeps it";
    rope->RequestState(RatRopeBalloon::kState_Waiting);
    m_screen->Frame(kRopeFrame);
    EXPECT_FALSE(screen.IsRopeRide()) << "another scene ends it";

    rope->StartLift();
    m_screen->Frame(kRopeFrame);
    ASSERT_TRUE(screen.IsRopeRide());
    rope->Destroy();
    m_screen->Frame(kRopeFrame);
    EXPECT_FALSE(screen.IsRopeRide()) << "a rope that goes takes its ride along";
}

}  // namespace

}  // namespace RatRopeBalloonTests
