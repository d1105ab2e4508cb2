// The screen wrap on a fighter (through the gym's floor gap and by hand, sideways and from the
// bottom), the down and up taunts and their thresholds, and the memory of dropped gems.
#include <gtest/gtest.h>

#include <cstring>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btPlayer.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "input/tbInput.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbStateComponent.h"
#include "tbSampleBattleGym.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace btPlayerWrapTauntsTests {

namespace {

class btPlayerWrapTauntsTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
        BattleSettings::SetSlotCharacter(0, 0);
        BattleSettings::SetSlotCharacter(1, 0);
        BattleSettings::SetSlotComputerLevel(1, 1);
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
        Enter(GAMESTATE_BATTLE_GYM);
        ClearBattleItemPickups();
        ASSERT_NE(Screen(), nullptr);
        m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(m_manager, nullptr);
        m_manager->EndLineUp();
        // The computer presses nothing: it is only moved about by these tests.
        if (btPlayer* computer = Fighter(1); computer && computer->GetBrain()) computer->GetBrain()->SetHeld(true);
        for (int32 i = 0; i < 120; ++i) Frame();
    }
    void TearDown() override {
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }
    btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    BattleManager* m_manager = nullptr;
};

TEST_F(btPlayerWrapTauntsTest, AFallThroughTheFloorGapComesBackInAtTheTop) {
    btPlayer* fighter = Fighter(1);
    fighter->SetPosition(tbVector3(tbSampleBattleGym::kGapX, tbSampleBattleGym::kFloorTop + 2.0f, 0.0f), true);
    bool fellBelow = false, cameBack = false;
    for (int32 i = 0; i < 240 && !cameBack; ++i) {
        Frame();
        const f32 y = fighter->GetPosition().y;
        if (y < tbSampleBattleGym::kFloorTop - 2.4f) fellBelow = true;
        if (fellBelow && y > 0.0f) cameBack = true;
    }
    EXPECT_TRUE(fellBelow);
    EXPECT_TRUE(cameBack) << "the bottom wrap area sends it to the top";
    EXPECT_FALSE(fighter->IsInDeathState()) << "a wrap is no knock-out";
}

TEST_F(btPlayerWrapTauntsTest, ASidewaysWrapMovesTheHistoryOnlyAndABottomWrapHoldsAndShows) {
    btPlayer* fighter = Fighter(1);
    const tbVector3 before = fighter->GetHistoryPoint(50);
    const uint32 effects = AnimEffect::GetCreatedCount();
    fighter->OnWrapped(tbVector3(10.0f, 0.0f, 0.0f));
    EXPECT_NEAR(fighter->GetHistoryPoint(50).x, before.x + 10.0f, 1e-4f);
    EXPECT_EQ(AnimEffect::GetCreatedCount(), effects) << "no streaks sideways";
    EXPECT_EQ(fighter->GetHitStopTime(), 0.0f) << "no freeze sideways";

    tbPhysicsUtils::SetBodyVelocity(fighter->GetBody(), tbVector3(3.0f, -20.0f, 0.0f));
    fighter->OnWrapped(tbVector3(0.0f, 20.0f, 0.0f));
    EXPECT_NEAR(fighter->GetHistoryPoint(50).y, before.y + 20.0f, 1e-4f);
    EXPECT_EQ(AnimEffect::GetCreatedCount(), effects + 2) << "the outro and the intro streaks";
    EXPECT_FLOAT_EQ(fighter->GetHitStopTime(), 0.5f);
    const tbVector3 v = tbPhysicsUtils::GetBodyVelocity(fighter->GetBody());
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    // The freeze's first frame hands the fall back to the body that moves by it.
    Frame();
    const tbVector3 back = tbPhysicsUtils::GetBodyVelocity(fighter->GetBody());
    EXPECT_EQ(back.x, 3.0f);
    EXPECT_EQ(back.y, -20.0f);
    const tbVector3 held = fighter->GetPosition();
    for (int32 i = 0; i < 5; ++i) Frame();
    ASSERT_GT(fighter->GetHitStopTime(), 0.0f);
    EXPECT_EQ(fighter->GetPosition().x, held.x) << "the freeze holds it where it came in";
    EXPECT_EQ(fighter->GetPosition().y, held.y);
}

TEST_F(btPlayerWrapTauntsTest, HoldingDownTauntsPastTheThresholdOfItsKind) {
    btPlayer* human = Fighter(0);
    btPlayer* computer = Fighter(1);
    const struct {
        btPlayer* fighter;
        int32 battleState;
        f32 held;
        bool taunts;
        const char* why;
    } cases[] = {
        {human, 0, 0.5f, false, "a person holds longer than 0.5 s"},
        {human, 0, 0.54f, true, "a person past 0.53 s"},
        {computer, 0, 0.39f, false, "a computer under 0.4 s"},
        {computer, 0, 0.41f, true, "a computer past 0.4 s"},
        {human, 6, 0.14f, true, "the final blow shortens the hold"},
        {human, 6, 0.12f, false, "but not below 0.133 s"},
    };
    for (const auto& c : cases) {
        m_manager->SetBattleState(c.battleState);
        c.fighter->OnDownReleased();
        c.fighter->GetAnim()->PlaySequence("idle", -1, 1.0f, true);
        c.fighter->OnDownHeld(c.held, false);
        EXPECT_EQ(c.fighter->IsTaunting(), c.taunts) << c.why;
        if (c.taunts) {
            EXPECT_TRUE(c.fighter->GetAnim()->IsPlaying("tauntIntro")) << c.why;
        }
    }
}

