// The floor tracer: its start by surface hint, the crawl rules round the gym's raised block
// (over its outer corners, up against its faces, landing gravity), free fall, its ends by
// age, by being stuck and by contact, and the runner kind's two blasts.
#include <gtest/gtest.h>

#include <memory>

#include "DevoveBombKit.h"
#include "ObjectTestScreen.h"
#include "effects/Explosion.h"
#include "framework/gkEnv.h"
#include "heroes/RidizoZedoveTracer.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleDevoveBombs.h"

namespace RidizoZedoveTracerTests {

namespace {

using Tracer = RidizoZedoveTracer;
using DevoveBombKit::kFrame;
using DevoveBombKit::RunFor;
constexpr f32 kHalf = tbSampleDevoveBombs::kTracerHalf;

class RidizoZedoveTracerTest : public ::testing::Test {
protected:
    void SetUp() override { m_screen = DevoveBombKit::MakeGym(); }
    void TearDown() override { m_screen.reset(); }
    Tracer* Make(const tbVector3& at, const tbVector3& direction, const tbVector3& hint, int32 kind = 0) {
        auto* tracer = new Tracer(&m_screen->Env(), at, direction, hint, kind, 0);
        m_screen->AddToScreen(tracer);
        return tracer;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(RidizoZedoveTracerTest, StartBySurfaceHint) {
    const struct {
        tbVector3 hint;
        int32 kind;
        f32 gx, gy, vy;
    } cases[] = {
        {{0, 0, 0}, 0, 0.0f, -96.0f, 1.0f},  {{0, -1, 0}, 0, 0.0f, -96.0f, 1.0f}, {{0, 1, 0}, 0, 0.0f, 96.0f, 0.0f},
        {{-1, 0, 0}, 0, -96.0f, 0.0f, 0.0f}, {{1, 0, 0}, 1, 4.0f, 0.0f, 0.0f},    {{0, 0, 0}, 1, 0.0f, -80.0f, 0.0f},
        {{0, 1, 0}, 1, 0.0f, 4.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Tracer* t = Make(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f), c.hint, c.kind);
        EXPECT_FLOAT_EQ(t->GetGravityVector().x, c.gx);
        EXPECT_FLOAT_EQ(t->GetGravityVector().y, c.gy);
        EXPECT_FLOAT_EQ(t->GetVelocity().x, c.kind == 1 ? 14.0f : 11.5f);
        EXPECT_FLOAT_EQ(t->GetVelocity().y, c.vy);
        EXPECT_EQ(t->GetTypeKey(), 220);
        t->SetFlag(tbActor::kFlag_DestroyPending);
    }
    m_screen->Frame();
}

TEST_F(RidizoZedoveTracerTest, CrawlsOverTheBlocksOuterCornerAndDownItsFace) {
    // Along the block's top to the right: over the edge it turns down the right face at once.
    Tracer* t = Make(tbVector3(8.0f, DevoveBombKit::kBlockTop + kHalf + 0.01f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f),
                     tbVector3(0.0f, -1.0f, 0.0f));
    tbActorWatch watch(t);
    bool turned = false;
    for (int32 i = 0; i < 40 && !watch.IsLeaving(); ++i) {
        m_screen->Frame();
        if (t->GetGravityVector().x < 0.0f) {
            turned = true;
            break;
        }
    }
    ASSERT_TRUE(turned);
    EXPECT_FLOAT_EQ(t->GetGravityVector().x, -96.0f) << "toward the block";
    EXPECT_FLOAT_EQ(t->GetVelocity().y, -11.5f) << "down the face";
    EXPECT_FLOAT_EQ(t->GetVelocity().x, 0.0f) << "no second turn in that frame";
    EXPECT_GT(t->GetPosition().x, DevoveBombKit::kBlockRight);
    // Down to the floor: landing pulls at 79, and it runs on to the right.
    for (int32 i = 0; i < 40 && !watch.IsLeaving() && t->GetGravityVector().y == 0.0f; ++i) m_screen->Frame();
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_FLOAT_EQ(t->GetGravityVector().y, -79.0f);
    EXPECT_FLOAT_EQ(t->GetVelocity().x, 11.5f);
}

TEST_F(RidizoZedoveTracerTest, ClimbsTheBlocksFaceFromTheFloor) {
    Tracer* t = Make(tbVector3(4.0f, kHalf + 0.01f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f), tbVector3(0.0f, -1.0f, 0.0f));
    tbActorWatch watch(t);
    for (int32 i = 0; i < 30 && !watch.IsLeaving() && t->GetGravityVector().x == 0.0f; ++i) m_screen->Frame();
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_FLOAT_EQ(t->GetGravityVector().x, 96.0f) << "the wall on the right";
    EXPECT_FLOAT_EQ(t->GetVelocity().y, 11.5f) << "up from the floor";
    // Over the top corner it turns onto the block's top.
    for (int32 i = 0; i < 40 && !watch.IsLeaving() && t->GetGravityVector().x != 0.0f; ++i) m_screen->Frame();
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_LT(t->GetGravityVector().y, 0.0f);
    EXPECT_FLOAT_EQ(t->GetVelocity().x, 11.5f);
}

TEST_F(RidizoZedoveTracerTest, EndsByAgeStuckAndFloorWithCeiling) {
    // Free in the air it falls at 96 after 0.2 s, and lives 3 s at most.
    Tracer* falling = Make(tbVector3(-2.0f, 9.0f, 0.0f), tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f));
    tbActorWatch fallingWatch(falling);
    RunFor(*m_screen, 0.3f);
    EXPECT_FLOAT_EQ(falling->GetGravityVector().y, -96.0f);
    // Set down on the floor with nowhere to go it does not move, and goes after 0.25 s still.
    Tracer* stuck = Make(tbVector3(-5.0f, kHalf + 0.01f, 0.0f), tbVector3(), tbVector3(0.0f, -1.0f, 0.0f));
    tbActorWatch stuckWatch(stuck);
    RunFor(*m_screen, 0.2f);
    EXPECT_FALSE(stuckWatch.IsLeaving());
    RunFor(*m_screen, 0.3f);
    EXPECT_TRUE(stuckWatch.IsDeleted()) << "long before its 3 s";
    RunFor(*m_screen, 2.4f);
    EXPECT_TRUE(fallingWatch.IsDeleted()) << "three seconds at most";
}

TEST_F(RidizoZedoveTracerTest, RunnerLaysTwoBlasts) {
    Explosion::ClearRecent();
    Tracer* t =
        Make(tbVector3(-10.0f, kHalf + 0.01f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f), tbVector3(0.0f, -1.0f, 0.0f), 1);
    t->GetCombat().GetAttackData().SetId(4242);
    tbActorWatch watch(t);
    f32 firstAt = -1.0f, secondAt = -1.0f;
    for (f32 time = kFrame; time < 1.0f; time += kFrame) {
        m_screen->Frame();
        const size_t n = Explosion::GetRecent().size();
        if (n >= 1 && firstAt < 0.0f) firstAt = time;
        if (n >= 2 && secondAt < 0.0f) secondAt = time;
        if (time > 0.45f && !watch.IsLeaving()) {
            EXPECT_FLOAT_EQ(t->GetVelocity().x, 0.0f) << "still from 0.4 s";
        }
    }
    ASSERT_EQ(Explosion::GetRecent().size(), 2u);
    EXPECT_NEAR(firstAt, 1.0f / 15.0f + kFrame, 1.5f * kFrame) << "goes off the frame after it is made";
    EXPECT_NEAR(secondAt - firstAt, 0.1166667f, 1.5f * kFrame);
    for (const Explosion::Request& r : Explosion::GetRecent()) {
        EXPECT_EQ(r.type, 6);
        EXPECT_EQ(r.attackId, 4242) << "one target is struck once by the pair";
        EXPECT_EQ(r.hitFlags, 0x2000400u);
        EXPECT_NEAR(r.damageTimeout, 1.0f / 3.0f, 1e-5f);
        EXPECT_EQ(r.playerIndex, 0);
        EXPECT_EQ(r.typeKey, 225);
    }
    RunFor(*m_screen, 0.3f);
    EXPECT_TRUE(watch.IsDeleted()) << "1.1 s";
}

}  // namespace

}  // namespace RidizoZedoveTracerTests
