// The two boomerang fighters in the sample game, fought from the keyboard: the hero goes for the
// boss and slashes, every blow that lands takes its point off his health, and nothing in his
// room but the hero's blows brings him down. Beaten, the boy leaves the room to a hero who walks
// to its edge, as does the dark one once he is carried off; a hero either beats comes back to
// him after the death tally, free to leave instead.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "StatePath.h"
#include "app/tbGameFlow.h"
#include "bosses/DarkRirirBoss.h"
#include "bosses/RirirBoss.h"
#include "bosses/RirirBossPlan.h"
#include "combat/CombatCore.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "menus/PauseMenu.h"
#include "player/Player.h"
#include "tbActorWatch.h"

namespace RirirEncounterTests {

namespace {

constexpr int32 kSlashKey = SDL_SCANCODE_J;

/// What a keyboard fight did to the boss.
struct FightLog {
    int32 slashes = 0;
    std::vector<f32> blows;  ///< the health each landed blow took
    bool killedWithHealthLeft = false;
    f32 health = 0.0f;
};

class RirirEncounterTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        m_saved = g_saveSlot;
        ASSERT_TRUE(LoadDialogue());
    }
    void TearDown() override {
        g_saveSlot = m_saved;
        UnloadDialogue();
        SampleGameTest::TearDown();
    }
    static Player* Hero() {
        gkEnv* screen = Screen();
        return screen ? static_cast<Player*>(screen->GetPlayer(0)) : nullptr;
    }
    /// Enters `state` on a second visit (no drop-in) and runs until the boss stands in
    /// `fighting`, talks closed as they open; the boss, or null when he never got there.
    template <class B>
    B* EnterFight(int32 state, int32 fighting) {
        g_saveSlot.uDialogueFlags |= RirirBossPlan::kIntroSeenFlag;
        tbRandom::Seed(5);
        BuildHeroes();
        Enter(state, 30, kFrameStep);
        EXPECT_EQ(tbGameFlow::GetState(), state);
        B* boss = B::s_instance;
        if (!boss) return nullptr;
        tbActorWatch watch(boss);
        for (int32 i = 0; i < 60 * 10 && watch.Get() && boss->GetState() != fighting; ++i) {
            if (DialogueManager::GetInstance().IsRunning()) DialogueManager::GetInstance().CloseNow();
            StepFrames(1);
        }
        return watch.Get() && boss->GetState() == fighting ? boss : nullptr;
    }
    /// `seconds` of play as a player would: walk up to him (or, not `walkUp`, only while he is
    /// far, and wait for him to come by), and once within a slash and level with him, slash
    /// every fifth of a second.
    template <class B>
    FightLog Fight(B* boss, f32 seconds, bool walkUp) {
        FightLog log;
        tbActorWatch watch(boss);
        log.health = boss->GetCombat().GetHealth();
        for (int32 frame = 0; frame < int32(seconds * 60.0f) && watch.Get(); ++frame) {
            if (boss->GetState() == B::kState_Death) break;
            const Player* hero = Hero();
            if (!hero) break;
            const tbVector3 d = boss->GetPosition() - hero->GetPosition();
            const bool near = std::fabs(d.x) < 2.5f && std::fabs(d.y) < 3.0f;
            const bool walk = walkUp || std::fabs(d.x) > 6.0f;
            m_input.Key(SDL_SCANCODE_RIGHT, d.x > 1.0f && !near && walk);
            m_input.Key(SDL_SCANCODE_LEFT, d.x < -1.0f && !near && walk);
            const bool slash = near && frame % 12 < 2;
            if (slash && frame % 12 == 0) ++log.slashes;
            m_input.Key(kSlashKey, slash);
            Frame();
            if (!watch.Get()) break;
            const f32 now = boss->GetCombat().GetHealth();
            if (now < log.health) log.blows.push_back(log.health - now);
            log.health = now;
            if (boss->GetState() == B::kState_Death && now > 0.0f) log.killedWithHealthLeft = true;
        }
        return log;
    }
    /// A fair fight: blows land, each takes the slash's one point, and he only goes down to them.
    static void ExpectFairFight(const FightLog& log, f32 maxHealth, int32 leastBlows) {
        EXPECT_FALSE(log.killedWithHealthLeft) << "he went down with " << log.health << " of " << maxHealth;
        EXPECT_GE(int32(log.blows.size()), leastBlows) << log.slashes << " slashes in reach";
        for (f32 blow : log.blows) EXPECT_FLOAT_EQ(blow, 1.0f);
        EXPECT_FLOAT_EQ(log.health, maxHealth - f32(log.blows.size()));
    }
    /// A hero the boss of `state` beats: left with one point and no key pressed, he falls to
    /// the boss's blows, the tally gives the encounter back by itself with the boss fighting
    /// again and the hero whole, and Escape opens the pause menu whose leaving entries take him
    /// out instead.
    template <class B>
    void ExpectATryAgainOrALeaveAfterTheHeroFalls(int32 state, int32 fighting) {
        B* boss = EnterFight<B>(state, fighting);
        ASSERT_NE(boss, nullptr) << m_log.Text();
        Player* hero = Hero();
        ASSERT_NE(hero, nullptr);
        const f32 full = hero->GetCombat().GetMaxHealth();
        hero->GetCombat().SetHealth(1.0f);
        bool tally = false;
        for (int32 i = 0; i < 60 * 60 && !tally; ++i) {
            Frame();
            tally = tbGameFlow::GetState() == int32(GAMESTATE_MENU_DEATHTALLY);
        }
        ASSERT_TRUE(tally) << "the hero never fell";
        for (int32 i = 0; i < 60 * 10 && tbGameFlow::GetState() != state; ++i) Frame();
        ASSERT_EQ(tbGameFlow::GetState(), state);
        boss = nullptr;
        for (int32 i = 0; i < 60 * 10 && !(boss && boss->GetState() == fighting); ++i) {
            if (DialogueManager::GetInstance().IsRunning()) DialogueManager::GetInstance().CloseNow();
            Frame();
            boss = B::s_instance;
        }
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->GetState(), fighting) << "he fights again";
        EXPECT_TRUE(boss->IsIntroSkipped());
        EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), boss->GetCombat().GetMaxHealth());
        hero = Hero();
        ASSERT_NE(hero, nullptr);
        EXPECT_FLOAT_EQ(hero->GetCombat().GetHealth(), full) << "the retry starts whole";
        gkWorld* world = World();
        ASSERT_NE(world, nullptr);
        EXPECT_TRUE(world->IsPauseAllowed());
        Press(SDL_SCANCODE_ESCAPE);
        auto* menu = static_cast<PauseMenu*>(world->GetPauseComponent());
        for (int32 i = 0; i < 120 && menu && menu->GetState() != PauseMenu::kState_Main; ++i) Frame();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetState(), PauseMenu::kState_Main);
    }
    SaveData m_saved;
};

