// Death, respawn and entry of two test heroes in the generated moves level: co-op deaths that
// wait as ghosts and revive beside the partner, pit deaths with and without quick deaths, the
// co-op jump in, the exit actions of the death and hold states, the mask tables and banking.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/ControllerLight.h"
#include "framework/NoRespawnZone.h"
#include "input/tbController.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "text/tbTextComponent.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbSamplePlayer.h"
#include "tbLevelWriter.h"
#include "tbToolFiles.h"
#include "tbTestFrame.h"

namespace PlayerDeathStatesTests {

namespace {

using P = Player;

class PlayerDeathStatesTest : public ::testing::Test {
protected:
    /// The moves level with `count` heroes standing on its floor, 3 units apart.
    void Level(int32 count, bool coop, int32 mode = gkEnv::kMode_Stage) {
        std::string error;
        ASSERT_TRUE(tbToolFiles::Write(m_screen.Folder().File("moves.lvb"), tbSamplePlayer::MovesLevel(), &error))
            << error;
        m_screen.Reset(mode);
        g_sessionManager.SetCoop(coop);
        m_screen.Env().LoadLevel("moves.lvb");
        for (int32 i = 0; i < count; ++i) {
            m_heroes[i] = m_screen.AddHero(i, nullptr, tbVector3(2.0f + 3.0f * f32(i), 2.0f, 0));
            // A stage registers its first hero by itself; the co-op partners join as the factory adds them.
            if (i > 0) m_screen.Env().RegisterPlayer(m_heroes[i], true);
            m_heroes[i]->RequestPlayerState(P::kPlayerState_Fall);
        }
        Frames(60);
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    /// Frames until `hero` is in `state` (at most `limit`); the frames it took, or -1.
    int32 FramesUntil(TestHero* hero, int32 state, int32 limit) {
        for (int32 i = 1; i <= limit; ++i) {
            Frames(1);
            if (hero->GetPlayerState() == state) return i;
        }
        return -1;
    }
    static uint32 Mask(const Player* hero) {
        uint32 category = 0, mask = 0;
        hero->GetBody()->GetCollisionFilter(category, mask);
        return (category << 16) | mask;
    }
    static f32 Gravity(const Player* hero) {
        return static_cast<const tbPhysicsCharacterBox2D*>(hero->GetBody())->m_acceleration.y;
    }
    void PressJump(TestHero* hero) {
        hero->SetScriptedInput(P::kScripted_JumpPressed, true);
        Frames(1);
        hero->SetScriptedInput(P::kScripted_JumpPressed, false);
    }

    PlayerTestScreen m_screen;
    TestHero* m_heroes[3] = {};
};

TEST_F(PlayerDeathStatesTest, ACoopDeathWaitsAsAGhostAndRevivesBesideThePartner) {
    Level(2, true);
    TestHero* first = m_heroes[0];
    TestHero* second = m_heroes[1];
    ASSERT_TRUE(second->IsOnGround());
    first->SetCombatHealth(5.0f);
    const uint64 deaths = g_saveSlot.uDeathCount;

    second->RequestPlayerState(P::kPlayerState_DeathFall);
    Frames(1);
    EXPECT_EQ(second->GetFlags().GetFlagWord(), 0x10003000u);
    EXPECT_FALSE(second->IsActive()) << "a co-op death leaves the active list";
    EXPECT_EQ(m_screen.Env().GetActiveCount(), 1);
    // On ground after 0.15 s it is down; "death" (0.6 s) ends in Dead, which is counted.
    EXPECT_GT(FramesUntil(second, P::kPlayerState_DeathDown, 30), 8);
    const int32 down = FramesUntil(second, P::kPlayerState_Dead, 60);
    EXPECT_NEAR(down, 36, 2);
    EXPECT_EQ(g_saveSlot.uDeathCount, deaths + 1);
    EXPECT_EQ(g_sessionManager.GetPlayerRecord(1).m_deaths, 1);
    EXPECT_TRUE(second->IsDead());
    // Taken off the list, Dead moves on after 0.5 s; DeadWait blinks for 1.0 s and becomes Ghost.
    EXPECT_NEAR(FramesUntil(second, P::kPlayerState_DeadWait, 60), 31, 1);
    EXPECT_NEAR(FramesUntil(second, P::kPlayerState_Ghost, 90), 61, 1);
    Frames(2);
    EXPECT_FALSE(second->GetAnim()->IsVisible()) << "a ghost is not seen";

    // A jump press revives it beside the partner with half the partner's health, truncated.
    PressJump(second);
    EXPECT_EQ(second->GetPlayerState(), P::kPlayerState_Respawn);
    EXPECT_EQ(second->GetCombatHealth(), 2.0f) << "truncate(0.5 x 5)";
    EXPECT_TRUE(second->IsActive());
    EXPECT_NEAR(std::fabs(second->GetPosition().x - first->GetPosition().x), 2.24f, 0.05f);
    EXPECT_EQ(Mask(second), (P::kBodyCategory << 16) | P::kBodyMask);
    EXPECT_GT(FramesUntil(second, P::kPlayerState_Idle, 60), 30) << "after \"introBrandish\"";
    EXPECT_FLOAT_EQ(second->GetInvulnerability(), 0.5f);
    EXPECT_FLOAT_EQ(Gravity(second), P::kGravity);
    EXPECT_EQ(g_saveSlot.uDeathCount, deaths + 1) << "one death, counted once";
}

TEST_F(PlayerDeathStatesTest, ReviveRulesOfThePartner) {
    Level(3, true);
    // A partner at 1 health gives truncate(0.5) = 0.
    m_heroes[0]->SetCombatHealth(1.0f);
    m_heroes[1]->RequestPlayerState(P::kPlayerState_Ghost);
    Frames(2);
    PressJump(m_heroes[1]);
    EXPECT_EQ(m_heroes[1]->GetPlayerState(), P::kPlayerState_Respawn);
    EXPECT_EQ(m_heroes[1]->GetCombatHealth(), 0.0f);

    // Player 2 has no partner to come back beside: it is refused, with one sound per 0.8 s.
    m_heroes[2]->RequestPlayerState(P::kPlayerState_Ghost);
    Frames(2);
    PressJump(m_heroes[2]);
    EXPECT_EQ(m_heroes[2]->GetPlayerState(), P::kPlayerState_Ghost);
    EXPECT_EQ(m_heroes[2]->GetLastSound(), 316);
    Frames(20);
    EXPECT_EQ(m_heroes[2]->GetPlayerState(), P::kPlayerState_Ghost);
}

TEST_F(PlayerDeathStatesTest, PitDeathsAndKillsByScript) {
    const struct {
        const char* what;
        bool quick;
        int32 waitFrames;
        f32 health;
        uint32 pitCount;
        uint64 deathCount;
    } cases[] = {
        {"a plain pit death", false, 51, 0.0f, 1, 1},
        {"a quick pit death keeps health and counts nothing", true, 30, 8.0f, 0, 0},
    };
    for (const auto& c : cases) {
        Level(1, false);
        TestHero* hero = m_heroes[0];
        hero->SetCombatHealth(8.0f);
        hero->SetQuickDeath(c.quick);
        g_saveSlot.uDeathPitCount = 0;
        g_saveSlot.uDeathCount = 0;
        hero->RequestPlayerState(P::kPlayerState_DeathPit);
        Frames(1);
        EXPECT_EQ(Mask(hero), 0u) << c.what;
        EXPECT_NEAR(FramesUntil(hero, P::kPlayerState_Dead, 90), c.waitFrames, 1) << c.what;
        EXPECT_EQ(hero->GetCombatHealth(), c.health) << c.what;
        EXPECT_EQ(g_saveSlot.uDeathPitCount, c.pitCount) << c.what;
        EXPECT_EQ(g_saveSlot.uDeathCount, c.deathCount) << c.what;
        EXPECT_EQ(Mask(hero), 0u) << c.what << ": Dead keeps the pit's open filter";
        EXPECT_EQ(Gravity(hero), 0.0f) << c.what;
        // A single player stays in Dead while the game's death flow runs.
        Frames(90);
        EXPECT_EQ(hero->GetPlayerState(), P::kPlayerState_Dead) << c.what;
        EXPECT_TRUE(hero->IsDeadSettled()) << c.what;
    }

    // A kill by script is not a death the save counts.
    Level(1, false);
    g_saveSlot.uDeathCount = 0;
    m_heroes[0]->Kill();
    EXPECT_EQ(FramesUntil(m_heroes[0], P::kPlayerState_Dead, 120) > 0, true);
    EXPECT_EQ(g_saveSlot.uDeathCount, 0u);
}

TEST_F(PlayerDeathStatesTest, ACountedDeathFadesTheLightFromItsColourTowardBlue) {
    Level(1, false);
    TestHero* hero = m_heroes[0];
    tbController* controller = hero->GetController();
    ASSERT_NE(controller, nullptr);
    const int32 slot = int32(controller->GetChannel());
    ControllerLight::SetAllPriorities(ControllerLight::kPriority_Reset);
    // An orange light: red 200, green 100, no blue.
    ControllerLight::SetDefaultColor(ControllerLight::MakeColor(200, 100, 0), false);
    hero->RequestPlayerState(P::kPlayerState_DeathFall);
    Frames(1);
    // Half way through the one-second fade: red and green halved, blue half way up.
    Frames(29);
    const uint32 c = ControllerLight::GetColor(slot);
    EXPECT_NEAR(f32(c & 0xFFu), 100.0f, 4.0f) << std::hex << c;
    EXPECT_NEAR(f32((c >> 8) & 0xFFu), 50.0f, 3.0f) << std::hex << c;
    EXPECT_NEAR(f32((c >> 16) & 0xFFu), 127.0f, 6.0f) << std::hex << c;
    EXPECT_EQ(c >> 24, 0xFFu);
    // At the end, pure blue.
    Frames(40);
    EXPECT_EQ(ControllerLight::GetColor(slot), ControllerLight::MakeColor(0, 0, 255))
        << std::hex << ControllerLight::GetColor(slot);
}

TEST_F(PlayerDeathStatesTest, GroundInANoRespawnZoneIsNeverSafeGround) {
    Level(1, false);
    TestHero* hero = m_heroes[0];
    ASSERT_TRUE(hero->IsOnGround());
    const tbVector3 away(-50.0f, 10.0f, 0.0f);
    for (bool zoned : {false, true}) {
        std::unique_ptr<NoRespawnZone> zone;
        if (zoned) zone = std::make_unique<NoRespawnZone>(nullptr, nullptr, hero->GetPosition(), tbVector3(40, 40, 0));
        hero->SetRespawnPoint(away);
        Frames(2);
        EXPECT_EQ(hero->GetLastGroundPosition(), hero->GetPosition()) << zoned;
        EXPECT_EQ(hero->GetLastSafeGroundPosition() == away, zoned) << zoned;
    }
}

TEST_F(PlayerDeathStatesTest, PlayerOnesJumpInEndsWithPlayerZeros) {
    Level(2, true);
    for (TestHero* hero : {m_heroes[0], m_heroes[1]}) {
        hero->RequestPlayerState(P::kPlayerState_EnterOffscreen);
        hero->SetRespawnPoint(hero->GetPosition());
    }
    Frames(2);
    EXPECT_FALSE(m_heroes[0]->GetAnim()->IsVisible()) << "waiting outside the view";
    const tbVector3 target = m_heroes[1]->GetLastGroundPosition();
    // Player 0 waits 2.1 s, player 1 0.2 s longer.
    const int32 first = FramesUntil(m_heroes[0], P::kPlayerState_EnterJumpIn, 200);
    EXPECT_NEAR(first, 124, 2);
    EXPECT_NEAR(FramesUntil(m_heroes[1], P::kPlayerState_EnterJumpIn, 30), 12, 2);
    // Player 0's "introJumpIn" (0.9 s) ends; player 1 lands with it in mid-arc.
    int32 frames = 0;
    while (m_heroes[0]->GetPlayerState() == P::kPlayerState_EnterJumpIn && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(m_heroes[0]->GetPlayerState(), P::kPlayerState_Idle);
    EXPECT_NEAR(m_heroes[0]->GetPosition().x, 2.0f, 0.1f) << "player 0 ends its arc where it was placed";
    const f32 midArc = m_heroes[1]->GetTimeInState();
    EXPECT_LT(midArc, 0.9f) << "player 1 had not finished its own jump";
    const f32 arcX = m_heroes[1]->GetPosition().x;
    Frames(1);
    EXPECT_NE(m_heroes[1]->GetPlayerState(), P::kPlayerState_EnterJumpIn);
    EXPECT_EQ(m_heroes[1]->GetState().GetPreviousState(), P::kPlayerState_Idle) << "through Idle into its fall";
    EXPECT_TRUE(m_heroes[1]->GetAnim()->IsVisible());
    EXPECT_LT(arcX, target.x - 1.0f) << "still on its way along the arc";
    EXPECT_EQ(Mask(m_heroes[1]), (P::kBodyCategory << 16) | P::kBodyMask);
    EXPECT_FLOAT_EQ(Gravity(m_heroes[1]), P::kGravity);
}

TEST_F(PlayerDeathStatesTest, TheEntryWaitsForTheSceneAndForAnEventsIntroPlayer) {
    const uint32 campaign = g_saveSlot.uPlayerType;
    // Held in the alchemist campaign: the clock stays at 0 until the screen lets the heroes in.
    Level(1, false);
    TestHero* hero = m_heroes[0];
    g_saveSlot.uPlayerType = kPlayerType_Devove;
    m_screen.Env().SetPlayerEntryHeld(true);
    hero->RequestPlayerState(P::kPlayerState_EnterOffscreen);
    Frames(200);
    EXPECT_EQ(hero->GetPlayerState(), P::kPlayerState_EnterOffscreen);
    EXPECT_EQ(hero->GetTimeInState(), 0.0f);
    m_screen.Env().SetPlayerEntryHeld(false);
    EXPECT_NEAR(FramesUntil(hero, P::kPlayerState_EnterJumpIn, 200), 127, 2) << "then the full 2.1 s";
    // The hold is the alchemist campaign's only.
    g_saveSlot.uPlayerType = 0;
    m_screen.Env().SetPlayerEntryHeld(true);
    hero->RequestPlayerState(P::kPlayerState_EnterOffscreen);
    EXPECT_NEAR(FramesUntil(hero, P::kPlayerState_EnterJumpIn, 200), 127, 2);
    m_screen.Env().SetPlayerEntryHeld(false);

    // An event level that holds an "IntroPlayer" lets the heroes in after 0.3 s; a stage does not.
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", tbSamplePlayer::kMovesSolid, 0x2, {{-400, 0, 1400, 40, 0, 0}}});
    tbLevelWriter::SpawnPoint intro;
    intro.name = "IntroPlayer";
    intro.x = 400.0f;
    intro.y = -20.0f;
    w.AddSpawnPoint(intro);
    std::string error;
    ASSERT_TRUE(tbToolFiles::Write(m_screen.Folder().File("intro.lvb"), w.Build(), &error)) << error;
    for (const int32 mode : {int32(gkEnv::kMode_Event), int32(gkEnv::kMode_Stage)}) {
        m_screen.Reset(mode);
        m_screen.Env().LoadLevel("intro.lvb");
        hero = m_screen.AddHero(0, nullptr, tbVector3(2.0f, 2.0f, 0));
        hero->RequestPlayerState(P::kPlayerState_EnterOffscreen);
        Frames(1);
        EXPECT_NEAR(FramesUntil(hero, P::kPlayerState_EnterJumpIn, 200), mode == gkEnv::kMode_Event ? 18 : 126, 2)
            << mode;
    }
    g_saveSlot.uPlayerType = campaign;
}

TEST_F(PlayerDeathStatesTest, AnEventLevelStandsTheHeroInPlaceUnlessItPlacesAnIntroPlayer) {
    // The same floor with and without an "IntroPlayer" object: only the level without it starts
    // the hero in place; the other brings him in from the corner.
    std::string error;
    for (const bool withIntro : {false, true}) {
        tbLevelWriter w;
        w.AddCollisionLayer({"ground", tbSamplePlayer::kMovesSolid, 0x2, {{-400, 0, 1400, 40, 0, 0}}});
        tbLevelWriter::SpawnPoint marker;
        marker.name = withIntro ? "IntroPlayer" : "Lamp";
        marker.x = 400.0f;
        marker.y = -20.0f;
        w.AddSpawnPoint(marker);
        ASSERT_TRUE(tbToolFiles::Write(m_screen.Folder().File("event.lvb"), w.Build(), &error)) << error;
        m_screen.Reset(gkEnv::kMode_Event);
        m_screen.Env().LoadLevel("event.lvb");
        TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(2.0f, 2.0f, 0));
        EXPECT_EQ(hero->levelEntryState, withIntro ? P::kPlayerState_EnterOffscreen : P::kPlayerState_Spawn)
            << withIntro;
    }
}

TEST_F(PlayerDeathStatesTest, AnUpwardScreenWrapShowsItsStreaksAndHoldsThePlayer) {
    Level(1, false);
    TestHero* hero = m_heroes[0];
    struct Case {
        const char* what;
        tbVector3 offset;
        int32 battleWord;
        bool shown;
    } cases[] = {
        {"carried up from the bottom", tbVector3(0.0f, 12.0f, 0.0f), 0, true},
        {"carried down", tbVector3(0.0f, -12.0f, 0.0f), 0, false},
        {"carried sideways", tbVector3(20.0f, 0.0f, 0.0f), 0, false},
        {"a versus fighter", tbVector3(0.0f, 12.0f, 0.0f), 1, false},
    };
    for (const Case& c : cases) {
        Frames(30);
        hero->SetBattleWord(c.battleWord);
        static_cast<tbPhysicsCharacterBox2D*>(hero->GetBody())->SetVelocity(tbVector3(3.0f, 4.0f, 0.0f));
        const uint32 effects = AnimEffect::GetCreatedCount();
        hero->OnWrapped(c.offset);
        EXPECT_EQ(AnimEffect::GetCreatedCount() - effects, c.shown ? 2u : 0u) << c.what;
        EXPECT_EQ(hero->GetHitStopTime(), c.shown ? 0.25f : 0.0f) << c.what;
        if (c.shown) {
            EXPECT_EQ(hero->GetBodyVelocity().y, 0.0f) << c.what;
        }
        hero->SetBattleWord(0);
    }
}

TEST_F(PlayerDeathStatesTest, AVersusDropFallsInProtectedThenGivesBackControl) {
    Level(1, false);
    TestHero* hero = m_heroes[0];
    const tbVector3 landing(8.0f, 0.6f, 0.0f);
    hero->SetRespawnPoint(landing);
    const f32 rest = hero->GetAnim()->GetOffset().y;
    // The drop starts where its respawn point was set, before the standing hero records another.
    hero->GetState().SetState(P::kPlayerState_BattleDrop);
    hero->GetState().Update(0.0f);
    EXPECT_NEAR(hero->GetPosition().x, landing.x, 0.01f) << "placed at its respawn point";
    Frames(1);
    EXPECT_FLOAT_EQ(Gravity(hero), 0.0f);
    Frames(29);
    EXPECT_TRUE(hero->GetAnim()->IsVisible());
    EXPECT_NEAR(hero->GetAnim()->GetOffset().y - rest, 1.75f, 0.1f) << "half way down from 3.5 above its rest";
    EXPECT_FLOAT_EQ(hero->GetInvulnerableBlink(), 1.0f);
    Frames(40);
    EXPECT_NEAR(hero->GetAnim()->GetOffset().y, rest, 0.01f) << "landed on its rest height";
    EXPECT_TRUE(hero->GetAnim()->IsPlaying("idle"));
    EXPECT_EQ(hero->GetPlayerState(), P::kPlayerState_BattleDrop) << "still held";
    EXPECT_NEAR(FramesUntil(hero, P::kPlayerState_Idle, 400), 7 * 60 - 70, 3) << "control after 7 s";
    EXPECT_NEAR(hero->GetAnim()->GetOffset().y, rest, 0.01f);
    EXPECT_FLOAT_EQ(hero->GetInvulnerableBlink(), 1.5f);
    EXPECT_FLOAT_EQ(Gravity(hero), P::kGravity);
}

TEST_F(PlayerDeathStatesTest, ExitActionsRestoreWhatTheStateChanged) {
    Level(1, false);
    TestHero* hero = m_heroes[0];
    // Leaving the pit for Dead keeps its filter and gravity; leaving it for anything else restores them.
    hero->RequestPlayerState(P::kPlayerState_DeathPit);
    Frames(1);
    hero->GetState().SetState(P::kPlayerState_Idle);
    Frames(1);
    EXPECT_EQ(Mask(hero), (P::kBodyCategory << 16) | P::kBodyMask);
    EXPECT_FLOAT_EQ(Gravity(hero), P::kGravity);
    EXPECT_TRUE(hero->IsActive());

    // Leaving Hurt for Stagger keeps the run speed in the body; leaving it for Idle stops it.
    for (const int32 next : {int32(P::kPlayerState_Stagger), int32(P::kPlayerState_Idle)}) {
        hero->Enter(P::kPlayerState_Hurt);
        Frames(1);
        hero->GetBody()->SetLinearVelocity(tbVector3(5.0f, 0.0f, 0.0f));
        static_cast<tbPhysicsCharacterBox2D*>(hero->GetBody())->SetVelocity(tbVector3(5.0f, 0.0f, 0.0f));
        hero->GetState().SetState(next);
        hero->GetState().Update(0.0f);
        EXPECT_EQ(hero->GetBodyVelocity().x != 0.0f, next == P::kPlayerState_Stagger) << next;
    }

    // Suspend enters at once; leaving lets the player fall at 10.
    hero->Suspend(true);
    EXPECT_EQ(hero->GetPlayerState(), P::kPlayerState_Suspended);
    EXPECT_EQ(Mask(hero), 0u) << "no collision while held out of play";
    hero->GetState().SetState(P::kPlayerState_Fall);
    hero->GetState().Update(0.0f);
    EXPECT_FLOAT_EQ(hero->GetBodyVelocity().y, -10.0f);
    EXPECT_EQ(Mask(hero), (P::kBodyCategory << 16) | P::kBodyMask);

    // A stun the hit test refuses leaves the state; the condition bits are cleared all the same.
    hero->RequestPlayerState(P::kPlayerState_Idle);
    Frames(1);
    hero->SetInvulnerableBlink(1.0f);
    hero->GetFlags().SetFlags(0x1u);
    hero->StartStunned(true);
    Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), P::kPlayerState_Idle);
    EXPECT_FALSE(hero->GetFlags().HasAnyFlag(0x80000C7Fu));
    hero->SetInvulnerableBlink(0.0f);
    hero->StartStunned(false);
    Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), P::kPlayerState_Stunned);
}

