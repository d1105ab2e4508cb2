// The player's movement, states and reactions: frame traces of the test hero in a generated
// level driven by scripted buttons, the hurt reaction table, the resources and the death loss.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "combat/CombatShape.h"
#include "core/tbHash.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/NumberEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "input/tbControllerActRecorder.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "objects/SpinPad.h"
#include "tbSamplePrizeObjects.h"
#include "pickups/MoneyBagPickup.h"
#include "player/JoltSource.h"
#include "player/OxygenBubble.h"
#include "player/OxygenBubbleComponent.h"
#include "player/PhasedAttacker.h"
#include "scene/tbSpawnPoint.h"
#include "tbLevelWriter.h"
#include "tbRootChildren.h"
#include "tbSamplePlayer.h"
#include "tbToolFiles.h"
#include "tbTestFrame.h"

namespace PlayerMovementTests {

namespace {

class PlayerMovementTest : public ::testing::Test {
protected:
    /// The test hero dropped onto the moves level at `x` and settled there.
    TestHero* Level(f32 x = 2.0f, int32 settleFrames = 90) {
        std::string error;
        EXPECT_TRUE(tbToolFiles::Write(m_screen.Folder().File("moves.lvb"), tbSamplePlayer::MovesLevel(), &error))
            << error;
        m_screen.Reset(gkEnv::kMode_Stage);
        m_screen.Env().LoadLevel("moves.lvb");
        TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(x, 4.0f, 0));
        // A request runs the state's entry (a forced state would skip it).
        hero->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(settleFrames);
        return hero;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    /// Frames until the hero is in `state` (at most `limit`); the frames it took, or -1.
    int32 FramesUntil(TestHero* hero, int32 state, int32 limit) {
        for (int32 i = 1; i <= limit; ++i) {
            Frames(1);
            if (hero->GetPlayerState() == state) return i;
        }
        return -1;
    }
    /// A spawn point that outlives the screen's actors.
    tbSpawnPoint* Point(const tbVector3& at, int32 type) {
        m_points.push_back(std::make_unique<tbSpawnPoint>());
        m_points.back()->Init(&m_screen.Env(), tbSpawnPointDef(type).At(at).Name(tbHash::HashString("stub")));
        return m_points.back().get();
    }
    std::vector<std::unique_ptr<tbSpawnPoint>> m_points;
    PlayerTestScreen m_screen;
};

TEST_F(PlayerMovementTest, TheHeroLandsRunsSkidsAndJumps) {
    TestHero* hero = Level();
    ASSERT_NE(hero->GetBody(), nullptr);
    EXPECT_TRUE(hero->IsOnGround());
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle) << "a fall lands in Idle with nothing held";
    EXPECT_EQ(hero->GetFlags().GetFlagWord(), 0x2400CDDu) << "Idle's capability word";

    // Holding right starts a run with "inchOut" and accelerates to the top speed.
    const f32 x0 = hero->GetPosition().x;
    hero->SetScriptedInput(Player::kScripted_RightHeld, true);
    Frames(60);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Run);
    EXPECT_NEAR(hero->GetHorizontalSpeed(), hero->GetMovement().maxRunSpeed, 1e-3f);
    EXPECT_GT(hero->GetPosition().x, x0 + 3.0f);
    EXPECT_TRUE(hero->IsFacingRight());

    // Pressing against a run at full speed skids, then runs the other way.
    hero->SetScriptedInput(Player::kScripted_RightHeld, false);
    hero->SetScriptedInput(Player::kScripted_LeftHeld, true);
    Frames(2);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Skid);
    Frames(30);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Run);
    EXPECT_LT(hero->GetHorizontalSpeed(), 0.0f);
    EXPECT_FALSE(hero->IsFacingRight());

    // Letting go stops the run once the speed has run out.
    hero->SetScriptedInput(Player::kScripted_LeftHeld, false);
    Frames(30);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);

    // A jump rises, falls and lands.
    const f32 y0 = hero->GetPosition().y;
    hero->SetScriptedInput(Player::kScripted_JumpPressed, true);
    Frames(2);
    hero->SetScriptedInput(Player::kScripted_JumpPressed, false);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Jump);
    Frames(10);
    EXPECT_GT(hero->GetPosition().y, y0 + 1.0f);
    Frames(90);
    EXPECT_TRUE(hero->IsOnGround());
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    EXPECT_NEAR(hero->GetPosition().y, y0, 0.05f);
}

TEST_F(PlayerMovementTest, ATapJumpsLowerThanAHeldJump) {
    f32 peaks[2] = {};
    for (int32 held = 0; held < 2; ++held) {
        TestHero* hero = Level();
        const f32 y0 = hero->GetPosition().y;
        hero->SetScriptedInput(Player::kScripted_JumpPressed, true);
        Frames(1);
        if (!held) hero->SetScriptedInput(Player::kScripted_JumpPressed, false);
        for (int32 i = 0; i < 60; ++i) {
            Frames(1);
            peaks[held] = std::max(peaks[held], hero->GetPosition().y - y0);
        }
        hero->SetScriptedInput(Player::kScripted_JumpPressed, false);
    }
    EXPECT_GT(peaks[1], peaks[0] + 0.5f) << "tap " << peaks[0] << ", held " << peaks[1];
}

TEST_F(PlayerMovementTest, SpikesKillOrHurtAndAPitKills) {
    for (const bool kill : {true, false}) {
        TestHero* hero = Level(f32(tbSamplePlayer::kMovesSpikesX) - 3.0f);
        hero->SetSpikesKill(kill);
        hero->SetScriptedInput(Player::kScripted_RightHeld, true);
        int32 seen = -1;
        for (int32 i = 0; i < 120 && seen < 0; ++i) {
            Frames(1);
            const int32 s = hero->GetPlayerState();
            if (s == Player::kPlayerState_DeathLaunched || s == Player::kPlayerState_SpikeHit) seen = s;
        }
        EXPECT_EQ(seen, kill ? Player::kPlayerState_DeathLaunched : Player::kPlayerState_SpikeHit) << kill;
        if (!kill) {
            EXPECT_LE(hero->GetCombatHealth(), hero->GetMaxHealth() - 8.0f + 0.001f) << "the spike damage";
        }
    }
    // Walking off the ledge drops the hero onto the death zone.
    TestHero* hero = Level(tbSamplePlayer::kMovesLedgeX + 10.0f, 0);
    EXPECT_GT(FramesUntil(hero, Player::kPlayerState_DeathPit, 240), 0)
        << hero->GetPosition().y << " state " << hero->GetPlayerState() << " flags "
        << hero->GetBody()->GetContactFlags() << " ground " << hero->GetBody()->GetGroundCategories();
    EXPECT_EQ(hero->GetDeathCount(), 1);
    EXPECT_EQ(hero->GetCombatHealth(), 0.0f);
}

