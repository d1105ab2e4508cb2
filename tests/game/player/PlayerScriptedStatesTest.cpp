// The scripted and level-object states: celebration times by hero, the three chest outcomes
// and a chest that goes during the rummage, the far catapult drop's landing height, the
// squeeze hop, a ladder climb resumed after a room pause, and a relocation.
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/PlayerChest.h"
#include "tbActorWatch.h"
#include "tbSamplePickups.h"
#include "tbTestFrame.h"

namespace PlayerScriptedStatesTests {

namespace {

/// The test hero; the player base hands the scripted states to their block.
using ScriptedHero = TestHero;

/// A chest with a fixed content kind.
class FakeChest : public tbActor, public PlayerChest {
public:
    FakeChest(tbEnv* env, bool present, bool throwsBack)
        : tbActor(env, nullptr), m_present(present), m_throws(throwsBack) {
        SetCullMode(0);
    }
    void BeginOpen(Player* player) override { opener = player; }
    void GiveContent(Player*) override { ++given; }
    bool HasPresentableContent() const override { return m_present; }
    bool PresentsHeldUp() const override { return false; }
    bool ThrowsBack() const override { return m_throws; }
    Player* opener = nullptr;
    int32 given = 0;

private:
    bool m_present, m_throws;
};

class PlayerScriptedStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        m_screen.AddFloor();
        m_hero = new ScriptedHero(&m_screen.Env(), nullptr, tbVector3(0.0f, 0.0f, 0.0f), 0);
        m_screen.Env().AddActor(m_hero);
        Frames(30);
        m_hero->Enter(Player::kPlayerState_Idle);
        Frames(1);
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    int32 State() const { return m_hero->GetState().GetState(); }
    void Request(int32 state) {
        m_hero->GetState().SetState(state);
        Frames(1);
    }

