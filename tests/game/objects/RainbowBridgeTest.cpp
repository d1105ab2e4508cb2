// The rainbow bridge and the bird statue: segments and body width by span from either anchor,
// the sixteen-segment cap, the fade from the anchor side, a permanent bridge; the statue's
// slide that leaves a bridge, the blow against a wall that only shakes it, the sink by the drop
// below it, the periodic barf, and its hit flags and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/gkEnv.h"
#include "ObjectTestHero.h"
#include "SampleObjectScreenTest.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "objects/RainbowBridge.h"
#include "objects/RainbowBridgeBird.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "tbLogCapture.h"
#include "tbSampleRainbow.h"

namespace RainbowBridgeTests {

namespace {

constexpr f32 kBridgeFrame = 1.0f / 60.0f;
/// What the extents a body reports add to its box: the broad phase's margin and the rounding.
constexpr f32 kBridgeSkin = 0.1f + tbPhysicsComponentBox2D::kPolygonRadius;

f32 TrueHalfX(const tbPhysicsComponentBox2D* body) { return body->GetHalfExtents().x - kBridgeSkin; }
f32 TrueHalfY(const tbPhysicsComponentBox2D* body) { return body->GetHalfExtents().y - kBridgeSkin; }

AttackData BirdBlow(int32 type, f32 knockbackX, int32 subKind = 0) {
    AttackDef def;
    def.m_type = type;
    def.m_subKind = subKind;
    AttackData attack(def);
    attack.SetPlayerIndex(0);
    attack.SetKnockbackDir(tbVector3(knockbackX, 0.0f, 0.0f));
    return attack;
}

class RainbowBridgeTest : public SampleObjectScreenTest {
protected:
    RainbowBridgeTest() : SampleObjectScreenTest(&tbSampleRainbow::WriteBundles) {}