TEST_F(PlayerMovementTest, WithFallOutRecoveryAPitOrTheViewsBottomPutsTheHeroBackRising) {
    // Off the ledge onto the death zone: put back above the view's bottom instead of dying.
    TestHero* hero = Level(tbSamplePlayer::kMovesLedgeX + 10.0f, 0);
    hero->SetFallOutRecovery(true);
    bool putBack = false;
    for (int32 i = 0; i < 240; ++i) {
        const f32 before = hero->GetBodyVelocity().y;
        Frames(1);
        ASSERT_NE(hero->GetPlayerState(), Player::kPlayerState_DeathPit) << i;
        putBack = putBack || (before < 0.0f && hero->GetBodyVelocity().y > 20.0f);
    }
    EXPECT_TRUE(putBack);
    EXPECT_EQ(hero->GetDeathCount(), 0);

    // Below the view with no pit under him: the same, by his own update.
    hero->SetFallOutRecovery(true);
    tbShape view;
    m_screen.Env().GetGameCamera()->GetViewBounds(view);
    hero->SetPosition(tbVector3(hero->GetPosition().x, view.GetMin().y - 3.0f, 0.0f), false);
    Frames(1);
    EXPECT_GT(hero->GetPosition().y, view.GetMin().y);
    EXPECT_GT(hero->GetBodyVelocity().y, 0.0f);

    // Switched off, the pit kills as before.
    hero->SetFallOutRecovery(false);
    EXPECT_GT(FramesUntil(hero, Player::kPlayerState_DeathPit, 240), 0);
}

TEST_F(PlayerMovementTest, AJumpJustAfterTheLedgeIsStillAGroundJump) {
    // A hero with one air jump: pressed within the coyote time the jump off the ledge keeps it.
    const struct {
        int32 delay;
        int32 airJumps;
    } cases[] = {{1, 0}, {12, 1}};
    for (const auto& c : cases) {
        TestHero* hero = Level(tbSamplePlayer::kMovesLedgeX - 3.0f);
        PlayerMovement move = hero->GetMovement();
        move.airJumps = 1.0f;
        hero->SetMovement(move);
        hero->SetScriptedInput(Player::kScripted_RightHeld, true);
        ASSERT_GT(FramesUntil(hero, Player::kPlayerState_Fall, 120), 0) << "walked off the ledge";
        Frames(c.delay - 1);
        hero->SetScriptedInput(Player::kScripted_JumpPressed, true);
        Frames(1);
        hero->SetScriptedInput(Player::kScripted_JumpPressed, false);
        Frames(1);
        EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Jump) << c.delay;
        EXPECT_EQ(hero->GetAirJumpCount(), c.airJumps) << c.delay;
    }
}

TEST_F(PlayerMovementTest, PressingAgainstARunSkidsFromTwoOnly) {
    const struct {
        f32 speed;
        int32 state;
    } cases[] = {{-2.0f, Player::kPlayerState_Skid}, {-1.99f, Player::kPlayerState_Run}};
    for (const auto& c : cases) {
        TestHero* hero = Level();
        hero->RequestPlayerState(Player::kPlayerState_Run);
        Frames(1);
        hero->FaceLeft();
        hero->SetHorizontalSpeed(c.speed);
        hero->SetScriptedInput(Player::kScripted_RightHeld, true);
        Frames(2);
        EXPECT_EQ(hero->GetPlayerState(), c.state) << c.speed;
        if (c.state == Player::kPlayerState_Run) {
            EXPECT_TRUE(hero->IsFacingRight()) << "a slow run only turns";
        }
    }
}

TEST_F(PlayerMovementTest, ARunReleasedAtOnceKeepsGoingForItsGrace) {
    TestHero* hero = Level();
    hero->SetScriptedInput(Player::kScripted_RightHeld, true);
    Frames(2);
    ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_Run);
    hero->SetScriptedInput(Player::kScripted_RightHeld, false);
    const f32 speed = hero->GetHorizontalSpeed();
    Frames(1);  // three frames into the run
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Run);
    EXPECT_EQ(hero->GetHorizontalSpeed(), speed) << "no braking inside the first 1/15 s";
    EXPECT_GT(FramesUntil(hero, Player::kPlayerState_Idle, 30), 0);
}

TEST_F(PlayerMovementTest, LandingSpeedFollowsTheHeldDirection) {
    const struct {
        int32 button;
        int32 state;
        f32 speed;
    } cases[] = {{Player::kScripted_RightHeld, Player::kPlayerState_Run, 9.75f},
                 {Player::kScripted_LeftHeld, Player::kPlayerState_Run, -9.75f},
                 {-1, Player::kPlayerState_Idle, 0.0f}};
    for (const auto& c : cases) {
        TestHero* hero = Level(2.0f, 1);
        if (c.button >= 0) hero->SetScriptedInput(c.button, true);
        int32 landed = -1;
        for (int32 i = 0; i < 120 && landed < 0; ++i) {
            Frames(1);
            if (hero->IsOnGround()) landed = hero->GetState().GetPendingState();
        }
        Frames(1);
        EXPECT_EQ(hero->GetPlayerState(), c.state) << c.button;
        if (c.button >= 0) {
            EXPECT_NEAR(hero->GetHorizontalSpeed(), c.speed, 0.5f) << c.button;
        }
    }
}