    PlayerTestScreen m_screen;
    ScriptedHero* m_hero = nullptr;
};

TEST_F(PlayerScriptedStatesTest, CelebrationTimeByHero) {
    const struct {
        int32 hero;
        f32 seconds;
    } cases[] = {{0, 2.0f}, {1, 2.0f}, {2, 1.5f}, {3, 0.2f}};
    for (const auto& c : cases) {
        m_hero->m_characterId = c.hero;
        EXPECT_FLOAT_EQ(m_hero->GetCelebrateTime(), c.seconds) << "hero " << c.hero;
    }
    m_hero->m_characterId = 0;
    m_hero->SetCelebrateEndsLevel(false);
    m_hero->GetCombat().SetHealth(0.5f);
    Request(Player::kPlayerState_Celebrate);
    EXPECT_EQ(State(), Player::kPlayerState_Celebrate);
    EXPECT_FLOAT_EQ(m_hero->GetCombat().GetHealth(), 1.0f) << "a celebrating hero has at least 1 health";
    Frames(200);
    EXPECT_EQ(State(), Player::kPlayerState_Celebrate) << "the level flow ends it, not the state";
}

TEST_F(PlayerScriptedStatesTest, ChestOutcomesAfterTheRummage) {
    const struct {
        bool present, throwsBack;
        int32 after;
    } cases[] = {{true, false, Player::kPlayerState_ChestPresent},
                 {false, true, Player::kPlayerState_ThrownBack},
                 {false, false, Player::kPlayerState_Idle}};
    for (const auto& c : cases) {
        auto* chest = new FakeChest(&m_screen.Env(), c.present, c.throwsBack);
        m_screen.Env().AddActor(chest);
        m_hero->SetChestLink(chest);
        Request(Player::kPlayerState_ChestRummage);
        ASSERT_EQ(State(), Player::kPlayerState_ChestRummage);
        EXPECT_EQ(chest->opener, m_hero);
        Frames(82);
        EXPECT_EQ(State(), Player::kPlayerState_ChestRummage) << "rummages for 1.4 s";
        int32 next = State();
        for (int32 i = 0; i < 3 && next == Player::kPlayerState_ChestRummage; ++i) {
            Frames(1);
            next = State();
        }
        EXPECT_EQ(next, c.after);
        EXPECT_EQ(chest->given, c.present ? 1 : 0);
        Frames(120);
        EXPECT_EQ(State(), Player::kPlayerState_Idle) << "every outcome ends in Idle";
        chest->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
}

TEST_F(PlayerScriptedStatesTest, AChestThatGoesDuringTheRummageEndsItInIdle) {
    auto* chest = new FakeChest(&m_screen.Env(), true, false);
    m_screen.Env().AddActor(chest);
    m_hero->SetChestLink(chest);
    Request(Player::kPlayerState_ChestRummage);
    ASSERT_EQ(State(), Player::kPlayerState_ChestRummage);
    chest->SetFlag(tbActor::kFlag_DestroyPending);
    m_hero->SetChestLink(nullptr);
    Frames(3);
    EXPECT_EQ(State(), Player::kPlayerState_Idle);
    m_hero->SetChestLink(nullptr);
    Request(Player::kPlayerState_ChestRummage);
    Frames(1);
    EXPECT_EQ(State(), Player::kPlayerState_Idle) << "no chest at all";
}

TEST_F(PlayerScriptedStatesTest, TheFarCatapultDropLands64LowerUnlessModeFive) {
    const struct {
        int32 mode;
        f32 lower;
    } cases[] = {{0, 64.0f}, {5, 0.0f}};
    for (const auto& c : cases) {
        const f32 startY = m_hero->GetPosition().y;
        m_hero->SetCatapultMode(c.mode);
        // The entry alone: where the drop starts and where it will land.
        m_hero->EnterScriptedState(Player::kPlayerState_CatapultDropFar);
        EXPECT_NEAR(m_hero->GetCatapultLandPoint().y, startY - c.lower, 0.001f) << "mode " << c.mode;
        EXPECT_GT(m_hero->GetPosition().y, startY) << "placed high above";
        m_hero->SetPosition(tbVector3(0.0f, startY, 0.0f), false);
        m_hero->RestoreCollisionFilter();
    }
}

TEST_F(PlayerScriptedStatesTest, TheSqueezeHopsOutIntoStagger) {
    Request(Player::kPlayerState_Squeezed);
    ASSERT_EQ(State(), Player::kPlayerState_Squeezed);
    int32 frames = 0;
    while (State() == Player::kPlayerState_Squeezed && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(State(), Player::kPlayerState_Stagger);
    EXPECT_GE(frames, 12) << "held 0.2 s after the contact";
}

TEST_F(PlayerScriptedStatesTest, WaitHiddenResumesAndKeepsGravityByState) {
    const struct {
        int32 resume;
        bool zeroGravity;
    } cases[] = {{Player::kPlayerState_Ladder, true}, {Player::kPlayerState_Fall, false}};
    for (const auto& c : cases) {
        m_hero->SetResumeState(c.resume);
        m_hero->SetKeptTransitionGravity(-1.0f);
        Request(Player::kPlayerState_WaitHidden);
        ASSERT_EQ(State(), Player::kPlayerState_WaitHidden);
        Frames(4);
        EXPECT_NE(State(), Player::kPlayerState_WaitHidden);
        EXPECT_EQ(m_hero->GetKeptTransitionGravity() == 0.0f, c.zeroGravity) << "resume " << c.resume;
        m_hero->Enter(Player::kPlayerState_Idle);
        Frames(2);
    }
}

TEST_F(PlayerScriptedStatesTest, RelocateHidesMovesAndComesBack) {
    m_hero->StartRelocate(tbVector3(12.0f, 0.0f, 0.0f), 0.5f, true);
    Frames(1);
    EXPECT_EQ(State(), Player::kPlayerState_Relocate);
    EXPECT_NEAR(m_hero->GetPosition().x, 12.0f, 0.5f);
    Frames(20);
    EXPECT_EQ(State(), Player::kPlayerState_Relocate);
    Frames(20);
    EXPECT_NE(State(), Player::kPlayerState_Relocate) << "back in play after the delay";
    EXPECT_TRUE(m_hero->IsFacingLeft());
}

TEST_F(PlayerScriptedStatesTest, APresentedItemIsShownThenTaken) {
    Request(Player::kPlayerState_PresentDrop);
    ASSERT_NE(m_hero->GetPresentPickup(), nullptr) << "the pickups make the shown item";
    tbActorWatch shown(m_hero->GetPresentPickup());
    m_hero->SetPresentArg(2);
    Request(Player::kPlayerState_TakePresented);
    EXPECT_EQ(State(), Player::kPlayerState_TakePresented);
    Frames(75);
    EXPECT_EQ(State(), Player::kPlayerState_Idle) << "Idle after 1.2 s";
    Frames(120);
    EXPECT_TRUE(shown.IsDeleted()) << "the player took it";
}

TEST_F(PlayerScriptedStatesTest, AGainedItemIsPresentedOrHeldUpAndSomeRestartThePose) {
    const struct {
        int32 item, state;
    } cases[] = {{0, Player::kPlayerState_PresentItem},
                 {141, Player::kPlayerState_UseItemHeld},
                 {142, Player::kPlayerState_UseItemHeld},
                 {204, Player::kPlayerState_PresentItem}};
    for (const auto& c : cases) {
        m_hero->PresentItem(c.item);
        Frames(1);
        EXPECT_EQ(State(), c.state) << "item " << c.item;
        Request(Player::kPlayerState_Idle);
    }
    // Presented again during the pose: most items leave it running, 203 to 205 start it anew.
    for (const int32 item : {0, 203, 205}) {
        m_hero->PresentItem(0);
        Frames(30);
        m_hero->PresentItem(item);
        Frames(1);
        EXPECT_EQ(State(), Player::kPlayerState_PresentItem);
        EXPECT_EQ(m_hero->GetState().GetTimeInState() < 0.1f, item != 0) << "item " << item;
        Frames(80);
        EXPECT_EQ(State(), Player::kPlayerState_Idle) << "the pose ends after 1.2 s";
    }
}

TEST_F(PlayerScriptedStatesTest, AHeroHeldForASceneStopsSlidingWhereTheSceneTookHim) {
    // The stop is set on the velocity his character body moves by.
    tbPhysicsUtils::SetBodyVelocity(m_hero->GetBody(), tbVector3(8.0f, 0.0f, 0.0f));
    Frames(2);
    ASSERT_GT(m_hero->GetBodyVelocity().x, 0.0f) << "sliding on";
    m_hero->HoldForScene();
    EXPECT_EQ(m_hero->GetBodyVelocity().x, 0.0f);
    Frames(1);
    const f32 x = m_hero->GetPosition().x;
    Frames(10);
    EXPECT_NEAR(m_hero->GetPosition().x, x, 1e-3f) << "held, he slides no further";
}

TEST_F(PlayerScriptedStatesTest, EveryScriptedStateRunsAndLeaves) {
    for (int32 state = Player::kPlayerState_Celebrate; state <= Player::kPlayerState_Relocate; ++state) {
        if (!Player::IsScriptedStateId(state)) continue;
        m_hero->SetCelebrateEndsLevel(false);
        m_hero->RestoreCollisionFilter();
        m_hero->SetPosition(tbVector3(0.0f, 0.0f, 0.0f), false);
        Request(state);
        Frames(30);
        // Leaving through the state machine runs the state's exit.
        Request(Player::kPlayerState_Idle);
        Frames(1);
        EXPECT_NE(State(), state) << "left " << state;
        EXPECT_TRUE(m_hero->GetAnim() == nullptr || m_hero->GetAnim()->IsVisible()) << "shown again after " << state;
    }
}

}  // namespace

}  // namespace PlayerScriptedStatesTests