TEST_F(PlayerDeathStatesTest, FlipDoorsPullOnlyThePartnerOfPlayersZeroAndOne) {
    Level(3, true);
    const tbVector3 door(20.0f, 0.0f, 0.0f);
    m_heroes[2]->EnterFlipDoor(door);
    EXPECT_EQ(m_heroes[2]->GetPlayerState(), P::kPlayerState_DoorWait) << "entered in the same frame";
    EXPECT_EQ(m_heroes[1]->GetPlayerState(), P::kPlayerState_Idle) << "player 2 has no partner";
    EXPECT_EQ(m_heroes[0]->GetPlayerState(), P::kPlayerState_Idle);
    m_heroes[0]->EnterFlipDoor(door);
    EXPECT_EQ(m_heroes[1]->GetPlayerState(), P::kPlayerState_DoorFollow);
    EXPECT_FLOAT_EQ(m_heroes[1]->GetScriptTarget().x, 20.0f);
    EXPECT_FLOAT_EQ(m_heroes[1]->GetScriptFrom().x, m_heroes[0]->GetPosition().x);
}

TEST_F(PlayerDeathStatesTest, TheCoopTagIsSteadyThenBlinksUntilHidden) {
    Level(1, true);
    TestHero* hero = m_heroes[0];
    hero->ShowCoopTag(2.5f);
    std::string seen;
    for (int32 i = 0; i < 160; ++i) {
        Frames(1);
        seen += hero->GetNameTag()->IsVisible() ? '#' : '.';
        EXPECT_EQ(hero->GetNameTag()->IsVisible(), hero->GetCoopArrow()->IsVisible()) << i;
    }
    // 0.5 s steady, then 0.2 s shown and 0.2 s hidden in turn, hidden for good after 2.5 s.
    EXPECT_EQ(seen.substr(0, 30), std::string(30, '#')) << seen;
    EXPECT_EQ(seen.substr(31, 10), std::string(10, '#')) << seen;
    EXPECT_EQ(seen.substr(43, 10), std::string(10, '.')) << seen;
    EXPECT_EQ(seen.substr(152), std::string(8, '.')) << seen;
    EXPECT_EQ(hero->GetCoopDelay() <= 0.0f, true);
}