TEST_F(PlayerMovementTest, IceKeepsTheHeroSlidingAfterARun) {
    f32 slid[2] = {};
    const f32 starts[] = {-30.0f, f32(tbSamplePlayer::kMovesIceX) + 5.0f};
    for (int32 ice = 0; ice < 2; ++ice) {
        TestHero* hero = Level(starts[ice]);
        hero->SetScriptedInput(Player::kScripted_RightHeld, true);
        Frames(40);
        hero->SetScriptedInput(Player::kScripted_RightHeld, false);
        const f32 x = hero->GetPosition().x;
        Frames(60);
        slid[ice] = hero->GetPosition().x - x;
    }
    EXPECT_GT(slid[1], slid[0] + 1.0f) << "plain " << slid[0] << ", ice " << slid[1];
}

TEST_F(PlayerMovementTest, WaterCapsTheFall) {
    TestHero* hero = Level(f32(tbSamplePlayer::kMovesWaterX) + 10.0f, 0);
    hero->SetPosition(tbVector3(f32(tbSamplePlayer::kMovesWaterX) + 10.0f, 60.0f, 0.0f), true);
    f32 lowest = 0.0f;
    bool wet = false;
    for (int32 i = 0; i < 240 && !hero->IsOnGround(); ++i) {
        Frames(1);
        const f32 vy = hero->GetBodyVelocity().y;
        if (hero->IsInWater()) {
            wet = true;
            lowest = std::min(lowest, vy);
        } else if (!wet) {
            EXPECT_GE(vy, -34.0f - 1e-3f);
        }
    }
    EXPECT_TRUE(wet);
    Frames(2);
    EXPECT_GE(lowest, -10.0f - 1e-3f) << "in water the fall is capped at 10";
    EXPECT_EQ(hero->GetWaterContacts(), 1);
}

TEST_F(PlayerMovementTest, ABouncePadThrowsTheHeroUp) {
    TestHero* hero = Level(f32(tbSamplePlayer::kMovesBounceX) + 2.0f, 0);
    EXPECT_GT(FramesUntil(hero, Player::kPlayerState_SpringJump, 120), 0);
    const f32 y = hero->GetPosition().y;
    Frames(10);
    EXPECT_GT(hero->GetPosition().y, y + 2.0f);
    EXPECT_EQ(hero->GetLastSound(), 325);
}

TEST_F(PlayerMovementTest, AJoltLaunchesASpringJumpOrAFall) {
    TestHero* hero = Level();
    hero->Jolt(40.0f, 0.4f);
    Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_SpringJump);
    Frames(6);
    EXPECT_GT(hero->GetBodyVelocity().y + hero->GetPosition().y, 1.6f);
    EXPECT_GT(FramesUntil(hero, Player::kPlayerState_Idle, 240), 0) << "lands again";
}

TEST_F(PlayerMovementTest, ASpinPadBouncesAndJoltsTheHeroUp) {
    TestHero* hero = Level(-20.0f, 1);
    std::string error;
    ASSERT_TRUE(tbSamplePrizeObjects::WriteBundles(m_screen.Folder().Path(), &error)) << error;
    gkEnv& env = m_screen.Env();
    tbSpawnPoint point;
    point.Init(&env,
               tbSpawnPointDef(SpinPad::kTypeKey).At(tbVector3(-19.2f, 0.0f, 0)).Name(tbHash::HashString("spin_pad")));
    auto* pad = new SpinPad(&env, &point, tbVector3(-19.2f, 0.0f, 0));
    env.AddActor(pad);
    EXPECT_GT(FramesUntil(hero, Player::kPlayerState_SpringJump, 120), 0);
    EXPECT_EQ(hero->GetContactType(), SpinPad::kTypeKey);
    const f32 y = hero->GetPosition().y;
    Frames(1);
    EXPECT_EQ(pad->GetState(), SpinPad::kState_Bounce) << "the landing sinks the pad";
    Frames(10);
    EXPECT_GT(hero->GetPosition().y, y + 1.0f) << "the jolt lifts the hero";
    pad->Destroy();
    Frames(1);
}

TEST_F(PlayerMovementTest, AlternatingPressesMashOutOfAStun) {
    int32 frames[2] = {};
    for (int32 mash = 0; mash < 2; ++mash) {
        TestHero* hero = Level();
        hero->RequestPlayerState(Player::kPlayerState_Stunned);
        Frames(1);
        ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_Stunned);
        int32 i = 0;
        for (; i < 400 && hero->GetPlayerState() != Player::kPlayerState_Idle; ++i) {
            if (mash) {
                // Jump and attack by turns; a repeat of the same press would not count.
                hero->SetScriptedInput(Player::kScripted_JumpPressed, (i & 1) == 0);
                hero->SetScriptedInput(Player::kScripted_AttackPressed, (i & 1) == 1);
            }
            Frames(1);
        }
        frames[mash] = i;
    }
    EXPECT_NEAR(frames[0], 3.25f * 60.0f + 10.0f, 12.0f) << "untouched, the stun lasts 3.25 s after landing";
    EXPECT_LT(frames[1], frames[0] / 2) << "mashing ends it early";
}

TEST_F(PlayerMovementTest, AStandContactDestroyedUnderfootLeavesNothing) {
    TestHero* hero = Level(2.0f, 1);
    gkEnv& env = m_screen.Env();
    auto* plank = new tbActor(&env, nullptr);
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
        env.GetPhysicsWorld(), plank,
        tbBoxBodyDef(tbVector3(2, 0.5f, 0), tbVector3(2, 0.5f, 1)).Filter(0x1, 0xffff).Static());
    plank->AttachPhysicsComponent(body, true);
    env.AddActor(plank);
    hero->SetPosition(tbVector3(2, 4, 0), true);
    Frames(60);
    ASSERT_TRUE(hero->IsOnGround());
    EXPECT_EQ(hero->GetContactEntity(), plank);
    plank->Destroy();
    Frames(1);
    EXPECT_EQ(hero->GetContactEntity(), nullptr) << "the reference let go of the deleted plank";
    Frames(60);
    EXPECT_TRUE(hero->IsOnGround()) << "on the floor below";
    EXPECT_NEAR(hero->GetPosition().y, 1.6f, 0.05f);
}

struct HurtCase {
    const char* what;
    int32 type;
    uint32 flags;
    f32 force;
    tbVector3 dir;
    bool fromPlayer;
    int32 state;
    tbVector3 velocity;
    f32 staggerTime;
};