TEST_F(RirirEncounterTest, TheBoomerangBoyTakesAPointForEverySlashThatLandsAndTheRoomsWallsNeverKillHim) {
    RirirBoss* boss = EnterFight<RirirBoss>(GAMESTATE_ENCOUNTER_RIRIR, RirirBoss::kState_Idle);
    ASSERT_NE(boss, nullptr) << m_log.Text();
    EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), RirirBoss::kHealth);
    // His hops after each blow carry him to both walls in this time.
    ExpectFairFight(Fight(boss, 20.0f, true), RirirBoss::kHealth, 4);
}

TEST_F(RirirEncounterTest, TheDarkOneRunningByTakesAPointForEverySlashThatLandsAndTheRoomsWallsNeverKillHim) {
    DarkRirirBoss* boss = EnterFight<DarkRirirBoss>(GAMESTATE_ENCOUNTER_DARK_RIRIR, DarkRirirBoss::kState_Run);
    ASSERT_NE(boss, nullptr) << m_log.Text();
    EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), RirirBossPlan::kHealth);
    // He throws from high in the air, out of a slash's reach, and runs the floor from wall to
    // wall: a player who waits for his runs and slashes as he comes lands blows on him.
    ExpectFairFight(Fight(boss, 30.0f, false), RirirBossPlan::kHealth, 2);
}

