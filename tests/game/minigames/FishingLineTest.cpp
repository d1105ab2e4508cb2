// The fishing line: cast, drop, wait, bite, hook and reel; the ways it comes back empty.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestKit.h"
#include "framework/SessionManager.h"
#include "math/tbVector3.h"
#include "minigames/FishingDefines.h"
#include "minigames/FishingHooks.h"
#include "minigames/FishingLine.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"

namespace FishingLineTests {

namespace {

using L = FishingLine;

struct MadeCatch {
    int32 kind;
    tbSpawnPoint* spot;
    tbPhysicsComponentBox2D* hook;
    f32 facing;
    int32 owner;
};
std::vector<MadeCatch> g_madeCatches;

tbActor* RecordCatch(tbEnv*, tbSpawnPoint* spot, int32 kind, const FishCatchLanding& landing, int32 owner) {
    g_madeCatches.push_back({kind, spot, landing.hook, landing.facing, owner});
    return nullptr;
}

/// A fisher standing still at the top left of the room with a pit below the rod, and the
/// catches the line asks for written down.
class FishingLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_madeCatches.clear();
        m_saved = FishingHooks::Get();
        FishingHooks::Get().makeCatch = &RecordCatch;
        for (int32 flag : {L::kSession_FastLine, L::kSession_SureCatch}) g_sessionManager.SetFlag(flag, false);
        m_hero = new tbActor(m_kit.ScreenEnv(), nullptr);
        m_hero->SetCullMode(0);
        m_hero->SetPosition(tbVector3(-4.0f, 6.0f, 0.0f));
        m_kit.AddToScreen(m_hero);
    }
    void TearDown() override {
        FishingHooks::Get() = m_saved;
        for (int32 flag : {L::kSession_FastLine, L::kSession_SureCatch}) g_sessionManager.SetFlag(flag, false);
    }
    L* Cast(const tbVector3& offset = tbVector3(1.0f, 1.0f, 0.0f)) {
        auto* line = new L(m_kit.ScreenEnv(), m_hero, nullptr, offset, 0x1u, 1);
        // The hero keeps it as a child, which updates it.
        m_hero->AddChild(line);
        return line;
    }
    /// Frames until the line is in `state`, at most `limit`; the frames played.
    int32 RunUntil(L* line, int32 state, int32 limit = 600) {
        int32 frames = 0;
        while (line->GetState() != state && frames < limit) {
            m_kit.Frames(1);
            ++frames;
        }
        return frames;
    }

    EnemyTestKit m_kit{false};
    tbActor* m_hero = nullptr;
    FishingHooks m_saved;
};

TEST_F(FishingLineTest, CastsDropsWaitsBitesIsHookedAndReelsTheCatchUp) {
    g_sessionManager.SetFlag(L::kSession_SureCatch, true);
    L* line = Cast();
    EXPECT_EQ(line->GetTypeKey(), L::kTypeKey);
    EXPECT_EQ(line->GetAttackMask(), 0x7u) << "the hero's mask with 6";
    EXPECT_EQ(RunUntil(line, L::kState_Casting), 1);
    EXPECT_FALSE(line->IsAttackOn());
    EXPECT_EQ(RunUntil(line, L::kState_FlyingOut), 29) << "the cast takes 0.5 s";
    EXPECT_TRUE(line->IsAttackOn()) << "from a twelfth of a second in";
    EXPECT_TRUE(line->GetHookBody()->GetCategoryBits() & L::kHookCategory);

    RunUntil(line, L::kState_Waiting);
    ASSERT_EQ(line->GetState(), L::kState_Waiting) << "the hook fell below the screen";
    EXPECT_LT(line->GetHookBody()->GetPosition().y, -16.0f);
    EXPECT_NEAR(line->GetHookBody()->GetPosition().x, line->GetTip().x, 1e-3f) << "straight below the tip";
    EXPECT_EQ(line->GetCatchKind(), 0) << "a sure catch is small";
    EXPECT_FLOAT_EQ(line->GetWaitTimer(), 0.8f) << "exactly the row's shortest wait";
    EXPECT_TRUE(line->IsResting());
    // The last step of the drop is still under way as the wait begins.
    m_kit.Frames(1);
    const f32 y = line->GetHookBody()->GetPosition().y;
    int32 frames = 1;
    while (!line->IsBiting() && frames++ < 120) m_kit.Frames(1);
    EXPECT_NEAR(frames, 48, 1) << "the bite comes after 0.8 s";
    EXPECT_NEAR(line->GetHookBody()->GetPosition().y, y, 1e-3f) << "the hook holds its depth while waiting";
    EXPECT_GE(line->GetBiteTimer(), 0.8f - 1.0f / 60.0f);
    EXPECT_LE(line->GetBiteTimer(), 1.25f);

    line->TryHook();
    EXPECT_TRUE(line->IsHooked());
    m_kit.Frames(1);
    EXPECT_TRUE(line->IsReeling());
    ASSERT_EQ(g_madeCatches.size(), 1u);
    EXPECT_EQ(g_madeCatches[0].kind, 0);
    EXPECT_EQ(g_madeCatches[0].hook, line->GetHookBody()) << "the catch hangs on the hook";
    EXPECT_EQ(g_madeCatches[0].owner, 1);
    EXPECT_EQ(g_madeCatches[0].facing, 1.0f);
    EXPECT_EQ(line->GetHookBody()->GetMaskBits(), 0u) << "reeling through everything";
    EXPECT_TRUE(line->GetAttackMask() & 0x10u);

    // The hook lets go of its catch 0.4 below the tip, before the line is all in.
    while (line->GetLineLength() < -0.4f && frames++ < 600) {
        EXPECT_TRUE(line->GetHookBody()->GetCategoryBits() & L::kHookCategory);
        m_kit.Frames(1);
    }
    EXPECT_FALSE(line->GetHookBody()->GetCategoryBits() & L::kHookCategory);
    RunUntil(line, L::kState_Done);
    EXPECT_TRUE(line->IsDone());
    EXPECT_FALSE(line->GetAttackMask() & 0x10u);
    EXPECT_EQ(g_madeCatches.size(), 1u);
}

