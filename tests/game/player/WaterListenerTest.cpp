// The water listener in a physics world built in code: a character sinking into water and
// rising out of it, with its splashes, bubbles and the count of water fixtures it touches.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestScreen.h"
#include "effects/AnimEffect.h"
#include "effects/AnimEffectTable.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/OxygenBubbleComponent.h"
#include "player/WaterListener.h"
#include "scene/tbActor.h"
#include "tbRootChildren.h"
#include "tbTestFrame.h"

namespace WaterListenerTests {

namespace {

constexpr uint32 kWater = 0x100;

class WaterListenerTest : public ::testing::Test {
protected:
    WaterListenerTest() {
        m_owner = new tbActor(&Env(), nullptr);
        m_owner->SetPosition(tbVector3(0.0f, 4.5f, 0.0f));
        Env().AddActor(m_owner);
        m_body = tbPhysicsUtils::CreateCharacterBody(
            Env().GetPhysicsWorld(), nullptr,
            tbCharacterBodyDef(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(0.5f, 0.5f, 0.0f)).Priority(1).PlaceBody());
        m_owner->AttachPhysicsComponent(m_body, true);
    }
    gkEnv& Env() { return m_screen.Env(); }

    /// A water body whose top is at `top`, 4 deep and 20 wide.
    void Water(float top) {
        tbPhysicsComponentBox2D* water = tbPhysicsUtils::CreateBoxBody(
            Env().GetPhysicsWorld(), nullptr,
            tbBoxBodyDef(tbVector3(0.0f, top - 4.0f, 0.0f), tbVector3(10.0f, 2.0f, 0.0f)).Filter(kWater, 0).Static());
        auto* holder = new tbActor(&Env(), nullptr);
        holder->SetPosition(tbVector3(0.0f, top - 2.0f, 0.0f));
        holder->AttachPhysicsComponent(water, true);
        Env().AddActor(holder);
    }
    WaterListener* Listen(bool splashes = true) {
        m_listener = new WaterListener(&Env(), m_owner, m_body, tbVector3(0.4f, 0.4f, 0.0f),
                                       WaterListener::kOption_Bubbles |
                                           (splashes ? WaterListener::kOption_Splashes : WaterListener::kOption_None));
        m_owner->AddComponent(m_listener, true);
        return m_listener;
    }
    /// Moves the body at `vy` for one step and lets the listener follow; returns the splashes
    /// the step made.
    std::vector<AnimEffect*> Step(float vy) {
        m_body->SetVelocity(tbVector3(0.0f, vy, 0.0f));
        m_body->Update(kFrame);
        m_listener->Update(kFrame);
        Env().GetPhysicsWorld()->Update(kFrame);
        std::vector<AnimEffect*> splashes;
        for (AnimEffect* effect : tbRootChildren::OfClass<AnimEffect>(Env())) {
            if (!effect->IsDestroyPending()) splashes.push_back(effect);
            effect->Destroy();
        }
        return splashes;
    }
    /// Steps until the count of water contacts changes (at most 3 s).
    std::vector<AnimEffect*> StepUntilChange(float vy) {
        const int32 before = m_listener->GetWaterContacts();
        for (int32 i = 0; i < 180; ++i) {
            std::vector<AnimEffect*> splashes = Step(vy);
            if (m_listener->GetWaterContacts() != before) return splashes;
        }
        ADD_FAILURE() << "the contact count never changed";
        return {};
    }

    PlayerTestScreen m_screen;
    tbActor* m_owner;
    tbPhysicsCharacterBox2D* m_body;
    WaterListener* m_listener = nullptr;
};

TEST_F(WaterListenerTest, SinkingInAndRisingOutSplashOnTheSurface) {
    Water(0.0f);
    WaterListener* listener = Listen();
    for (int32 i = 0; i < 10; ++i) Step(0.0f);  // older than the quiet time, out of water
    EXPECT_EQ(listener->GetSensor()->GetMaskBits(), kWater);
    EXPECT_FALSE(listener->IsInWater());
    std::vector<AnimEffect*> in = StepUntilChange(-6.0f);
    EXPECT_TRUE(listener->IsInWater());
    EXPECT_TRUE(listener->GetBubbles()->IsEnabled());
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in[0]->GetEffectType(), WaterListener::kSplashEffect);
    EXPECT_NEAR(in[0]->GetPosition().y, 0.0f, 0.12f) << "on the surface";
    EXPECT_FLOAT_EQ(in[0]->GetDepth(), -1.0f);
    std::vector<AnimEffect*> out = StepUntilChange(6.0f);
    EXPECT_FALSE(listener->IsInWater());
    EXPECT_FALSE(listener->GetBubbles()->IsEnabled());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FLOAT_EQ(out[0]->GetDepth(), AnimEffectTable::GetRow(WaterListener::kSplashEffect)->depth)
        << "the exit splash keeps its row's depth";
}

TEST_F(WaterListenerTest, OnlyAFallingCharacterSplashesIn) {
    Water(0.0f);
    WaterListener* listener = Listen();
    listener->m_kind = 1;
    for (int32 i = 0; i < 10; ++i) Step(0.0f);
    // Carried into the water sideways: in water, no splash.
    m_body->SetPosition(tbVector3(0.0f, -1.0f, 0.0f));
    EXPECT_TRUE(StepUntilChange(0.0f).empty());
    EXPECT_TRUE(listener->IsInWater());
    m_body->SetPosition(tbVector3(0.0f, 4.0f, 0.0f));
    StepUntilChange(0.0f);
    listener->m_forceEntrySplash = 1;
    m_body->SetPosition(tbVector3(0.0f, -1.0f, 0.0f));
    std::vector<AnimEffect*> forced = StepUntilChange(0.0f);
    ASSERT_EQ(forced.size(), 1u);
    EXPECT_EQ(forced[0]->GetEffectType(), WaterListener::kSplashEffectKind1);
}

TEST_F(WaterListenerTest, TwoWatersAndTheFirstMoments) {
    Water(0.0f);
    Water(-1.0f);
    m_body->SetPosition(tbVector3(0.0f, -1.5f, 0.0f));
    WaterListener* listener = Listen();
    // Made inside water: the entry splash comes with the first contact; leaving at once, within
    // the first 0.1 s, makes no exit splash.
    std::vector<AnimEffect*> first = Step(-6.0f);
    EXPECT_EQ(listener->GetWaterContacts(), 2);
    EXPECT_EQ(first.size(), 1u) << "one splash for both";
    m_body->SetPosition(tbVector3(0.0f, 4.0f, 0.0f));
    EXPECT_TRUE(StepUntilChange(6.0f).empty());
    EXPECT_FALSE(listener->IsInWater());
}

TEST_F(WaterListenerTest, LeavingOneOfTwoWatersKeepsTheOwnerInWater) {
    Water(0.0f);
    Water(-1.0f);
    WaterListener* listener = Listen(false);
    for (int32 i = 0; i < 10; ++i) Step(0.0f);
    StepUntilChange(-6.0f);
    StepUntilChange(-6.0f);
    EXPECT_EQ(listener->GetWaterContacts(), 2);
    EXPECT_TRUE(StepUntilChange(6.0f).empty()) << "no splashes when they are off";
    EXPECT_EQ(listener->GetWaterContacts(), 1);
    EXPECT_TRUE(listener->IsInWater());
}

}  // namespace

}  // namespace WaterListenerTests