TEST_F(PlayerDeathStatesTest, ARoomTransitionRestsTheBodyUntilItsEnd) {
    Level(1, false);
    TestHero* hero = m_heroes[0];
    hero->RequestPlayerState(P::kPlayerState_Carried);
    Frames(1);
    hero->SetPosition(tbVector3(20, 12, 0), true);
    hero->GetBody()->SetPosition(tbVector3(20, 12, 0));
    static_cast<tbPhysicsCharacterBox2D*>(hero->GetBody())->SetVelocity(tbVector3(3, -5, 0));
    hero->BeginRoomTransition(false, 0, nullptr);
    EXPECT_EQ(Gravity(hero), 0.0f);
    EXPECT_EQ(hero->GetBodyVelocity().y, 0.0f);
    hero->MoveBetweenPoints(kFrame, false, tbVector3(20, 12, 0), tbVector3(30, 12, 0), 1.0f);
    hero->EndRoomTransition(false);
    EXPECT_FLOAT_EQ(hero->GetBodyVelocity().x, 3.0f);
    EXPECT_FLOAT_EQ(hero->GetBodyVelocity().y, -5.0f);
    EXPECT_FLOAT_EQ(Gravity(hero), P::kGravity);
    EXPECT_FLOAT_EQ(hero->GetLastGroundPosition().x, 30.0f) << "the new room's entry is its ground record";
    Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), P::kPlayerState_Fall) << "a carried player falls once across";
}