TEST_F(FishingLineTest, AHookOnTheGroundReelsInAfterAFifthOfASecondAndNeverWaits) {
    {
        m_kit.AddSolid(-10.0f, 10.0f, -2.0f, 0.0f);
        L* line = Cast();
        RunUntil(line, L::kState_FlyingOut);
        bool waited = false;
        int32 grounded = 0;
        while (!line->IsReeling() && grounded < 120) {
            m_kit.Frames(1);
            waited = waited || line->GetState() == L::kState_Waiting;
            if (line->GetHookBody()->IsOnGround()) ++grounded;
        }
        EXPECT_TRUE(line->IsReeling());
        EXPECT_FALSE(waited);
        EXPECT_NEAR(grounded, 12, 2) << "0.2 s on the ground";
        RunUntil(line, L::kState_Done);
        m_hero->RemoveChild(line);
        line->DeleteActor();
    }
    EXPECT_TRUE(g_madeCatches.empty());
}

TEST_F(FishingLineTest, PressesAndPullsOutsideTheBite) {
    g_sessionManager.SetFlag(L::kSession_SureCatch, true);
    g_sessionManager.SetFlag(L::kSession_FastLine, true);
    L* early = Cast();
    EXPECT_EQ(RunUntil(early, L::kState_FlyingOut), 6) << "a fast cast takes 0.1 s";
    early->TryHook();
    m_kit.Frames(1);
    EXPECT_EQ(early->GetState(), L::kState_FlyingOut) << "presses while the hook flies are ignored";
    RunUntil(early, L::kState_Waiting);
    ASSERT_EQ(early->GetState(), L::kState_Waiting);
    EXPECT_FLOAT_EQ(early->GetWaitTimer(), 0.8f * 0.2f) << "a fast line waits a fifth";
    early->TryHook();
    m_kit.Frames(1);
    EXPECT_TRUE(early->IsReeling());
    EXPECT_FALSE(early->IsHooked());
    RunUntil(early, L::kState_Done);

    L* unanswered = Cast();
    RunUntil(unanswered, L::kState_Waiting);
    int32 frames = RunUntil(unanswered, L::kState_Reeling);
    EXPECT_GE(frames, 10 + 48) << "the wait and at least the shortest bite";
    EXPECT_LE(frames, 10 + 76);
    EXPECT_FALSE(unanswered->IsHooked());

    L* pulled = Cast();
    RunUntil(pulled, L::kState_FlyingOut);
    m_kit.Frames(10);
    pulled->Retract();
    m_kit.Frames(1);
    EXPECT_TRUE(pulled->IsReeling()) << "a struck block pulls the line back";
    EXPECT_TRUE(g_madeCatches.empty());
}