TEST_F(RirirEncounterTest, BeatenTheBoyHopsAwayAndAHeroWalkingToTheRoomsEdgeEndsTheEncounter) {
    RirirBoss* boss = EnterFight<RirirBoss>(GAMESTATE_ENCOUNTER_RIRIR, RirirBoss::kState_Idle);
    ASSERT_NE(boss, nullptr) << m_log.Text();
    tbActorWatch watch(boss);
    boss->GetCombat().SetHealth(0.0f);
    boss->GetStateComponent().SetState(RirirBoss::kState_Death, true);
    // From here on only the keys: his lines confirmed, then Right held once he hops away.
    std::vector<int32> path;
    f32 furthest = -100.0f;
    for (int32 i = 0; i < 60 * 60 && tbGameFlow::GetState() == int32(GAMESTATE_ENCOUNTER_RIRIR); ++i) {
        if (IsLineTyped()) {
            ConfirmLine();
            continue;
        }
        m_input.Key(SDL_SCANCODE_RIGHT, watch.Get() && boss->GetState() == RirirBoss::kState_Leave);
        Frame();
        if (watch.Get()) StatePath::Note(path, boss->GetState());
        if (const Player* hero = Hero()) furthest = std::max(furthest, hero->GetPosition().x);
    }
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_TRUE(
        StatePath::InOrder(path, {RirirBoss::kState_Death, RirirBoss::kState_Defeated, RirirBoss::kState_Leave}))
        << StatePath::Text(path);
    EXPECT_NE(tbGameFlow::GetState(), int32(GAMESTATE_ENCOUNTER_RIRIR))
        << "the encounter never ended: the hero got no further than " << furthest;
    EXPECT_NE(tbGameFlow::GetNextState(), int32(GAMESTATE_MENU_DEATHTALLY));
}

TEST_F(RirirEncounterTest, CarriedOffTheDarkOneLeavesTheOpenedRoomAndAHeroWalkingToItsEdgeEndsTheEncounter) {
    constexpr int32 state = GAMESTATE_ENCOUNTER_DARK_RIRIR;
    DarkRirirBoss* boss = EnterFight<DarkRirirBoss>(state, DarkRirirBoss::kState_Run);
    ASSERT_NE(boss, nullptr) << m_log.Text();
    tbActorWatch watch(boss);
    boss->GetCombat().SetHealth(0.0f);
    boss->RequestState(DarkRirirBoss::kState_Death);
    // From here on only the keys: the hesmalin's lines confirmed, then Right held once she has
    // carried him off and the hero has his control back.
    std::vector<int32> path;
    f32 furthest = -100.0f;
    bool carriedOff = false;
    for (int32 i = 0; i < 60 * 60 && tbGameFlow::GetState() == state; ++i) {
        if (IsLineTyped()) {
            ConfirmLine();
            continue;
        }
        if (watch.Get()) {
            StatePath::Note(path, boss->GetState());
            carriedOff = carriedOff || (boss->GetState() == DarkRirirBoss::kState_Leave && boss->GetAnim() &&
                                        !boss->GetAnim()->IsVisible());
        }
        m_input.Key(SDL_SCANCODE_RIGHT, carriedOff);
        Frame();
        if (const Player* hero = Hero()) furthest = std::max(furthest, hero->GetPosition().x);
    }
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_TRUE(StatePath::InOrder(path, {DarkRirirBoss::kState_Death, DarkRirirBoss::kState_Defeated,
                                          DarkRirirBoss::kState_HesmalinReturns, DarkRirirBoss::kState_Leave}))
        << StatePath::Text(path);
    EXPECT_TRUE(carriedOff);
    EXPECT_NE(tbGameFlow::GetState(), state) << "the encounter never ended: the hero got no further than " << furthest;
    EXPECT_NE(tbGameFlow::GetNextState(), int32(GAMESTATE_MENU_DEATHTALLY));
}

TEST_F(RirirEncounterTest, AHeroEitherBossBeatsComesBackToHimAfterTheTallyAndMayLeaveThroughThePause) {
    {
        SCOPED_TRACE("the boomerang boy");
        ExpectATryAgainOrALeaveAfterTheHeroFalls<RirirBoss>(GAMESTATE_ENCOUNTER_RIRIR, RirirBoss::kState_Idle);
    }
    if (HasFatalFailure()) return;
    SCOPED_TRACE("the dark acolyte");
    ExpectATryAgainOrALeaveAfterTheHeroFalls<DarkRirirBoss>(GAMESTATE_ENCOUNTER_DARK_RIRIR, DarkRirirBoss::kState_Run);
}

}  // namespace

}  // namespace RirirEncounterTests
