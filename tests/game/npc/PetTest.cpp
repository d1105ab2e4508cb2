// The tower's pet: its gems on the first hops of a save, its jumps and how it aims them over a
// gap, the balls it finds, its name and when it can be talked to.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "TowerTestKit.h"
#include "enemies/MimicBall.h"
#include "framework/FairyObjectLists.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/PetNPC.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "tbSampleTower.h"

namespace PetTests {

namespace {

class PetTest : public TowerTest {
protected:
    PetNPC* Pet(const tbVector3& at = tbVector3()) {
        auto* pet =
            m_screen->Spawn<PetNPC>({{"animResource", tbSampleTower::kPetPath}, {"animSequence", "sleeping"}}, at);
        Frames(1);
        return pet;
    }
    /// A ball made at run time, as the hub's thrower makes it.
    MimicBall* Ball(const tbVector3& at) {
        auto* ball = new MimicBall(&m_screen->Env(), nullptr, at);
        m_screen->AddToScreen(ball);
        return ball;
    }
    /// A screen whose ground runs under the pet from -10 to `gapStart`, then from `gapEnd` on;
    /// with `wall` a block 4 high stands just beyond the far edge.
    void Ground(f32 gapStart, f32 gapEnd, bool wall) {
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -10.0f, gapStart, 0.0f);
        StruckObjectKit::AddSolid(&m_screen->Env(), gapEnd, 40.0f, 0.0f);
        if (wall)
            StruckObjectKit::AddSolid(&m_screen->Env(), gapEnd + 0.5f, gapEnd + 4.0f, 4.0f,
                                      StruckObjectKit::kLevelSolid, 4.0f);
    }
};

TEST_F(PetTest, TheFirstHopsPayTheGemsByQuartersAndTheSlotRemembersAtOnce) {
    PetNPC* pet = Pet();
    ASSERT_NE(pet->GetBody(), nullptr);
    EXPECT_EQ(pet->GetGemsLeft(), PetNPC::kGems);
    std::vector<uint32> paid;
    for (int32 hop = 0; hop < 40 && pet->GetGemsLeft() > 0; ++hop) {
        const uint32 before = pet->GetGemsLeft();
        pet->ChangeState(PetNPC::kState_Jump);
        Frames(1);
        paid.push_back(before - pet->GetGemsLeft());
        EXPECT_TRUE(g_saveSlot.uTowerFlags & PetNPC::kGemsPaid) << "set with the first hop";
    }
    const std::vector<uint32> expected = {100, 75, 56, 42, 31, 24, 18, 13, 10, 7, 6, 4, 3, 2, 2, 1, 1, 1, 1, 3};
    EXPECT_EQ(paid, expected);
    uint32 total = 0;
    for (uint32 n : paid) total += n;
    EXPECT_EQ(total, PetNPC::kGems);
}

TEST_F(PetTest, ALaterVisitPaysNothingEvenWhenTheFirstStoppedHalfWay) {
    PetNPC* pet = Pet();
    pet->ChangeState(PetNPC::kState_Jump);
    Frames(1);
    EXPECT_EQ(pet->GetGemsLeft(), 300u);
    pet->Destroy();
    Frames(1);
    PetNPC* again = Pet();
    EXPECT_EQ(again->GetGemsLeft(), 0u);
    again->ChangeState(PetNPC::kState_Jump);
    Frames(1);
    EXPECT_EQ(again->GetGemsLeft(), 0u);
}

TEST(PetJumps, TheJumpVelocityFollowsItsDraw) {
    const struct {
        uint32 kind, second;
        f32 u, v;
        tbVector3 velocity;
    } cases[] = {
        {0, 7, 0.3f, 0.5f, {9.0f, 24.0f, 0.0f}},  {4, 5, 0.0f, 1.0f, {13.0f, 28.0f, 0.0f}},
        {1, 0, 0.0f, 1.0f, {15.0f, 15.0f, 0.0f}}, {2, 0, 1.0f, 0.0f, {10.0f, 9.0f, 0.0f}},
        {3, 0, 0.5f, 0.5f, {18.0f, 18.0f, 0.0f}}, {7, 0, 1.0f, 1.0f, {20.0f, 20.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const tbVector3 v = PetNPC::JumpVelocity(c.kind, c.second, c.u, c.v);
        EXPECT_FLOAT_EQ(v.x, c.velocity.x) << c.kind;
        EXPECT_FLOAT_EQ(v.y, c.velocity.y) << c.kind;
    }
}

TEST_F(PetTest, PlanJumpKeepsTheJumpWithoutAGapAimsOverOneAndTurnsAtAWall) {
    const struct {
        f32 gapStart, gapEnd;
        bool wall;
        const char* what;
    } cases[] = {{40.0f, 41.0f, false, "no gap"}, {3.0f, 8.0f, false, "gap"}, {3.0f, 8.0f, true, "wall"}};
    for (const auto& c : cases) {
        Ground(c.gapStart, c.gapEnd, c.wall);
        PetNPC* pet = Pet(tbVector3(0.0f, 0.0f, 0.0f));
        Frames(5);
        ASSERT_TRUE(pet->GetBody()->IsOnGround()) << c.what;
        pet->FaceRight();
        const tbVector3 jump(8.0f, 12.0f, 0.0f);
        pet->GetBody()->SetVelocity(jump);
        pet->PlanJump();
        const tbVector3 v = pet->GetBody()->GetVelocity();
        if (c.gapStart > 10.0f) {
            EXPECT_EQ(v.x, jump.x) << c.what;
            EXPECT_EQ(v.y, jump.y) << c.what;
        } else if (c.wall) {
            EXPECT_TRUE(pet->IsFacingLeft()) << c.what;
            EXPECT_EQ(v.x, -jump.x) << c.what;
        } else {
            EXPECT_FALSE(pet->IsFacingLeft());
            EXPECT_GT(v.x, 0.0f);
            EXPECT_GT(v.y, 0.0f);
            EXPECT_LE(v.y, PetNPC::kMaxJumpUp);
            // Flown with the body's own gravity, the jump comes down beyond the gap.
            const f32 g = pet->GetBody()->m_acceleration.y;
            const f32 t = -2.0f * v.y / g;
            EXPECT_GT(v.x * t, c.gapEnd - 0.5f);
        }
        pet->Destroy();
        Frames(1);
    }
}

TEST_F(PetTest, OnlyABallMadeAtRunTimeIsFoundAndADeletedOneIsDropped) {
    PetNPC* pet = Pet();
    auto* placed = m_screen->Spawn<MimicBall>({}, tbVector3(2.0f, 1.0f, 0.0f));
    EXPECT_NE(placed->GetTypeKey(), MimicBall::kTypeKey);
    Frames(3);
    EXPECT_FALSE(pet->FindBall()) << "a level's ball is not the pet's";
    MimicBall* far = Ball(tbVector3(8.0f, 1.0f, 0.0f));
    EXPECT_FALSE(pet->FindBall()) << "out of sight";
    far->Destroy();
    MimicBall* ball = Ball(tbVector3(3.0f, 1.0f, 0.0f));
    EXPECT_EQ(ball->GetTypeKey(), MimicBall::kTypeKey);
    EXPECT_TRUE(pet->FindBall());
    EXPECT_EQ(pet->GetBall(), ball);
    ball->Destroy();
    Frames(2);
    EXPECT_EQ(pet->GetBall(), nullptr) << "the watched reference lets go";
    Frames(60);
}

TEST_F(PetTest, ItCanBeTalkedToOnlyAsleepAndWakesForABall) {
    PetNPC* pet = Pet();
    EXPECT_EQ(pet->GetState(), PetNPC::kState_Sleeping);
    EXPECT_TRUE(pet->GetNPCComponent().CanTalk());
    Ball(tbVector3(2.0f, 1.0f, 0.0f));
    EXPECT_TRUE(RunUntil(10, [&] { return pet->GetState() == PetNPC::kState_Excited; }));
    EXPECT_FALSE(pet->GetNPCComponent().CanTalk());
    EXPECT_TRUE(RunUntil(120, [&] { return pet->GetState() == PetNPC::kState_Jump; }));
    EXPECT_FALSE(pet->GetNPCComponent().CanTalk());
}

TEST_F(PetTest, ThePetIsNamedMimcAndKnownToTheFairyWhileItLives) {
    PetNPC* pet = m_screen->Spawn<PetNPC>(
        {{"animResource", tbSampleTower::kPetPath}, {"animSequence", "sleeping"}, {"npcName", "other"}}, tbVector3());
    EXPECT_TRUE(pet->IsNamed("mimc"));
    EXPECT_FALSE(pet->IsNamed("other"));
    EXPECT_FALSE(pet->IsNamed(nullptr));
    EXPECT_EQ(FairyObjectLists::s_fairyPet.Get(), pet);
    Frames(1);
    EXPECT_EQ(pet->GetTypeKey(), PetNPC::kTypeKey);
    pet->Destroy();
    Frames(1);
    EXPECT_EQ(FairyObjectLists::s_fairyPet.Get(), nullptr);
}

TEST_F(PetTest, WithABallThePetPlaysAndWithoutItWalksHomeToSleep) {
    PetNPC* pet = Pet();
    MimicBall* ball = Ball(tbVector3(2.0f, 1.0f, 0.0f));
    std::vector<int32> seen;
    tbActorRef alive(pet);
    for (int32 i = 0; i < 60 * 20 && alive.Get(); ++i) {
        Frames(1);
        if (!alive.Get()) break;
        if (seen.empty() || seen.back() != pet->GetState()) seen.push_back(pet->GetState());
    }
    ASSERT_NE(alive.Get(), nullptr);
    bool landed = false;
    for (int32 s : seen) landed |= s == PetNPC::kState_Landed;
    EXPECT_TRUE(landed);
    ball->Destroy();
    EXPECT_TRUE(RunUntil(60 * 30, [&] { return pet->GetState() == PetNPC::kState_Sleeping; }));
    EXPECT_NEAR(pet->GetPosition().x, pet->GetHome().x, 0.5f);
}

}  // namespace

}  // namespace PetTests