TEST_F(FishingLineTest, ASpotNamingNoCatchReelsInEmptyAndAStockedSpotChoosesTheCatch) {
    g_sessionManager.SetFlag(L::kSession_FastLine, true);
    tbSpawnPoint* nothing = m_kit.Screen().MakePoint({{"FISH", "boot"}});
    nothing->SetFlag(true);
    L* line = Cast();
    line->SetFishingSpot(nothing);
    bool waited = false;
    for (int32 frames = 0; !line->IsReeling() && frames < 300; ++frames) {
        m_kit.Frames(1);
        waited = waited || line->GetState() == L::kState_Waiting;
    }
    EXPECT_TRUE(line->IsReeling()) << "reeling in at once from below the screen";
    EXPECT_FALSE(waited);
    EXPECT_EQ(line->GetCatchKind(), FishingDefines::kCatch_None);
    RunUntil(line, L::kState_Done);
    EXPECT_TRUE(g_madeCatches.empty());

    tbSpawnPoint* medium = m_kit.Screen().MakePoint({{"FISH", "medium"}});
    medium->SetFlag(true);
    L* stocked = Cast();
    stocked->SetFishingSpot(medium);
    RunUntil(stocked, L::kState_Waiting);
    EXPECT_EQ(stocked->GetCatchKind(), 1);
    EXPECT_GE(stocked->GetWaitTimer(), 3.0f * 0.2f);
    EXPECT_LE(stocked->GetWaitTimer(), 6.0f * 0.2f);

    tbSpawnPoint* emptied = m_kit.Screen().MakePoint({{"FISH", "golden"}});
    emptied->SetFlag(false);
    g_sessionManager.SetFlag(L::kSession_SureCatch, true);
    L* passing = Cast();
    passing->SetFishingSpot(emptied);
    RunUntil(passing, L::kState_Waiting);
    EXPECT_EQ(passing->GetCatchKind(), 0) << "an emptied spot gives a random catch";
}

TEST_F(FishingLineTest, TurningRoundMirrorsTheOrigin) {
    L* line = Cast(tbVector3(-1.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(line->GetOriginOffset().x, 1.0f) << "kept as its size, in front of a hero facing right";
    m_kit.Frames(1);
    m_hero->FlipFacing();
    m_kit.Frames(1);
    EXPECT_FLOAT_EQ(line->GetOriginOffset().x, -1.0f);
    EXPECT_EQ(line->GetFacing(), -1.0f);
    EXPECT_TRUE(line->IsFacingLeft());
    EXPECT_NEAR(line->GetTip().x, -5.0f, 1e-4f);
}

TEST_F(FishingLineTest, AHookAtTheSideOfTheViewOrAgainstAWallReelsIn) {
    m_hero->SetPosition(tbVector3(EnemyTestKit::kRoomHalfX - 1.5f, 6.0f, 0.0f));
    L* side = Cast(tbVector3(1.0f, 1.0f, 0.0f));
    RunUntil(side, L::kState_FlyingOut);
    m_kit.Frames(1);
    EXPECT_TRUE(side->IsReeling()) << "within 1.0 of the view's right edge";
    RunUntil(side, L::kState_Done);
    m_hero->RemoveChild(side);
    side->DeleteActor();

    // A wall between the hero and the tip: the hook is held back on its way out.
    m_hero->SetPosition(tbVector3(-4.0f, 6.0f, 0.0f));
    m_kit.AddSolid(-2.9f, -2.0f, -20.0f, 20.0f);
    L* walled = Cast(tbVector3(2.0f, 1.0f, 0.0f));
    bool flew = false;
    for (int32 frames = 0; !walled->IsReeling() && frames < 120; ++frames) {
        m_kit.Frames(1);
        flew = flew || walled->GetState() == L::kState_FlyingOut;
    }
    EXPECT_TRUE(walled->IsReeling());
    EXPECT_TRUE(flew);
    EXPECT_LT(walled->GetHookBody()->GetPosition().x, -2.9f) << "it never passed the wall";
    EXPECT_TRUE(g_madeCatches.empty());
}

TEST(FishingLineCatch, RandomCatchesByDraw) {
    const int32 expected[11] = {9, 9, 0, 0, 0, 0, 1, 1, 1, 9, 2};
    for (uint32 draw = 0; draw < 22; ++draw) EXPECT_EQ(L::RandomCatchKind(draw), expected[draw % 11]) << draw;
    EXPECT_EQ(L::RandomCatchKind(2147483647u), expected[2147483647u % 11u]);
}

}  // namespace

}  // namespace FishingLineTests
