// The toy ball: its hit answers, how a hit knocks a free or an owned ball, the splitter's five
// pieces, popping on its first contact, the hold before it drops, and the owner's count of balls
// in play: told once per ball however it leaves, and never after the owner went first.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "npc/NPCBehavior.h"
#include "objects/BallToy.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "world/tbEnv.h"

namespace BallToyTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::AttackSpec;
using StruckObjectKit::RunFor;

constexpr f32 kFloor = -5.0f;

class BallToyTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        StruckObjectKit::WriteBundles();
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, kFloor);
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    /// A ball high in the air, after its first frame.
    BallToy* Make(f32 x, BallToyOwner* owner = nullptr, bool splitter = false, tbSpawnPoint* point = nullptr) {
        auto* ball = new BallToy(&m_screen->Env(), point, tbVector3(x, 5.0f, 0.0f), owner, false, splitter);
        m_screen->Env().AddActor(ball);
        m_screen->Frame();
        return ball;
    }
    uint32 CountBalls() { return m_screen->Env().CountActorsByType(BallToy::kTypeKey); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(BallToyTest, HitAnswers) {
    BallToy* ball = Make(0.0f);
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{5, 0x101}, {19, 0x101}, {20, 0x101}, {4, 0x21}, {1, 0}, {2, 0}, {3, 0}, {7, 0}, {26, 0}, {27, 0}};
    for (const auto& c : cases) EXPECT_EQ(ball->GetHitFlags(Attack(c.type)), c.answer) << c.type;
    ball->Launch(tbVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(ball->GetHitFlags(Attack(5)), 0u) << "a launched ball cannot be hit";
}

TEST_F(BallToyTest, HowAHitKnocksIt) {
    NPCBehavior owner;
    const struct {
        bool owned;
        int32 type;
        f32 knockbackX;
        f32 originX;
        tbVector3 velocity;
    } cases[] = {
        {false, 5, 1.0f, -1.0f, {4.0f, 13.3f, 0.0f}}, {false, 5, 1.0f, 1.0f, {-4.0f, 13.3f, 0.0f}},
        {false, 4, 1.0f, -1.0f, {4.0f, 13.3f, 0.0f}}, {true, 4, 1.0f, -1.0f, {0.0f, -32.0f, 0.0f}},
        {true, 5, 1.0f, -1.0f, {33.0f, 22.0f, 0.0f}}, {true, 19, -1.0f, -1.0f, {-33.0f, 22.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        // An owner's ball placed by a spawn point is in play at once, not held.
        BallToy* ball = Make(0.0f, c.owned ? &owner : nullptr, false, c.owned ? m_screen->MakePoint({}) : nullptr);
        ASSERT_EQ(ball->GetState(), BallToy::kState_InPlay);
        AttackSpec spec;
        spec.type = c.type;
        spec.knockback = tbVector3(c.knockbackX, 1.0f, 0.0f);
        spec.origin = ball->GetPosition() + tbVector3(c.originX, 0.0f, 0.0f);
        ball->OnDamaged(Attack(spec));
        EXPECT_NEAR(ball->GetBody()->GetVelocity().x, c.velocity.x, 1e-4f) << c.type;
        EXPECT_NEAR(ball->GetBody()->GetVelocity().y, c.velocity.y, 1e-4f) << c.type;
        if (c.owned && c.type != 4) {
            EXPECT_EQ(ball->GetBody()->m_acceleration.y, 0.0f) << "it flies straight";
            EXPECT_EQ(ball->GetAnim()->GetSpeed(), 4.0f);
        }
        ball->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
    EXPECT_EQ(ObjectSoundLog::Count(BallToy::kSound_Hit), 6);
}

TEST_F(BallToyTest, ItPopsOnItsFirstContactAndTellsItsOwnerOnce) {
    NPCBehavior owner;
    owner.AddBallInPlay();
    owner.AddBallInPlay();
    BallToy* ball = Make(0.0f, &owner, false, m_screen->MakePoint({}));
    EXPECT_EQ(ball->GetState(), BallToy::kState_InPlay) << "a ball from a spawn point is not held";
    tbActorRef watch(ball);
    ball->SetPosition(tbVector3(0.0f, kFloor + BallToy::kHalfSize + 0.05f, 0.0f));
    RunFor(*m_screen, 0.3f);
    EXPECT_FALSE(watch.Get()) << "touching the floor pops it";
    EXPECT_EQ(owner.GetBallsInPlay(), 1);
    EXPECT_EQ(owner.GetLinkedBallCount(), 0);

    // A ball that leaves without popping (culled, or removed with its screen) counts as gone too.
    BallToy* culled = Make(4.0f, &owner);
    culled->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    EXPECT_EQ(owner.GetBallsInPlay(), 0);
    Make(6.0f, &owner)->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    EXPECT_EQ(owner.GetBallsInPlay(), 0) << "never below none";
}

TEST_F(BallToyTest, AnOwnerThatGoesFirstIsNeverToldAgain) {
    auto owner = std::make_unique<NPCBehavior>();
    owner->AddBallInPlay();
    BallToy* ball = Make(0.0f, owner.get());
    EXPECT_EQ(ball->GetOwner(), owner.get());
    owner.reset();
    EXPECT_EQ(ball->GetOwner(), nullptr);
    tbActorRef watch(ball);
    ball->SetPosition(tbVector3(0.0f, kFloor + BallToy::kHalfSize + 0.05f, 0.0f));
    RunFor(*m_screen, 2.0f);
    EXPECT_FALSE(watch.Get());
}

TEST_F(BallToyTest, AHeldBallHangsThenDrops) {
    NPCBehavior owner;
    BallToy* ball = Make(0.0f, &owner);
    EXPECT_EQ(ball->GetState(), BallToy::kState_Held) << "an owner's ball starts in its hand";
    const f32 y = ball->GetPosition().y;
    RunFor(*m_screen, 1.4f);
    EXPECT_NEAR(ball->GetPosition().y, y, 1e-3f);
    RunFor(*m_screen, 0.2f);
    EXPECT_EQ(ball->GetState(), BallToy::kState_InPlay);
    RunFor(*m_screen, 0.5f);
    EXPECT_NEAR(ball->GetBody()->GetVelocity().y, BallToy::kOwnedFallCap, 1e-4f) << "an owned ball falls no faster";
}

TEST_F(BallToyTest, AStruckSplitterLeavesFiveUnhittablePiecesFlyingUpAndOut) {
    NPCBehavior owner;
    owner.AddBallInPlay();
    BallToy* splitter = Make(0.0f, &owner, true);
    EXPECT_EQ(splitter->GetState(), BallToy::kState_Held);
    EXPECT_EQ(ObjectSoundLog::Count(BallToy::kSound_SplitterHeld), 1);
    RunFor(*m_screen, 0.2f);
    EXPECT_GT(splitter->GetPaletteShift(), BallToy::kSplitterPaletteShift);
    tbActorRef watch(splitter);
    splitter->OnDamaged(Attack(5));
    EXPECT_EQ(owner.GetBallsInPlay(), 0);
    EXPECT_EQ(ObjectSoundLog::Count(BallToy::kSound_Split), 1);
    m_screen->Frame();
    EXPECT_FALSE(watch.Get());

    tbActor* pieces[8];
    const uint32 count = m_screen->Env().FindActorsByType(8, pieces, BallToy::kTypeKey);
    ASSERT_EQ(count, 5u);
    int32 rising = 0;
    for (uint32 i = 0; i < count; ++i) {
        auto* piece = static_cast<BallToy*>(pieces[i]);
        EXPECT_TRUE(piece->IsNoHit());
        EXPECT_EQ(piece->GetOwner(), nullptr);
        EXPECT_EQ(piece->GetHitFlags(Attack(5)), 0u);
        if (piece->GetBody()->GetVelocity().y > 20.0f) ++rising;
    }
    EXPECT_EQ(rising, 5) << "every piece keeps the rise it was thrown with";
}

}  // namespace

}  // namespace BallToyTests
