// Wind sources and receivers: what a receiver gathers from the sources that touch it, and how
// each kind of target takes a push.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/WindReceiver.h"
#include "player/WindSource.h"
#include "scene/tbActor.h"
#include "tbGLTestContext.h"

namespace WindReceiverTests {

namespace {

constexpr f32 kDt = 0.1f;

class WindReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<ObjectTestScreen>();
        m_owner = new tbActor(&m_screen->Env(), nullptr);
        m_screen->AddToScreen(m_owner);
    }
    void TearDown() override {
        m_sources.clear();
        m_receivers.clear();
        m_screen.reset();
    }

    /// An active source over a box about the origin, its step worked out for kDt.
    WindSource* Source(const tbVector3& direction, f32 maxSpeed, f32 strength, uint32 mask = 0,
                       const tbVector3& centre = tbVector3(), f32 half = 10.0f) {
        auto source = std::make_unique<WindSource>();
        source->m_direction = direction;
        source->m_maxSpeed = maxSpeed;
        source->m_strength = strength;
        source->m_categoryMask = mask;
        source->SetArea(tbShape(centre, half, half, half));
        source->SetActive(true);
        source->Update(kDt);
        m_sources.push_back(std::move(source));
        return m_sources.back().get();
    }
    WindReceiver* Receiver() {
        m_receivers.push_back(std::make_unique<WindReceiver>());
        return m_receivers.back().get();
    }
    /// A receiver whose target is the test actor at the origin.
    WindReceiver* ActorReceiver(uint32 mask = 0) {
        WindReceiver* receiver = Receiver();
        receiver->SetTargetActor(m_owner, 1.0f, 1.0f, 1.0f);
        receiver->m_categoryMask = mask;
        return receiver;
    }
    tbPhysicsWorldComponent* World() { return m_screen->Env().GetPhysicsWorld(); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbActor* m_owner = nullptr;
    std::vector<std::unique_ptr<WindSource>> m_sources;
    std::vector<std::unique_ptr<WindReceiver>> m_receivers;
};

int32 s_calls = 0;
void CountCall(uintptr_t, WindReceiver*, WindSource*) { ++s_calls; }

TEST_F(WindReceiverTest, PushesAreGatheredPerDirectionAndNeverAddUp) {
    const tbVector3 up(0, 1, 0), down(0, -1, 0), right(1, 0, 0);
    // Same direction twice: the larger cap and the larger step, not their sum.
    Source(right, 10.0f, 30.0f);
    Source(right, 5.0f, 60.0f);
    WindReceiver* receiver = ActorReceiver();
    receiver->Update(kDt);
    EXPECT_TRUE(receiver->IsInWind());
    EXPECT_TRUE(receiver->IsPushedSideways());
    EXPECT_NEAR(receiver->GetWindVelocity().x, 6.0f, 1e-4f);
    m_sources.clear();

    // Up and down both apply, up first: an actor target keeps the last.
    Source(up, 5.0f, 60.0f);
    Source(down, 5.0f, 30.0f);
    receiver->Update(kDt);
    EXPECT_TRUE(receiver->IsPushedVertically());
    EXPECT_NEAR(receiver->GetWindVelocity().y, -3.0f, 1e-4f);
    m_sources.clear();

    // A still source touches (its callback runs) but pushes nothing.
    s_calls = 0;
    receiver->m_onWind = &CountCall;
    Source(tbVector3(), 5.0f, 60.0f);
    receiver->Update(kDt);
    EXPECT_EQ(s_calls, 1);
    EXPECT_FALSE(receiver->IsInWind());
}

TEST_F(WindReceiverTest, MasksOfZeroMeetEveryMaskAndOthersOnlyWhenTheyShareABit) {
    const struct {
        uint32 source, receiver;
        bool pushed;
    } cases[] = {{0, 0, true}, {0, 2, true}, {1, 0, true}, {1, 2, false}, {3, 2, true}};
    for (const auto& c : cases) {
        m_sources.clear();
        Source(tbVector3(1, 0, 0), 5.0f, 10.0f, c.source);
        WindReceiver* receiver = ActorReceiver(c.receiver);
        receiver->Update(kDt);
        EXPECT_EQ(receiver->IsInWind(), c.pushed) << c.source << " " << c.receiver;
    }
}

TEST_F(WindReceiverTest, ABodyGainsAtMostTheCapAndACharacterTheCapScaledByTheScreensTime) {
    m_screen->Env().SetTimeScale(0.5f);
    Source(tbVector3(1, 0, 0), 4.0f, 100.0f);
    tbPhysicsComponentBox2D* body =
        tbPhysicsUtils::CreateBoxBody(World(), m_owner, tbBoxBodyDef(tbVector3(), tbVector3(0.5f, 0.5f, 0.5f)));
    ASSERT_NE(body, nullptr);
    WindReceiver* plain = Receiver();
    plain->SetTarget(body, 0.5f, 0.5f, 0.5f);
    tbPhysicsCharacterBox2D* character = tbPhysicsUtils::CreateCharacterBody(
        World(), m_owner, tbCharacterBodyDef(tbVector3(), tbVector3(0.5f, 0.5f, 0.5f)).PlaceBody());
    ASSERT_NE(character, nullptr);
    WindReceiver* walker = Receiver();
    walker->SetTarget(character, 0.5f, 0.5f, 0.5f);
    for (int32 i = 0; i < 10; ++i) {
        plain->Update(kDt);
        walker->Update(kDt);
    }
    EXPECT_NEAR(body->GetLinearVelocity().x, 4.0f, 1e-3f) << "a plain body is not time-scaled";
    EXPECT_NEAR(walker->GetWindVelocity().x, 2.0f, 1e-3f);
    delete body;
    delete character;
}

TEST_F(WindReceiverTest, AnUpwardWindNeverSlowsAFasterRise) {
    Source(tbVector3(0, 1, 0), 10.0f, 100.0f);
    tbPhysicsCharacterBox2D* character = tbPhysicsUtils::CreateCharacterBody(
        World(), m_owner, tbCharacterBodyDef(tbVector3(), tbVector3(0.5f, 0.5f, 0.5f)).PlaceBody());
    ASSERT_NE(character, nullptr);
    WindReceiver* receiver = Receiver();
    receiver->SetTarget(character, 0.5f, 0.5f, 0.5f);
    character->SetVelocity(tbVector3(0.0f, 30.0f, 0.0f));
    receiver->Update(kDt);
    EXPECT_NEAR(character->GetVelocity().y, 30.0f, 1e-4f);
    character->SetVelocity(tbVector3(0.0f, 2.0f, 0.0f));
    receiver->Update(kDt);
    EXPECT_NEAR(character->GetVelocity().y, 10.0f, 1e-4f) << "a slower one is lifted to the cap";
    delete character;
}

TEST_F(WindReceiverTest, AKeptInViewBodyIsTurnedBackAtTheEdgeAndTheLingeringWindDecaysEachUpdate) {
    tbGameCamera& camera = m_screen->Camera();
    tbShape view;
    camera.GetViewBounds(view);
    const tbVector3 edge(view.GetMax().x + 2.0f, 0.0f, 0.0f);
    Source(tbVector3(1, 0, 0), 5.0f, 30.0f, 0, edge);
    tbPhysicsCharacterBox2D* character = tbPhysicsUtils::CreateCharacterBody(
        World(), m_owner, tbCharacterBodyDef(edge, tbVector3(0.5f, 0.5f, 0.5f)).PlaceBody());
    ASSERT_NE(character, nullptr);
    WindReceiver* receiver = Receiver();
    receiver->SetTarget(character, 0.5f, 0.5f, 0.5f);
    receiver->m_keepInView = true;
    receiver->Update(kDt);
    EXPECT_LT(receiver->GetWindVelocity().x, 0.0f) << "pushed back in from the right edge";

    // Away from the edge the wind builds up, then lingers and loses 1.0 an update once it stops.
    receiver->m_keepInView = false;
    for (int32 i = 0; i < 3; ++i) receiver->Update(kDt);
    const f32 built = receiver->GetWindVelocity().x;
    ASSERT_GT(built, 2.0f);
    m_sources.clear();
    receiver->Update(kDt);
    EXPECT_NEAR(receiver->GetWindVelocity().x, built - 1.0f, 1e-4f);
    for (int32 i = 0; i < 10; ++i) receiver->Update(kDt);
    EXPECT_EQ(receiver->GetWindVelocity().x, 0.0f) << "it stops at nothing, never turning round";
    delete character;
}

TEST_F(WindReceiverTest, ADisabledReceiverOrOneWithoutATargetHasNoWind) {
    Source(tbVector3(1, 0, 0), 5.0f, 30.0f);
    WindReceiver* receiver = ActorReceiver();
    receiver->Update(kDt);
    ASSERT_NE(receiver->GetWindVelocity().x, 0.0f);
    receiver->SetActive(false);
    receiver->Update(kDt);
    EXPECT_EQ(receiver->GetWindVelocity().x, 0.0f);
    WindReceiver* bare = Receiver();
    bare->Update(kDt);
    EXPECT_FALSE(bare->IsInWind());
}

}  // namespace

}  // namespace WindReceiverTests