TEST_F(PlayerDeathStatesTest, AFollowerCrossesARoomHiddenAndComesBackInTheLeadsState) {
    Level(2, true);
    TestHero* follower = m_heroes[1];
    follower->BeginRoomTransition(true, P::kPlayerState_Run, nullptr);
    EXPECT_EQ(follower->GetPlayerState(), P::kPlayerState_WaitHidden) << "at once, while the screen holds its actors";
    EXPECT_FALSE(follower->GetAnim()->IsVisible());
    follower->EndRoomTransition(true);
    EXPECT_NEAR(FramesUntil(follower, P::kPlayerState_Run, 30), 3, 1) << "three frames after the scroll";
    EXPECT_TRUE(follower->GetAnim()->IsVisible());

    // The lead keeps its state.
    m_heroes[0]->BeginRoomTransition(false, 0, nullptr);
    EXPECT_NE(m_heroes[0]->GetPlayerState(), P::kPlayerState_WaitHidden);
    m_heroes[0]->EndRoomTransition(false);
}

TEST_F(PlayerDeathStatesTest, AttackAndTeamMasksByMode) {
    const struct {
        const char* what;
        int32 mode;
        int32 battle, team, index;
        uint32 attack, defence;
    } cases[] = {
        {"a stage hero", gkEnv::kMode_Stage, 0, 0, 0, 0u, 1u},
        {"versus player 3 of team 3", gkEnv::kMode_Battle, 1, 3, 3, 31168u, 513u},
        {"versus team 7", gkEnv::kMode_Battle, 1, 7, 0, 15296u, 16385u},
        {"versus team 0", gkEnv::kMode_Battle, 1, 0, 5, 31616u, 65u},
        {"battleground player 1", gkEnv::kMode_PassBy, 0, 0, 1, 31552u, 128u},
        {"challenge player 2", gkEnv::kMode_Challenge, 0, 0, 2, 31424u, 257u},
        {"challenge player 5 (beyond the table)", gkEnv::kMode_Challenge, 0, 0, 5, 27584u, 1u},
    };
    for (const auto& c : cases) {
        m_screen.Reset(c.mode);
        TestHero* hero = m_screen.AddHero(c.index);
        hero->SetBattleWord(c.battle);
        hero->SetTeam(c.team);
        hero->ResetAttackMask();
        hero->ResetTeamMask();
        EXPECT_EQ(hero->GetAttackMask(), c.attack) << c.what;
        EXPECT_EQ(hero->GetTeamMask(), c.defence) << c.what;
    }
}

TEST_F(PlayerDeathStatesTest, LevelMoneyIsBankedByItsOwner) {
    const struct {
        const char* what;
        bool coop;
        int32 owner;
        int32 money;
    } cases[] = {
        {"single player", false, 1, 150},
        {"co-op, the record is player 0's", true, 0, 150},
        {"co-op, the record is player 1's", true, 1, 100},
    };
    for (const auto& c : cases) {
        Level(1, c.coop);
        g_saveSlot.fPlayTime = 12.5;
        m_heroes[0]->SetMoney(100, false);
        g_sessionManager.GetCarriedMoney() = CarriedMoneyRecord{50, c.owner};
        m_heroes[0]->BankLevelMoney();
        EXPECT_EQ(m_heroes[0]->GetMoney(), c.money) << c.what;
        EXPECT_EQ(g_saveSlot.uPlayerMoney, uint32(c.money)) << c.what;
        EXPECT_EQ(g_sessionManager.GetFinalScore(), c.money) << c.what;
        EXPECT_DOUBLE_EQ(g_sessionManager.GetFinalPlayTime(), 12.5) << c.what;
    }
}

}  // namespace

}  // namespace PlayerDeathStatesTests
