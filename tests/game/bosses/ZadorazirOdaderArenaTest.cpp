// The wamsel's challenge arena of the sample data: the planks at their markers, the fight from
// the fly-in, a cannon-ball of the second phase that breaks a plank, and the challenge won by
// his defeat on the deck.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "bosses/ZadorazirOdaderFloor.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/LevelLayerBodies.h"
#include "minigames/ChallengeManager.h"
#include "objects/Cannonball.h"
#include "objects/FlyingSkiff.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbLevel.h"
#include "tbActorWatch.h"
#include "combat/CombatCore.h"
#include "tbSampleWamsel.h"
#include "tbTestFrame.h"
#include "towns/ZadorazirOdaderBoat.h"

namespace ZadorazirOdaderArenaTests {

namespace {

using B = ZadorazirOdaderBoss;

class ZadorazirOdaderArenaTest : public SampleGameTest {
protected:
    void TearDown() override {
        g_saveSlot.uPlayerType = 0;
        SampleGameTest::TearDown();
    }
    B* EnterArena(uint32 hero = 0, int32 state = GAMESTATE_CHALLENGE_WAMSELGK) {
        g_saveSlot.uPlayerType = hero;
        BuildHeroes();
        Enter(state, 120, kFrame);
        EXPECT_EQ(tbGameFlow::GetState(), state);
        gkEnv* screen = Screen();
        if (!screen) return nullptr;
        const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
        EXPECT_EQ(bosses.size(), 1u) << state;
        return bosses.size() == 1 ? bosses[0] : nullptr;
    }
    bool RunUntil(B* boss, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            StepFrames(1);
            DialogueManager::GetInstance().CloseNow();
            KeepHeroesAlive();
            if (boss->GetState() == state) return true;
        }
        return false;
    }
    /// The deck breaks 5.5 s into the fight of the reaper and the king.
    bool RunUntilSky(B* boss) {
        for (int32 i = 0; i < 60 * 7; ++i) {
            StepFrames(1);
            DialogueManager::GetInstance().CloseNow();
            KeepHeroesAlive();
            if (boss->IsSkyPhase()) return true;
        }
        return false;
    }
    /// The sky fight's test watches the boss, not the heroes: his blows must not end it.
    void KeepHeroesAlive() {
        for (int32 i = 0; m_keepHeroes && i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            if (gkEnvPlayer* hero = PlayerUtil::GetPlayerActive(i)) hero->SetCombatHealth(f32(hero->GetMaxHealth()));
        }
    }
    /// His defeat runs on into the heroes' celebration, which wins the challenge while he lies
    /// beaten; the run then goes back to the challenge screen and never restarts the level.
    void ExpectChallengeWon(B* boss) {
        gkEnv* screen = Screen();
        ASSERT_NE(screen, nullptr);
        const auto* challenge = dynamic_cast<const ChallengeManager*>(screen->GetChallengeManager());
        ASSERT_NE(challenge, nullptr);
        ASSERT_TRUE(boss->IsDead());
        EXPECT_TRUE(screen->IsDeathHandlingSuppressed()) << "a beaten boss holds off the heroes' deaths";
        for (int32 i = 0; i < 60 * 12 && !challenge->IsCleared(); ++i) {
            StepFrames(1);
            KeepHeroesAlive();
        }
        ASSERT_TRUE(challenge->IsCleared()) << boss->GetState();
        EXPECT_EQ(boss->GetState(), B::kState_AfterDeath);
        gkEnvPlayer* hero = PlayerUtil::GetPlayerActive(0);
        ASSERT_NE(hero, nullptr);
        EXPECT_TRUE(hero->IsDeadOrCelebrating());
        tbActorWatch watch(boss);
        bool left = false;
        for (int32 i = 0; i < 60 * 15 && tbGameFlow::GetState() != GAMESTATE_MENU_CHALLENGE; ++i) {
            left = left || (watch.Get() && boss->GetState() == B::kState_Leave);
            StepFrames(1);
        }
        EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_CHALLENGE));
        EXPECT_FALSE(left) << "the won challenge is not restarted";
    }
    bool m_keepHeroes = false;
};

}  // namespace