TEST_F(PlayerMovementTest, TheHurtStateFollowsTheHit) {
    // The hero faces right; its own knock velocity is (-8, 20) backward along the facing.
    const HurtCase cases[] = {
        {"an enemy's plain hit", 0, 0, 10, {1, 0, 0}, false, Player::kPlayerState_Hurt, {-8, 20, 0}, -1.0f},
        {"a launch", 21, 0, 10, {1, 0, 0}, false, Player::kPlayerState_HurtLaunched, {-8, 20, 0}, -1.0f},
        {"a jolt", 22, 0, 10, {1, 0, 0}, false, Player::kPlayerState_HurtJolt, {25, 41.25f, 0}, -1.0f},
        {"a heavy knock", 23, 0, 10, {-1, 0, 0}, false, Player::kPlayerState_Hurt, {-20, 33, 0}, -1.0f},
        {"a burial", 25, 0, 10, {1, 0, 0}, false, Player::kPlayerState_Buried, {-8, 20, 0}, -1.0f},
        {"a slam", 0, 0x40, 30, {1, 0.5f, 0}, false, Player::kPlayerState_HurtSlam, {30, 15, 0}, -1.0f},
        {"a stun", 0, 0x8, 10, {1, 0, 0}, false, Player::kPlayerState_Stunned, {-8, 20, 0}, -1.0f},
        {"a player's light hit", 3, 0, 20, {1, 0, 0}, true, Player::kPlayerState_Stagger, {7, 0, 0}, 0.1333f},
        {"a player's hit of force 35", 3, 0, 35, {1, 0, 0}, true, Player::kPlayerState_Stagger, {7, 20, 0}, -1.0f},
        {"a player's heavy hit", 3, 0, 45, {-1, 0, 0}, true, Player::kPlayerState_Stagger, {-14, 20, 0}, -1.0f},
        {"a player's downward hit", 3, 0, 20, {1, -1, 0}, true, Player::kPlayerState_Stagger, {0, -10, 0}, 0.2f},
        {"a player's excepted type", 2, 0, 20, {1, 0, 0}, true, Player::kPlayerState_Stagger, {0, 15, 0}, 0.3667f},
    };
    for (const HurtCase& c : cases) {
        TestHero* hero = Level();
        AttackDef def;
        def.m_damage = 1.0f;
        def.m_type = c.type;
        def.m_flags = c.flags;
        def.m_force = c.force;
        def.m_knockbackDir = c.dir;
        AttackData attack(def);
        attack.SetPlayerIndex(c.fromPlayer ? 1 : -1);
        hero->OnDamaged(attack);
        EXPECT_NEAR(hero->GetHurtLaunchVelocity().x, c.velocity.x, 1e-3f) << c.what;
        EXPECT_NEAR(hero->GetHurtLaunchVelocity().y, c.velocity.y, 1e-3f) << c.what;
        Frames(1);
        EXPECT_EQ(hero->GetPlayerState(), c.state) << c.what;
        EXPECT_NEAR(hero->GetStaggerTime(), c.staggerTime, 1e-4f) << c.what;
        if (c.state == Player::kPlayerState_Hurt) {
            EXPECT_GT(hero->GetInvulnerableBlink(), 1.9f) << c.what;
        }
    }
    // A hit while the protection time runs only renews the blink.
    TestHero* hero = Level();
    hero->SetProtectTime(1.0f);
    AttackDef def;
    def.m_damage = 1.0f;
    hero->OnDamaged(AttackData(def));
    Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    EXPECT_GT(hero->GetInvulnerableBlink(), 1.9f);
}

TEST_F(PlayerMovementTest, HurtStatesHandControlBack) {
    const auto hit = [](int32 type, f32 force, bool fromPlayer) {
        AttackDef def;
        def.m_damage = 1.0f;
        def.m_type = type;
        def.m_force = force;
        def.m_knockbackDir = tbVector3(1, 0, 0);
        AttackData attack(def);
        attack.SetPlayerIndex(fromPlayer ? 1 : -1);
        return attack;
    };
    // An enemy's hit: knocked back and blinking, no second hit lands, then Idle again.
    TestHero* hero = Level();
    const AttackData plain = hit(0, 10, false);
    hero->OnDamaged(plain);
    Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Hurt);
    EXPECT_GT(hero->GetBodyVelocity().y, 0.0f) << "thrown up by the knock velocity";
    EXPECT_EQ(hero->GetLastSound(), 306);
    Frames(5);
    EXPECT_EQ(hero->GetHitFlags(hit(0, 10, false)), 0u) << "the blink protects";
    EXPECT_GT(FramesUntil(hero, Player::kPlayerState_Idle, 120), 0);

    // A player's light hit staggers in the half-speed run pose.
    hero = Level();
    hero->OnDamaged(hit(3, 20, true));
    Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Stagger);
    EXPECT_EQ(hero->GetLastAnimHash(), tbHash::HashString("runLoop"));
    EXPECT_GT(FramesUntil(hero, Player::kPlayerState_Idle, 30), 0) << "a timed stagger ends after its time";

    // A jolt holds the hero still for 0.1 s, then hands it the stored knock and Hurt.
    hero = Level();
    hero->OnDamaged(hit(22, 10, false));
    Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_HurtJolt);
    const tbVector3 at = hero->GetPosition();
    Frames(3);
    EXPECT_NEAR(hero->GetPosition().x, at.x, 1e-4f);
    EXPECT_NEAR(hero->GetPosition().y, at.y, 1e-4f);
    EXPECT_GT(FramesUntil(hero, Player::kPlayerState_Hurt, 6), 0);
    EXPECT_GT(hero->GetBodyVelocity().y, 0.0f);
}

TEST_F(PlayerMovementTest, HitFlagsAndKills) {
    TestHero* hero = Level();
    AttackDef def;
    def.m_damage = 1.0f;
    AttackData attack(def);
    EXPECT_EQ(hero->GetHitFlags(attack), 1u);
    hero->StartHitStop(0.0f);
    EXPECT_EQ(hero->GetHitFlags(attack), 0u) << "no hit lands during a hit stop";
    Frames(30);
    hero->SetInvulnerableBlink(1.0f);
    EXPECT_EQ(hero->GetHitFlags(attack), 0u) << "invulnerable";
    hero->SetInvulnerableBlink(0.0f);
    hero->Kill();
    Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_DeathFall);
    EXPECT_EQ(hero->GetDeathCount(), 1);
}

