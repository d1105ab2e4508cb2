// The lava fish: the trigger box, the straight leap to the apex at 9.6 above its lurking point
// 3.7 under the spawn point, the hold there, the dive with its splash on the lava line and the
// rest before the next leap; the glancing thrusts and the flop on a ledge; the hook that holds
// it and the fling when it lets go.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "data/tbPakFile.h"
#include "enemies/LavaFish.h"
#include "framework/PaletteManager.h"
#include "minigames/HookLinkComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbTexture.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleDataCopy.h"

namespace LavaFishTests {

namespace {

using L = LavaFish;

class LavaFishTest : public ::testing::Test {
protected:
    LavaFishTest() : m_kit(false) {}
    L* Spawn(const EnemyTestKit::Properties& keys, const tbVector3& at) {
        return m_kit.Spawn<L>(keys, at, tbVector3(1, 1, 1));
    }
    /// A fishing hook's body: an actor of the hook's type with a body of the hook's category.
    tbPhysicsComponentBox2D* Hook(const tbVector3& at) {
        tbPhysicsComponentBox2D* body =
            m_kit.AddSolid(at.x - 0.2f, at.x + 0.2f, at.y - 0.2f, at.y + 0.2f, HookLinkComponent::kHookCategory);
        reinterpret_cast<tbActor*>(body->GetUserIndex())->SetTypeKey(HookLinkComponent::kHookTypeKey);
        return body;
    }
    EnemyTestKit m_kit;
};

TEST_F(LavaFishTest, AHeroOnTheBankTriggersAStraightLeapToTheApex) {
    m_kit.AddSolid(3.0f, 12.0f, 6.0f, 8.0f);
    m_kit.AddHero(tbVector3(5, 8, 0));
    L* fish = Spawn({}, tbVector3(0, 0, 0));
    EXPECT_NEAR(fish->GetLurkPosition().y, -3.7f, 1e-4f);
    EXPECT_NEAR(fish->GetApex().y, -3.7f + 9.6f, 1e-4f);
    EXPECT_NEAR(fish->GetLaunchVelocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(fish->GetLaunchVelocity().y, std::sqrt(2.0f * 100.0f * 9.6f), 0.05f);
    m_kit.RunFor(0.7f);
    EXPECT_EQ(fish->GetState(), L::kLavaFishState_Lurk) << "it rests 0.75 s first";
    for (int32 i = 0; i < 120 && fish->GetState() != L::kLavaFishState_Apex; ++i) m_kit.Frames(1);
    ASSERT_EQ(fish->GetState(), L::kLavaFishState_Apex);
    EXPECT_NEAR(fish->GetPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(fish->GetPosition().y, fish->GetApex().y, 1e-3f);
    m_kit.RunFor(0.85f);
    EXPECT_EQ(fish->GetState(), L::kLavaFishState_Apex);
    m_kit.RunFor(0.1f);
    EXPECT_EQ(fish->GetState(), L::kLavaFishState_Dive);
    EXPECT_TRUE(fish->IsUpsideDown());
    for (int32 i = 0; i < 120 && fish->GetState() != L::kLavaFishState_Lurk; ++i) m_kit.Frames(1);
    ASSERT_EQ(fish->GetState(), L::kLavaFishState_Lurk);
    EXPECT_EQ(fish->GetDiveSplashes(), 1) << "one splash as it crosses the lava line";
    EXPECT_FALSE(fish->IsUpsideDown());
    m_kit.RunFor(0.6f);
    EXPECT_EQ(fish->GetState(), L::kLavaFishState_Lurk);
}

TEST(LavaFishCaseTest, TheTriggerBox) {
    const struct {
        tbVector3 hero;
        const char* rangeX;
        bool triggered;
    } cases[] = {
        {{5, 10, 0}, nullptr, true},  {{9, 10, 0}, nullptr, false},
        {{5, 12, 0}, nullptr, false}, {{5, -6, 0}, nullptr, false},  // the fish is not below the hero
        {{3, 5, 0}, "2", false},      {{1.5f, 5, 0}, "2", true},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit(false);
        TestHero* hero = kit.AddHero(c.hero);
        EnemyTestKit::Properties keys;
        if (c.rangeX) keys.push_back({"TRIGGER_RANGE_X", c.rangeX});
        L* fish = kit.Spawn<L>(keys, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
        hero->SetPosition(c.hero);
        EXPECT_EQ(fish->IsTriggered(), c.triggered) << c.hero.x << "," << c.hero.y;
    }
}

TEST_F(LavaFishTest, ThrustsGlanceOffALeapingFishButKillAStrandedOne) {
    // A ledge above the lurking point: a dive from above lands on it.
    m_kit.AddSolid(-4.0f, 4.0f, -5.0f, -3.0f);
    L* fish = Spawn({}, tbVector3(0, 0, 0));
    EXPECT_EQ(fish->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 34u);
    EXPECT_EQ(fish->GetHitFlags(EnemyTestKit::Blow(40, tbVector3())), 34u);
    m_kit.Frames(1);
    fish->SetPosition(tbVector3(0, 4, 0));
    fish->GetStateComponent().SetState(L::kLavaFishState_Dive);
    for (int32 i = 0; i < 120 && fish->GetState() != L::kLavaFishState_Flop; ++i) m_kit.Frames(1);
    ASSERT_EQ(fish->GetState(), L::kLavaFishState_Flop) << "it landed on the ledge";
    EXPECT_NE(fish->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 34u);
    EXPECT_NE(fish->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 0u);
}

TEST_F(LavaFishTest, AStrandedFishDiesAfterTwelveSeconds) {
    m_kit.AddSolid(-30.0f, 30.0f, -2.0f, 0.0f);
    m_kit.AddSolid(-21.0f, -19.0f, 0.0f, 12.0f);
    m_kit.AddSolid(19.0f, 21.0f, 0.0f, 12.0f);
    L* fish = Spawn({}, tbVector3(0, 6, 0));
    tbActorWatch watch(fish);
    fish->GetStateComponent().SetState(L::kLavaFishState_Flop);
    m_kit.RunFor(11.8f);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(fish->GetState(), L::kLavaFishState_Flop);
    // Its death may take it off the screen in the frame it starts: ask the watch, frame by frame.
    bool died = false;
    for (int32 i = 0; i < 24 && !died && !watch.IsDeleted(); ++i) {
        m_kit.Frames(1);
        if (const auto* alive = static_cast<const L*>(watch.Get())) {
            died = alive->GetState() == EnemyEntity::kState_Death && !alive->GetHeadAnim()->IsVisible();
        }
    }
    EXPECT_TRUE(died || watch.IsDeleted()) << "the fish died within 12.2 s";
}

TEST(LavaFishCaseTest, TheHookHoldsItAndFlingsItAwayFromItsSide) {
    const struct {
        f32 direction;
        f32 sign;
    } cases[] = {{1.0f, -1.0f}, {-1.0f, 1.0f}};
    for (const auto& c : cases) {
        EnemyTestKit kit(false);
        tbPhysicsComponentBox2D* hookBody = nullptr;
        {
            tbPhysicsComponentBox2D* body = kit.AddSolid(2.8f, 3.2f, 7.8f, 8.2f, HookLinkComponent::kHookCategory);
            reinterpret_cast<tbActor*>(body->GetUserIndex())->SetTypeKey(HookLinkComponent::kHookTypeKey);
            hookBody = body;
        }
        auto* fish = new L(kit.ScreenEnv(), nullptr, tbVector3(0, 4, 0), tbVector3(1, 1, 1));
        fish->HangOnHook(hookBody, c.direction);
        kit.AddToScreen(fish);
        ASSERT_TRUE(fish->GetHookLink()->IsLinked());
        kit.Frames(10);
        EXPECT_EQ(fish->GetState(), L::kLavaFishState_Hooked);
        EXPECT_NEAR(fish->GetPosition().x, hookBody->GetPosition().x, 1e-3f);
        EXPECT_NEAR(fish->GetPosition().y, hookBody->GetPosition().y, 1e-3f);
        EXPECT_EQ(fish->GetCombat().GetAttackMask(), 0u);
        hookBody->RemoveCategoryBits(HookLinkComponent::kHookCategory);
        kit.Frames(2);
        ASSERT_EQ(fish->GetState(), L::kLavaFishState_Flop);
        const tbVector3 v = fish->GetCharacter()->GetVelocity();
        EXPECT_GE(v.x * c.sign, 4.0f - 0.01f) << c.direction;
        EXPECT_LE(v.x * c.sign, 5.5f + 0.01f) << c.direction;
        EXPECT_GT(v.y, 29.0f - 2.0f);
        EXPECT_LE(v.y, 32.0f);
        EXPECT_GT(fish->GetNoHitTime(), 0.9f);
        EXPECT_EQ(fish->GetHitFlags(EnemyTestKit::Blow(2, tbVector3())), 0u) << "no hits for a second";
    }
}

TEST_F(LavaFishTest, OnlyAFishingHookTakesHold) {
    tbPhysicsComponentBox2D* other = m_kit.AddSolid(-0.2f, 0.2f, 7.8f, 8.2f);
    L* fish = Spawn({}, tbVector3(0, 4, 0));
    fish->HangOnHook(other, 1.0f);
    EXPECT_FALSE(fish->GetHookLink()->IsLinked());
    EXPECT_EQ(fish->GetHookLink()->GetSide(), 0);
}

TEST_F(LavaFishTest, HeadAndBodyStayAligned) {
    L* fish = Spawn({}, tbVector3(0, 4, 0));
    const tbVector3 body = fish->GetAnim()->GetOffset(), head = fish->GetHeadAnim()->GetOffset();
    EXPECT_EQ(body.x, head.x);
    EXPECT_EQ(body.y, head.y);
    EXPECT_EQ(body.z, head.z);
    m_kit.Frames(2);
    EXPECT_TRUE(fish->GetAnim()->IsPlaying("idle"));
    EXPECT_TRUE(fish->GetHeadAnim()->IsPlaying("idle"));
    // The body's palette cycles at 0.2 a second; the head keeps its own palette still.
    m_kit.RunFor(1.0f);
    EXPECT_GT(fish->GetPalettePhase(), 0.15f);
    EXPECT_FLOAT_EQ(fish->GetAnim()->GetRenderObject().m_paletteCyclePhase, fish->GetPalettePhase());
    EXPECT_EQ(fish->GetHeadAnim()->GetRenderObject().m_paletteCyclePhase, 0.0f);
}

/// The body palette holds more colours than the fish uses: it cycles its phase through the first
/// four alone, at 0.2 a second.
TEST(LavaFishPaletteTest, TheBodyCyclesThroughTheFirstFourColoursOfItsPalette) {
    tbGLTestContext gl(64, 64);
    auto kit = std::make_unique<EnemyTestKit>(false);
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(".", &error)) << error;
    tbPakFile* global = tbPakFile::Acquire("global.pak");
    auto* manager = new PaletteManager();
    tbTexture* palette = manager->GetPalette(L::kPaletteIndex, true);
    ASSERT_NE(palette, nullptr);
    ASSERT_GT(palette->GetWidth(), 4);
    L* fish = kit->Spawn<L>({}, tbVector3(0, 4, 0), tbVector3(1, 1, 1));
    EXPECT_EQ(palette->GetPaletteLength(), L::kPaletteColourCount);
    kit->Frames(30);
    EXPECT_GT(fish->GetPalettePhase(), 0.0f);
    EXPECT_NEAR(fish->GetPalettePhase(), 0.2f * 30 * EnemyTestKit::kFrame, 0.01f);
    EXPECT_EQ(fish->GetAnim()->GetRenderObject().m_paletteCyclePhase, fish->GetPalettePhase());
    EXPECT_EQ(fish->GetHeadAnim()->GetRenderObject().m_paletteCyclePhase, 0.0f) << "the head keeps still";
    kit.reset();
    delete manager;
    tbPakFile::Release(global);
}

}  // namespace

}  // namespace LavaFishTests