TEST_F(btPlayerWrapTauntsTest, TheDownTauntLoopsOnceItsIntroHasRun) {
    btPlayer* fighter = Fighter(0);
    tbAnimComponent* anim = fighter->GetAnim();
    anim->PlaySequence("idle", -1, 1.0f, true);
    fighter->OnDownReleased();
    fighter->OnDownHeld(1.0f, false);
    bool introSeen = anim->IsPlaying("tauntIntro");
    for (int32 i = 0; i < 120 && !anim->IsPlaying("taunt"); ++i) {
        Frame();
        introSeen = introSeen || anim->IsPlaying("tauntIntro");
    }
    EXPECT_TRUE(introSeen);
    EXPECT_TRUE(anim->IsPlaying("taunt"));
    EXPECT_LT(anim->GetLoopsRemaining(), 0) << "it loops";
}

TEST_F(btPlayerWrapTauntsTest, HoldingUpPlaysTheCharactersUpTaunt) {
    const struct {
        int32 character;
        const char* sequence;
        bool loops;
    } table[] = {{0, "tauntUp", true},      {1, "celebrateTooCool", true}, {2, "locketSitIntro", false},
                 {3, nullptr, false},       {5, "tauntUpIntro", false},    {8, "tauntIntroApprove", false},
                 {12, "thinking", true},    {14, nullptr, false},          {15, "tauntUp", false},
                 {16, "writeIntro", false}, {19, "tauntUp", false},        {20, nullptr, false}};
    for (const auto& row : table) {
        bool loops = !row.loops;
        const char* sequence = btPlayer::GetUpTaunt(row.character, &loops);
        if (!row.sequence) {
            EXPECT_EQ(sequence, nullptr) << row.character;
            continue;
        }
        ASSERT_NE(sequence, nullptr) << row.character;
        EXPECT_STREQ(sequence, row.sequence) << row.character;
        EXPECT_EQ(loops, row.loops) << row.character;
    }
    btPlayer* fighter = Fighter(0);
    fighter->OnDownHeld(1.0f, true);
    EXPECT_TRUE(fighter->IsTaunting());
    EXPECT_TRUE(fighter->GetAnim()->IsPlaying("tauntUp"));
    // Characters 3 and 14 have none: holding up does nothing, not even the idle's up pose.
    fighter->OnDownReleased();
    fighter->GetAnim()->PlaySequence("idle", -1, 1.0f, true);
    for (int32 character : {3, 14}) {
        fighter->SetCharacterType(character);
        fighter->OnDownHeld(1.0f, true);
        EXPECT_FALSE(fighter->IsTaunting()) << character;
        EXPECT_TRUE(fighter->GetAnim()->IsPlaying("idle")) << character;
    }
}

TEST_F(btPlayerWrapTauntsTest, ADroppedGemIsRememberedForTwoSecondsOrUntilCollected) {
    btPlayer* fighter = Fighter(1);
    btPlayer* other = Fighter(0);
    const int32 team = BattleSettings::GetTeamOrSlot(1);
    m_manager->SetScore(team, 3);
    const tbVector3 at = fighter->GetPosition() + tbVector3(0.0f, 2.0f, 0.0f);
    // A knock-out's drop: the gem, then the fighter told of it.
    const auto drop = [&]() {
        RirozudoPickup* gem = RirozudoPickup::DropMoney(Screen(), GemDropDef(at, 1u).Side(1.0f).Player(1));
        if (gem) fighter->OnDeathDrop(gem);
        return gem;
    };
    RirozudoPickup* kept = drop();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(fighter->RemembersDropped(kept));
    EXPECT_EQ(m_manager->GetScore(team), 2) << "the team loses the gem";
    EXPECT_TRUE(fighter->HasDroppedMoney());
    // Two seconds later it is forgotten.
    int32 frames = 0;
    while (fighter->RemembersDropped(kept) && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames * kFrameStep, 2.0f, 3.0f * kFrameStep);
    // Collected by anyone, it is forgotten at once.
    RirozudoPickup* taken = drop();
    ASSERT_NE(taken, nullptr);
    ASSERT_TRUE(fighter->RemembersDropped(taken));
    other->OnMoneyPickup(taken);
    EXPECT_FALSE(fighter->RemembersDropped(taken));
    EXPECT_FALSE(fighter->ForgetDroppedMoney(taken)) << "nothing left to forget";
    // With the gem-keeping byte the team keeps its gems.
    m_manager->SetGemKeeping(true);
    drop();
    EXPECT_EQ(m_manager->GetScore(team), 1);
    fighter->ClearDroppedMoney();
    EXPECT_EQ(fighter->GetDroppedMoneyCount(), 0);
}

}  // namespace

}  // namespace btPlayerWrapTauntsTests
