// The switches of a level: buttons and toggles on one number and how their signals combine,
// the first press and last release of two buttons, a toggle struck twice in a frame, a lever
// and its countdown blocks (appearing, blinking, gone), and numbers outside the channels.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "framework/SwitchManager.h"
#include "framework/gkEnv.h"
#include "objects/CountdownTimerComponent.h"
#include "objects/SwitchBlock.h"
#include "objects/SwitchButton.h"
#include "objects/SwitchObject.h"
#include "objects/SwitchToggle.h"
#include "objects/WaterBlock.h"
#include "player/DepenetrationListener.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "tbGLTestContext.h"
#include "tbSampleSwitchBundles.h"
#include "tbTestFrame.h"
#include "versus/BattleNavManager.h"

namespace SwitchTests {

namespace {

class SwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleSwitchBundles::Write(".", &error)) << error;
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->Env().CreateLevelComponents();
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    SwitchManager& Manager() { return *m_screen->Env().GetSwitchManager(); }
    CountdownTimerComponent* Countdown() { return SwitchObject::FindCountdown(&m_screen->Env()); }
    SwitchButton* Button(const char* id, const tbVector3& at) {
        return m_screen->Spawn<SwitchButton>({{"ID", id}}, at, 0.0f);
    }
    SwitchToggle* Toggle(const ObjectTestScreen::Properties& properties, const tbVector3& at) {
        return m_screen->Spawn<SwitchToggle>(properties, at, tbVector3());
    }
    /// A body of the heroes' category dropped onto the button.
    tbPhysicsComponentBox2D* Press(SwitchButton* button) {
        return tbPhysicsUtils::CreateBoxBody(
            m_screen->Env().GetPhysicsWorld(), nullptr,
            tbBoxBodyDef(button->GetBody()->GetPosition() + tbVector3(0.0f, 0.8f, 0.0f), tbVector3(0.3f, 0.3f, 0.5f))
                .Gravity(1.0f)
                .Filter(8, 0xffff));
    }
    void Run(int32 frames) {
        for (int32 i = 0; i < frames; ++i) m_screen->Frame(kFrame);
    }
    static AttackData Attack(int32 type) {
        AttackDef def;
        def.m_type = type;
        return AttackData(def);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(SwitchTest, ANumberIsOnWhileExactlyOneOfItsButtonsAndItsToggleHoldsIt) {
    SwitchButton* button = Button("3", tbVector3(0.0f, 0.0f, 0.0f));
    SwitchToggle* toggle = Toggle({{"ID", "3"}}, tbVector3(8.0f, 0.0f, 0.0f));
    ASSERT_NE(button->GetBody(), nullptr);
    Run(2);
    EXPECT_FALSE(Manager().IsOn(3));
    EXPECT_EQ(toggle->GetState(), SwitchToggle::kState_Off);

    tbPhysicsComponentBox2D* weight = Press(button);
    Run(30);
    ASSERT_TRUE(button->IsDown());
    EXPECT_TRUE(Manager().IsOn(3)) << "pressed, toggle off";
    EXPECT_EQ(toggle->GetState(), SwitchToggle::kState_On) << "the toggle shows the number's signal";

    toggle->OnDamaged(Attack(1));
    Run(30);
    EXPECT_EQ(Manager().GetSecond(3), 1);
    EXPECT_FALSE(Manager().IsOn(3)) << "pressed and toggled cancel out";
    EXPECT_EQ(toggle->GetState(), SwitchToggle::kState_Off);

    delete weight;
    Run(30);
    EXPECT_FALSE(button->IsDown());
    EXPECT_TRUE(Manager().IsOn(3)) << "toggled alone";
    EXPECT_FALSE(Manager().IsOn(2)) << "other numbers stay off";
}

TEST_F(SwitchTest, TwoButtonsOfANumberClickAndFreezeOnlyOnTheFirstPressAndTheLastRelease) {
    SwitchButton* a = Button("1", tbVector3(0.0f, 0.0f, 0.0f));
    SwitchButton* b = Button("1", tbVector3(6.0f, 0.0f, 0.0f));
    Run(2);
    ObjectSoundLog::Clear();
    tbPhysicsComponentBox2D* onA = Press(a);
    Run(30);
    ASSERT_TRUE(a->IsDown());
    EXPECT_EQ(ObjectSoundLog::Count(SwitchButton::kSoundClick), 1);
    EXPECT_EQ(ObjectSoundLog::Count(SwitchButton::kSoundSwitch), 1);
    EXPECT_EQ(Manager().GetFirst(1), 1);

    tbPhysicsComponentBox2D* onB = Press(b);
    Run(30);
    ASSERT_TRUE(b->IsDown());
    EXPECT_EQ(ObjectSoundLog::Count(SwitchButton::kSoundClick), 1) << "the second press of a held number";
    EXPECT_EQ(ObjectSoundLog::Count(SwitchButton::kSoundSwitch), 2);
    EXPECT_LE(m_screen->Env().GetFreezeTimer(), 0.0f) << "no freeze for the second press";
    EXPECT_TRUE(Manager().IsOn(1));

    delete onA;
    Run(30);
    EXPECT_FALSE(a->IsDown());
    EXPECT_EQ(ObjectSoundLog::Count(SwitchButton::kSoundClick), 1) << "one button still holds the number";
    EXPECT_TRUE(Manager().IsOn(1));

    delete onB;
    Run(2);
    EXPECT_FALSE(b->IsDown());
    EXPECT_EQ(ObjectSoundLog::Count(SwitchButton::kSoundClick), 2) << "the last release";
    EXPECT_GT(m_screen->Env().GetFreezeTimer(), 0.0f);
    Run(30);
    EXPECT_FALSE(Manager().IsOn(1));
    EXPECT_EQ(Manager().GetFirst(1), 0);
}

TEST_F(SwitchTest, AToggleStruckTwiceInAFrameFlipsItsNumberOnce) {
    SwitchToggle* toggle = Toggle({{"ID", "2"}}, tbVector3());
    Run(2);
    toggle->OnDamaged(Attack(1));
    toggle->OnDamaged(Attack(1));
    Run(1);
    EXPECT_EQ(toggle->GetState(), SwitchToggle::kState_Hit);
    Run(30);
    EXPECT_EQ(Manager().GetSecond(2), 1);
    EXPECT_TRUE(Manager().IsOn(2));
    EXPECT_EQ(toggle->GetState(), SwitchToggle::kState_On);
    EXPECT_EQ(ObjectSoundLog::Count(SwitchToggle::kSoundSwitch), 1);

    toggle->OnDamaged(Attack(1));
    Run(30);
    EXPECT_FALSE(Manager().IsOn(2)) << "a later strike flips it back";
}

TEST_F(SwitchTest, AToggleIgnoresTheAttacksItsRulesRefuse) {
    SwitchToggle* plain = Toggle({{"ID", "0"}}, tbVector3());
    SwitchToggle* noTarget = Toggle({{"ID", "0"}, {"NO_TARGET", "1"}}, tbVector3(6.0f, 0.0f, 0.0f));
    const struct {
        SwitchToggle* toggle;
        int32 type;
        uint32 flags;
    } cases[] = {{plain, 1, 1u},  {plain, 27, 0x40001u}, {plain, 46, 0u},  {plain, 51, 0u},
                 {plain, 28, 1u}, {noTarget, 28, 0u},    {noTarget, 5, 1u}};
    for (const auto& c : cases) EXPECT_EQ(c.toggle->GetHitFlags(Attack(c.type)), c.flags) << c.type;
    AttackData repeat = Attack(26);
    repeat.AddFlags(SwitchToggle::kAttackFlag_Repeat);
    plain->OnDamaged(repeat);
    EXPECT_EQ(plain->GetHitFlags(repeat), 0u) << "a repeating attack within the cooldown";
    EXPECT_EQ(plain->GetHitFlags(Attack(26)), 0u) << "the heavy attack's own cooldown";
    Run(40);
    EXPECT_EQ(plain->GetHitFlags(repeat), 1u) << "both cooldowns are over (they wait out the freeze)";
}

TEST_F(SwitchTest, ALeverStartsTheCountdownAndAStrikeWhileItRunsRestartsItQuietly) {
    SwitchObject* lever = m_screen->Spawn<SwitchObject>({{"TIME_ON", "2.0"}}, tbVector3());
    ASSERT_NE(Countdown(), nullptr);
    EXPECT_FLOAT_EQ(lever->GetTimeOn(), 2.0f);
    const struct {
        int32 type;
        uint32 flags;
    } hits[] = {{5, 0x141u}, {27, 0x40001u}, {28, 0u}, {29, 0u}, {1, 0x41u}};
    for (const auto& h : hits) EXPECT_EQ(lever->GetHitFlags(Attack(h.type)), h.flags) << h.type;
    Run(2);
    EXPECT_EQ(lever->GetState(), SwitchObject::kState_Off);
    ObjectSoundLog::Clear();
    lever->OnDamaged(Attack(1));
    Run(2);
    EXPECT_TRUE(Countdown()->IsRunning());
    EXPECT_EQ(lever->GetState(), SwitchObject::kState_On);
    EXPECT_EQ(ObjectSoundLog::Count(SwitchObject::kSoundStart), 1);
    Run(60);
    const f32 before = Countdown()->GetRemaining();
    lever->OnDamaged(Attack(1));
    EXPECT_FLOAT_EQ(Countdown()->GetRemaining(), 2.0f);
    EXPECT_LT(before, 1.5f);
    EXPECT_EQ(ObjectSoundLog::Count(SwitchObject::kSoundStart), 1) << "no start sound on a restart";
    Run(130);
    EXPECT_FALSE(Countdown()->IsRunning());
    EXPECT_EQ(lever->GetState(), SwitchObject::kState_Off);
}

TEST_F(SwitchTest, CountdownBlocksStandWhileTheCountdownRunsAndBlinkAtItsEnd) {
    SwitchBlock* block = m_screen->Spawn<SwitchBlock>({{"TYPE", "2"}}, tbVector3(0.0f, 0.0f, 0.0f));
    SwitchBlock* vertical = m_screen->Spawn<SwitchBlock>({{"VP", "1"}}, tbVector3(4.0f, 0.0f, 0.0f));
    ASSERT_NE(block->GetBody(), nullptr);
    EXPECT_EQ(block->GetSolidCategory(), SwitchBlock::kCategory);
    EXPECT_EQ(vertical->GetSolidCategory(), SwitchBlock::kCategorySolid);
    Run(2);
    EXPECT_FALSE(block->IsSolid());
    EXPECT_FALSE(block->IsShown());
    EXPECT_EQ(block->GetBody()->GetCategoryBits(), 0u) << "passable while the countdown is stopped";

    Countdown()->SetTime(2.0f);
    Run(1);
    EXPECT_TRUE(block->IsSolid());
    EXPECT_TRUE(block->IsShown());
    EXPECT_EQ(block->GetBody()->GetCategoryBits(), SwitchBlock::kCategory);

    // The blink table: visible while (time left mod 1/15) is above 1/30, from 1.3333334 s on.
    const struct {
        f32 left;
        bool shown;
    } blink[] = {{1.5f, true}, {1.3f, false}, {1.25f, true}, {0.02f, false}, {0.05f, true}};
    for (const auto& b : blink) EXPECT_EQ(SwitchBlock::IsBlinkVisible(b.left), b.shown) << b.left;
    int32 hidden = 0;
    while (Countdown()->IsRunning()) {
        Run(1);
        if (Countdown()->IsRunning() && !block->IsShown()) ++hidden;
        if (Countdown()->GetRemaining() > SwitchBlock::kBlinkTime) {
            EXPECT_TRUE(block->IsShown());
        }
    }
    EXPECT_GT(hidden, 5) << "the block blinked";
    Run(1);
    EXPECT_FALSE(block->IsSolid());
    EXPECT_FALSE(block->IsShown());
    EXPECT_EQ(block->GetBody()->GetCategoryBits(), 0u);
}

TEST_F(SwitchTest, ANumberOutsideTheChannelsLeavesTheSwitchInert) {
    SwitchButton* button = Button("10", tbVector3());
    SwitchToggle* toggle = Toggle({{"ID", "-1"}}, tbVector3(6.0f, 0.0f, 0.0f));
    EXPECT_TRUE(button->IsInert());
    EXPECT_TRUE(toggle->IsInert());
    EXPECT_EQ(toggle->GetHitFlags(Attack(1)), 0u);
    toggle->OnDamaged(Attack(1));
    tbPhysicsComponentBox2D* weight = Press(button);
    Run(30);
    EXPECT_FALSE(button->IsDown());
    for (int32 n = 0; n < SwitchManager::kChannelCount; ++n) EXPECT_FALSE(Manager().IsOn(n)) << n;
    delete weight;
}

TEST_F(SwitchTest, LogBlocksFollowTheirNumberAndPushOutForTheOneFrameTheyTurnSolid) {
    WaterBlock* plain = m_screen->Spawn<WaterBlock>({{"ID", "4"}}, tbVector3(0.0f, 0.0f, 0.0f));
    WaterBlock* inverted = m_screen->Spawn<WaterBlock>({{"ID", "4"}, {"ON", ""}}, tbVector3(6.0f, 0.0f, 0.0f));
    WaterBlock* wide =
        m_screen->Spawn<WaterBlock>({{"ID", "4"}, {"SIZE_X", "3"}, {"SIZE_Y", "2"}}, tbVector3(12.0f, 0.0f, 0.0f));
    WaterBlock* bodiless = m_screen->Spawn<WaterBlock>({{"ID", "4"}, {"SIZE_X", "0"}}, tbVector3(20.0f, 0.0f, 0.0f));
    ASSERT_NE(plain->GetBody(), nullptr);
    ASSERT_NE(wide->GetBody(), nullptr);
    EXPECT_EQ(bodiless->GetBody(), nullptr) << "a size of 0 tiles has no collision";
    EXPECT_FALSE(plain->IsSolid());
    EXPECT_FALSE(plain->IsShown());
    EXPECT_EQ(plain->GetBody()->GetCategoryBits(), 0u);
    EXPECT_TRUE(inverted->IsSolid()) << "\"ON\" is solid while the signal is off";
    EXPECT_EQ(inverted->GetBody()->GetCategoryBits(), WaterBlock::kCategory);
    // Against a one-tile block, so that the body's skin cancels out: 4.8 x 3.2 against 1.6 x 1.6.
    const tbVector3 half = wide->GetBody()->GetHalfExtents(), one = plain->GetBody()->GetHalfExtents();
    EXPECT_NEAR((half.x - one.x) * 2.0f, 4.8f - 1.6f, 1e-4f);
    EXPECT_NEAR((half.y - one.y) * 2.0f, 3.2f - 1.6f, 1e-4f);
    EXPECT_NEAR(wide->GetPosition().x, 12.0f + 1.6f, 1e-4f);
    EXPECT_NEAR(wide->GetPosition().y, 0.8f + 0.8f, 1e-4f);
    const tbVector3 spriteAt = wide->GetPosition() + wide->GetAnim()->GetOffset();
    EXPECT_NEAR(spriteAt.x, 12.0f, 1e-4f) << "the sprite stays on the spawn tile";
    EXPECT_NEAR(spriteAt.y, 0.0f, 1e-4f);

    SwitchToggle* toggle = Toggle({{"ID", "4"}}, tbVector3(30.0f, 0.0f, 0.0f));
    Run(2);
    toggle->OnDamaged(Attack(1));
    bool pushed = false;
    int32 pushFrames = 0;
    for (int32 i = 0; i < 40; ++i) {
        Run(1);
        if (plain->GetListener()->IsEnabled()) ++pushFrames;
        pushed = pushed || plain->IsSolid();
    }
    EXPECT_TRUE(pushed);
    EXPECT_EQ(pushFrames, 1) << "the push-out lasts one frame";
    EXPECT_TRUE(plain->IsSolid());
    EXPECT_TRUE(plain->IsShown());
    EXPECT_EQ(plain->GetBody()->GetCategoryBits(), WaterBlock::kCategory);
    EXPECT_FALSE(inverted->IsSolid()) << "the inverted block vanishes when the switch is hit";
    EXPECT_FALSE(inverted->IsShown());
    EXPECT_EQ(inverted->GetBody()->GetCategoryBits(), 0u);
    EXPECT_TRUE(bodiless->IsShown()) << "a bodiless block still switches its sprite";
}

TEST_F(SwitchTest, ALogBlockOfANumberOutsideTheChannelsStaysAsItIs) {
    WaterBlock* block = m_screen->Spawn<WaterBlock>({{"ID", "12"}, {"ON", ""}}, tbVector3());
    EXPECT_TRUE(block->IsInert());
    EXPECT_TRUE(block->IsSolid());
    Run(3);
    EXPECT_TRUE(block->IsSolid());
}

TEST_F(SwitchTest, ATogglesPlatformMustBeAMovingPlatform) {
    // An actor that merely carries the name is not ridden.
    tbSpawnPoint* deckPoint = m_screen->MakePoint({}, tbVector3(20.0f, 0.0f, 0.0f));
    deckPoint->SetNameHash(tbHash::HashString("deck"));
    auto* deck = new tbActor(&m_screen->Env(), deckPoint);
    deck->SetPosition(tbVector3(20.0f, 0.0f, 0.0f));
    m_screen->AddToScreen(deck);
    SwitchToggle* toggle = Toggle({{"ID", "0"}, {"PLATFORM", "deck"}}, tbVector3(2.0f, 0.0f, 0.0f));
    Run(2);
    deck->SetPosition(tbVector3(30.0f, 5.0f, 0.0f));
    Run(2);
    EXPECT_EQ(toggle->GetPlatform(), nullptr);
    EXPECT_NEAR(toggle->GetPosition().x, 2.0f, 1e-4f);
}

TEST(BattleNavManagerTest, AReportedSwitchFillsEveryEmptySlot) {
    BattleNavManager nav;
    nav.ReportSwitch(4);
    nav.ReportSwitch(7);
    for (int32 i = 0; i < BattleNavManager::kPendingSwitchCount; ++i) EXPECT_EQ(nav.GetPendingSwitch(i), 4) << i;
    nav.ClearPendingSwitches();
    nav.ReportSwitch(7);
    EXPECT_EQ(nav.GetPendingSwitch(0), 7);
    EXPECT_EQ(nav.GetPendingSwitch(BattleNavManager::kPendingSwitchCount), -1);
}

}  // namespace

}  // namespace SwitchTests