TEST_F(ZadorazirOdaderArenaTest, PlanksStandAtTheirMarkersAndACannonBallBreaksOne) {
    B* boss = EnterArena();
    ASSERT_NE(boss, nullptr);
    for (int32 i = 0; i < 2; ++i) {
        ZadorazirOdaderFloor* plank = boss->GetFloor(i);
        ASSERT_NE(plank, nullptr) << i;
        EXPECT_NEAR(plank->GetPosition().x, i == 0 ? tbSampleWamsel::kPlankLeftX : tbSampleWamsel::kPlankRightX, 0.01f);
        EXPECT_TRUE(plank->IsSolid()) << i;
    }
    // A challenge skips the talk: the boss flies in and starts his fight.
    ASSERT_TRUE(boss->WillSkipIntro());
    ASSERT_TRUE(RunUntil(boss, B::kState_Hover, 15.0f)) << boss->GetState();
    // Down to 60 %: he summons the airship, whose cannon-balls fall on the deck.
    boss->GetCombat().SetHealth(boss->GetCombat().GetMaxHealth() * 0.55f);
    bool broken = false;
    for (int32 i = 0; i < 60 * 40 && !broken; ++i) {
        StepFrames(1);
        for (int32 k = 0; k < 2; ++k) broken = broken || !boss->GetFloor(k)->IsSolid();
    }
    EXPECT_TRUE(broken);
    EXPECT_TRUE(boss->IsSecondPhase());
}

TEST_F(ZadorazirOdaderArenaTest, TheReapersFightBreaksTheDeckAndIsWonInTheSky) {
    m_keepHeroes = true;
    B* boss = EnterArena(2, GAMESTATE_CHALLENGE_WAMSELDDVK);
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->IsAltCampaign());
    ASSERT_TRUE(RunUntil(boss, B::kState_Hover, 15.0f)) << boss->GetState();
    gkEnvPlayer* hero = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(hero, nullptr);
    tbActor* heroActor = hero->GetActor();
    ASSERT_NE(heroActor, nullptr);
    ASSERT_TRUE(RunUntilSky(boss)) << boss->GetState();
    StepFrames(2);
    // The hero falls toward the third of the four skiffs under the deck (the first lies lowest).
    std::vector<FlyingSkiff*> skiffs = All<FlyingSkiff>(Screen(), FlyingSkiff::kTypeKey);
    ASSERT_EQ(skiffs.size(), 4u);
    std::sort(skiffs.begin(), skiffs.end(),
              [](const FlyingSkiff* l, const FlyingSkiff* r) { return l->GetPosition().x < r->GetPosition().x; });
    hero->SetPosition(tbVector3(skiffs[2]->GetPosition().x, heroActor->GetPosition().y, heroActor->GetPosition().z),
                      true);
    EXPECT_TRUE(boss->IsDeckBroken());
    for (int32 k = 0; k < 2; ++k) {
        ZadorazirOdaderFloor* plank = boss->GetFloor(k);
        ASSERT_NE(plank, nullptr);
        EXPECT_FALSE(plank->IsSolid()) << k;
    }
    // The fall box is the sky room under the deck, and the camera may follow the fall into it.
    EXPECT_NEAR(boss->GetFallBox().GetMin().y, tbSampleWamsel::kSkyBottom, 0.01f);
    EXPECT_NEAR(boss->GetArenaBox().GetMin().y, tbSampleWamsel::kSkyBottom, 0.01f);
    // Everyone falls; the boss lands on a skiff and fights from there.
    ASSERT_TRUE(RunUntil(boss, B::kState_SkyHover, 20.0f)) << boss->GetState();
    EXPECT_TRUE(boss->IsSkyScrolling());
    EXPECT_LT(heroActor->GetPosition().y, tbSampleWamsel::kFloorTop - 20.0f);
    EXPECT_GE(Screen()->CountActorsByType(FlyingSkiff::kTypeKey), 4u);
    // The hero keeps to the skiffs, which sink into the pit below in time: he stands on the one
    // the boss names for a hero of the sky fight.
    for (int32 i = 0; i < 60 && !hero->IsOnGround(); ++i) {
        tbVector3 skiff;
        if (boss->FindSkiffForHero(&skiff)) hero->SetPosition(skiff + tbVector3(0.0f, 2.0f, 0.0f), true);
        StepFrames(1);
        KeepHeroesAlive();
    }
    ASSERT_TRUE(hero->IsOnGround());
    // He is beaten in the sky: he falls away out of sight and is held there, while the skiffs
    // barely sink and the hero on his celebrates the win of the challenge.
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() + tbVector3(-2.0f, 0, 0), 1.0f, 100.0f), 0);
    ASSERT_TRUE(RunUntil(boss, B::kState_Death, 1.0f)) << boss->GetState();
    ASSERT_TRUE(RunUntil(boss, B::kState_AfterDeath, 20.0f)) << boss->GetState();
    EXPECT_FALSE(hero->IsInDeathState());
    EXPECT_TRUE(boss->IsDead());
    EXPECT_LT(boss->GetPosition().y, boss->GetFallBox().GetMin().y);
    ExpectChallengeWon(boss);
}