TEST_F(PlayerMovementTest, ResourcesKeepTheirLimits) {
    TestHero* hero = Level();
    hero->SetMoney(99995, false);
    hero->AddMoney(10);
    EXPECT_EQ(hero->GetMoney(), 99999);
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 99999u) << "written through to the save";
    hero->SpendMoney(100000);
    EXPECT_EQ(hero->GetMoney(), 0);
    hero->SetMaxMagic(250);
    EXPECT_EQ(hero->GetMaxMagic(), 200);
    hero->SetMaxMagic(0);
    EXPECT_EQ(hero->GetMaxMagic(), 30);
    hero->SetMaxMagic(200);
    hero->SetMagic(200);
    EXPECT_EQ(hero->AddMagic(60), 260);
    EXPECT_EQ(hero->GetMagic(), 200) << "the sum is wider than a byte";
    hero->SetMagic(6);
    hero->SpendMagic(10);
    EXPECT_EQ(hero->GetMagic(), 0);
    EXPECT_EQ(hero->GetRelicCostOf(7), 20);
    EXPECT_EQ(hero->GetRelicCostOf(3), 2);
    EXPECT_EQ(hero->GetRelicCostOf(20), 0);
    // The health bonus is replaced, not doubled.
    hero->SetMaxHealth(8);
    hero->SetMaxHealthBonus(4);
    EXPECT_EQ(hero->GetMaxHealth(), 12);
    hero->SetMaxHealthBonus(2);
    EXPECT_EQ(hero->GetMaxHealth(), 10);
    EXPECT_FALSE(hero->AdjustCardCount(150, false, false));
    EXPECT_FALSE(hero->AdjustCardCount(-1, false, false));
    EXPECT_TRUE(hero->AdjustCardCount(3, false, false));
    EXPECT_EQ(g_saveSlot.rCardsCollected[3], 1);
}

TEST_F(PlayerMovementTest, APartnersMoneyIsPlayerZerosAndRelicsCycle) {
    TestHero* first = Level();
    TestHero* second = m_screen.AddHero(1, nullptr, tbVector3(4, 4, 0));
    Frames(2);
    first->SetMoney(100, false);
    second->AddMoney(50);
    EXPECT_EQ(first->GetMoney(), 150) << "forwarded to player 0";
    EXPECT_EQ(second->GetMoney(), 150) << "a partner answers with player 0's money";
    EXPECT_EQ(g_sessionManager.GetPlayerRecord(1).m_money, 50) << "the partner's own statistic";
    second->SpendMoney(30);
    EXPECT_EQ(first->GetMoney(), 120);

    // Relic cycling with the shoulder buttons over the owned relics 3 and 5 of the first campaign.
    SaveManager::GetSaveData().uRelicQuickSelect = 1;
    g_saveSlot.uPlayerType = 0;
    g_saveSlot.uSubWeaponCollected = (1u << 3) | (1u << 5);
    first->RefetchController();
    first->SetSubWeapon(3, false, false, false);
    const auto press = [&](int32 key) {
        m_screen.Input().Key(key, true);
        m_screen.Input().Frame();
        m_screen.Frame(kFrame);
        m_screen.Input().Key(key, false);
        m_screen.Input().Frame();
        m_screen.Frame(kFrame);
    };
    press(SDL_SCANCODE_E);
    EXPECT_EQ(first->GetSubWeaponType(), 5);
    EXPECT_EQ(first->GetLastSound(), 82);
    press(SDL_SCANCODE_E);
    EXPECT_EQ(first->GetSubWeaponType(), 3) << "past the last owned relic the first comes round again";
    press(SDL_SCANCODE_Q);
    EXPECT_EQ(first->GetSubWeaponType(), 5) << "backward";
    // Both shoulders together clear the relic.
    m_screen.Input().Key(SDL_SCANCODE_Q, true);
    m_screen.Input().Frame();
    m_screen.Frame(kFrame);
    m_screen.Input().Key(SDL_SCANCODE_E, true);
    m_screen.Input().Frame();
    m_screen.Frame(kFrame);
    EXPECT_EQ(first->GetSubWeaponType(), 0);
    EXPECT_EQ(first->GetLastSound(), 83);
    m_screen.Input().Key(SDL_SCANCODE_Q, false);
    m_screen.Input().Key(SDL_SCANCODE_E, false);
    m_screen.Input().Frame();
    SaveManager::GetSaveData().uRelicQuickSelect = 0;
}

TEST_F(PlayerMovementTest, DeathLoss) {
    TestHero* hero = Level();
    const struct {
        int32 money;
        bool reduced;
        int32 flag;
        int32 loss;
    } cases[] = {{999, false, 0, 249},     {999, true, 0, 124},    {0, false, 0, 0},       {3, false, 0, 0},
                 {99999, false, 0, 24999}, {999, false, 101, 999}, {999, false, 102, 499}, {999, true, 101, 124}};
    for (const auto& c : cases) {
        hero->SetReducedDeathLoss(c.reduced);
        if (c.flag) g_sessionManager.SetFlag(c.flag, true);
        EXPECT_EQ(hero->ComputeDeathLoss(c.money), c.loss) << c.money << " flag " << c.flag;
        if (c.flag) g_sessionManager.SetFlag(c.flag, false);
    }
    // A death spends the loss into money bags left where the hero fell.
    hero->SetReducedDeathLoss(false);
    hero->SetMoney(999, false);
    hero->Kill();
    Frames(2);
    EXPECT_EQ(hero->GetMoneyLostTotal(), 249);
    EXPECT_EQ(hero->GetMoney(), 750);
    EXPECT_GT(m_screen.Env().CountActorsByType(MoneyBagPickup::kTypeKey), 0u) << "the loss waits in bags";
}

/// An attacker of entity type 209 whose phase the test sets.
class PhasedStub : public tbActor, public PhasedAttacker {
public:
    PhasedStub(tbEnv* env, tbSpawnPoint* point) : tbActor(env, point) {}
    int32 GetAttackPhase() const override { return phase; }
    int32 phase = 0;
};