    RainbowBridge* MakeBridge() {
        auto* bridge = new RainbowBridge(&m_screen->Env(), tbVector3());
        m_screen->AddToScreen(bridge);
        return bridge;
    }
    /// A bridge over [left, right] anchored on one side, with its top at `top`.
    RainbowBridge* Span(f32 left, f32 right, f32 top, bool anchorMin) {
        RainbowBridge* bridge = MakeBridge();
        if (anchorMin) {
            bridge->SetMinCorner(tbVector3(left, top - 2.0f, 0.0f), false);
            bridge->SetMaxCorner(tbVector3(right, top, 0.0f), true);
        } else {
            bridge->SetMaxCorner(tbVector3(right, top, 0.0f), false);
            bridge->SetMinCorner(tbVector3(left, top - 2.0f, 0.0f), true);
        }
        return bridge;
    }
    static f32 SegmentX(const RainbowBridge* bridge, uint32 i) {
        return bridge->GetPosition().x + bridge->GetSegment(i)->GetOffset().x;
    }
    /// A statue whose body's bottom floats `gap` over a floor whose top is at y 0 (no floor when
    /// gap is negative).
    RainbowBridgeBird* Bird(const ObjectTestScreen::Properties& keys, f32 x, f32 gap) {
        // The wall's box is centred half its height above the point given.
        if (gap >= 0.0f) m_screen->AddWall(0.0f, -2.0f, 60.0f, 1.0f);
        auto* bird = m_screen->Spawn<RainbowBridgeBird>(keys, tbVector3(x, 20.0f, 0.0f));
        tbPhysicsCharacterBox2D* body = bird->GetBodyA();
        EXPECT_NE(body, nullptr);
        if (!body) return bird;
        // Lowered so that its bottom floats `gap` over the floor.
        const f32 bottom = body->GetPosition().y - TrueHalfY(body);
        const f32 wanted = gap >= 0.0f ? gap : 12.0f;
        body->SetPosition(body->GetPosition() - tbVector3(0.0f, bottom - wanted, 0.0f));
        m_screen->Frame(0.0f);
        return bird;
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame(kBridgeFrame);
    }
};

TEST_F(RainbowBridgeTest, SegmentsAndBodyFollowTheSpanFromEitherAnchor) {
    const struct {
        f32 width;
        uint32 segments;
    } cases[] = {{0.0f, 0}, {0.7f, 0}, {0.85f, 1}, {2.3f, 1}, {2.45f, 2}, {9.6f, 6}, {25.0f, 16}};
    for (const auto& c : cases) {
        for (bool anchorMin : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "width " << c.width << (anchorMin ? " from min" : " from max"));
            RainbowBridge* bridge = Span(10.0f, 10.0f + c.width, 5.0f, anchorMin);
            EXPECT_EQ(bridge->GetSegmentCount(), c.segments);
            // The first segment is laid against the anchor.
            if (c.segments > 0) {
                EXPECT_NEAR(SegmentX(bridge, 0), anchorMin ? 10.8f : 10.0f + c.width - 0.8f, 1e-3f);
            }
            const tbPhysicsCharacterBox2D* body = bridge->GetBody();
            ASSERT_NE(body, nullptr);
            const f32 width = std::max(c.width, RainbowBridge::kMinBodyWidth);
            EXPECT_NEAR(TrueHalfX(body) * 2.0f, width, 1e-3f);
            EXPECT_NEAR(body->GetPosition().y + TrueHalfY(body), 5.0f, 0.01f);
            // A short body grows away from its anchor, which stays put.
            const f32 anchorEdge =
                anchorMin ? body->GetPosition().x - TrueHalfX(body) : body->GetPosition().x + TrueHalfX(body);
            EXPECT_NEAR(anchorEdge, anchorMin ? 10.0f : 10.0f + c.width, 1e-3f);
            bridge->SetFlag(0);
        }
    }
}

TEST_F(RainbowBridgeTest, ALongerSpanLaysSixteenSegmentsAndSaysSoOnce) {
    tbLogCapture log;
    RainbowBridge* bridge = Span(0.0f, 40.0f, 0.0f, true);
    bridge->SetMaxCorner(tbVector3(48.0f, 0.0f, 0.0f), true);
    EXPECT_EQ(bridge->GetSegmentCount(), RainbowBridge::kMaxSegments);
    EXPECT_NEAR(TrueHalfX(bridge->GetBody()) * 2.0f, 48.0f, 1e-3f);
    const std::string& text = log.Text();
    const std::string line = "longer than 16 segments";
    ASSERT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << text;
}

TEST_F(RainbowBridgeTest, ItFadesFromTheAnchorATileEveryFifthOfASecondThenFinishes) {
    RainbowBridge* bridge = Span(0.0f, 9.6f, 0.0f, false);
    bridge->SetLifetime(1.0f);
    ASSERT_EQ(bridge->GetSegmentCount(), 6u);
    tbActorRef watch(bridge);
    std::vector<f32> hiddenAt(6, -1.0f);
    f32 rightEdgeAfterFirst = 0.0f;
    f32 t = 0.0f;
    for (int32 frame = 0; frame < 240 && watch && !bridge->IsFinished(); ++frame) {
        m_screen->Frame(kBridgeFrame);
        t += kBridgeFrame;
        if (!watch) {
            // Deleted in the frame its last segment went.
            for (f32& at : hiddenAt) at = at < 0.0f ? t : at;
            break;
        }
        for (uint32 i = 0; i < 6; ++i) {
            if (hiddenAt[i] < 0.0f && !bridge->GetSegment(i)->IsVisible()) {
                hiddenAt[i] = t;
                if (i == 0) rightEdgeAfterFirst = bridge->GetMaxCorner().x;
            }
        }
    }
    EXPECT_TRUE(!watch || bridge->IsFinished());
    // Every segment shone until the life ran out, then went in turn from the anchor side.
    const f32 fadeTime = tbSampleRainbow::kFadeFrames * tbSampleRainbow::kFadeFrameTime;
    EXPECT_NEAR(hiddenAt[0], 1.0f + fadeTime, 0.05f);
    for (uint32 i = 1; i < 6; ++i) EXPECT_NEAR(hiddenAt[i] - hiddenAt[i - 1], RainbowBridge::kFadeStagger, 0.04f) << i;
    EXPECT_NEAR(rightEdgeAfterFirst, 9.6f - RainbowBridge::kTile, 1e-3f);
}

TEST_F(RainbowBridgeTest, APersistentBridgeOutlivesItsLife) {
    RainbowBridge* bridge = Span(0.0f, 3.9f, 0.0f, true);
    bridge->SetPersistent(true);
    bridge->SetLifetime(0.1f);
    tbActorRef watch(bridge);
    Frames(120);
    ASSERT_TRUE(watch);
    EXPECT_FALSE(bridge->IsFinished());
    EXPECT_EQ(bridge->GetVisibleSegmentCount(), 2u);
}

TEST_F(RainbowBridgeTest, ABridgeThatHasBegunToFadeKeepsFading) {
    RainbowBridge* bridge = Span(0.0f, 3.9f, 0.0f, true);
    bridge->SetLifetime(0.1f);
    Frames(12);
    ASSERT_LE(bridge->GetLifetime(), 0.0f);
    bridge->SetLifetime(4.0f);
    EXPECT_LE(bridge->GetLifetime(), 0.0f) << "no second life once the fade has begun";
}

TEST_F(RainbowBridgeTest, HitFlagsAndKeys) {
    const struct {
        int32 type, subKind;
        uint32 flags;
    } hits[] = {{5, 0, 289}, {1, 6, 289}, {1, 0, 65}, {4, 0, 65}, {26, 0, 65}};
    auto* bird = m_screen->Spawn<RainbowBridgeBird>({}, tbVector3());
    for (const auto& c : hits) EXPECT_EQ(bird->GetHitFlags(BirdBlow(c.type, 1.0f, c.subKind)), c.flags) << c.type;
    EXPECT_FLOAT_EQ(bird->GetSlideDistance(), 9.6f);
    EXPECT_FLOAT_EQ(bird->GetSinkDistance(), 4.8f);
    EXPECT_FLOAT_EQ(bird->GetBridgeLife(), 1.3f);
    const struct {
        const char* slide;
        const char* sink;
        f32 slideDistance, sinkDistance;
    } keys[] = {{"2", "1", 3.2f, 1.6f}, {"0", "-1", 9.6f, 4.8f}, {"-3", "0", 9.6f, 4.8f}};
    for (const auto& c : keys) {
        auto* keyed = m_screen->Spawn<RainbowBridgeBird>(
            {{"DISTANCE", c.slide}, {"DISTANCEDOWN", c.sink}, {"LIFE", "2.5"}}, tbVector3(20.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(keyed->GetSlideDistance(), c.slideDistance) << c.slide;
        EXPECT_FLOAT_EQ(keyed->GetSinkDistance(), c.sinkDistance) << c.sink;
        EXPECT_FLOAT_EQ(keyed->GetBridgeLife(), 2.5f);
    }
}

TEST_F(RainbowBridgeTest, ASideBlowSlidesTheStatueAndLeavesABridgeThatFadesFromTheStart) {
    auto* bird = Bird({{"DISTANCE", "6"}, {"LIFE", "0.5"}}, 0.0f, 0.05f);
    const f32 startX = bird->GetBodyA()->GetPosition().x;
    bird->OnDamaged(BirdBlow(5, 1.0f));
    Frames(2);
    EXPECT_EQ(bird->GetState(), RainbowBridgeBird::kState_Slide);
    RainbowBridge* bridge = bird->GetCurrentBridge();
    ASSERT_NE(bridge, nullptr);
    tbActorRef watch(bridge);
    for (int32 i = 0; i < 180 && bird->GetState() == RainbowBridgeBird::kState_Slide; ++i) Frames(1);
    EXPECT_EQ(bird->GetState(), RainbowBridgeBird::kState_Idle);
    EXPECT_NEAR(bird->GetBodyA()->GetPosition().x - startX, 9.6f, 0.4f);
    ASSERT_TRUE(watch);
    EXPECT_GE(bridge->GetSegmentCount(), 5u);
    EXPECT_LE(bridge->GetSegmentCount(), 6u);
    EXPECT_TRUE(bridge->IsAnchoredAtMin());
    // The statue goes on standing while the finished bridge leaves its list.
    for (int32 i = 0; i < 240 && watch && !bridge->IsFinished(); ++i) Frames(1);
    EXPECT_TRUE(!watch || bridge->IsFinished());
    Frames(2);
    EXPECT_TRUE(bird->GetBridges().empty());
    EXPECT_EQ(bird->GetCurrentBridge(), nullptr);
}

TEST_F(RainbowBridgeTest, ABlowTowardsAWallOnlyShakesTheStatue) {
    auto* bird = Bird({}, 0.0f, 0.05f);
    const tbPhysicsCharacterBox2D* body = bird->GetBodyA();
    m_screen->AddWall(body->GetPosition().x + TrueHalfX(body) + 0.55f, 0.0f, 0.5f, 5.0f);
    m_screen->Frame(0.0f);
    const f32 startX = body->GetPosition().x;
    bird->OnDamaged(BirdBlow(5, 1.0f));
    Frames(1);
    EXPECT_EQ(bird->GetState(), RainbowBridgeBird::kState_Slide);
    for (int32 i = 0; i < 30 && bird->GetState() != RainbowBridgeBird::kState_Idle; ++i) Frames(1);
    EXPECT_EQ(bird->GetState(), RainbowBridgeBird::kState_Idle);
    EXPECT_TRUE(bird->IsShaking());
    EXPECT_TRUE(bird->GetBridges().empty());
    EXPECT_FALSE(bird->GetBarfSprite()->IsVisible());
    EXPECT_NEAR(body->GetPosition().x, startX, 0.05f);
    Frames(20);
    EXPECT_FALSE(bird->IsShaking());
}

TEST_F(RainbowBridgeTest, ABlowFromAboveSinksTheStatueByTheDropBelowIt) {
    const struct {
        f32 gap;
        bool dips;
        f32 drop;
    } cases[] = {{1.0f, true, 0.0f}, {4.0f, false, 2.4f}, {4.8f, false, 3.15f}, {-1.0f, false, 4.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gap " << c.gap);
        Fresh();
        auto* bird = Bird({{"DISTANCEDOWN", "3"}}, 0.0f, c.gap);
        const tbPhysicsCharacterBox2D* body = bird->GetBodyA();
        const f32 startY = body->GetPosition().y;
        bird->OnDamaged(BirdBlow(4, 0.0f));
        Frames(1);
        f32 lowest = startY;
        bool dipped = false;
        for (int32 i = 0; i < 240; ++i) {
            dipped |= bird->GetState() == RainbowBridgeBird::kState_Dip;
            lowest = std::min(lowest, body->GetPosition().y);
            if (bird->GetState() == RainbowBridgeBird::kState_Idle) break;
            Frames(1);
        }
        EXPECT_EQ(bird->GetState(), RainbowBridgeBird::kState_Idle);
        EXPECT_EQ(dipped, c.dips);
        if (c.dips) {
            EXPECT_LT(lowest, startY - 0.5f);
            EXPECT_NEAR(body->GetPosition().y, startY, 0.2f);
        } else {
            EXPECT_NEAR(startY - lowest, c.drop, 0.3f);
        }
    }
}

TEST_F(RainbowBridgeTest, APeriodicStatueBarfsAPermanentBridgeOnlyWithAPositivePeriod) {
    const struct {
        f32 period;
        bool barfs;
    } cases[] = {{0.0f, false}, {-1.0f, false}, {0.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "period " << c.period);
        Fresh();
        auto* bird = Bird({}, 0.0f, 0.05f);
        bird->SetPeriodic(1, c.period, 0.1f);
        bool shook = false;
        for (int32 i = 0; i < 90; ++i) {
            Frames(1);
            shook |= bird->GetState() == RainbowBridgeBird::kState_Shake;
        }
        EXPECT_EQ(shook, c.barfs);
        const std::vector<RainbowBridge*> bridges = bird->GetBridges();
        if (!c.barfs) {
            EXPECT_TRUE(bridges.empty());
            continue;
        }
        ASSERT_FALSE(bridges.empty());
        EXPECT_GT(bridges.front()->GetLifetime(), 1000.0f);
    }
}

TEST_F(RainbowBridgeTest, ARiderBoardingARisingStatueUndoesTheStepItRoseUnderHim) {
    auto* bird = Bird({}, 0.0f, -1.0f);
    bird->SetRiseToTop(false);
    tbPhysicsCharacterBox2D* body = bird->GetBodyA();
    ASSERT_NE(body, nullptr);
    Frames(30);
    const f32 before = body->GetPosition().y;
    Frames(1);
    ASSERT_GT(body->GetPosition().y - before, 0.03f) << "still rising towards its home height";
    // A player lands on the top body: the statue stops where this frame began.
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, body->GetPosition() + tbVector3(0.0f, 3.0f, 0.0f));
    tbPhysicsComponentBox2D feet(nullptr, nullptr);
    feet.SetUserIndex(reinterpret_cast<intptr_t>(static_cast<tbActor*>(hero)));
    const f32 boarded = body->GetPosition().y;
    for (int32 i = 0; i < 5; ++i) {
        tbCollisionContact contact;
        contact.self = bird->GetBodyB();
        contact.other = &feet;
        contact.normal = tbVector3(0.0f, -1.0f, 0.0f);
        bird->OnCollision(contact);
        Frames(1);
    }
    EXPECT_NEAR(body->GetPosition().y, boarded, 1e-3f);
}

}  // namespace

}  // namespace RainbowBridgeTests