TEST_F(ZadorazirOdaderArenaTest, TheFirstHerosChallengeIsWonByHisDefeatOnTheDeck) {
    m_keepHeroes = true;
    B* boss = EnterArena();
    ASSERT_NE(boss, nullptr);
    ASSERT_FALSE(boss->IsAltCampaign());
    ASSERT_TRUE(RunUntil(boss, B::kState_Hover, 15.0f)) << boss->GetState();
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() + tbVector3(-2.0f, 0, 0), 1.0f, 100.0f), 0);
    ASSERT_TRUE(RunUntil(boss, B::kState_Death, 1.0f)) << boss->GetState();
    ASSERT_TRUE(RunUntil(boss, B::kState_AfterDeath, 20.0f)) << boss->GetState();
    EXPECT_FALSE(boss->IsSkyPhase());
    ExpectChallengeWon(boss);
}

TEST_F(ZadorazirOdaderArenaTest, TheKingsDeckHasPitsAndItsBreakOpensThemToo) {
    m_keepHeroes = true;
    B* boss = EnterArena(3, GAMESTATE_CHALLENGE_WAMSELZVK);
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->IsAltCampaign());
    EXPECT_EQ(boss->GetFloor(0), nullptr) << "no planks on the king's deck";
    ASSERT_TRUE(RunUntil(boss, B::kState_Hover, 15.0f)) << boss->GetState();
    tbLevel* level = Screen()->GetLevel();
    ASSERT_NE(level, nullptr);
    const int32 pit = level->FindLayerIndex("death_pit");
    ASSERT_GE(pit, 0);
    ASSERT_TRUE(RunUntilSky(boss)) << boss->GetState();
    // The pits below the deck's gaps meet nothing any more, like the deck itself.
    int32 bodies = 0, open = 0;
    LevelLayerBodies::ForEach(level, &pit, 1, [&](int32, tbPhysicsComponentBox2D* body, uint32) {
        ++bodies;
        if (body->GetMaskBits() == 0u && body->GetCategoryBits() == 0u) ++open;
    });
    EXPECT_GT(bodies, 0);
    EXPECT_EQ(open, bodies);
}

TEST_F(ZadorazirOdaderArenaTest, TheSkyGalleonsAirshipFiresOverTheHerosArea) {
    g_saveSlot.uPlayerType = 0;
    BuildHeroes();
    Enter(GAMESTATE_SKY_GALLEON, 120, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_SKY_GALLEON));
    const std::vector<ZadorazirOdaderBoat*> boats = All<ZadorazirOdaderBoat>(Screen(), ZadorazirOdaderBoat::kTypeKey);
    ASSERT_EQ(boats.size(), 1u);
    ZadorazirOdaderBoat* boat = boats[0];
    EXPECT_EQ(boat->GetMarkerCount(), 2);
    // The hero stands in the left fire area: the airship closes in over it and its volley
    // drops the level's cannon-balls there.
    const f32 aimX = tbSampleWamsel::kGalleonFireLeftX;
    bool dropped = false;
    for (int32 i = 0; i < 60 * 12 && !dropped; ++i) {
        StepFrames(1);
        KeepHeroesAlive();
        for (Cannonball* ball : All<Cannonball>(Screen(), Cannonball::kTypeBig)) {
            dropped = dropped || std::fabs(ball->GetPosition().x - (aimX - 1.92f)) < 0.1f;
        }
    }
    EXPECT_TRUE(dropped) << boat->GetState();
    EXPECT_NEAR(boat->GetChasePoint().x, aimX, 0.01f);
}

}  // namespace ZadorazirOdaderArenaTests