TEST_F(PlayerMovementTest, AnAttackersLatePhasesLandThroughEveryGuard) {
    TestHero* hero = Level();
    PhasedStub attacker(&m_screen.Env(), Point(tbVector3(), 209));
    AttackDef def;
    def.m_damage = 1.0f;
    def.m_type = 4;
    def.m_pAttacker = &attacker;
    const AttackData attack(def);
    hero->StartHitStop(1.0f);
    hero->SetInvulnerableBlink(1.0f);
    const struct {
        int32 phase;
        uint32 flags;
    } cases[] = {{3, 0u}, {4, 33u}, {5, 33u}, {6, 33u}, {7, 0u}};
    for (const auto& c : cases) {
        attacker.phase = c.phase;
        EXPECT_EQ(hero->GetHitFlags(attack), c.flags) << "phase " << c.phase;
    }
}

TEST_F(PlayerMovementTest, AHitStopHoldsTheAttackShapeStill) {
    TestHero* hero = Level();
    AttackShape* shape = hero->GetCombat().GetAttackShape();
    ASSERT_NE(shape, nullptr);
    hero->StartHitStop(0.1f);
    EXPECT_NE(shape->GetFlags() & CombatShape::kFlag_Frozen, 0u);
    Frames(3);
    EXPECT_NE(shape->GetFlags() & CombatShape::kFlag_Frozen, 0u) << "still stopped";
    Frames(5);
    EXPECT_EQ(hero->GetHitStopTime(), 0.0f);
    EXPECT_EQ(shape->GetFlags() & CombatShape::kFlag_Frozen, 0u) << "free again once the stop ran out";
}

TEST_F(PlayerMovementTest, ProbesLookAroundTheHero) {
    TestHero* hero = Level(tbSamplePlayer::kMovesLedgeX - 0.5f);
    ASSERT_TRUE(hero->IsOnGround());
    EXPECT_TRUE(hero->IsGroundBelow());
    EXPECT_FALSE(hero->IsClearAt(1.0f, 0.0f, true)) << "floor one unit to the left";
    EXPECT_TRUE(hero->IsClearAt(1.0f, 0.0f, false)) << "the ledge one unit to the right";
    EXPECT_FALSE(hero->IsClearAt(1.0f, -3.0f, false)) << "an offset wins over the side";
    EXPECT_TRUE(hero->IsClearAt(-3.0f, 0.0f, true)) << "nothing overhead";

    // The body box is the body standing on the floor; double size doubles it and keeps its bottom.
    const tbVector3 half = hero->GetBody()->GetHalfExtents();
    const tbVector3 at = hero->GetPosition();
    tbShape box = hero->GetBodyShape();
    EXPECT_NEAR(box.GetCenterRef().y, at.y, 1e-4f);
    EXPECT_NEAR(box.GetHalfExtentsRef().x, half.x, 1e-4f);
    EXPECT_NEAR(box.GetHalfExtentsRef().z, 10.0f, 1e-4f);
    hero->SetCollectPadding(tbVector3(0.5f, 0.25f, 0.0f));
    const tbShape collect = hero->GetCollectBox();
    EXPECT_NEAR(collect.GetHalfExtentsRef().x, half.x + 0.5f, 1e-4f);
    EXPECT_NEAR(collect.GetHalfExtentsRef().y, half.y + 0.25f, 1e-4f);
    g_sessionManager.SetFlag(185, true);
    box = hero->GetBodyShape();
    g_sessionManager.SetFlag(185, false);
    EXPECT_NEAR(box.GetHalfExtentsRef().y, half.y * 2.0f, 1e-4f);
    EXPECT_NEAR(box.GetCenterRef().y - box.GetHalfExtentsRef().y, at.y - half.y, 1e-4f) << "same bottom";

    // The view edges, 1.0 inside the view.
    const tbGameCamera& camera = m_screen.Camera();
    const f32 viewHalf = camera.GetZoom() * camera.GetViewWidth() * 0.5f;
    const f32 toRight = camera.GetPosition().x + viewHalf - hero->GetPosition().x;
    EXPECT_TRUE(hero->IsBeyondViewEdge(1, toRight - 0.5f));
    EXPECT_FALSE(hero->IsBeyondViewEdge(1, toRight - 1.5f));
    EXPECT_FALSE(hero->IsBeyondViewEdge(-1, toRight - 0.5f));
    EXPECT_TRUE(hero->IsBeyondViewEdge(-1, toRight - 2.0f * viewHalf + 0.5f));
    EXPECT_FALSE(hero->IsBeyondViewTopOrBottom(1));
    EXPECT_FALSE(hero->IsBeyondViewTopOrBottom(-1));
}

TEST_F(PlayerMovementTest, PassableLayersLetTheHeroFallThrough) {
    // The second layer keeps the ground category, which the hero's own mask still meets.
    const struct {
        const char* layer;
        f32 drop;
    } cases[] = {{"collision_hard2", 0.0f}, {"collision_hard3", 10.0f}};
    for (const auto& c : cases) {
        const char* layer = c.layer;
        tbLevelWriter w;
        w.AddCollisionLayer({layer, 0x1, 0x2, {{-400, 0, 800, 40, 0, 0}}});
        w.AddCollisionLayer({"ground", 0x1, 0x2, {{-400, 100, 800, 40, 0, 0}}});
        std::string error;
        ASSERT_TRUE(tbToolFiles::Write(m_screen.Folder().File("passable.lvb"), w.Build(), &error)) << error;
        m_screen.Reset(gkEnv::kMode_Stage);
        m_screen.Env().LoadLevel("passable.lvb");
        TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(0, 4.0f, 0));
        hero->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(60);
        const f32 standing = hero->GetPosition().y;
        EXPECT_GT(standing, 0.0f) << layer;
        hero->MakeLayersPassable();
        Frames(60);
        EXPECT_NEAR(hero->GetPosition().y, standing - c.drop, 0.1f) << layer;
    }
}

// A moving room of entity type 324 carries a ladder.
TEST_F(PlayerMovementTest, SpikesOverAMovingRoomsLadderCountAsTouched) {
    for (const bool grabbable : {true, false}) {
        // The room comes before the hero settles: a sleeping feet sensor would not notice it.
        TestHero* hero = Level(-20.0f, 1);
        hero->SetSpikesKill(false);
        gkEnv& env = m_screen.Env();
        auto* room = new tbActor(&env, Point(tbVector3(-20, 3, 0), 324));
        tbPhysicsComponentBox2D* ladder = tbPhysicsUtils::CreateBoxBody(
            env.GetPhysicsWorld(), room,
            tbBoxBodyDef(tbVector3(-20, 3, 0), tbVector3(0.5f, 3, 1)).Filter(0x40, 0xffff).Static());
        room->AttachPhysicsComponent(ladder, true);
        env.AddActor(room);
        Frames(60);
        ASSERT_EQ(hero->GetLadder(), ladder);
        hero->RequestPlayerState(Player::kPlayerState_Ladder);
        Frames(1);
        ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_Ladder);
        if (!grabbable) hero->SetInvulnerableBlink(1.0f);
        // Spikes that collide with nothing: only the box above the feet finds them.
        auto* spikes = new tbActor(&env, nullptr);
        spikes->AttachPhysicsComponent(
            tbPhysicsUtils::CreateBoxBody(
                env.GetPhysicsWorld(), spikes,
                tbBoxBodyDef(hero->GetPosition() + tbVector3(0, 1, 0), tbVector3(0.3f, 0.3f, 1))
                    .Filter(0x80, 0)
                    .Static()),
            true);
        env.AddActor(spikes);
        const int32 expected = grabbable ? Player::kPlayerState_SpikeHit : Player::kPlayerState_Hurt;
        EXPECT_GT(FramesUntil(hero, expected, 3), 0) << grabbable;
        if (!grabbable) {
            EXPECT_LT(hero->GetHurtLaunchVelocity().x, 0.0f) << "pushed off, away from the facing";
            EXPECT_GT(hero->GetHurtLaunchVelocity().y, 0.0f);
        }
        spikes->Destroy();
        room->Destroy();
        Frames(1);
    }
}

TEST_F(PlayerMovementTest, RecordedRoundsKeepRelicAndBinding) {
    TestHero* hero = Level();
    g_sessionManager.SetPassByMode(SessionManager::kPassBy_Record);
    tbControllerActRecorder* recorder = g_sessionManager.GetRecorder1();
    ASSERT_NE(recorder, nullptr);
    recorder->SetController(hero->GetController());
    recorder->SetRecording(true, true);
    g_saveSlot.uPlayerType = 0;
    g_saveSlot.uSubWeaponCollected = 1u << 3;
    hero->SetSubWeapon(3, false, false, false);
    g_saveRecord.uRelicInputType = 1u;
    Frames(1);
    const auto last = [&](int32 kind) {
        int32 value = -1;
        for (uint32 i = 0; i < recorder->GetActCount(); ++i) {
            if (recorder->GetAct(i).kind == kind) value = recorder->GetAct(i).index;
        }
        return value;
    };
    EXPECT_EQ(last(Player::kAct_SubWeapon), 3);
    EXPECT_EQ(last(Player::kAct_RelicBinding), 2) << "one above the save's binding word";
    const uint32 count = recorder->GetActCount();
    Frames(2);
    EXPECT_EQ(recorder->GetActCount(), count) << "nothing changed, nothing recorded";
    // The replay reads the binding back as it was.
    g_saveRecord.uRelicInputType = 0u;
    hero->ApplyRecordedAct(Player::kAct_RelicBinding, 2);
    EXPECT_TRUE(hero->UsesRelicOnButtonC());
    g_sessionManager.SetPassByMode(SessionManager::kPassBy_Off);
}

TEST_F(PlayerMovementTest, NumberKeysPickRelicsDirectly) {
    TestHero* hero = Level();
    SaveManager::GetSaveData().uRelicQuickSelect = 1;
    g_saveSlot.uPlayerType = 0;
    g_saveSlot.uSubWeaponCollected = (1u << 2) | (1u << 10);
    hero->RefetchController();
    const auto press = [&](int32 key) {
        m_screen.Input().Key(key, true);
        m_screen.Input().Frame();
        m_screen.Frame(kFrame);
        m_screen.Input().Key(key, false);
        m_screen.Input().Frame();
        m_screen.Frame(kFrame);
    };
    // A sound of -1: none new (the last one stays). "E" cycles with sound 82 between the keys.
    const struct {
        int32 key;
        int32 relic;
        int32 sound;
    } cases[] = {{SDL_SCANCODE_5, 0, -1}, {SDL_SCANCODE_2, 2, 80}, {SDL_SCANCODE_0, 10, 80},
                 {SDL_SCANCODE_E, 2, 82}, {SDL_SCANCODE_5, 2, -1}, {SDL_SCANCODE_GRAVE, 0, 80},
                 {SDL_SCANCODE_E, 2, 82}, {SDL_SCANCODE_2, 2, -1}};
    for (const auto& c : cases) {
        const int32 before = hero->GetLastSound();
        press(c.key);
        EXPECT_EQ(hero->GetSubWeaponType(), c.relic) << SDL_GetScancodeName(SDL_Scancode(c.key));
        EXPECT_EQ(hero->GetLastSound(), c.sound < 0 ? before : c.sound) << SDL_GetScancodeName(SDL_Scancode(c.key));
    }
    SaveManager::GetSaveData().uRelicQuickSelect = 0;
}

TEST_F(PlayerMovementTest, AFreezeThatBreaksOffGivesBackTheRunButStopsTheRise) {
    // Held and released on the velocity the hero's character body moves by.
    TestHero* hero = Level();
    tbPhysicsUtils::SetBodyVelocity(hero->GetBody(), tbVector3(3.0f, 12.0f, 0.0f));
    hero->GetCombat().StartHitStop(hero->GetAnim(), 0.2f, CombatCore::kHitStop_KeepAnimation);
    EXPECT_EQ(hero->GetBodyVelocity(), tbVector3()) << "held in the ice";
    hero->OnInvulnerableEnd();
    EXPECT_FLOAT_EQ(hero->GetBodyVelocity().x, 3.0f);
    EXPECT_FLOAT_EQ(hero->GetBodyVelocity().y, 0.0f) << "the ice breaking off stops the rise";
}

TEST_F(PlayerMovementTest, EffectsOfWaterMoneyAndFreezes) {
    // Falling into water splashes at its surface.
    const uint32 splashes = AnimEffect::GetCreatedCount();
    TestHero* hero = Level(f32(tbSamplePlayer::kMovesWaterX) + 5.0f, 0);
    hero->SetPosition(tbVector3(f32(tbSamplePlayer::kMovesWaterX) + 5.0f, 34.0f, 0), true);
    Frames(90);
    ASSERT_TRUE(hero->IsInWater());
    EXPECT_EQ(AnimEffect::GetCreatedCount(), splashes + 1);
    EXPECT_EQ(AnimEffect::GetLastType(), 1);
    // Hurt under water lets out three bubbles.
    ASSERT_NE(hero->GetOxygen(), nullptr);
    const uint32 bubbles = OxygenBubble::GetSpawnCount();
    hero->PlayHurtFeedback(true, false);
    EXPECT_EQ(OxygenBubble::GetSpawnCount(), bubbles + 3);

    // Gains close together share one number that stays beside the hero.
    hero = Level();
    const uint32 numbers = NumberEffect::GetCreatedCount();
    hero->AddMoney(10, true);
    ASSERT_NE(hero->GetMoneyNumber(), nullptr);
    EXPECT_EQ(NumberEffect::GetLastValue(), 10);
    Frames(2);
    hero->AddMoney(5, true);
    EXPECT_EQ(NumberEffect::GetCreatedCount(), numbers + 1);
    EXPECT_EQ(static_cast<NumberEffect*>(hero->GetMoneyNumber())->GetValue(), 15);
    Frames(12);
    EXPECT_EQ(hero->GetMoneyNumber(), nullptr) << "its moment passed";
    hero->AddMoney(1, true);
    EXPECT_EQ(NumberEffect::GetCreatedCount(), numbers + 2);
    hero->AddMoney(1, false);
    hero->SpendMoney(7, true);
    EXPECT_EQ(NumberEffect::GetCreatedCount(), numbers + 3);
    EXPECT_EQ(NumberEffect::GetLastValue(), -7);

    // A freeze of the keeping kind breaks off in three light pieces of growing life when it lets
    // go, and the sprite plays slowed for a moment.
    const uint32 pieces = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_Piece);
    hero->GetCombat().StartHitStop(hero->GetAnim(), 0.2f, CombatCore::kHitStop_KeepAnimation);
    hero->OnInvulnerableEnd();
    EXPECT_EQ(DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_Piece), pieces + 3);
    std::vector<const DebrisEffect*> ice;
    for (const DebrisEffect* piece : tbRootChildren::OfClass<DebrisEffect>(m_screen.Env())) {
        if (piece->GetAnimIndex() == 31 && piece->GetAnim()->GetSpeed() < 0.0f) ice.push_back(piece);
    }
    ASSERT_EQ(ice.size(), 3u);
    for (size_t i = 0; i < ice.size(); ++i) {
        EXPECT_FLOAT_EQ(ice[i]->m_gravity, -2.0f * 0.2f) << "a light piece";
        EXPECT_FLOAT_EQ(ice[i]->GetAnim()->GetSpeed(), -1.0f);
        EXPECT_FLOAT_EQ(ice[i]->m_holdTime, 1.0f / 60.0f);
        EXPECT_NEAR(ice[i]->m_life, f32(i * 4 + 8) / 60.0f + 0.6f + 1.0f / 12.0f, 1e-5f) << i;
    }
    EXPECT_LT(ice[1]->GetPosition().y, ice[0]->GetPosition().y);
    EXPECT_LT(ice[2]->GetPosition().y, ice[1]->GetPosition().y);
    ASSERT_NE(hero->GetAnim(), nullptr);
    EXPECT_FLOAT_EQ(hero->GetAnim()->GetSpeed(), 0.5f);
    Frames(31);
    EXPECT_FLOAT_EQ(hero->GetAnim()->GetSpeed(), 1.0f) << "the slow-down ends after 0.5 s";
    hero->GetCombat().StartHitStop(hero->GetAnim(), 0.2f, CombatCore::kHitStop_Weak);
    hero->OnInvulnerableEnd();
    EXPECT_EQ(DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_Piece), pieces + 3) << "other kinds break nothing";
}

TEST_F(PlayerMovementTest, SceneSwitchesHandBackHoldAndShieldThePlayer) {
    // The event flag: a scene took control for its reaction state; the next update gives it back.
    TestHero* hero = Level();
    hero->SetInputEnabled(false);
    hero->RequestPlayerState(120);
    Frames(2);
    ASSERT_EQ(hero->GetPlayerState(), 120);
    PlayerUtil::SetEventFlagAllActive(true);
    Frames(2);
    EXPECT_NE(hero->GetPlayerState(), 120);
    EXPECT_TRUE(hero->IsInputEnabled());
    EXPECT_FALSE(hero->HasEventFlag()) << "the flag is spent once control is back";

    // The cutscene flag: no hit lands while a scene plays.
    Frames(60);
    AttackDef def;
    def.m_damage = 1.0f;
    const AttackData attack(def);
    ASSERT_NE(hero->GetHitFlags(attack), 0u);
    PlayerUtil::SetAllActiveCutsceneFlag(true);
    EXPECT_EQ(hero->GetHitFlags(attack), 0u);
    PlayerUtil::SetAllActiveCutsceneFlag(false);
    EXPECT_NE(hero->GetHitFlags(attack), 0u);

    // The scene hold: no fall out of the level while a scene holds the players.
    PlayerUtil::SetAllActiveHoldFlag(true);
    hero->FallOutOfLevel(false);
    Frames(1);
    EXPECT_NE(hero->GetPlayerState(), Player::kPlayerState_DeathPit);
    PlayerUtil::SetAllActiveHoldFlag(false);
    hero->FallOutOfLevel(false);
    Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_DeathPit) << "released, the pit takes him";
}

}  // namespace

}  // namespace PlayerMovementTests
